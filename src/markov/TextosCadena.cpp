// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TextosCadena.h"

#include "markov/FraccionesInforme.h"
#include "report/NumberFormat.h"
#include "report/Tabla.h"

#include <algorithm>

namespace quenfor {

namespace {

using Lineas = std::vector<std::string>;

std::string Estado(int s) { return "e" + std::to_string(s + 1); }

std::string ListaEstados(const std::vector<int>& estados)
{
    std::string s;
    for (const int e : estados)
        s += (s.empty() ? "" : ", ") + Estado(e);
    return s;
}

std::string NombreClase(int c) { return "Clase " + std::to_string(c + 1); }

// A table header with its own column labels: "\tlabel1\tlabel2\t…".
std::string Cabecera(const std::string& esquina, const std::vector<std::string>& columnas)
{
    std::string s = esquina + "\t";
    for (const std::string& c : columnas)
        s += c + "\t";
    return s;
}

std::string Fila(const std::string& rotulo, const std::vector<std::string>& celdas)
{
    std::string s = rotulo + "\t";
    for (const std::string& c : celdas)
        s += c + "\t";
    return s;
}

std::vector<std::string> RotulosEstados(const std::vector<int>& estados)
{
    std::vector<std::string> r;
    for (const int e : estados)
        r.push_back(Estado(e));
    return r;
}

std::vector<std::string> Celdas(const Tabla2D& t, int fila, char sep)
{
    std::vector<std::string> c;
    for (int j = 0; j < t.columnas; ++j)
        c.push_back(FormatoCelda(t(fila, j), sep));
    return c;
}

std::vector<std::string> Celdas(const std::vector<double>& v, char sep)
{
    std::vector<std::string> c;
    for (const double x : v)
        c.push_back(FormatoCelda(x, sep));
    return c;
}

std::string DescribirClase(const ClaseComunicante& clase)
{
    std::string s = clase.cerrada ? "cerrada, recurrente, " : "abierta, transitoria, ";
    if (clase.periodo == 1)
        s += "aperiódica";
    else if (clase.periodo == 0)
        s += "sin periodo (una vez que se sale de " + Estado(clase.estados.front()) + " no se vuelve a él)";
    else
        s += "periodo " + std::to_string(clase.periodo);
    return s;
}

// "Clase 1 (e1, e2)" for the closed classes a table's columns stand for.
Lineas LeyendaCerradas(const Estructura& e)
{
    Lineas l;
    for (int c = 0; c < e.cerradas; ++c)
        l.push_back(NombreClase(c) + ": " + ListaEstados(e.clases[c].estados));
    return l;
}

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
    if (!q || !q->nota.empty() || i >= textos.size())
        return decimal;
    return ConFraccion(decimal, textos[i]);
}

// The same table in fractions after a table of decimals: its heading, the
// decimal table's header, then `fila` builds each row from its texts.
template <typename Fila>
void TablaQ(Lineas& l, const FraccionesCadena* q, const std::string& cabecera, const CeldasTexto& celdas, Fila fila)
{
    if (!q || !q->nota.empty() || celdas.empty())
        return;
    l.push_back(kTituloFracciones);
    l.push_back(cabecera);
    for (std::size_t r = 0; r < celdas.size(); ++r)
        l.push_back(fila(static_cast<int>(r), celdas[r]));
}

const std::vector<std::string>& FilaDe(const CeldasTexto& c, std::size_t i)
{
    static const std::vector<std::string> vacia;
    return i < c.size() ? c[i] : vacia;
}

} // namespace

