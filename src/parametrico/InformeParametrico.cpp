// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/Parametrico.h"

#include "exacto/TextoFraccion.h"
#include "parametrico/CadenaParametrica.h"
#include "parametrico/LecturaParametrica.h"
#include "problem/Conversion.h"
#include "problem/NombresEstados.h"
#include "report/NumberFormat.h"

#include <algorithm>
#include <map>

namespace quenfor {

// Turns a sheet whose cells hold formulas in parameters into the lines of an answer, either as
// formulas or as their values at a given point. An order's word is looked up in one table, the
// sheet is read, its parameters get their intervals and the graph's structure is worked out. The
// order's function then returns text pieces, some with a rational function attached, charging its
// algebra to a shared work counter. The two public analyses at the end render those pieces as
// report lines or hand them over as labelled formulas. When the formulas cannot serve, the numbers
// are put into the sheet instead.
struct Formula::Datos {
    // Funcion keeps only a plain pointer to its Variables, so this shared pointer is what keeps
    // them alive. It is declared before `funcion` so that it is destroyed after it; do not reorder
    // them.
    std::shared_ptr<const parametrico::Variables> variables;
    parametrico::Funcion funcion;
    // One open interval per parameter, in the same order as the variables' names.
    std::vector<std::pair<mpq_class, mpq_class>> dominio;
};

// `k` counts parameters in the order of Parametros(); one out of range throws std::out_of_range.
const std::pair<mpq_class, mpq_class>& Formula::Intervalo(std::size_t k) const { return d_->dominio.at(k); }

const std::vector<std::string>& Formula::Parametros() const { return d_->variables->nombres(); }

std::string Formula::Texto() const { return d_->funcion.Texto(); }

std::string Formula::Latex() const { return d_->funcion.Latex(); }

// `punto` holds one rational per parameter, in the order of Parametros(). The result is empty
// where the denominator vanishes. The intervals are not checked here, so a point outside them
// still gets a value.
std::optional<mpq_class> Formula::Valor(const std::vector<mpq_class>& punto) const
{
    mpq_class q;
    if (!d_->funcion.Evaluar(punto, q))
        return std::nullopt;
    return q;
}

namespace {

using namespace parametrico;

// A line of an answer: its text alone, or the text, " = " and a value.
struct Pieza {
    std::string texto;
    // Empty for headings and notes, which FormulasParametricas leaves out.
    std::optional<Funcion> valor;
};
using Piezas = std::vector<Pieza>;

// Shared by the two orders that need a single communicating class, so both refuse in the same
// words.
const char kNoIrreductible[] =
    "La cadena no es irreductible: las probabilidades de estado estable y los tiempos esperados de primera "
    "pasada solo se calculan para cadenas irreductibles.";

// Every order has the same signature so that one table can hold them all. The strings are the
// order's arguments as typed (states, steps); an order without arguments ignores them.
struct Orden {
    const char* palabra;
    Piezas (*ejecutar)(const CadenaP&, const EstructuraP&, const std::vector<std::string>&, Trabajo&);
};

// States are 0-based indices into `nombres`: with names A, B, C the states {0, 2} give "{A, C}",
// and no states give "{}".
std::string Lista(const std::vector<std::string>& nombres, const std::vector<int>& estados)
{
    std::string s;
    for (std::size_t k = 0; k < estados.size(); ++k)
        s += (k ? ", " : "") + nombres[estados[k]];
    return "{" + s + "}";
}

// LeerEstado counts from 1 and the chain's arrays from 0, hence the subtraction: a 3 read in a
// chain of four states becomes index 2. Anything outside 1..m is refused before it can index a
// row.
int Estado(const std::string& texto, const CadenaP& c)
{
    const int e = LeerEstado(texto, c.nombres);
    if (e < 1 || e > c.m)
        throw EEntradaNoValida("El estado " + Citar(texto) + " no existe: la cadena tiene " + std::to_string(c.m) +
                               " estados");
    return e - 1;
}

// Zero steps are refused too, so the orders below can count on n >= 1.
long Pasos(const std::string& texto)
{
    const long n = StrToInt(texto);
    if (n < 1 || n > 10000)
        throw EEntradaNoValida("El número de pasos de una fórmula va de 1 a 10000");
    return n;
}

Piezas Estructura(const CadenaP& c, const EstructuraP& e, const std::vector<std::string>&, Trabajo&)
{
    Piezas p{{"Clases de comunicación (grupos de estados que se alcanzan unos a otros):", {}}};
    std::size_t cerrada = 0;
    for (const auto& clase : e.clases) {
        // `cerrada` moves on only after a match, so the closed classes must come in the same order
        // in e.cerradas as in e.clases. In another order a closed class would be printed as
        // transient. The bound is tested first because transient classes may follow the last
        // closed one.
        const bool esCerrada = cerrada < e.cerradas.size() && e.cerradas[cerrada] == clase;
        std::string s = Lista(c.nombres, clase) + ": ";
        if (!esCerrada) {
            s += "transitoria";
        } else {
            s += clase.size() == 1 ? "cerrada, estado absorbente" : "cerrada";
            // Periods are stored per closed class, so they are indexed by `cerrada` and not by the
            // position in e.clases.
            s += ", periodo " + std::to_string(e.periodos[cerrada]);
            ++cerrada;
        }
        p.push_back({s, {}});
    }
    p.push_back({e.clases.size() == 1 ? "Cadena de Markov irreductible" : "Cadena de Markov NO irreductible", {}});
    return p;
}

// `pi` is indexed by the state's number in the whole chain, not by its place in `clase`.
Piezas Estacionaria(const CadenaP& c, const std::vector<int>& clase, const std::vector<Funcion>& pi)
{
    Piezas p;
    for (const int s : clase)
        p.push_back({"p(" + c.nombres[s] + ")", pi[s]});
    return p;
}

Piezas EstadoEstable(const CadenaP& c, const EstructuraP& e, const std::vector<std::string>&, Trabajo& t)
{
    if (e.clases.size() != 1)
        throw EEntradaNoValida(kNoIrreductible);
    Piezas p{{"Probabilidades de transición de estado estable", {}}};
    // In a finite chain a single class is necessarily closed, so e.cerradas has exactly one entry
    // and front() exists.
    const Piezas v = Estacionaria(c, e.clases.front(), EstacionariasP(c, e.cerradas, t).front());
    p.insert(p.end(), v.begin(), v.end());
    return p;
}

Piezas Estacionarias(const CadenaP& c, const EstructuraP& e, const std::vector<std::string>&, Trabajo& t)
{
    Piezas p{{"Distribuciones estacionarias, una por clase cerrada", {}}};
    const auto pis = EstacionariasP(c, e.cerradas, t);
    for (std::size_t k = 0; k < pis.size(); ++k) {
        p.push_back({"Clase cerrada " + Lista(c.nombres, e.cerradas[k]) + ":", {}});
        const Piezas v = Estacionaria(c, e.cerradas[k], pis[k]);
        p.insert(p.end(), v.begin(), v.end());
    }
    // With one class the long-run fractions are the same from every start and equal the
    // distribution just printed, so the table below would add nothing.
    if (e.clases.size() == 1)
        return p;
    // The long-run fraction of time: from a closed class its distribution,
    // from a transient state the chance of ending in each class times its
    // distribution (the Cesàro limit of the powers).
    const AbsorcionP a = AbsorcionDe(c, e, t, false);
    const Variables& v = *c.variables;
    // Inverse maps from a state to its closed class and to its row among the transient states; -1
    // means it is not one of them. Each state ends up with exactly one of the two set.
    std::vector<int> clase(c.m, -1), transitorio(c.m, -1);
    for (std::size_t k = 0; k < e.cerradas.size(); ++k)
        for (const int s : e.cerradas[k])
            clase[s] = static_cast<int>(k);
    for (std::size_t k = 0; k < e.transitorios.size(); ++k)
        transitorio[e.transitorios[k]] = static_cast<int>(k);
    p.push_back({"Fracción del tiempo que se pasa a la larga en cada estado según el estado de partida", {}});
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j) {
            // Starts as 0 and stays so when j is transient, or when i lies in a different closed
            // class and can never reach j.
            Funcion l(v);
            if (clase[j] >= 0 && clase[i] == clase[j])
                l = pis[clase[j]][j];
            else if (clase[j] >= 0 && transitorio[i] >= 0)
                l = Funcion::Producto(a.probabilidades[transitorio[i]][clase[j]], pis[clase[j]][j], t);
            p.push_back({"A la larga, desde " + c.nombres[i] + ", en " + c.nombres[j], l});
        }
    return p;
}

Piezas Absorcion(const CadenaP& c, const EstructuraP& e, const std::vector<std::string>&, Trabajo& t)
{
    // Without transient states there is nothing to absorb, so the order answers with one line and
    // does no algebra.
    if (e.transitorios.empty())
        return {{"No hay estados transitorios: la cadena empieza ya en una clase cerrada", {}}};
    const AbsorcionP a = AbsorcionDe(c, e, t);
    Piezas p{{"Estados transitorios: " + Lista(c.nombres, e.transitorios), {}},
             {"Probabilidad de acabar en cada clase cerrada según el estado de partida", {}}};
    const std::size_t n = e.transitorios.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < e.cerradas.size(); ++k)
            p.push_back({"Desde " + c.nombres[e.transitorios[i]] + ", acabar en " + Lista(c.nombres, e.cerradas[k]),
                         a.probabilidades[i][k]});
    p.push_back({"Número esperado de pasos antes de entrar en una clase cerrada, y su varianza", {}});
    for (std::size_t i = 0; i < n; ++i) {
        p.push_back({"Pasos esperados desde " + c.nombres[e.transitorios[i]], a.pasos[i]});
        // The variance and, further down, N may come back empty while the probabilities and
        // expected steps are there. Each is tested before it is indexed, and a.nota is printed
        // last if it says anything.
        if (!a.varianza.empty())
            p.push_back({"Varianza de los pasos desde " + c.nombres[e.transitorios[i]], a.varianza[i]});
    }
    if (!a.N.empty()) {
        p.push_back({"Matriz fundamental N = (I - Q)^-1: visitas esperadas a cada estado transitorio", {}});
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                p.push_back(
                    {"N(" + c.nombres[e.transitorios[i]] + ", " + c.nombres[e.transitorios[j]] + ")", a.N[i][j]});
    }
    if (!a.nota.empty())
        p.push_back({a.nota, {}});
    return p;
}

