// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "figuras/FigurasCadena.h"

#include "base/Errors.h"
#include "markov/Analisis.h"
#include "markov/Autovalores.h"
#include "markov/Cadena.h"
#include "markov/Estacionaria.h"
#include "markov/Evolucion.h"
#include "markov/TablaAnalisis.h"
#include "problem/Conversion.h"
#include "problem/NombresEstados.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quenfor {

namespace {

// The sheet as a chain of probabilities, or the reason it cannot be drawn.
Cadena CadenaDibujable(const Hoja& hoja, char separador)
{
    // An empty cell is reported with its own sentence before any text is read as a number.
    if (!hoja.MatrizCompleta())
        throw EEntradaNoValida("Hay celdas vacías: rellénelas todas para ver el dibujo");
    std::string mensaje;
    std::optional<Cadena> cadena = Cadena::Leer(hoja, separador, Validacion::Estocastica, mensaje);
    if (!cadena)
        throw EEntradaNoValida(mensaje);
    // The optional is a local, but *cadena is an lvalue: without the move the whole chain would be
    // copied out.
    return std::move(*cadena);
}

// A state typed by number or by name, from 0.
int LeerEstadoFigura(const std::string& texto, const std::vector<std::string>& nombres, const char* papel)
{
    const int m = static_cast<int>(nombres.size());
    const int estado = LeerEstado(texto, nombres);
    // LeerEstado counts from 1, and so does the message. Only the return value counts from 0: with
    // five states, "3" gives 2, while "0" and "6" are refused.
    if (estado < 1 || estado > m)
        throw EEntradaNoValida(std::string("El estado ") + papel + " " + std::to_string(estado) +
                               " no existe: los estados van de 1 a " + std::to_string(m));
    return estado - 1;
}

int LeerPasos(const std::string& texto)
{
    const int n = StrToInt(texto);
    // The bound is checked here, before callers size their tables and series by n.
    if (n < 1 || n > kMaxPasosEvolucion)
        throw EEntradaNoValida("El número de pasos debe estar entre 1 y " + std::to_string(kMaxPasosEvolucion));
    return n;
}

// A plot of one i→j sequence: the chain, the two states and the steps, and
// the analyses' working matrices loaded with P.
struct Trayecto {
    // i and j count from 0, as indices into P and the names; the series methods of analisis count
    // from 1, so callers add 1. n is at least 1.
    Cadena cadena;
    int m, i, j, n;
    std::unique_ptr<Analisis> analisis;
};

Trayecto LeerTrayecto(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                      const std::string& pasos)
{
    // Braced initialisers run from left to right, so a sheet that cannot be drawn throws before
    // the Analisis is created. The zeros are placeholders until the three texts are read.
    Trayecto t{CadenaDibujable(hoja, separador), hoja.Estados(), 0, 0, 0, std::make_unique<Analisis>(separador)};
    t.i = LeerEstadoFigura(ei, t.cadena.Nombres(), "de origen");
    t.j = LeerEstadoFigura(ej, t.cadena.Nombres(), "de destino");
    t.n = LeerPasos(pasos);
    // The series methods are not given P by their callers, so it has to be loaded before a
    // Trayecto is handed out.
    t.analisis->CargarP(t.cadena.P(), t.m);
    return t;
}

} // namespace

void PonerEstructura(DatosDiagrama& datos, const Estructura& estructura)
{
    // Classes already in datos are dropped and the absorbing states are overwritten, so filling
    // the same data twice does not duplicate anything.
    datos.clases.clear();
    for (const ClaseComunicante& clase : estructura.clases)
        datos.clases.push_back({clase.estados, clase.cerrada, clase.periodo});
    datos.absorbentes = estructura.absorbentes;
}

