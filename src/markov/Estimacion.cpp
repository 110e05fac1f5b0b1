// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Estimacion.h"

#include "base/Errors.h"
#include "problem/CamposTexto.h"
#include "report/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace quenfor {

namespace {

// Turns observed transition counts into an estimated transition matrix with a Wilson interval per
// entry, and lays it out as a sheet, tables and a Spanish report. Estimar does the numerical work
// and returns an Estimacion holding the counts, options, fractions, intervals and the origin of
// each row; the sheet, table and report functions only read it. Probabilities stay whole-number
// fractions until a table asks for decimals, and a zero denominator carries "no value" through to
// the output. The readers of typed text reject bad input with an empty optional or, for state
// names, an exception.
Fraccion Reducida(std::uint64_t a, std::uint64_t b)
{
    if (b == 0)
        return {0, 0};
    if (a == 0)
        return {0, 1};
    // Dividing both parts by the gcd gives lowest terms: 6/8 has g = 2 and becomes 3/4.
    const std::uint64_t g = std::gcd(a, b);
    return {a / g, b / g};
}

double Decimal(const Fraccion& f)
{
    return f.den == 0 ? std::nan("") : static_cast<double>(f.num) / static_cast<double>(f.den);
}

// An empty cell of a row left for the user.
const char kSinValor[] = "—";

std::string Lista(const std::vector<std::string>& nombres)
{
    std::string s;
    // The last name is joined with " y " and the earlier ones with commas: three names read "A, B
    // y C", and a single name stands alone.
    for (std::size_t k = 0; k < nombres.size(); ++k)
        s += (k == 0 ? "" : k + 1 == nombres.size() ? " y " : ", ") + nombres[k];
    return s;
}

} // namespace