Piezas TiemposMedios(const CadenaP& c, const EstructuraP& e, const std::vector<std::string>&, Trabajo& t)
{
    // With several classes some state cannot reach some other, and its expected time would not be
    // finite.
    if (e.clases.size() != 1)
        throw EEntradaNoValida(kNoIrreductible);
    const auto M = TiemposMediosP(c, t);
    Piezas p{{"Tiempos esperados de primera pasada (en pasos; de un estado a sí mismo, el de regreso)", {}}};
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j)
            p.push_back(
                {i == j ? "De regreso a " + c.nombres[i] : "De " + c.nombres[i] + " a " + c.nombres[j], M[i][j]});
    return p;
}

Piezas Potencia(const CadenaP& c, const EstructuraP&, const std::vector<std::string>& v, Trabajo& t)
{
    // at() throws std::out_of_range if the caller passes fewer arguments than the order needs; the
    // prob and first-passage orders read theirs the same way.
    const long n = Pasos(v.at(0));
    const auto P = PotenciaP(c, n, t);
    Piezas p{{"Matriz de transición en " + std::to_string(n) + " pasos", {}}};
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j)
            p.push_back({"P^" + std::to_string(n) + "(" + c.nombres[i] + ", " + c.nombres[j] + ")", P[i][j]});
    return p;
}