std::unique_ptr<Diagrama> DiagramaDeHoja(const Hoja& hoja, char separador, const OpcionesDiagrama& opciones)
{
    const Cadena cadena = CadenaDibujable(hoja, separador);
    DatosDiagrama datos = DatosDeHoja(hoja, cadena.P());
    PonerEstructura(datos, cadena.estructura());
    // The separator passed in wins over the one inside opciones, which is const and therefore
    // copied.
    OpcionesDiagrama conSeparador = opciones;
    conSeparador.separador = separador;
    return std::make_unique<Diagrama>(datos, conSeparador);
}

std::unique_ptr<Diagrama> DiagramaDeClasesDeHoja(const Hoja& hoja, char separador, const OpcionesDiagrama& opciones)
{
    const Cadena cadena = CadenaDibujable(hoja, separador);
    // e refers into cadena, which has to outlive every use of it below.
    const Estructura& e = cadena.estructura();
    const int k = static_cast<int>(e.clases.size());
    DatosDiagrama datos;
    datos.P.assign(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(k), 0.0));
    // The texts stay empty on purpose: Disponer then writes each arrow's number from datos.P, with
    // the chosen separator.
    datos.textos.assign(static_cast<std::size_t>(k), std::vector<std::string>(static_cast<std::size_t>(k)));
    for (int a = 0; a < k; ++a) {
        const ClaseComunicante& clase = e.clases[a];
        datos.etiquetas.push_back("C" + std::to_string(a + 1) + " (" + std::to_string(clase.estados.size()) + ")");
        // Sums in extended precision, as everywhere else, then the mean.
        std::vector<long double> masa(static_cast<std::size_t>(k), 0.0L);
        // Each state of class a adds its whole row, grouped by the class of the target. If two
        // states move into class b with 0.2 and 0.4, masa[b] is 0.6 and the mean is 0.3. The entry
        // for a itself is the mean probability of staying, and since every row of P adds up to 1,
        // so do the means, up to rounding.
        for (const int i : clase.estados)
            for (int j = 0; j < e.m; ++j)
                masa[e.claseDe[j]] += cadena.P()[i][j];
        for (int b = 0; b < k; ++b)
            datos.P[a][b] = static_cast<double>(masa[b] / static_cast<long double>(clase.estados.size()));
        // In this picture a class is a single circle, so its only member is its own index a; the
        // period is still that of the original class.
        datos.clases.push_back({{a}, clase.cerrada, clase.periodo});
        // Every class here lists one circle, so Disponer cannot tell a lone absorbing state from a
        // larger closed class by size. Leaving the larger ones off this list gets them titled as
        // closed instead of absorbing.
        if (clase.cerrada && clase.estados.size() == 1)
            datos.absorbentes.push_back(a);
    }
    OpcionesDiagrama porClases = opciones;
    porClases.separador = separador;
    porClases.notaInicial = QStringLiteral(
        "Cada círculo es una clase de comunicación: Ck (número de estados). Cada flecha lleva la probabilidad media "
        "de que un estado de una clase pase a la otra en un paso.");
    return std::make_unique<Diagrama>(datos, porClases);
}