double CuantilNormal(double p)
{
    // Written as a negated test so that NaN is refused too.
    if (!(p > 0 && p < 1))
        return std::nan("");
    // 1 − p is exact above 1/2, and the lower tail keeps Φ's digits in erfc.
    if (p > 0.5)
        return -CuantilNormal(1 - p);
    // Acklam's rational approximation (relative error below 1.2e-9), then one
    // step of Halley's method on Φ, which brings it to the double's accuracy.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    const double bajo = 0.02425;
    double x;
    // The reflection above leaves p at 1/2 or less, so one tail branch is enough. Below the
    // threshold the fit is in sqrt(-2 ln p); p = 0.01 gives q of about 3.03.
    if (p < bajo) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else {
        // The central fit is odd in q: p = 0.5 gives q = 0 and x = 0, and the correction below
        // then leaves it at 0.
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    // Here e is the error Φ(x) − p, with Φ(x) = erfc(−x/√2)/2. Dividing it by the normal density
    // gives the Newton step u, and the term x u/2 in the return adds the curvature that makes it
    // Halley's step.
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

Intervalo IntervaloWilson(std::uint64_t x, std::uint64_t n, double z)
{
    if (n == 0)
        return {0, 1};
    const double X = static_cast<double>(x), N = static_cast<double>(n), z2 = z * z;
    // x(n − x) is a product of whole numbers, so s has no cancellation either.
    const double s = std::sqrt(z2 + 4 * (X * static_cast<double>(n - x)) / N);
    // Both bounds share t, a sum of non-negative terms for z ≥ 0. With x = 8, n = 10, z = 1.96, s
    // is about 3.200 and t about 26.11, which gives 128/261.1 = 0.490 and 26.11/27.68 = 0.943.
    const double t = 2 * X + z2 + z * s;
    // The clamp removes a rounding excess at the ends, such as x = n, where the upper bound is 1
    // in exact terms.
    return {std::clamp(2 * X * X / (N * t), 0.0, 1.0), std::clamp(t / (2 * (N + z2)), 0.0, 1.0)};
}

std::vector<int> EstadosNombrados(const std::vector<std::string>& textos, const std::vector<std::string>& estados)
{
    std::vector<int> r;
    for (const std::string& texto : textos) {
        // Names are tried before numbers, so a state called "2" wins over the second state. Among
        // equal names the first one is taken.
        const auto it = std::find(estados.begin(), estados.end(), texto);
        if (it != estados.end()) {
            r.push_back(static_cast<int>(it - estados.begin()));
            continue;
        }
        int numero = 0;
        // Three digits at most keep std::stoi from overflowing, and the digit test keeps it from
        // throwing on other text.
        const bool digitos = !texto.empty() && texto.size() <= 3 &&
                             std::all_of(texto.begin(), texto.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (digitos)
            numero = std::stoi(texto);
        // A text that is not a number still has numero at 0, so this one range test refuses it
        // along with "0" and numbers past the last state.
        if (numero < 1 || numero > static_cast<int>(estados.size()))
            throw EEntradaNoValida("«" + Citar(texto) + "» no es ninguno de los estados observados (" + Lista(estados) +
                                   ")");
        r.push_back(numero - 1);
    }
    return r;
}

Estimacion Estimar(const std::vector<std::string>& estados, const std::vector<std::vector<std::uint64_t>>& conteos,
                   const OpcionesEstimacion& opciones)
{
    if (!(opciones.nivel > 0 && opciones.nivel < 1))
        throw EEntradaNoValida("El nivel de confianza debe estar entre 0 y 1, como 0,95");
    const std::size_t n = estados.size();
    Estimacion e;
    e.estados = estados;
    e.conteos = conteos;
    e.opciones = opciones;
    // The interval is two-sided: a level of 0.95 leaves 0.025 in each tail, so the quantile is
    // taken at 0.975 and z is about 1.96.
    e.z = CuantilNormal((1 + opciones.nivel) / 2);
    e.totales.assign(n, 0);
    e.origen.assign(n, OrigenFila::Datos);
    e.p.assign(n, std::vector<Fraccion>(n));
    e.intervalos.assign(n, std::vector<Intervalo>(n));
    // Declared states are marked before the rows are filled, so one without any data stays
    // Absorbente instead of becoming SinDatos. Naming a state twice changes nothing.
    for (const int a : opciones.absorbentes) {
        if (a < 0 || static_cast<std::size_t>(a) >= n)
            throw EEntradaNoValida("El estado absorbente " + std::to_string(a + 1) + " no está entre los " +
                                   std::to_string(n) + " estados");
        e.origen[a] = OrigenFila::Absorbente;
    }
    const std::uint64_t k = opciones.pseudocuenta;
    for (std::size_t i = 0; i < n; ++i) {
        // The checked at() throws if conteos is smaller than n × n, which the unchecked indexing
        // further down relies on. Absorbing rows are totalled too, because the report tells how
        // many exits were observed from them.
        for (std::size_t j = 0; j < n; ++j)
            e.totales[i] += conteos.at(i).at(j);
        const std::uint64_t ni = e.totales[i];
        if (e.origen[i] == OrigenFila::Absorbente) {
            for (std::size_t j = 0; j < n; ++j) {
                // A declared row is a given, not an estimate, so its intervals shrink to the
                // single points 0 and 1.
                e.p[i][j] = {i == j ? 1u : 0u, 1};
                e.intervalos[i][j] = {i == j ? 1.0 : 0.0, i == j ? 1.0 : 0.0};
            }
            continue;
        }
        // The test is on observed transitions alone: a pseudo-count does not turn an empty row
        // into one with data, and sinDatos decides how it is filled.
        if (ni == 0) {
            e.origen[i] = OrigenFila::SinDatos;
            for (std::size_t j = 0; j < n; ++j) {
                switch (opciones.sinDatos) {
                case FilaSinDatos::Absorbente:
                    e.p[i][j] = {i == j ? 1u : 0u, 1};
                    break;
                case FilaSinDatos::Uniforme:
                    e.p[i][j] = Reducida(1, n);
                    break;
                case FilaSinDatos::Vacia:
                    e.p[i][j] = {0, 0};
                    break;
                }
                e.intervalos[i][j] = {0, 1};
            }
            continue;
        }
        for (std::size_t j = 0; j < n; ++j) {
            // Adding k to each of the n cells adds k n to the denominator, so the row still sums
            // to 1. Counts 2, 0, 1 with k = 1 give 3/6, 1/6, 2/6, stored as 1/2, 1/6, 1/3.
            e.p[i][j] = Reducida(conteos[i][j] + k, ni + k * n);
            e.intervalos[i][j] = IntervaloWilson(conteos[i][j], ni, e.z);
        }
    }
    return e;
}

std::optional<double> LeerNivelConfianza(std::string s)
{
    // The text is taken by value, so it can be edited in place; blanks go first so that "95 %"
    // ends in its sign.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    bool porcentaje = false;
    if (!s.empty() && s.back() == '%') {
        porcentaje = true;
        s.pop_back();
    }
    std::replace(s.begin(), s.end(), ',', '.');
    // Letting only digits and points through keeps out signs, exponents, "inf" and "nan", which
    // from_chars could otherwise accept.
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double d = 0;
    const auto [fin, fallo] = std::from_chars(s.data(), s.data() + s.size(), d);
    // A second point stops the conversion early, so "0.9.5" is refused here.
    if (fallo != std::errc() || fin != s.data() + s.size())
        return std::nullopt;
    // "95" is a percentage as much as "95 %".
    if (porcentaje || d >= 1)
        d /= 100;
    // Checked after the scaling: "100" becomes 1 and is refused, "1" becomes 0.01, and "0,95 %"
    // becomes 0.0095.
    if (!(d > 0 && d < 1))
        return std::nullopt;
    return d;
}

std::optional<std::uint64_t> LeerPseudocuenta(const std::string& escrito)
{
    const std::string texto = RecortarBlancos(escrito);
    std::uint64_t k = 0;
    const auto [fin, fallo] = std::from_chars(texto.data(), texto.data() + texto.size(), k);
    // An unsigned from_chars takes no sign and stops at the first non-digit, so "-1" fails and
    // "2.5" leaves text over. A value too large for 64 bits comes back as an error.
    if (texto.empty() || fallo != std::errc() || fin != texto.data() + texto.size() || k > kMaxPseudocuenta)
        return std::nullopt;
    return k;
}

std::string TextoFraccion(const Fraccion& f)
{
    // This test must come first: an empty value is stored as 0/0 and would otherwise read as "0".
    if (f.den == 0)
        return "";
    if (f.num == 0)
        return "0";
    if (f.num == f.den)
        return "1";
    return std::to_string(f.num) + "/" + std::to_string(f.den);
}

Hoja HojaEstimada(const Estimacion& e)
{
    const int n = static_cast<int>(e.estados.size());
    Hoja hoja;
    hoja.Redimensionar(n);
    for (int i = 1; i <= n; ++i) {
        // PonerCelda takes the column before the row. Row 0 and column 0 hold the names, so
        // probability (i, j) counted from 0 lands in cell (j + 1, i + 1).
        hoja.PonerCelda(0, i, e.estados[i - 1]);
        hoja.PonerCelda(i, 0, e.estados[i - 1]);
        for (int j = 1; j <= n; ++j)
            hoja.PonerCelda(j, i, TextoFraccion(e.p[i - 1][j - 1]));
    }
    return hoja;
}

TablaInforme TablaConteos(const Estimacion& e)
{
    TablaInforme t{.esquina = "", .columnas = e.estados, .filas = e.estados, .celdas = {}};
    // Added to the columns only, to match the row total that closes each line of cells.
    t.columnas.push_back("Total");
    for (std::size_t i = 0; i < e.estados.size(); ++i) {
        std::vector<std::string> fila;
        for (const std::uint64_t c : e.conteos[i])
            fila.push_back(std::to_string(c));
        fila.push_back(std::to_string(e.totales[i]));
        t.celdas.push_back(std::move(fila));
    }
    return t;
}

TablaInforme TablaFracciones(const Estimacion& e)
{
    TablaInforme t{.esquina = "", .columnas = e.estados, .filas = e.estados, .celdas = {}};
    for (const auto& fila : e.p) {
        std::vector<std::string> celdas;
        // The sheet leaves such a cell blank, while the tables show a dash.
        for (const Fraccion& f : fila)
            celdas.push_back(f.den == 0 ? kSinValor : TextoFraccion(f));
        t.celdas.push_back(std::move(celdas));
    }
    return t;
}

TablaInforme TablaDecimales(const Estimacion& e, char separador)
{
    TablaInforme t{.esquina = "", .columnas = e.estados, .filas = e.estados, .celdas = {}};
    for (const auto& fila : e.p) {
        std::vector<std::string> celdas;
        // The denominator is tested first, so the NaN of Decimal never reaches the formatter.
        for (const Fraccion& f : fila)
            celdas.push_back(f.den == 0 ? kSinValor : FormatoCelda(Decimal(f), separador));
        t.celdas.push_back(std::move(celdas));
    }
    return t;
}

TablaInforme TablaIntervalos(const Estimacion& e, char separador)
{
    TablaInforme t{.esquina = "", .columnas = e.estados, .filas = e.estados, .celdas = {}};
    for (std::size_t i = 0; i < e.estados.size(); ++i) {
        std::vector<std::string> celdas;
        // An absorbing row prints a fixed word, since its interval has no width.
        for (const Intervalo& v : e.intervalos[i])
            celdas.push_back(e.origen[i] == OrigenFila::Absorbente
                                 ? std::string("fijo")
                                 : FormatoCelda(v.inferior, separador) + " – " + FormatoCelda(v.superior, separador));
        t.celdas.push_back(std::move(celdas));
    }
    return t;
}

std::vector<std::string> InformeEstimacion(const Estimacion& e, char separador)
{
    std::vector<std::string> l;
    const auto anadir = [&l](const TablaInforme& t) {
        const std::vector<std::string> lineas = t.Lineas();
        l.insert(l.end(), lineas.begin(), lineas.end());
    };
    const std::size_t n = e.estados.size();
    // This sum includes transitions seen leaving states declared absorbing, although their rows
    // ignore them.
    std::uint64_t total = 0;
    for (const std::uint64_t t : e.totales)
        total += t;
    l.push_back("Estimación de la matriz de transición a partir de observaciones");
    l.push_back(std::to_string(total) + (total == 1 ? " transición observada" : " transiciones observadas") +
                " entre " + std::to_string(n) + (n == 1 ? " estado." : " estados."));
    l.push_back("");
    l.push_back(
        "Conteos n_ij: cuántas veces se pasó del estado de la fila al de la columna (Total: n_i, las que "
        "salen de la fila)");
    anadir(TablaConteos(e));
    l.push_back("");
    const std::uint64_t k = e.opciones.pseudocuenta;
    if (k == 0)
        l.push_back("Matriz estimada (máxima verosimilitud): p_ij = n_ij / n_i, en fracciones");
    else
        l.push_back("Matriz estimada con la pseudocuenta de Laplace " + std::to_string(k) + ": p_ij = (n_ij + " +
                    std::to_string(k) + ") / (n_i + " + std::to_string(k * n) + "), en fracciones");
    anadir(TablaFracciones(e));
    l.push_back("");
    l.push_back("La misma matriz en decimales");
    anadir(TablaDecimales(e, separador));
    l.push_back("");
    l.push_back("Intervalos de confianza de Wilson al " + FormatoGeneral(e.opciones.nivel * 100, 6, 6, separador) +
                " % para cada p_ij (z = " + FormatoValor(e.z, separador) + ")");
    anadir(TablaIntervalos(e, separador));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& x = e.estados[i];
        if (e.origen[i] == OrigenFila::SinDatos) {
            std::string como;
            switch (e.opciones.sinDatos) {
            case FilaSinDatos::Absorbente:
                como = "se ha rellenado como absorbente: " + x + " se queda en " + x + " con probabilidad 1";
                break;
            case FilaSinDatos::Uniforme:
                como = "se ha rellenado uniforme: 1/" + std::to_string(n) + " a cada estado";
                break;
            case FilaSinDatos::Vacia:
                como = "se ha dejado vacía: rellénela en la hoja antes de resolver";
                break;
            }
            l.push_back("Fila " + x + " sin datos: ninguna transición observada sale de " + x +
                        "; sus intervalos son [0, 1] y la fila " + como + ".");
        } else if (e.origen[i] == OrigenFila::Absorbente) {
            std::string nota = "Fila " + x + ": estado declarado absorbente, se queda en " + x + " con probabilidad 1";
            // Staying put agrees with the declaration, so the diagonal is taken off: a total of 5
            // with 3 on the diagonal reports 2 exits. The total includes that diagonal count.
            const std::uint64_t salidas = e.totales[i] - e.conteos[i][i];
            if (salidas > 0)
                nota += " (se observaron " + std::to_string(salidas) +
                        (salidas == 1 ? " salida que no cuenta" : " salidas que no cuentan") + ")";
            l.push_back(nota + ".");
        }
    }
    // Needed because with a pseudo-count the fractions and the intervals come from different
    // numbers, so p_ij need not sit where the interval suggests.
    if (k > 0)
        l.push_back("Los intervalos se calculan con los conteos observados, sin la pseudocuenta.");
    return l;
}

} // namespace quenfor