Lineas TextoEstructura(const Estructura& e)
{
    Lineas l{"Estructura de la cadena",
             "Clases de comunicación (grupos de estados que se alcanzan unos a otros), primero las cerradas:"};
    for (std::size_t c = 0; c < e.clases.size(); ++c)
        l.push_back(NombreClase(static_cast<int>(c)) + ": " +
                    (e.irreductible && e.m > 1 ? std::string("todos los estados") : ListaEstados(e.clases[c].estados)) +
                    "; " + DescribirClase(e.clases[c]));
    l.push_back("Estados absorbentes (los que no se abandonan nunca): " +
                (e.absorbentes.empty() ? std::string("ninguno") : ListaEstados(e.absorbentes)));

    if (e.irreductible)
        l.push_back("La cadena es irreductible: todos los estados se comunican entre sí.");
    else
        l.push_back("La cadena no es irreductible: tiene " + std::to_string(e.clases.size()) +
                    " clases de comunicación.");
    if (e.ergodica)
        l.push_back(
            "La cadena es ergódica (irreductible y aperiódica) y regular: alguna potencia de P tiene "
            "todas sus entradas positivas.");
    else if (e.irreductible)
        l.push_back("La cadena no es ergódica ni regular: es irreductible, pero tiene periodo " +
                    std::to_string(e.clases.front().periodo) + ".");
    else
        l.push_back("La cadena no es ergódica ni regular: para serlo tendría que ser irreductible y aperiódica.");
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

Lineas TextoEstacionarias(const Estructura& e, const Estacionarias& s, char sep, const FraccionesCadena* q)
{
    Lineas l{"Distribuciones estacionarias",
             "Una distribución estacionaria reparte la probabilidad entre los estados de modo que no cambia al "
             "dar un paso. Hay una por cada clase cerrada (grupo de estados del que la cadena no sale) y vale 0 "
             "fuera de su clase."};
    for (int c = 0; c < e.cerradas; ++c) {
        l.push_back(NombreClase(c) + " (cerrada): " +
                    (e.irreductible && e.m > 1 ? std::string("todos los estados") : ListaEstados(e.clases[c].estados)));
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
        l.push_back(LineaCabecera(e.m));
        for (int i = 0; i < e.m; ++i)
            l.push_back(LineaFila(i + 1, Celdas(s.limite, i, sep)));
        TablaQ(l, q, LineaCabecera(e.m), q ? q->limite : CeldasTexto{},
               [](int i, const std::vector<std::string>& c) { return LineaFila(i + 1, c); });
    }
    const std::string tabla = e.irreductible ? "esa distribución" : "esta tabla";

    std::vector<int> oscilan, convergen;
    for (int i = 0; i < e.m; ++i)
        (e.filaConverge[i] ? convergen : oscilan).push_back(i);
    if (oscilan.empty()) {
        l.push_back("Las potencias de P convergen a " + tabla +
                    ": tras muchos pasos, la probabilidad de estar en cada estado se acerca a la fracción del "
                    "tiempo, sea cual sea el estado de partida.");
        return l;
    }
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
        l.push_back(std::string("Partiendo de ") +
                    (convergen.empty() ? std::string("cualquier estado") : ListaEstados(oscilan)) + ", " + tabla +
                    " da la fracción del tiempo, no la probabilidad tras n pasos, que sigue oscilando.");
        if (!convergen.empty())
            l.push_back("Partiendo de " + ListaEstados(convergen) + ", la probabilidad tras n pasos sí se acerca a " +
                        tabla + ".");
        return l;
    }
    // Otherwise each period of oscillation is named with its starting
    // states, and the rows that settle in spite of a periodic class are
    // explained.
    std::vector<int> periodos;
    for (const int i : oscilan)
        if (std::find(periodos.begin(), periodos.end(), e.periodoFila[i]) == periodos.end())
            periodos.push_back(e.periodoFila[i]);
    std::sort(periodos.begin(), periodos.end());
    for (const int p : periodos) {
        std::vector<int> estos;
        for (const int i : oscilan)
            if (e.periodoFila[i] == p)
                estos.push_back(i);
        l.push_back("Partiendo de " + ListaEstados(estos) +
                    ", la probabilidad tras n pasos sigue oscilando: a la larga se repite cada " + std::to_string(p) +
                    " pasos. " + (tabla == "esta tabla" ? "Esta tabla" : "Esa distribución") +
                    " da la fracción del tiempo, no esa probabilidad.");
    }
    if (!convergen.empty())
        l.push_back("Partiendo de " + ListaEstados(convergen) + ", la probabilidad tras n pasos sí se acerca a " +
                    tabla + ".");
    std::vector<int> compensan;
    for (const int i : convergen)
        if (e.periodoAlcanzable[i] > 1)
            compensan.push_back(i);
    if (!compensan.empty())
        l.push_back("Desde " + ListaEstados(compensan) +
                    " se llega a una clase periódica, pero la cadena entra en ella repartida a partes iguales entre "
                    "los grupos de estados que la clase recorre por turno, así que las oscilaciones se compensan.");
    return l;
}