DatosGrafica GraficaDistribucionDeHoja(const Hoja& hoja, char separador, const std::string& inicial,
                                       const std::string& pasos)
{
    const Cadena cadena = CadenaDibujable(hoja, separador);
    const int m = hoja.Estados();
    const std::vector<double> inicio = LeerDistribucionTexto(inicial, cadena.Nombres(), separador);
    const int n = LeerPasos(pasos);
    const Tabla2D evolucion = Evolucion(cadena.P(), m, inicio, n);

    // What the distribution settles to, or oscillates around when a class is
    // periodic: the long-run fractions of time, weighted by the start.
    const Estacionarias est = CalcularEstacionarias(cadena.P(), cadena.estructura());
    std::vector<double> limite(static_cast<std::size_t>(m), 0.0);
    // A mixture of the rows of limits: with a start of 1/2 on each of two states whose limits for
    // j are 0.2 and 0.6, limite[j] is 0.4.
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            limite[j] += inicio[k] * est.limite(k, j);

    const std::vector<std::string>& etiquetas = cadena.Nombres();
    std::vector<std::vector<double>> filas(static_cast<std::size_t>(n) + 1);
    // The table is stored row by row, and step 0 is the start itself, hence n + 1 rows. With m =
    // 3, step 2 takes positions 6 to 8. The cast makes the product in the iterator's own width.
    for (int t = 0; t <= n; ++t)
        filas[t].assign(evolucion.v.begin() + static_cast<std::ptrdiff_t>(t) * m,
                        evolucion.v.begin() + static_cast<std::ptrdiff_t>(t + 1) * m);
    DatosGrafica datos = GraficaDistribucion(etiquetas, filas, limite);
    datos.separador = separador;
    // A start of 1/2, 0, 1/2 lists states 0 and 2, whatever their later values.
    for (int k = 0; k < m; ++k)
        if (inicio[k] > 0)
            datos.siempreEnLeyenda.push_back(k);
    return datos;
}

DatosGrafica GraficaPasoNDeHoja(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                                const std::string& pasos)
{
    const Trayecto t = LeerTrayecto(hoja, separador, ei, ej, pasos);
    // Back to counting from 1 for the series, while limite and Nombre below take the indices from
    // 0.
    const std::vector<double> valores = t.analisis->SerieProbNPasos(t.m, t.i + 1, t.j + 1, t.n);
    const Estructura& e = t.cadena.estructura();
    // Without convergence from state i there is no limit to give: NaN stands for its absence, and
    // the stationary calculation is skipped.
    const double limite = e.filaConverge[t.i] ? CalcularEstacionarias(t.cadena.P(), e).limite(t.i, t.j) : std::nan("");
    DatosGrafica datos = GraficaPasoN(t.cadena.Nombre(t.i), t.cadena.Nombre(t.j), valores, limite);
    datos.separador = separador;
    return datos;
}

DatosGrafica GraficaPrimeraPasadaDeHoja(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                                        const std::string& pasos)
{
    const Trayecto t = LeerTrayecto(hoja, separador, ei, ej, pasos);
    const std::vector<double> valores = t.analisis->SeriePrimeraPasada(t.m, t.i + 1, t.j + 1, t.n);
    DatosGrafica datos = GraficaPrimeraPasada(t.cadena.Nombre(t.i), t.cadena.Nombre(t.j), valores);
    datos.separador = separador;
    return datos;
}

DatosDisco DiscoAutovaloresDeHoja(const Hoja& hoja, char separador)
{
    const Cadena cadena = CadenaDibujable(hoja, separador);
    const Autovalores a = CalcularAutovalores(cadena.P(), cadena.estructura());
    DatosDisco datos = DiscoAutovalores(a.valores, a.segundo);
    datos.separador = separador;
    return datos;
}

