// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TextosCadena.h"

#include "markov/FraccionesInforme.h"
#include "report/NumberFormat.h"
#include "report/Tabla.h"

#include <algorithm>
#include <cmath>

namespace quenfor {

namespace {

using Lineas = std::vector<std::string>;

// The states' names, as the chain gives them; every helper below labels
// states through them.
using Nombres = std::vector<std::string>;

// Turns the numeric results of the chain analyses into Spanish report lines, one function per
// section, each returning its lines in reading order. States travel as 0-based indexes and become
// text through the names list, while closed classes are taken to come first in the class list, so
// an index below `cerradas` means the same class everywhere. Numbers go out as decimals; when
// fractions are supplied, small helpers add them beside a value or as a second table, and fall
// back to the decimals alone otherwise. The functions calculate little themselves and share no
// changing state, so they can be called in any order.
std::string ListaEstados(const Nombres& nombres, const std::vector<int>& estados)
{
    std::string s;
    // The separator goes in front of each name after the first: {0, 2} gives "e1, e3" when those
    // are the names. An empty list gives an empty string, which is why callers test for emptiness
    // where the sentence needs a word instead. An index outside the names throws
    // std::out_of_range.
    for (const int e : estados)
        s += (s.empty() ? "" : ", ") + nombres.at(e);
    return s;
}

// Takes the 0-based class index and shows it from 1, so index 0 reads "Clase 1". Legends, column
// headings and sentences all go through here, which keeps their numbering in step.
std::string NombreClase(int c) { return "Clase " + std::to_string(c + 1); }

// Gives the indexes 0 to m - 1, for callers that need a list of states and mean all of them; m = 3
// gives {0, 1, 2}. m must not be negative, since it becomes the vector's size.
std::vector<int> Todos(int m)
{
    std::vector<int> todos(m);
    for (int j = 0; j < m; ++j)
        todos[j] = j;
    return todos;
}

// Formats one row in column order, so cell j falls under column label j. `fila` must be a valid
// row of t.
std::vector<std::string> Celdas(const Tabla2D& t, int fila, char sep)
{
    std::vector<std::string> c;
    for (int j = 0; j < t.columnas; ++j)
        c.push_back(FormatoCelda(t(fila, j), sep));
    return c;
}

// The same for a plain vector, one cell per value in the order given.
std::vector<std::string> Celdas(const std::vector<double>& v, char sep)
{
    std::vector<std::string> c;
    for (const double x : v)
        c.push_back(FormatoCelda(x, sep));
    return c;
}

// A table of `t`'s decimals with its labels.
TablaInforme Tabla(const std::string& esquina, std::vector<std::string> columnas, std::vector<std::string> filas,
                   const Tabla2D& t, char sep)
{
    // Both label lists are taken by value and moved in, so a caller passing a temporary pays for
    // no extra copy.
    TablaInforme tabla{.esquina = esquina, .columnas = std::move(columnas), .filas = std::move(filas), .celdas = {}};
    // The labels are not checked against the data: the caller must bring one row label per row of
    // t and one column label per column.
    for (int r = 0; r < t.filas; ++r)
        tabla.celdas.push_back(Celdas(t, r, sep));
    return tabla;
}

// `mas` must not be `l` itself, because inserting a vector's own range into it is undefined
// behaviour.
void Anadir(Lineas& l, const std::vector<std::string>& mas) { l.insert(l.end(), mas.begin(), mas.end()); }

// Closed classes are the recurrent ones and open ones the transient ones, so one flag decides both
// words. The class must have at least one state, as its first is named below when there is no
// period.
std::string DescribirClase(const Nombres& nombres, const ClaseComunicante& clase)
{
    std::string s = clase.cerrada ? "cerrada, recurrente, " : "abierta, transitoria, ";
    // Period 0 stands for a state with no way back to itself. Two states that communicate do have
    // a way back, so such a class holds a single state and naming the first names them all.
    if (clase.periodo == 1)
        s += "aperiódica";
    else if (clase.periodo == 0)
        s += "sin periodo (una vez que se sale de " + nombres.at(clase.estados.front()) + " no se vuelve a él)";
    else
        s += "periodo " + std::to_string(clase.periodo);
    return s;
}

// "Clase 1 (e1, e2)" for the closed classes a table's columns stand for.
Lineas LeyendaCerradas(const Nombres& nombres, const Estructura& e)
{
    // Reads the first `cerradas` entries of the class list, which is right only while closed
    // classes are stored ahead of the open ones.
    Lineas l;
    for (int c = 0; c < e.cerradas; ++c)
        l.push_back(NombreClase(c) + ": " + ListaEstados(nombres, e.clases[c].estados));
    return l;
}

// Column labels in the same order as the lines of LeyendaCerradas, so a reader can look up "Clase
// 2" there.
std::vector<std::string> RotulosCerradas(const Estructura& e)
{
    std::vector<std::string> r;
    for (int c = 0; c < e.cerradas; ++c)
        r.push_back(NombreClase(c));
    return r;
}

// The decimal with its fraction after it, when the option gave fractions.
std::string ConQ(const std::string& decimal, const FraccionesCadena* q, const std::vector<std::string>& textos,
                 std::size_t i)
{
    // The null test must come first, as the next one dereferences q. A non-empty `nota` switches
    // all fractions off, and an index past the end of `textos` means there is none for this value;
    // either way the decimal goes out alone. Callers without fractions pass an empty vector.
    if (!q || !q->nota.empty() || i >= textos.size())
        return decimal;
    return ConFraccion(decimal, textos[i]);
}

// The same table in fractions after its table of decimals, with its labels.
void TablaQ(Lineas& l, const FraccionesCadena* q, const TablaInforme& decimales, const CeldasTexto& celdas)
{
    // Same conditions as ConQ, with an empty cell table meaning nothing to add. Arguments are
    // evaluated before this test runs, so callers still have to check q themselves before reading
    // a member from it.
    if (!q || !q->nota.empty() || celdas.empty())
        return;
    Anadir(l, LineasTablaFracciones(decimales, celdas));
}

// Returns a reference into `c`, so `c` must outlive its use. A row that is not there gives the
// shared empty vector instead of failing, and ConQ then leaves the decimal without a fraction.
const std::vector<std::string>& FilaDe(const CeldasTexto& c, std::size_t i)
{
    static const std::vector<std::string> vacia;
    return i < c.size() ? c[i] : vacia;
}

} // namespace

// Works from the structure alone: one line per class, then one sentence chosen for each property,
// then the definitions of the terms used. The choices below depend on the order in which their
// conditions are tested.
Lineas TextoEstructura(const Nombres& nombres, const Estructura& e)
{
    Lineas l{"Estructura de la cadena",
             "Clases de comunicación (grupos de estados que se alcanzan unos a otros), primero las cerradas:"};
    // An irreducible chain has one class holding every state, so a phrase replaces the list. With
    // a single state the name is written out, hence the test on m.
    for (std::size_t c = 0; c < e.clases.size(); ++c)
        l.push_back(NombreClase(static_cast<int>(c)) + ": " +
                    (e.irreductible && e.m > 1 ? std::string("todos los estados")
                                               : ListaEstados(nombres, e.clases[c].estados)) +
                    "; " + DescribirClase(nombres, e.clases[c]));
    // The list would come out empty without absorbing states and leave the sentence unfinished, so
    // a word takes its place.
    l.push_back("Estados absorbentes (los que no se abandonan nunca): " +
                (e.absorbentes.empty() ? std::string("ninguno") : ListaEstados(nombres, e.absorbentes)));

    if (e.irreductible)
        l.push_back("La cadena es irreductible: todos los estados se comunican entre sí.");
    else
        l.push_back("La cadena no es irreductible: tiene " + std::to_string(e.clases.size()) +
                    " clases de comunicación.");
    // Being ergodic takes irreducibility and period 1, so the second branch is left with
    // irreducible chains that are periodic. Their one class is the front one, and its period is
    // the chain's. Two states that swap at each step land here with period 2.
    if (e.ergodica)
        l.push_back(
            "La cadena es ergódica (irreductible y aperiódica) y regular: alguna potencia de P tiene "
            "todas sus entradas positivas.");
    else if (e.irreductible)
        l.push_back("La cadena no es ergódica ni regular: es irreductible, pero tiene periodo " +
                    std::to_string(e.clases.front().periodo) + ".");
    else
        l.push_back("La cadena no es ergódica ni regular: para serlo tendría que ser irreductible y aperiódica.");
    // The last branch is for chains with some absorbing state that still cannot be reached from
    // everywhere, which means a closed class of several states exists. For example, e1 absorbing
    // while e2 and e3 alternate between themselves: `absorbentes` is not empty, yet `absorbente`
    // is false.
    if (e.absorbente)
        l.push_back("La cadena es absorbente: desde cualquier estado se acaba llegando a un estado absorbente.");
    else if (e.absorbentes.empty())
        l.push_back("La cadena no es absorbente: no tiene estados absorbentes.");
    else
        l.push_back(
            "La cadena no es absorbente: tiene clases cerradas de más de un estado, de las que no se "
            "sale hacia ningún estado absorbente.");

    l.push_back(
        "Cerrada: la cadena no puede salir de la clase; sus estados son recurrentes (se vuelve a ellos "
        "una y otra vez).");
    l.push_back(
        "Abierta: la cadena puede salir de la clase y no volver; sus estados son transitorios (tarde o "
        "temprano se dejan para siempre).");
    l.push_back(
        "Periodo: el máximo común divisor de las longitudes de los caminos que vuelven a un mismo "
        "estado; con periodo 1 la clase es aperiódica.");
    return l;
}

// Writes the distribution of each closed class, then the long-run table, and then says whether the
// powers of P settle. That last part has several exits, from the simplest case to the one where
// starting states behave differently.
Lineas TextoEstacionarias(const Nombres& nombres, const Estructura& e, const Estacionarias& s, char sep,
                          const FraccionesCadena* q)
{
    Lineas l{"Distribuciones estacionarias",
             "Una distribución estacionaria reparte la probabilidad entre los estados de modo que no cambia al "
             "dar un paso. Hay una por cada clase cerrada (grupo de estados del que la cadena no sale) y vale 0 "
             "fuera de su clase."};
    for (int c = 0; c < e.cerradas; ++c) {
        l.push_back(NombreClase(c) + " (cerrada): " +
                    (e.irreductible && e.m > 1 ? std::string("todos los estados")
                                               : ListaEstados(nombres, e.clases[c].estados)));
        // j is the state's index in the whole chain, not its position in the class, and both
        // `porClase[c]` and the row of fractions are read with it. States outside the class are
        // left out because their probability is 0. The label counts from 1, so j = 2 gives "p3".
        for (const int j : e.clases[c].estados)
            l.push_back(ConQ("p" + std::to_string(j + 1) + " = " + FormatoValor(s.porClase[c][j], sep), q,
                             q ? FilaDe(q->porClase, c) : std::vector<std::string>{}, j));
    }

    // Every row of the long-run table of an irreducible chain is its one
    // stationary distribution, so a sentence says it instead.
    if (e.irreductible) {
        l.push_back(
            "Como la cadena es irreductible, esta es también la fracción del tiempo que se pasa a la larga "
            "en cada estado, sea cual sea el estado de partida.");
    } else {
        l.push_back(
            "Fracción del tiempo que se pasa a la larga en cada estado (columna) según el estado de "
            "partida (fila)");
        // Kept in a variable because the table of fractions takes its labels from it.
        const TablaInforme limite = Tabla("", nombres, nombres, s.limite, sep);
        Anadir(l, limite.Lineas());
        TablaQ(l, q, limite, q ? q->limite : CeldasTexto{});
    }
    // This phrase is put into the middle of later sentences and is also compared, word for word,
    // to pick its capitalised form further down. A change of wording has to be made in both
    // places.
    const std::string tabla = e.irreductible ? "esa distribución" : "esta tabla";

    // Splits the starting states by whether their own row of P^n settles; both lists stay in state
    // order, and each state lands in exactly one.
    std::vector<int> oscilan, convergen;
    for (int i = 0; i < e.m; ++i)
        (e.filaConverge[i] ? convergen : oscilan).push_back(i);
    // With no oscillating row there is nothing to explain about periods, so the text ends here.
    // Everything below can count on at least one state in `oscilan`.
    if (oscilan.empty()) {
        l.push_back("Las potencias de P convergen a " + tabla +
                    ": tras muchos pasos, la probabilidad de estar en cada estado se acerca a la fracción del "
                    "tiempo, sea cual sea el estado de partida.");
        return l;
    }
    // Names the closed classes behind the oscillation and passes over the aperiodic ones, as in
    // "Clase 1 tiene periodo 2; Clase 3 tiene periodo 3".
    std::string cuales;
    for (int c = 0; c < e.cerradas; ++c)
        if (e.clases[c].periodo > 1)
            cuales += std::string(cuales.empty() ? "" : "; ") + NombreClase(c) + " tiene periodo " +
                      std::to_string(e.clases[c].periodo);
    l.push_back("Las potencias de P no convergen: oscilan, porque se llega a una clase cerrada periódica (" + cuales +
                ").");
    // Where every row does what the periods of the classes it reaches say,
    // the two sentences of old say it all.
    if (e.periodoFila == e.periodoAlcanzable) {
        // If no row converges, the whole chain oscillates and the list of names is replaced by
        // "cualquier estado".
        l.push_back(std::string("Partiendo de ") +
                    (convergen.empty() ? std::string("cualquier estado") : ListaEstados(nombres, oscilan)) + ", " +
                    tabla + " da la fracción del tiempo, no la probabilidad tras n pasos, que sigue oscilando.");
        if (!convergen.empty())
            l.push_back("Partiendo de " + ListaEstados(nombres, convergen) +
                        ", la probabilidad tras n pasos sí se acerca a " + tabla + ".");
        return l;
    }
    // Otherwise each period of oscillation is named with its starting
    // states, and the rows that settle in spite of a periodic class are
    // explained.
    std::vector<int> periodos;
    // Gathers each period once, in order of first appearance: rows with periods 6, 2 and 6 give
    // {6, 2}, which the sort turns into {2, 6} so that the sentences go from the shortest period
    // up.
    for (const int i : oscilan)
        if (std::find(periodos.begin(), periodos.end(), e.periodoFila[i]) == periodos.end())
            periodos.push_back(e.periodoFila[i]);
    std::sort(periodos.begin(), periodos.end());
    for (const int p : periodos) {
        // Each oscillating state has one period and that period is listed once, so the state is
        // named in exactly one of these sentences.
        std::vector<int> estos;
        for (const int i : oscilan)
            if (e.periodoFila[i] == p)
                estos.push_back(i);
        l.push_back("Partiendo de " + ListaEstados(nombres, estos) +
                    ", la probabilidad tras n pasos sigue oscilando: a la larga se repite cada " + std::to_string(p) +
                    " pasos. " + (tabla == "esta tabla" ? "Esta tabla" : "Esa distribución") +
                    " da la fracción del tiempo, no esa probabilidad.");
    }
    if (!convergen.empty())
        l.push_back("Partiendo de " + ListaEstados(nombres, convergen) +
                    ", la probabilidad tras n pasos sí se acerca a " + tabla + ".");
    // A row can settle although it reaches a periodic class. Say e1 moves to e2 or e3 with
    // probability 1/2 each, and those two swap at each step: after one step or more the
    // probabilities stay at 1/2 and 1/2, while the class has period 2.
    std::vector<int> compensan;
    for (const int i : convergen)
        if (e.periodoAlcanzable[i] > 1)
            compensan.push_back(i);
    if (!compensan.empty())
        l.push_back("Desde " + ListaEstados(nombres, compensan) +
                    " se llega a una clase periódica, pero la cadena entra en ella repartida a partes iguales entre "
                    "los grupos de estados que la clase recorre por turno, así que las oscilaciones se compensan.");
    return l;
}

// The results here are indexed by position in `a.transitorios`, not by state: row r of N, of B, of
// `pasos` and of `varianza` belongs to state `a.transitorios[r]`.
Lineas TextoAbsorcion(const Nombres& nombres, const Estructura& e, const Absorcion& a, char sep,
                      const FraccionesCadena* q)
{
    Lineas l{"Análisis de absorción"};
    // Without transient states the tables below would have no rows, so a sentence replaces them.
    if (a.transitorios.empty()) {
        l.push_back(
            "Esta cadena no tiene estados transitorios: empiece donde empiece, ya está en una clase "
            "cerrada y no sale de ella, así que no hay absorción que estudiar.");
        return l;
    }
    const int t = static_cast<int>(a.transitorios.size());
    l.push_back("Estados transitorios: " + ListaEstados(nombres, a.transitorios) +
                ". La cadena acaba dejándolos y entra en una clase cerrada, de la que ya no sale.");
    l.push_back(
        "Matriz fundamental N = (I - Q)^-1, con Q la parte de P entre estados transitorios: número "
        "esperado de visitas a cada estado (columna) partiendo de cada uno (fila), contando la de partida");
    // One label list serves the rows and columns of N and the rows of B, since all three run over
    // the transient states in the same order.
    const std::vector<std::string> transitorios = Rotulos(nombres, a.transitorios);
    // An entry counts visits including the start. With one transient state that stays put with
    // probability 1/2, N = 1/(1 - 1/2) = 2.
    const TablaInforme N = Tabla("", transitorios, transitorios, a.N, sep);
    Anadir(l, N.Lineas());
    TablaQ(l, q, N, q ? q->N : CeldasTexto{});

    l.push_back("Número de pasos hasta entrar en una clase cerrada: media y varianza según el estado de partida");
    // `a.transitorios[r]` turns the position back into a state for its name, while the numbers and
    // their fractions keep r. In the case of one transient state that stays with probability 1/2,
    // the mean is 2 steps and the variance is also 2.
    for (int r = 0; r < t; ++r)
        l.push_back("Desde " + nombres.at(a.transitorios[r]) + ": media = " +
                    ConQ(FormatoValor(a.pasos[r], sep), q, q ? q->pasos : std::vector<std::string>{}, r) +
                    ", varianza = " +
                    ConQ(FormatoValor(a.varianza[r], sep), q, q ? q->varianzaPasos : std::vector<std::string>{}, r));

    l.push_back("Probabilidad de acabar en cada clase cerrada (columna) según el estado de partida (fila)");
    // The table's headings say just "Clase 1", "Clase 2" and so on, so the legend with their
    // states has to come before it.
    Anadir(l, LeyendaCerradas(nombres, e));
    // Needs one column of `a.probabilidad` per closed class, in class order.
    const TablaInforme B = Tabla("", RotulosCerradas(e), transitorios, a.probabilidad, sep);
    Anadir(l, B.Lineas());
    TablaQ(l, q, B, q ? q->absorcion : CeldasTexto{});
    return l;
}

// An empty optional is reported as a chain that is not irreducible. A caller must not leave the
// value out for another reason, or the text would give the wrong explanation.
Lineas TextoVarianzaPasada(const Nombres& nombres, const std::optional<VarianzaPasada>& v, char sep,
                           const FraccionesCadena* q)
{
    Lineas l{"Varianza de los tiempos de primera pasada"};
    if (!v) {
        l.push_back(
            "La cadena no es irreductible: desde algunos estados nunca se llega a otros, así que esos "
            "tiempos no siempre existen. El \"Análisis de absorción\" da el tiempo hasta entrar en una "
            "clase cerrada.");
        return l;
    }
    l.push_back(
        "El tiempo de primera pasada de un estado (fila) a otro (columna) es el número de pasos hasta "
        "llegar a él por primera vez; en la diagonal, hasta volver al de partida. La varianza mide "
        "cuánto suele alejarse de su media.");
    // Both axes are all the states in order, and the diagonal holds the times of return.
    const TablaInforme varianza = Tabla("", nombres, nombres, v->varianza, sep);
    Anadir(l, varianza.Lineas());
    TablaQ(l, q, varianza, q ? q->varianza : CeldasTexto{});
    return l;
}

// `estadoInicial` counts from 1, and 0 or less means that the start is a distribution. `inicial`
// is needed in both cases, because the long-run row is worked out from it; for a single starting
// state it must put all the probability there.
Lineas TextoEvolucion(const Nombres& nombres, const Estructura& e, const Estacionarias& s,
                      const std::vector<double>& inicial, int estadoInicial, const Tabla2D& evolucion, char sep,
                      const FraccionesCadena* q)
{
    Lineas l{"Evolución de la distribución"};
    l.push_back(std::string("Probabilidad de estar en cada estado (columna) tras cada número de pasos (fila), ") +
                (estadoInicial > 0 ? "partiendo de " + nombres.at(estadoInicial - 1)
                                   : std::string("partiendo de la distribución inicial dada")));
    // Row k is the distribution after k steps and row 0 is the start itself, so 4 rows are
    // labelled 0 to 3.
    std::vector<std::string> pasos;
    for (int k = 0; k < evolucion.filas; ++k)
        pasos.push_back(std::to_string(k));
    const TablaInforme tabla = Tabla("Pasos", Rotulos(nombres, Todos(e.m)), pasos, evolucion, sep);
    Anadir(l, tabla.Lineas());
    // The exact steps may stop short of the decimal ones; their rows keep
    // the steps' labels from the top.
    TablaQ(l, q, tabla, q ? q->evolucion : CeldasTexto{});
    // `nota` drops all fractions, whereas `notaEvolucion` is a remark on this table alone; it is
    // added just when the fractions are in use.
    if (q && q->nota.empty() && !q->notaEvolucion.empty())
        l.push_back(q->notaEvolucion);

    // Where the averages over time settle from this start: the start's mix
    // of the rows of the long-run table.
    const std::vector<double> limite = FraccionALaLarga(s, inicial);
    l.push_back(
        "Para comparar: la distribución estacionaria de cada clase cerrada y, en la última fila, la "
        "fracción del tiempo que se pasa a la larga en cada estado desde esta partida");
    // These rows have no heading of their own. They follow the state order of the evolution table
    // above, so each value has to be read by its place in that order.
    for (int c = 0; c < e.cerradas; ++c)
        l.push_back(LineaFila(NombreClase(c), Celdas(s.porClase[c], sep)));
    l.push_back(LineaFila("A la larga", Celdas(limite, sep)));
    return l;
}

namespace {

// Shared by the explanation and by the cells of both tables, so the words quoted to the reader
// match what the cells say.
constexpr char kNoSeLlega[] = "no se llega con seguridad";

// Returns the indexes whose mark agrees with `valor`, any nonzero char counting as set: {1, 0, 1}
// gives {0, 2} for true and {1} for false.
std::vector<int> Marcados(const std::vector<char>& marca, bool valor)
{
    std::vector<int> r;
    for (int s = 0; s < static_cast<int>(marca.size()); ++s)
        if ((marca[s] != 0) == valor)
            r.push_back(s);
    return r;
}

// "a + bi", "a - bi" or "a ± bi" (b > 0 given) in the value format.
std::string TextoComplejo(double a, double b, const char* signo, char sep)
{
    // The sign is written separately, so b must not be negative or two signs would appear; callers
    // pass its absolute value.
    return FormatoValor(a, sep) + " " + signo + " " + FormatoValor(b, sep) + "i";
}

} // namespace

// All the per-state vectors in `a` are read with the same state index, and their common length is
// taken from `enConjunto`. `alcanza` says whether some path leads to the set, `seguro` whether it
// is reached with probability 1.
Lineas TextoAlcanzar(const Nombres& nombres, const Alcance& a, char sep, const FraccionesCadena* q)
{
    const int m = static_cast<int>(a.enConjunto.size());
    Lineas l{"Alcanzar un conjunto de estados",
             "Conjunto elegido: " + ListaEstados(nombres, Marcados(a.enConjunto, true)) +
                 ". Quien empieza en él ya lo ha alcanzado, en 0 pasos."};
    l.push_back(
        "Para cada estado de partida (fila): la probabilidad de entrar alguna vez en el conjunto, y el "
        "número medio de pasos hasta entrar en él por primera vez. Ese número solo existe si se llega con "
        "probabilidad 1; si no, la tabla dice \"" +
        std::string(kNoSeLlega) + "\".");
    const std::vector<std::string> columnas{"Probabilidad", "Pasos esperados"};
    TablaInforme t{.esquina = "", .columnas = columnas, .filas = nombres, .celdas = {}};
    CeldasTexto f;
    // Just `alcanzar` is tested here, but `pasosAlcanzar` is read with the same index below, so
    // both must cover all m states when fractions are present.
    const bool conQ = q && q->nota.empty() && !q->alcanzar.empty();
    for (int s = 0; s < m; ++s) {
        // The expected steps are read only where arrival is certain; elsewhere the cell holds the
        // fixed phrase.
        t.celdas.push_back({FormatoCelda(a.probabilidad[s], sep),
                            a.seguro[s] ? FormatoCelda(a.pasos[s], sep) : std::string(kNoSeLlega)});
        // Uses the same phrase in the same cells, so the two tables differ in number format alone.
        if (conQ)
            f.push_back({q->alcanzar[s], a.seguro[s] ? q->pasosAlcanzar[s] : std::string(kNoSeLlega)});
    }
    Anadir(l, t.Lineas());
    // Without fractions `f` is still empty, and TablaQ then writes nothing.
    TablaQ(l, q, t, f);
    // States with no path to the set at all, as opposed to those below that may or may not get
    // there.
    const std::vector<int> nunca = Marcados(a.alcanza, false);
    if (!nunca.empty())
        l.push_back("Desde " + ListaEstados(nombres, nunca) +
                    " no se llega nunca al conjunto: ningún camino con probabilidades positivas lleva a él.");
    // Reachable but not certain. A state that goes to the set with probability 1/2 and to some
    // other absorbing state with probability 1/2 has `alcanza` set and `seguro` unset: it is
    // listed here, and its expected steps are replaced by the phrase.
    std::vector<int> aVeces;
    for (int s = 0; s < m; ++s)
        if (a.alcanza[s] && !a.seguro[s])
            aVeces.push_back(s);
    if (!aVeces.empty())
        l.push_back("Desde " + ListaEstados(nombres, aVeces) +
                    " se llega o no según el camino: la cadena puede quedarse para siempre donde el conjunto "
                    "ya no se alcanza, así que el tiempo esperado no es un número finito.");
    return l;
}

// Element c of `r` must be the result for closed class c, since its position gives the name shown.
// For an irreducible chain the sentences speak of the chain instead.
Lineas TextoReversibilidad(const Nombres& nombres, const Estructura& e, const std::vector<ReversibilidadClase>& r,
                           char sep, const FraccionesCadena* q)
{
    Lineas l{"Reversibilidad",
             "Una cadena es reversible cuando, en equilibrio, pasa tanto de i a j como de j a i: "
             "pi_i p_ij = pi_j p_ji para cada par de estados (equilibrio detallado), con pi la "
             "distribución estacionaria. Vista hacia atrás en el tiempo, se comporta igual."};
    // The exact values are used just when there is one per result, which makes `violacion[c]` a
    // valid index throughout the loop.
    const bool exacta = q && q->nota.empty() && q->violacion.size() == r.size();
    if (!e.irreductible)
        l.push_back(
            "La cadena no es irreductible: se estudia cada clase cerrada con su propia distribución "
            "estacionaria. Los estados transitorios tienen probabilidad 0 a la larga y no cuentan.");
    for (std::size_t c = 0; c < r.size(); ++c) {
        const ReversibilidadClase& x = r[c];
        const std::string quien =
            e.irreductible ? std::string("La cadena")
                           : NombreClase(static_cast<int>(c)) + " (" + ListaEstados(nombres, x.estados) + ")";
        // This verdict is the one reached with decimals. The tolerance is quoted as fixed text, so
        // it has to be kept equal to the one the analysis applies.
        if (x.reversible)
            l.push_back(quien +
                        " es reversible: todos los pares cumplen el equilibrio detallado, con una tolerancia "
                        "relativa de 1e-12.");
        else
            l.push_back(quien + " no es reversible.");
        std::string d = FormatoValor(x.violacion, sep);
        if (exacta)
            d = ConFraccion(d, q->violacion[c]);
        // The pair i, j is looked up only when the balance fails; for a reversible class the two
        // indexes are not read.
        l.push_back("La mayor diferencia |pi_i p_ij - pi_j p_ji| es " + d +
                    (x.reversible ? std::string(".") : ", entre " + nombres.at(x.i) + " y " + nombres.at(x.j) + "."));
        // The exact verdict comes from comparing the fraction's text with "0", so it relies on
        // zero being written that way. It may differ from the decimal one: a difference that is
        // tiny but not zero passes the tolerance and still fails here.
        if (exacta)
            l.push_back(q->violacion[c] == "0"
                            ? "Con fracciones exactas: el equilibrio detallado se cumple exactamente, es reversible."
                            : "Con fracciones exactas: el equilibrio detallado no se cumple exactamente, no es "
                              "reversible.");
        // Printed as a decimal alone, without a fraction, because it involves logarithms. A chain
        // that picks between two states with probability 1/2 at each step has an entropy rate of 1
        // bit per step.
        l.push_back("Tasa de entropía de " +
                    (e.irreductible ? std::string("la cadena") : NombreClase(static_cast<int>(c))) + ": " +
                    FormatoValor(x.entropia, sep) +
                    " bits por paso (-suma de pi_i p_ij log2 p_ij): la incertidumbre media de cada paso en "
                    "equilibrio; 0 si cada paso está decidido de antemano.");
    }
    return l;
}

// Prints the values in the order received; the opening line promises decreasing modulus, so
// `a.valores` must already be sorted that way, with conjugates next to each other.
Lineas TextoAutovalores(const Estructura& e, const Autovalores& a, char sep)
{
    Lineas l{"Autovalores y mezcla",
             "Autovalores de P, de mayor a menor módulo (los complejos van en parejas a ± bi):"};
    // n is the number shown to the reader and k the place in the vector; a conjugate pair takes
    // two of each but fills one line.
    int n = 0;
    for (std::size_t k = 0; k < a.valores.size(); ++k) {
        const std::complex<double> z = a.valores[k];
        const std::string modulo = " (módulo " + FormatoValor(std::abs(z), sep) + ")";
        // An exact comparison: a real eigenvalue must arrive with an imaginary part of exactly 0
        // to be printed without one.
        if (z.imag() == 0) {
            l.push_back(std::to_string(++n) + ": " + FormatoValor(z.real(), sep) + modulo);
        } else if (k + 1 < a.valores.size() && a.valores[k + 1] == std::conj(z)) {
            // For the values 1, -0.5 + 0.5i and -0.5 - 0.5i, the first line takes number 1 and the
            // pair becomes "2 y 3" with ±. Then n goes to 3, and the extra ++k steps over the
            // second half of the pair.
            l.push_back(std::to_string(n + 1) + " y " + std::to_string(n + 2) + ": " +
                        TextoComplejo(z.real(), std::fabs(z.imag()), "±", sep) + modulo);
            n += 2;
            ++k;
        } else {
            // A complex value whose neighbour is not its exact conjugate gets its own line with
            // its own sign, so no eigenvalue is lost from the list.
            l.push_back(std::to_string(++n) + ": " +
                        TextoComplejo(z.real(), std::fabs(z.imag()), z.imag() > 0 ? "+" : "-", sep) + modulo);
        }
    }
    // One state has no second eigenvalue, so the text stops before `segundo` is used.
    if (e.m == 1) {
        l.push_back("Con un solo estado no hay nada que mezclar: el único autovalor es 1.");
        return l;
    }
    l.push_back("Segundo mayor módulo |l2| = " + FormatoValor(a.segundo, sep) +
                ": cuanto más pequeño, más deprisa olvida la cadena dónde empezó (la distancia a la "
                "distribución de equilibrio se reduce más o menos como |l2| elevado al número de pasos).");
    // The test on `segundo` also covers an ergodic chain whose second modulus comes out as 1 in
    // floating point; without it the relaxation time below would divide by zero.
    if (!e.ergodica || a.segundo >= 1) {
        l.push_back(
            "Hay más de un autovalor de módulo 1, porque la cadena no es irreductible y aperiódica: la "
            "distribución no se olvida del estado de partida (o no deja de oscilar), el hueco espectral es 0 "
            "y no hay tiempo de relajación.");
    } else {
        l.push_back("Hueco espectral 1 - |l2| = " + FormatoValor(1 - a.segundo, sep) + ".");
        // With |l2| = 0.75 the gap is 0.25 and the relaxation time 1/0.25 = 4 steps.
        l.push_back("Tiempo de relajación t_rel = 1/(1 - |l2|) = " + FormatoValor(1 / (1 - a.segundo), sep) +
                    " pasos: la escala de tiempo en la que la cadena se acerca al equilibrio.");
        // `piMinimo` is dereferenced without a test of its own, so it must be set whenever
        // `cotaMezcla` is. For t_rel = 4 and pi_min = 1/4 the printed formula gives log(16) · 4,
        // about 11.1 steps.
        if (a.cotaMezcla)
            l.push_back(
                "Cota del tiempo de mezcla (cadenas reversibles): t_mix(1/4) <= log(1/(1/4 · pi_min)) · "
                "t_rel = " +
                FormatoValor(*a.cotaMezcla, sep) + " pasos, con pi_min = " + FormatoValor(*a.piMinimo, sep) +
                " la menor probabilidad estacionaria. Tras ese número de pasos la distribución está a "
                "menos de 1/4 de la de equilibrio (distancia de variación total), empiece donde empiece.");
        else
            l.push_back(
                "La cadena no es reversible, y la cota del tiempo de mezcla log(1/(1/4 · pi_min)) · t_rel "
                "solo vale para las reversibles; |l2| sigue dando el ritmo al que se olvida el comienzo.");
    }
    // Stands outside the branches above, so a periodic chain gets its constant as well: two states
    // that swap have eigenvalues 1 and -1, and K = 1/(1 - (-1)) = 1/2. A missing value is reported
    // as a chain that is not irreducible.
    if (a.kemeny)
        l.push_back("Constante de Kemeny K = suma de 1/(1 - l_k) para los autovalores l_k distintos de 1 = " +
                    FormatoValor(*a.kemeny, sep) +
                    ": el número medio de pasos hasta llegar a un estado elegido al azar según la distribución "
                    "estacionaria (0 si es el de partida). No depende del estado de partida.");
    else
        l.push_back("La constante de Kemeny solo se define para una cadena irreductible, y esta no lo es.");
    return l;
}

// Three index schemes meet here: `porClase` goes by closed class, `porEstado` by state and `total`
// by position in `e.transitorios`. The fractions follow the same scheme as the decimals they
// accompany.
Lineas TextoCostes(const Nombres& nombres, const Estructura& e, const Costes& c, char sep, const FraccionesCadena* q)
{
    Lineas l{"Costes y recompensas",
             "Cada paso que la cadena pasa en un estado cuesta lo escrito para él (un coste negativo es una "
             "recompensa)."};
    l.push_back(
        "Coste medio por paso a la larga en cada clase cerrada (suma de pi_j c_j, con pi su distribución "
        "estacionaria):");
    for (int k = 0; k < e.cerradas; ++k)
        l.push_back(NombreClase(k) + " (" + ListaEstados(nombres, e.clases[k].estados) + "): " +
                    ConQ(FormatoValor(c.porClase[k], sep), q, q ? q->costeClase : std::vector<std::string>{}, k));
    // With one closed class and no transient states, the class's average already answers for every
    // start, so a sentence takes the place of a list of equal values.
    if (e.cerradas > 1 || !e.transitorios.empty()) {
        l.push_back(
            "Coste medio por paso a la larga según el estado de partida (depende de en qué clase cerrada "
            "acabe la cadena):");
        for (int i = 0; i < e.m; ++i)
            l.push_back("Desde " + nombres.at(i) + ": " +
                        ConQ(FormatoValor(c.porEstado[i], sep), q, q ? q->costeEstado : std::vector<std::string>{}, i));
    } else {
        l.push_back(
            "La cadena tiene una sola clase cerrada y ningún estado transitorio: ese coste medio es el "
            "mismo empiece donde empiece.");
    }
    // The cost until absorption exists for transient states alone, so without them the section
    // ends here.
    if (e.transitorios.empty()) {
        l.push_back("No hay estados transitorios, así que no hay coste hasta la absorción que calcular.");
        return l;
    }
    l.push_back(
        "Coste total esperado hasta entrar en una clase cerrada (la absorción), contando el del estado de "
        "partida y sin contar nada dentro de la clase cerrada:");
    // The cost of the starting state counts. A transient state that costs 3 and stays with
    // probability 1/2 is visited 2 times on average, which makes a total of 6 if it is the only
    // one.
    for (std::size_t a = 0; a < e.transitorios.size(); ++a)
        l.push_back("Desde " + nombres.at(e.transitorios[a]) + ": " +
                    ConQ(FormatoValor(c.total[a], sep), q, q ? q->costeTotal : std::vector<std::string>{}, a));
    return l;
}

namespace {

// "{e1,e2}": a group as the lumped chain's tables label it.
std::string RotuloGrupo(const Nombres& nombres, const std::vector<int>& grupo)
{
    std::string s;
    for (const int e : grupo)
        s += (s.empty() ? "" : ",") + nombres.at(e);
    return "{" + s + "}";
}

} // namespace

// The order of `grupos` fixes the group numbers: `origen` and `destino` index it and the labels,
// while `estadoA` and `estadoB` are states of the chain.
Lineas TextoAgregacion(const Nombres& nombres, const Grupos& grupos, const Agregacion& a, char sep,
                       const FraccionesCadena* q)
{
    std::vector<std::string> rotulos;
    std::string lista;
    for (const std::vector<int>& g : grupos) {
        rotulos.push_back(RotuloGrupo(nombres, g));
        lista += (lista.empty() ? "" : ", ") + rotulos.back();
    }
    Lineas l{"Agregación de estados", "Grupos: " + lista + ".",
             "Los grupos se pueden agregar (en sentido fuerte) cuando todos los estados de un mismo grupo tienen "
             "la misma probabilidad de pasar en un paso a cada grupo: entonces la cadena vista por grupos es "
             "también una cadena de Markov."};
    // What counts as having fractions depends on the outcome: a lumpable chain needs its exact
    // table, the other case exactly the two sums that are read by position below.
    const bool exacta = q && q->nota.empty() && (a.agregable ? !q->agregada.empty() : q->sumasAgregacion.size() == 2);
    const std::string como =
        exacta ? "se ha comprobado con fracciones exactas" : "se ha comprobado con una tolerancia relativa de 1e-12";
    // The counterexample is two states of one group with different chances of moving to the same
    // group, for instance 1/2 from e1 and 1/4 from e2. There is no lumped chain to show then, so
    // the text returns early.
    if (!a.agregable) {
        std::string x = FormatoValor(a.valorA, sep), y = FormatoValor(a.valorB, sep);
        if (exacta) {
            // The first sum belongs to `estadoA` and the second to `estadoB`, matching x and y.
            x = ConFraccion(x, q->sumasAgregacion[0]);
            y = ConFraccion(y, q->sumasAgregacion[1]);
        }
        l.push_back("Los grupos no se pueden agregar (" + como + "): del grupo " + rotulos.at(a.origen) + " al grupo " +
                    rotulos.at(a.destino) + ", desde " + nombres.at(a.estadoA) + " la probabilidad de pasar es " + x +
                    " y desde " + nombres.at(a.estadoB) + " es " + y + ".");
        l.push_back("Es el par de grupos con la mayor diferencia.");
        return l;
    }
    l.push_back("Los grupos se pueden agregar (" + como + ").");
    l.push_back("Cadena agregada (probabilidad de pasar en un paso del grupo de la fila al de la columna):");
    // The lumped chain is square, so the group labels serve for rows and columns alike;
    // `a.agregada` needs one row per group in the same order.
    TablaInforme t{.esquina = "", .columnas = rotulos, .filas = rotulos, .celdas = {}};
    for (const std::vector<double>& fila : a.agregada)
        t.celdas.push_back(Celdas(fila, sep));
    Anadir(l, t.Lineas());
    // TablaQ copes with a null q, but reading `q->agregada` to call it does not, so the test has
    // to be made here.
    if (exacta)
        TablaQ(l, q, t, q->agregada);
    return l;
}

// `v` holds one value per state, in state order, and the names must cover all of it.
Lineas TextoCosteDescontado(const Nombres& nombres, double beta, const std::vector<double>& v, char sep,
                            const FraccionesCadena* q)
{
    // The fraction for beta and those for the values are switched by one test, so the section
    // shows either both or neither. The size check rules out a list of fractions that does not fit
    // v.
    const bool conQ = q && q->nota.empty() && q->costeDescontado.size() == v.size();
    const std::string b = conQ ? ConFraccion(FormatoValor(beta, sep), q->descuento) : FormatoValor(beta, sep);
    Lineas l{"Coste total descontado esperado con factor de descuento " + b +
             ": el coste del paso n cuenta multiplicado por " + b +
             " elevado a n (n = 0, 1, 2...), v = (I - beta P)^-1 c, según el estado de partida:"};
    // A state that costs 3 and is never left, with beta = 1/2, has the value 3 + 3/2 + 3/4 + ... =
    // 3/(1 - 1/2) = 6.
    for (std::size_t i = 0; i < v.size(); ++i)
        l.push_back("Desde " + nombres.at(i) + ": " +
                    ConQ(FormatoValor(v[i], sep), q, conQ ? q->costeDescontado : std::vector<std::string>{}, i));
    return l;
}

// Writes how the runs were made, the paths, the absorption times and then two comparisons with
// calculated values. `s` holds what was simulated; `d` holds the settings and the reference
// values, and the two must belong to the same run.
Lineas TextoSimulacion(const Nombres& nombres, const Estructura& e, const Simulacion& s, const DatosSimulacion& d,
                       char sep)
{
    const std::string n = std::to_string(s.pasos);
    Lineas l{"Simulación de trayectorias"};
    // `estadoInicial` counts from 1 here too; 0 or less means that each start was drawn from the
    // given distribution.
    l.push_back(std::to_string(s.trayectorias) + (s.trayectorias == 1 ? " trayectoria" : " trayectorias") + " de " + n +
                (s.pasos == 1 ? " paso" : " pasos") + ", " +
                (d.estadoInicial > 0 ? "todas partiendo de " + nombres.at(d.estadoInicial - 1)
                                     : std::string("con el estado de partida sorteado según la distribución "
                                                   "inicial dada")) +
                ". Cada paso se sortea con las probabilidades de la fila del estado en que se está.");
    l.push_back("Generador: mt19937_64 con la semilla " + std::to_string(d.semilla) +
                "; con la misma semilla salen las mismas trayectorias.");
    if (d.parar)
        l.push_back(e.absorbentes.empty() ? "La cadena no tiene estados absorbentes: ninguna trayectoria se para."
                                          : "Cada trayectoria se para al entrar en un estado absorbente (" +
                                                ListaEstados(nombres, e.absorbentes) + ").");

    // These limits shorten just the tables of single paths. Counts, averages and frequencies below
    // are taken over all the trajectories.
    const int runs = d.completo ? s.trayectorias : std::min(s.trayectorias, kTrayectoriasMostradas);
    const int pasos = d.completo ? s.pasos : std::min(s.pasos, kPasosMostrados);
    l.push_back("Estado de cada trayectoria (columna) en cada paso (fila):");
    TablaInforme caminos{.esquina = "Paso", .columnas = {}, .filas = {}, .celdas = {}};
    for (int r = 0; r < runs; ++r)
        caminos.columnas.push_back("Trayectoria " + std::to_string(r + 1));
    // Step 0 is the start, so the loop includes `pasos` and the table has pasos + 1 rows.
    for (int k = 0; k <= pasos; ++k) {
        caminos.filas.push_back(std::to_string(k));
        // The reference is to the row just added and is used only within this turn, before another
        // emplace_back can move the rows. A stopped path still gets an empty cell, which keeps
        // later columns in their place.
        std::vector<std::string>& fila = caminos.celdas.emplace_back();
        // A stopped path has nothing more to show.
        for (int r = 0; r < runs; ++r)
            fila.push_back(k <= s.fin[r] ? nombres.at(s.Estado(r, k)) : std::string());
    }
    Anadir(l, caminos.Lineas());
    // Added if either direction was cut, giving the ranges that are really shown.
    if (runs < s.trayectorias || pasos < s.pasos)
        l.push_back("Se muestran los pasos 0 a " + std::to_string(pasos) + " de las trayectorias 1 a " +
                    std::to_string(runs) + "; el informe en CSV (quenfor-cli --format csv) las da enteras.");

    // Absorption times are reported just when the runs were told to stop and there is a state to
    // stop in.
    if (d.parar && !e.absorbentes.empty()) {
        l.push_back("Absorción de cada trayectoria: el paso en que entró en un estado absorbente y cuál fue:");
        TablaInforme absorcion{
            .esquina = "Trayectoria", .columnas = {"Paso", "Estado absorbente"}, .filas = {}, .celdas = {}};
        int absorbidas = 0;
        // Adds up step numbers over all trajectories, so the wider type leaves room for many long
        // runs.
        long long suma = 0;
        for (int r = 0; r < s.trayectorias; ++r) {
            const int k = s.absorcion[r];
            // A negative step means the path was not absorbed, while 0 is a real time: the path
            // started in an absorbing state.
            if (k >= 0) {
                ++absorbidas;
                suma += k;
            }
            // Comes after the counting on purpose: paths beyond the display limit get no row but
            // still enter the totals.
            if (r >= (d.completo ? s.trayectorias : kTrayectoriasMostradas))
                continue;
            absorcion.filas.push_back(std::to_string(r + 1));
            absorcion.celdas.push_back(k >= 0 ? std::vector<std::string>{std::to_string(k), nombres.at(s.Estado(r, k))}
                                              : std::vector<std::string>{"-", "sin absorber en " + n + " pasos"});
        }
        Anadir(l, absorcion.Lineas());
        // The mean covers absorbed paths alone, and the test avoids dividing by zero when there
        // are none. Absorption at steps 2 and 5 with a third path not absorbed gives 2 of 3 and a
        // mean of 7/2 = 3.5.
        std::string resumen =
            "Se absorbieron " + std::to_string(absorbidas) + " de " + std::to_string(s.trayectorias) + " trayectorias";
        if (absorbidas > 0)
            resumen += "; paso medio de absorción de las absorbidas: " +
                       FormatoValor(static_cast<double>(suma) / absorbidas, sep);
        l.push_back(resumen + ".");
    }

    // Held as a double so that the divisions below are not integer ones: 3 of 8 trajectories must
    // give 0.375, not 0.
    const double total = static_cast<double>(s.trayectorias);
    l.push_back("Dónde están las trayectorias en el paso " + n +
                ": cuántas en cada estado y su frecuencia, junto a la probabilidad exacta de estar en él (p0·P^" + n +
                ", con p0 la distribución inicial):");
    TablaInforme final{
        .esquina = "Estado", .columnas = {"Trayectorias", "Frecuencia", "Exacta"}, .filas = {}, .celdas = {}};
    for (int j = 0; j < s.m; ++j) {
        final.filas.push_back(nombres.at(j));
        // `exacta` is read with at(), so a reference vector shorter than the number of states
        // throws instead of being read past its end.
        final.celdas.push_back(
            {std::to_string(s.alFinal[j]), FormatoCelda(s.alFinal[j] / total, sep), FormatoCelda(d.exacta.at(j), sep)});
    }
    Anadir(l, final.Lineas());

    // Each path is seen at pasos + 1 moments, as step 0 counts: 10 trajectories of 4 steps make 50
    // visits to share out.
    const double tiempo = total * (s.pasos + 1);
    l.push_back("Fracción del tiempo (pasos 0 a " + n +
                ") que las trayectorias pasan en cada estado, junto a la fracción del tiempo a la larga desde "
                "esta partida" +
                (d.parar ? " (una trayectoria parada cuenta como si siguiera en su estado absorbente)" : "") + ":");
    // For the simulated column to add up to 1, `visitas` must go on counting a stopped path in its
    // absorbing state until the last step, as the sentence above tells the reader.
    TablaInforme fracciones{.esquina = "Estado", .columnas = {"Simulada", "A la larga"}, .filas = {}, .celdas = {}};
    for (int j = 0; j < s.m; ++j) {
        fracciones.filas.push_back(nombres.at(j));
        fracciones.celdas.push_back({FormatoCelda(s.visitas[j] / tiempo, sep), FormatoCelda(d.aLaLarga.at(j), sep)});
    }
    Anadir(l, fracciones.Lineas());
    l.push_back(
        "Las frecuencias simuladas varían de una semilla a otra y se acercan a las exactas cuantas más "
        "trayectorias (y, para la fracción del tiempo, cuantos más pasos) se simulan.");
    return l;
}

} // namespace quenfor