Piezas Probabilidad(const CadenaP& c, const EstructuraP&, const std::vector<std::string>& v, Trabajo& t)
{
    const int i = Estado(v.at(0), c), j = Estado(v.at(1), c);
    const long n = Pasos(v.at(2));
    // Only row i of the power is asked for, which spares the rest of the matrix that the "matrix"
    // order needs.
    return {{"Probabilidad de ir de " + c.nombres[i] + " a " + c.nombres[j] + " en " + std::to_string(n) + " pasos",
             FilaPotenciaP(c, i, n, t)[j]}};
}

Piezas PrimeraPasada(const CadenaP& c, const EstructuraP&, const std::vector<std::string>& v, Trabajo& t)
{
    const int i = Estado(v.at(0), c), j = Estado(v.at(1), c);
    const long n = Pasos(v.at(2));
    return {{"Probabilidad de llegar por primera vez de " + c.nombres[i] + " a " + c.nombres[j] + " en " +
                 std::to_string(n) + " pasos",
             PrimeraPasadaP(c, i, j, n, t)}};
}

// The only list of words that accept parameters: both Buscar and TieneFormaParametrica read it, so
// a new order needs just an entry here. Two words may share a function, as classify and structure
// do.
constexpr Orden kOrdenes[] = {
    {"classify", Estructura},      {"structure", Estructura}, {"steady", EstadoEstable},
    {"stationary", Estacionarias}, {"absorption", Absorcion}, {"mean-times", TiemposMedios},
    {"matrix", Potencia},          {"prob", Probabilidad},    {"first-passage", PrimeraPasada},
};