namespace {

// Only spaces are cut, not tabs. For a blank text the first search finds nothing and erases
// everything; the second then gives npos + 1, which is 0, and erasing from 0 in an empty string is
// valid.
std::string Recortado(std::string texto)
{
    texto.erase(0, texto.find_first_not_of(' '));
    texto.erase(texto.find_last_not_of(' ') + 1);
    return texto;
}

// Three words give "a, b y c", two give "a y b". The first word is tested before the last, so a
// single word stands alone; an empty list gives an empty text.
std::string ListaPalabras(const std::vector<std::string>& palabras)
{
    std::string lista;
    for (std::size_t k = 0; k < palabras.size(); ++k)
        lista += (k == 0 ? "" : k + 1 == palabras.size() ? " y " : ", ") + palabras[k];
    return lista;
}

// The answer by its number from 1, or by its label.
const FormulaRotulada& ElegirRespuesta(const std::vector<FormulaRotulada>& formulas, const std::string& texto)
{
    const std::string respuesta = Recortado(texto);
    const int cuantas = static_cast<int>(formulas.size());
    // A text made only of digits is taken as a number and never compared with the labels. Anything
    // else, such as "-1" or an empty text, goes on to the labels.
    if (!respuesta.empty() && respuesta.find_first_not_of("0123456789") == std::string::npos) {
        // Nine digits fit in an int; longer texts become 0 and get the message below instead of an
        // exception from std::stoi. Leading zeros count towards the length: "007" is 7, but ten
        // digits are refused whatever their value.
        const int k = respuesta.size() > 9 ? 0 : std::stoi(respuesta);
        if (k < 1 || k > cuantas)
            throw EEntradaNoValida("La respuesta " + respuesta + " no existe: el análisis da " +
                                   std::to_string(cuantas) + (cuantas == 1 ? " respuesta" : " respuestas") +
                                   ", numeradas de 1 a " + std::to_string(cuantas));
        // The result refers into the caller's vector, so it is valid only while that vector lives
        // unchanged.
        return formulas[static_cast<std::size_t>(k - 1)];
    }
    // The match is exact, capitals included, and the first of two equal labels wins.
    for (const FormulaRotulada& f : formulas)
        if (f.rotulo == respuesta)
            return f;
    throw EEntradaNoValida("El análisis no da ninguna respuesta llamada '" + Citar(respuesta) +
                           "': elíjala por su número, de 1 a " + std::to_string(cuantas));
}

} // namespace

std::vector<std::string> AnalisisConFormulas()
{
    std::vector<std::string> palabras;
    // All three conditions are needed: a parametric form, no arguments to ask for, and exact
    // results as fractions. FormulasDeHoja relies on the second when it passes an empty argument
    // list.
    for (const EntradaAnalisis& entrada : TablaAnalisis())
        if (TieneFormaParametrica(entrada.palabra) && entrada.parametros.empty() &&
            entrada.exacta == FormaExacta::Fracciones)
            palabras.push_back(entrada.palabra);
    return palabras;
}

std::vector<FormulaRotulada> FormulasDeHoja(const Hoja& hoja, const std::string& palabra, double limite,
                                            const std::string& dominio)
{
    if (!hoja.MatrizCompleta())
        throw EEntradaNoValida("Hay celdas vacías: rellénelas todas para ver el dibujo");
    if (!HojaConParametros(hoja))
        throw EEntradaNoValida(
            "Las celdas no tienen parámetros: este dibujo es para cadenas con letras en las celdas, como p y 1-p");
    // The word is checked before any formula is worked out, and the message lists the accepted
    // words from this same filter.
    const std::vector<std::string> validas = AnalisisConFormulas();
    if (std::find(validas.begin(), validas.end(), palabra) == validas.end())
        throw EEntradaNoValida("La orden '" + Citar(palabra) + "' no da respuestas en fórmulas que dibujar: valen " +
                               ListaPalabras(validas));
    OpcionesParametricas opciones;
    opciones.limite = limite;
    opciones.dominio = dominio;
    std::vector<FormulaRotulada> formulas = FormulasParametricas(hoja, palabra, {}, opciones);
    // An empty result is refused here, so a returned vector has at least one answer to choose.
    if (formulas.empty())
        throw EEntradaNoValida("La orden " + palabra + " no da ninguna fórmula para esta cadena");
    return formulas;
}