Lineas TextoAbsorcion(const Estructura& e, const Absorcion& a, char sep, const FraccionesCadena* q)
{
    Lineas l{"Análisis de absorción"};
    if (a.transitorios.empty()) {
        l.push_back(
            "Esta cadena no tiene estados transitorios: empiece donde empiece, ya está en una clase "
            "cerrada y no sale de ella, así que no hay absorción que estudiar.");
        return l;
    }
    const int t = static_cast<int>(a.transitorios.size());
    l.push_back("Estados transitorios: " + ListaEstados(a.transitorios) +
                ". La cadena acaba dejándolos y entra en una clase cerrada, de la que ya no sale.");
    l.push_back(
        "Matriz fundamental N = (I - Q)^-1, con Q la parte de P entre estados transitorios: número "
        "esperado de visitas a cada estado (columna) partiendo de cada uno (fila), contando la de partida");
    const std::vector<std::string> columnas = RotulosEstados(a.transitorios);
    l.push_back(Cabecera("", columnas));
    for (int r = 0; r < t; ++r)
        l.push_back(LineaFila(a.transitorios[r] + 1, Celdas(a.N, r, sep)));
    const auto filaTransitorio = [&](int r, const std::vector<std::string>& c) {
        return LineaFila(a.transitorios[r] + 1, c);
    };
    TablaQ(l, q, Cabecera("", columnas), q ? q->N : CeldasTexto{}, filaTransitorio);

    l.push_back("Número de pasos hasta entrar en una clase cerrada: media y varianza según el estado de partida");
    for (int r = 0; r < t; ++r)
        l.push_back("Desde " + Estado(a.transitorios[r]) + ": media = " +
                    ConQ(FormatoValor(a.pasos[r], sep), q, q ? q->pasos : std::vector<std::string>{}, r) +
                    ", varianza = " +
                    ConQ(FormatoValor(a.varianza[r], sep), q, q ? q->varianzaPasos : std::vector<std::string>{}, r));

    l.push_back("Probabilidad de acabar en cada clase cerrada (columna) según el estado de partida (fila)");
    for (const std::string& ley : LeyendaCerradas(e))
        l.push_back(ley);
    l.push_back(Cabecera("", RotulosCerradas(e)));
    for (int r = 0; r < t; ++r)
        l.push_back(LineaFila(a.transitorios[r] + 1, Celdas(a.probabilidad, r, sep)));
    TablaQ(l, q, Cabecera("", RotulosCerradas(e)), q ? q->absorcion : CeldasTexto{}, filaTransitorio);
    return l;
}

Lineas TextoVarianzaPasada(const Estructura& e, const std::optional<VarianzaPasada>& v, char sep,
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
    l.push_back(LineaCabecera(e.m));
    for (int i = 0; i < e.m; ++i)
        l.push_back(LineaFila(i + 1, Celdas(v->varianza, i, sep)));
    TablaQ(l, q, LineaCabecera(e.m), q ? q->varianza : CeldasTexto{},
           [](int i, const std::vector<std::string>& c) { return LineaFila(i + 1, c); });
    return l;
}

Lineas TextoEvolucion(const Estructura& e, const Estacionarias& s, const std::vector<double>& inicial,
                      int estadoInicial, const Tabla2D& evolucion, char sep, const FraccionesCadena* q)
{
    Lineas l{"Evolución de la distribución"};
    l.push_back(std::string("Probabilidad de estar en cada estado (columna) tras cada número de pasos (fila), ") +
                (estadoInicial > 0 ? "partiendo de e" + std::to_string(estadoInicial)
                                   : std::string("partiendo de la distribución inicial dada")));
    const std::string cabecera = Cabecera("Pasos", RotulosEstados([&] {
                                              std::vector<int> todos(e.m);
                                              for (int j = 0; j < e.m; ++j)
                                                  todos[j] = j;
                                              return todos;
                                          }()));
    l.push_back(cabecera);
    for (int k = 0; k < evolucion.filas; ++k)
        l.push_back(Fila(std::to_string(k), Celdas(evolucion, k, sep)));
    TablaQ(l, q, cabecera, q ? q->evolucion : CeldasTexto{},
           [](int k, const std::vector<std::string>& c) { return Fila(std::to_string(k), c); });
    if (q && q->nota.empty() && !q->notaEvolucion.empty())
        l.push_back(q->notaEvolucion);

    // Where the averages over time settle from this start: the start's mix
    // of the rows of the long-run table.
    std::vector<double> limite(e.m, 0.0);
    for (int i = 0; i < e.m; ++i)
        if (inicial[i] != 0)
            for (int j = 0; j < e.m; ++j)
                limite[j] += inicial[i] * s.limite(i, j);
    l.push_back(
        "Para comparar: la distribución estacionaria de cada clase cerrada y, en la última fila, la "
        "fracción del tiempo que se pasa a la larga en cada estado desde esta partida");
    for (int c = 0; c < e.cerradas; ++c)
        l.push_back(Fila(NombreClase(c), Celdas(s.porClase[c], sep)));
    l.push_back(Fila("A la larga", Celdas(limite, sep)));
    return l;
}

} // namespace quenfor