// Returns a reference into the static table, so it stays valid after the call. An unknown word
// raises an error that suggests removing the parameters.
const Orden& Buscar(const std::string& palabra)
{
    for (const Orden& o : kOrdenes)
        if (palabra == o.palabra)
            return o;
    throw EEntradaNoValida("La orden " + palabra +
                           " no da respuestas con parámetros: quite los parámetros de las celdas o use otra orden");
}

std::string ListaParametros(const std::vector<std::string>& nombres)
{
    std::string s;
    // The first name is tested before the last, so a single name gets no separator: {p} gives "p",
    // {p, q} gives "p y q" and {p, q, r} gives "p, q y r".
    for (std::size_t k = 0; k < nombres.size(); ++k)
        s += (k == 0 ? "" : k + 1 == nombres.size() ? " y " : ", ") + nombres[k];
    return s;
}

std::string ListaParametros(const Variables& v) { return ListaParametros(v.nombres()); }

// The assumption the formulas rest on, in words.
std::vector<std::string> Supuesto(const CadenaP& c, const EstructuraP& e)
{
    const Variables& v = *c.variables;
    const std::string dominio = TextoDominio(c);
    std::vector<std::string> l{
        "Cadena con parámetros " + ListaParametros(v) + ": las respuestas son fórmulas en ellos.",
        "Se supone " + dominio +
            ", con cada celda que no es 0 positiva; las clases, periodos y estados absorbentes se han hallado "
            "así (comprobado en " +
            TextoPunto(v, e.punto) + ")."};
    // An empty list means no cell vanishes within the intervals, and only then is the answer said
    // to hold throughout.
    const std::vector<std::string> donde = DondeDejaDeValer(c);
    if (donde.empty()) {
        l.push_back("Ninguna celda se anula con esos valores: las fórmulas valen en todo el intervalo.");
    } else {
        l.push_back("Las fórmulas dejan de valer donde una celda se anula (la cadena cambia de estructura):");
        for (const std::string& s : donde)
            l.push_back("  " + s);
    }
    return l;
}