DatosGrafica GraficaParametro(const std::vector<FormulaRotulada>& formulas, const std::string& respuesta,
                              const std::string& parametro, const std::string& otros, char separador)
{
    if (formulas.empty())
        throw EEntradaNoValida("No hay ninguna fórmula que dibujar");
    // elegida and nombres are references into formulas, which must stay untouched until the
    // function returns.
    const FormulaRotulada& elegida = ElegirRespuesta(formulas, respuesta);
    const std::vector<std::string>& nombres = elegida.formula.Parametros();
    const std::string x = Recortado(parametro);
    const auto eje = std::find(nombres.begin(), nombres.end(), x);
    if (eje == nombres.end())
        throw EEntradaNoValida("'" + Citar(x) +
                               "' no es un parámetro de la cadena (los suyos: " + ListaPalabras(nombres) + ")");
    // k is the place of the moving parameter, both in nombres and in punto.
    const std::size_t k = static_cast<std::size_t>(eje - nombres.begin());
    const std::map<std::string, mpq_class> dados = LeerValoresDados(otros, nombres);
    // One value per parameter, in the order of nombres. The loop below fixes all but position k,
    // which the sampling loop rewrites for every point.
    std::vector<mpq_class> punto(nombres.size());
    std::string con;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (i == k)
            continue;
        const auto valor = dados.find(nombres[i]);
        if (valor == dados.end())
            throw EEntradaNoValida("Falta el valor del parámetro " + nombres[i] + " (los valores se escriben como " +
                                   nombres[i] + "=1/3)");
        // Where the formulas hold: inside the parameter's open interval.
        const auto& [desde, hasta] = elegida.formula.Intervalo(i);
        // Both ends are refused: over (0, 1) neither 0 nor 1 is taken, and the message offers the
        // midpoint, 1/2, as an example.
        if (valor->second <= desde || valor->second >= hasta)
            throw EEntradaNoValida("El valor de " + nombres[i] + " debe estar entre " + desde.get_str() + " y " +
                                   hasta.get_str() + ", sin ser ninguno de los dos (como " + nombres[i] + "=" +
                                   mpq_class((desde + hasta) / 2).get_str() + ")");
        punto[i] = valor->second;
        // Builds the end of the title: q = 1/3 and r = 1/2 give ", con q = 1/3, r = 1/2". With a
        // single parameter it stays empty and the title is just the label.
        con += (con.empty() ? ", con " : ", ") + nombres[i] + " = " + valor->second.get_str();
    }

    DatosGrafica datos;
    datos.titulo = QString::fromStdString(elegida.rotulo + con);
    datos.ejeX = QString::fromStdString(x);
    datos.ejeY = QStringLiteral("Valor");
    datos.separador = separador;
    SerieGrafica serie;
    const auto& [desde, hasta] = elegida.formula.Intervalo(k);
    // m runs from 1 to 200 over a denominator of 201, so the ends of the open interval are never
    // evaluated.
    for (int m = 1; m <= kMuestrasParametro; ++m) {
        mpq_class paso(m, kMuestrasParametro + 1);
        // GMP's rational arithmetic needs lowest terms, and building from two integers does not
        // reduce them: 3/201 has to become 1/67.
        paso.canonicalize();
        // Scales the fraction to the interval: over (0, 10), m = 67 is 1/3 of the way, so the
        // point is 10/3.
        punto[k] = desde + (hasta - desde) * paso;
        // The formula is evaluated exactly and rounded to double only for drawing. Where it has no
        // value a NaN is still stored, so valores and abscisas keep the same length and the curve
        // shows a gap there.
        const std::optional<mpq_class> valor = elegida.formula.Valor(punto);
        datos.abscisas.push_back(punto[k].get_d());
        serie.valores.push_back(valor ? valor->get_d() : std::nan(""));
    }
    datos.series.push_back(std::move(serie));
    return datos;
}

DatosGrafica GraficaParametroDeHoja(const Hoja& hoja, char separador, const std::string& palabra,
                                    const std::string& respuesta, const std::string& parametro,
                                    const std::string& otros, const std::string& dominio)
{
    // The temporary formulas live until the call ends, and the result holds no reference to them.
    // They are worked out anew each time; to draw several curves from one sheet, keep the result
    // of FormulasDeHoja and call GraficaParametro.
    return GraficaParametro(FormulasDeHoja(hoja, palabra, kTrabajoParametrico, dominio), respuesta, parametro, otros,
                            separador);
}

} // namespace quenfor