// "p=2/5,q=1/3" split into each parameter's text; `forma` says how they are
// written, for the messages. A parameter the chain does not have, or one given twice,
// raises EEntradaNoValida.
std::map<std::string, std::string> TextosPorParametro(const std::string& texto, const std::vector<std::string>& nombres,
                                                      const std::string& forma)
{
    // Split at ',' and ';', a piece without '=' being the decimals of the one
    // before ("p=0,4").
    std::vector<std::string> trozos;
    // The <= lets the empty piece after a final separator be visited and dropped. npos is the
    // largest size_t, so min picks whichever separator exists.
    for (std::size_t i = 0; i <= texto.size();) {
        const std::size_t fin = std::min(texto.find(',', i), texto.find(';', i));
        const std::string trozo = texto.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
        // Nothing between two separators, or after the last ("q=1/3,").
        const bool vacio = trozo.find_first_not_of(' ') == std::string::npos;
        // Only a comma can join pieces: "p=0,4,q=1/3" is cut into "p=0", "4" and "q=1/3", and the
        // 4 goes back to give "p=0,4". After ';' the 4 stays apart and fails below for lack of
        // '='. texto[i - 1] exists because an earlier piece means i > 0.
        if (!vacio && !trozos.empty() && trozo.find('=') == std::string::npos && texto[i - 1] == ',')
            trozos.back() += "," + trozo;
        else if (!vacio)
            trozos.push_back(trozo);
        if (fin == std::string::npos)
            break;
        i = fin + 1;
    }
    std::map<std::string, std::string> dados;
    for (const std::string& trozo : trozos) {
        const std::size_t igual = trozo.find('=');
        if (igual == std::string::npos)
            throw EEntradaNoValida(forma + ": falta '=' en '" + Citar(trozo) + "'");
        // Spaces are trimmed from the name alone, because it must match exactly; those around the
        // value are skipped when it is parsed. A blank name becomes empty and is refused as
        // unknown.
        std::string nombre = trozo.substr(0, igual);
        nombre.erase(0, nombre.find_first_not_of(' '));
        nombre.erase(nombre.find_last_not_of(' ') + 1);
        if (std::find(nombres.begin(), nombres.end(), nombre) == nombres.end())
            throw EEntradaNoValida("'" + Citar(nombre) +
                                   "' no es un parámetro de la cadena (los suyos: " + ListaParametros(nombres) + ")");
        if (dados.count(nombre))
            throw EEntradaNoValida("El parámetro " + nombre + " tiene dos valores");
        dados[nombre] = trozo.substr(igual + 1);
    }
    return dados;
}

// A number or a fraction, for `donde` ("El valor de p").
mpq_class Constante(const std::string& texto, const std::string& donde)
{
    // With no names to match, any parameter in the text is refused, so the result has no variables
    // and Constante() may be called on it. Arithmetic such as "1/2 + 1/3" is still accepted.
    const Variables sinParametros({});
    return LeerExpresion(texto, sinParametros, donde).Constante();
}

// "p=2/5,q=1/3": a value for every parameter, each a number or a fraction.
std::vector<mpq_class> LeerValores(const std::string& texto, const Variables& v)
{
    std::map<std::string, mpq_class> dados = LeerValoresDados(texto, v.nombres());
    std::vector<mpq_class> punto;
    // The point follows the variables' order, whatever the order in the text, because Evaluar
    // matches values to variables by position.
    for (const std::string& nombre : v.nombres()) {
        if (!dados.count(nombre))
            throw EEntradaNoValida("Falta el valor del parámetro " + nombre + " (los valores se escriben como " +
                                   nombre + "=2/5)");
        punto.push_back(dados[nombre]);
    }
    return punto;
}

// "a=0..10,b=1/2..1": the open intervals of the parameters named; the others
// keep (0, 1).
void PonerDominio(CadenaP& c, const std::string& texto)
{
    // No text leaves the intervals that the chain was read with.
    if (texto.empty())
        return;
    const Variables& v = *c.variables;
    for (const auto& [nombre, intervalo] :
         TextosPorParametro(texto, v.nombres(), "Los intervalos se escriben como a=0..10")) {
        const std::size_t puntos = intervalo.find("..");
        if (puntos == std::string::npos)
            throw EEntradaNoValida("El intervalo de " + nombre + " se escribe como " + nombre +
                                   "=0..10 (de 0 a 10): falta '..' en '" + Citar(intervalo) + "'");
        // For "0..10" the dots are at 1, so the ends are "0" and, two characters further on, "10".
        // Each end may itself be a fraction or an expression without parameters.
        const mpq_class desde = Constante(intervalo.substr(0, puntos), "El principio del intervalo de " + nombre);
        const mpq_class hasta = Constante(intervalo.substr(puntos + 2), "El final del intervalo de " + nombre);
        // Equal ends are refused as well: the interval is open and would be empty.
        if (!(desde < hasta))
            throw EEntradaNoValida("El intervalo de " + nombre + " debe ir de un número a otro mayor, como " + nombre +
                                   "=0..10");
        // The search always succeeds, since TextosPorParametro has already refused names the chain
        // does not have.
        const auto k =
            static_cast<std::size_t>(std::find(v.nombres().begin(), v.nombres().end(), nombre) - v.nombres().begin());
        c.dominio[k] = {desde, hasta};
    }
}

// A cell's fraction as the sheet's text, "2/5": each side a 32-bit integer.
std::string TextoCelda(const mpq_class& q)
{
    if (!mpz_fits_sint_p(q.get_num_mpz_t()) || !mpz_fits_sint_p(q.get_den_mpz_t()))
        throw EEntradaNoValida(
            "Con esos valores las celdas son fracciones demasiado largas para escribirlas en la "
            "hoja: pruebe con fracciones más cortas");
    // GMP leaves out a denominator of 1, so whole values are written as plain integers.
    return q.get_str();
}

// Keeps the chain next to the structure found for it, since the orders take both.
struct Analizado {
    CadenaP cadena;
    EstructuraP estructura;
};

Analizado Leer(const Hoja& hoja, const OpcionesParametricas& opciones)
{
    Analizado a{LeerCadenaP(hoja), {}};
    // The intervals go in before EstructuraDe, which takes the chain as it then stands; set later,
    // they would not count in the structure or its test point.
    PonerDominio(a.cadena, opciones.dominio);
    a.estructura = EstructuraDe(a.cadena);
    return a;
}

} // namespace

// Parameters without a value are simply absent from the map; LeerValores is the one that insists
// on all of them.
std::map<std::string, mpq_class> LeerValoresDados(const std::string& texto, const std::vector<std::string>& nombres)
{
    std::map<std::string, mpq_class> valores;
    for (const auto& [nombre, valor] : TextosPorParametro(texto, nombres, "Los valores se escriben como p=2/5,q=1/3"))
        valores[nombre] = Constante(valor, "El valor de " + nombre);
    return valores;
}

bool TieneFormaParametrica(const std::string& palabra)
{
    return std::any_of(std::begin(kOrdenes), std::end(kOrdenes), [&](const Orden& o) { return palabra == o.palabra; });
}

// Celda takes the column first and both indices from 1, so (j, i) is the step from state i to
// state j. One cell with letters is enough.
bool HojaConParametros(const Hoja& hoja)
{
    for (int i = 1; i <= hoja.Estados(); ++i)
        for (int j = 1; j <= hoja.Estados(); ++j)
            if (TieneLetras(hoja.Celda(j, i)))
                return true;
    return false;
}

// Ends in one of three ways: lines with formulas, lines with their values at a point, or a few
// lines plus `sustituida`, the sheet with the numbers in place, for the caller to analyse as an
// ordinary chain.
RespuestaParametrica AnalizarConParametros(const Hoja& hoja, const std::string& palabra,
                                           const std::vector<std::string>& valores,
                                           const OpcionesParametricas& opciones)
{
    // Looked up first, so an order without a parametric form is refused before the sheet is read.
    const Orden& orden = Buscar(palabra);
    const Analizado a = Leer(hoja, opciones);
    const CadenaP& c = a.cadena;
    const Variables& v = *c.variables;
    RespuestaParametrica r;
    // Stays empty when no values are asked for; the code below uses that to choose between
    // formulas and numbers.
    std::vector<mpq_class> punto;
    std::string con;
    Hoja sustituida;
    if (!opciones.valores.empty()) {
        punto = LeerValores(opciones.valores, v);
        con = "Con " + TextoPunto(v, punto);
        // The cells at the values: where one that is not 0 becomes 0, the
        // graph changes and the formulas do not hold.
        sustituida = hoja;
        std::string cambia;
        for (int i = 0; i < c.m; ++i)
            for (int j = 0; j < c.m; ++j) {
                mpq_class x;
                if (!c(i, j).Evaluar(punto, x))
                    throw EEntradaNoValida(con + ", la celda de " + c.nombres[i] + " a " + c.nombres[j] + " (" +
                                           c(i, j).Texto() + ") no tiene valor: se dividiría entre 0");
                // Evaluated exactly, so the sign and the comparison with 0 carry no rounding.
                if (x < 0)
                    throw EEntradaNoValida(con + ", la celda de " + c.nombres[i] + " a " + c.nombres[j] + " (" +
                                           c(i, j).Texto() + ") vale " + x.get_str() + ", que no es una probabilidad");
                // Only the first such cell is named, but the loop goes on so that every cell is
                // checked and written. With p=1 a cell 1 - p gives 0 and is reported, while a cell
                // that was 0 from the start is not.
                if (x == 0 && !c(i, j).EsCero() && cambia.empty())
                    cambia = "la celda de " + c.nombres[i] + " a " + c.nombres[j] + " (" + c(i, j).Texto() + ")";
                // PonerCelda takes the column first and counts from 1, the reverse of c(i, j).
                sustituida.PonerCelda(j + 1, i + 1, x == 0 ? "0" : TextoCelda(x));
            }
        if (!cambia.empty()) {
            r.lineas = {con + ", " + cambia + " vale 0: la cadena cambia de estructura y las fórmulas no valen ahí.",
                        "Se analiza la cadena con esos valores puestos:"};
            // The order is not run here: its formulas rest on a graph that this point does not
            // have.
            r.sustituida = std::move(sustituida);
            return r;
        }
        if (opciones.supuesto)
            r.lineas.push_back("Cadena con parámetros " + ListaParametros(v) + ", con " + TextoPunto(v, punto) +
                               ": valores exactos de las fórmulas.");
    } else if (opciones.supuesto) {
        r.lineas = Supuesto(c, a.estructura);
    }
    // One counter for the whole order, so the limit applies to the sum of its operations and not
    // to each one.
    Trabajo t(opciones.limite, opciones.cancelar);
    Piezas piezas;
    try {
        piezas = orden.ejecutar(c, a.estructura, valores, t);
    } catch (const ENoExacto& e) {
        // Without values there are no numbers to fall back on, so the reason becomes part of the
        // answer instead of an error.
        if (punto.empty()) {
            r.lineas.push_back(e.what());
            return r;
        }
        // The values asked for do not need the formulas: the chain with
        // them put in is an ordinary one, answered with its fractions.
        r.lineas = {e.what(), con + ": se analiza la cadena con esos valores puestos:"};
        r.sustituida = std::move(sustituida);
        return r;
    }
    for (Pieza& p : piezas) {
        if (!p.valor) {
            r.lineas.push_back(p.texto);
        } else if (punto.empty()) {
            // The text is taken before p.valor is moved into the shared data a few lines below;
            // the order matters.
            r.lineas.push_back(p.texto + " = " + p.valor->Texto());
            // The formula, with its parameters, lives as long as the report
            // may be exported.
            const Formula formula(
                std::make_shared<const Formula::Datos>(Formula::Datos{c.variables, std::move(*p.valor), c.dominio}));
            // The whole line is the key, and the number is where the formula starts in it, 3 being
            // the length of " = ". For "p(A) = 1/2" the label takes 4 characters, so the formula
            // begins at offset 7.
            r.formulas[r.lineas.back()] = {p.texto.size() + 3, [formula] { return formula.Latex(); }};
        } else {
            mpq_class x;
            // The cells having values at the point does not guarantee that this formula's
            // denominator is not 0 there, so only this line goes without a number.
            if (!p.valor->Evaluar(punto, x))
                r.lineas.push_back(p.texto + ": no tiene valor con esos valores (se dividiría entre 0)");
            else
                r.lineas.push_back(p.texto + " = " + FormatoValor(x.get_d(), opciones.separador) + " (" +
                                   TextoFraccion(x) + ")");
        }
    }
    return r;
}

// Same path as AnalizarConParametros but always as formulas: `opciones.valores` is not used, and
// an ENoExacto from the order reaches the caller instead of becoming a line.
std::vector<FormulaRotulada> FormulasParametricas(const Hoja& hoja, const std::string& palabra,
                                                  const std::vector<std::string>& valores,
                                                  const OpcionesParametricas& opciones)
{
    const Orden& orden = Buscar(palabra);
    const Analizado a = Leer(hoja, opciones);
    Trabajo t(opciones.limite, opciones.cancelar);
    std::vector<FormulaRotulada> formulas;
    for (Pieza& p : orden.ejecutar(a.cadena, a.estructura, valores, t))
        if (p.valor)
            formulas.push_back({p.texto, Formula(std::make_shared<const Formula::Datos>(Formula::Datos{
                                             a.cadena.variables, std::move(*p.valor), a.cadena.dominio}))});
    return formulas;
}

} // namespace quenfor
