// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Estimacion.h"

#include "base/Errors.h"
#include "problem/Observaciones.h"
#include "problem/NombresEstados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace quenfor {
namespace {

using Conteos = std::vector<std::vector<std::uint64_t>>;

// Gives the fractions as text, so a test compares the exact reduced form: 3/4 passes where 6/8
// would not.
std::vector<std::vector<std::string>> Textos(const Estimacion& e)
{
    std::vector<std::vector<std::string>> t;
    for (const auto& fila : e.p) {
        // Open the row before its cells, so that back() below refers to it and a row without cells
        // still counts.
        t.emplace_back();
        for (const Fraccion& f : fila)
            t.back().push_back(TextoFraccion(f));
    }
    return t;
}

TEST(EstimacionTest, CuantilNormal)
{
    const struct {
        double p, z;
    } casos[] = {{0.975, 1.9599639845400536}, {0.995, 2.5758293035489},
                 {0.95, 1.6448536269514715},  {0.5, 0},
                 {0.001, -3.090232306167813}, {0.9999995, 4.891638475714779},
                 {1e-10, -6.361340902404056}, {0.02425, -1.9729610513118845}};
    // The tolerance is relative once |z| exceeds 1 and absolute below: for p = 0.5, z is 0 and a
    // purely relative one would demand exact equality.
    for (const auto& c : casos)
        EXPECT_NEAR(CuantilNormal(c.p), c.z, 1e-13 * std::max(1.0, std::abs(c.z))) << c.p;
    // At 0 and 1 the quantile is infinite; the answer is NaN, not an exception.
    EXPECT_TRUE(std::isnan(CuantilNormal(0)));
    EXPECT_TRUE(std::isnan(CuantilNormal(1)));
}

// The bounds against the textbook form (centre ± half-width), and the
// lower bound of a rare event, where the textbook form loses its digits.
TEST(EstimacionTest, WilsonComoLaFormula)
{
    const double z = CuantilNormal(0.975);
    // Small n try every x from 0 to n; n = 1000 goes in steps of 37, from 0 to 999.
    for (std::uint64_t n : {1u, 2u, 7u, 40u, 1000u})
        for (std::uint64_t x = 0; x <= n; x += (n > 50 ? 37 : 1)) {
            const double ph = double(x) / double(n), z2 = z * z;
            const double centro = (ph + z2 / (2 * n)) / (1 + z2 / n);
            const double medio = z / (1 + z2 / n) * std::sqrt(ph * (1 - ph) / n + z2 / (4.0 * n * n));
            const Intervalo v = IntervaloWilson(x, n, z);
            // At x = 0 centre and half-width are equal on paper, so rounding may leave a tiny
            // negative difference; the clamp removes it, as the min below does at x = n.
            EXPECT_NEAR(v.inferior, std::max(0.0, centro - medio), 1e-14) << x << "/" << n;
            EXPECT_NEAR(v.superior, std::min(1.0, centro + medio), 1e-14) << x << "/" << n;
            // No tolerance here: rounding must not push a bound past the estimate it encloses.
            EXPECT_LE(v.inferior, ph);
            EXPECT_GE(v.superior, ph);
        }
    EXPECT_EQ(IntervaloWilson(0, 10, z).inferior, 0.0);
    EXPECT_EQ(IntervaloWilson(10, 10, z).superior, 1.0);
    // 1 in 10^9: the lower bound is about z^-2 … here 2x²/(n·t) keeps every digit.
    const Intervalo raro = IntervaloWilson(1, 1'000'000'000, z);
    // Multiplying by the conjugate turns the difference of two near-equal terms into a sum. With x
    // = 1 the value is about 1.8e-10, so the 1e-14 allowed above would vouch for some four digits;
    // hence the ratio is compared.
    const double exacto = 2.0 / (1e9 * (2 + z * z + z * std::sqrt(z * z + 4 * (1e9 - 1) / 1e9)));
    EXPECT_NEAR(raro.inferior / exacto, 1.0, 1e-15);
    EXPECT_GT(raro.inferior, 0.0);
    // With no observations x/n is undefined, and the interval is everything a probability can be.
    const Intervalo nada = IntervaloWilson(0, 0, z);
    EXPECT_EQ(nada.inferior, 0.0);
    EXPECT_EQ(nada.superior, 1.0);
}

TEST(EstimacionTest, FraccionesReducidas)
{
    // Sol: 6 of 8 stay, 2 of 8 to Lluvia; Lluvia: 3 of 9 to each.
    const Conteos c{{6, 0, 2}, {3, 3, 3}, {0, 0, 0}};
    // The default options turn a row without data into an absorbing one, which is why Nieve reads
    // 0, 0, 1.
    OpcionesEstimacion o;
    const Estimacion e = Estimar({"Sol", "Lluvia", "Nieve"}, c, o);
    EXPECT_EQ(Textos(e),
              (std::vector<std::vector<std::string>>{{"3/4", "0", "1/4"}, {"1/3", "1/3", "1/3"}, {"0", "0", "1"}}));
    EXPECT_EQ(e.totales, (std::vector<std::uint64_t>{8, 9, 0}));
    // The numbers alone can't tell a filled row from an observed one; the origin does, and the
    // intervals stay at [0, 1] although p says 0 or 1.
    EXPECT_EQ(e.origen[2], OrigenFila::SinDatos);
    for (const Intervalo& v : e.intervalos[2]) {
        EXPECT_EQ(v.inferior, 0.0);
        EXPECT_EQ(v.superior, 1.0);
    }
    const Intervalo v = e.intervalos[0][0];
    // Using the estimate's own z lets the bounds be compared exactly.
    const Intervalo w = IntervaloWilson(6, 8, e.z);
    EXPECT_EQ(v.inferior, w.inferior);
    EXPECT_EQ(v.superior, w.superior);
}

TEST(EstimacionTest, FilasSinDatosComoSeElige)
{
    const Conteos c{{1, 1, 0}, {0, 0, 0}, {0, 2, 2}};
    OpcionesEstimacion o;
    o.sinDatos = FilaSinDatos::Uniforme;
    EXPECT_EQ(Textos(Estimar({"a", "b", "c"}, c, o))[1], (std::vector<std::string>{"1/3", "1/3", "1/3"}));
    o.sinDatos = FilaSinDatos::Vacia;
    const Estimacion vacia = Estimar({"a", "b", "c"}, c, o);
    // An empty row keeps its three cells, each written as an empty text.
    EXPECT_EQ(Textos(vacia)[1], (std::vector<std::string>{"", "", ""}));
    const Hoja hoja = HojaEstimada(vacia);
    EXPECT_FALSE(hoja.MatrizCompleta());
    // Index 0 holds the names, so states start at 1: this is a to a, 1 of 2. The sheet can be
    // built and its names read even with row b blank.
    EXPECT_EQ(hoja.Celda(1, 1), "1/2");
    EXPECT_EQ(NombresEstados(hoja), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(hoja.Celda(3, 0), "c");
}

TEST(EstimacionTest, AbsorbentesDeclaradosYPseudocuenta)
{
    const Conteos c{{2, 2}, {1, 3}};
    OpcionesEstimacion o;
    // The names become zero-based positions, here 1 for B. Undeclared, B would come out as 1/3 and
    // 2/3 with the pseudocount.
    o.absorbentes = EstadosNombrados({"B"}, {"A", "B"});
    o.pseudocuenta = 1;
    const Estimacion e = Estimar({"A", "B"}, c, o);
    // A: (2+1)/(4+2) each; B kept absorbing whatever was seen.
    EXPECT_EQ(Textos(e), (std::vector<std::vector<std::string>>{{"1/2", "1/2"}, {"0", "1"}}));
    EXPECT_EQ(e.origen[1], OrigenFila::Absorbente);
    const std::vector<std::string> informe = InformeEstimacion(e, ',');
    // Of B's four observations, the three that stay in B agree with absorption; the one to A is
    // reported as left out.
    EXPECT_NE(std::find(informe.begin(), informe.end(),
                        "Fila B: estado declarado absorbente, se queda en B con probabilidad 1 (se observaron 1 "
                        "salida que no cuenta)."),
              informe.end());
    // Names and one-based numbers may be mixed, and the result follows the order given: "2" is
    // position 1, then A is 0.
    EXPECT_EQ(EstadosNombrados({"2", "A"}, {"A", "B"}), (std::vector<int>{1, 0}));
    EXPECT_THROW(EstadosNombrados({"C"}, {"A", "B"}), EEntradaNoValida);
    EXPECT_THROW(EstadosNombrados({"3"}, {"A", "B"}), EEntradaNoValida);
    // A level of 1 leaves no tail and would need the quantile at 1, which is not finite.
    o.nivel = 1;
    EXPECT_THROW(Estimar({"A", "B"}, c, o), EEntradaNoValida);
}

// The report's tables as the exporter reads them: a header and one line per
// state, every cell followed by a tab.
TEST(EstimacionTest, InformeConSusTablas)
{
    OpcionesEstimacion o;
    // A level of 0.9 leaves 5 % on each side, so z is the quantile at 0.95, the 1,64485 in the
    // heading below.
    o.nivel = 0.9;
    const Estimacion e = Estimar({"Sol", "Nubes"}, {{3, 1}, {0, 0}}, o);
    const std::vector<std::string> l = InformeEstimacion(e, ',');
    // The ',' passed above is the decimal separator. With two targets the intervals mirror each
    // other: 1 - 0,9421 = 0,05791 and 1 - 0,3562 = 0,6438.
    const std::vector<std::string> esperado{
        "Estimación de la matriz de transición a partir de observaciones",
        "4 transiciones observadas entre 2 estados.",
        "",
        "Conteos n_ij: cuántas veces se pasó del estado de la fila al de la columna (Total: n_i, las que salen de la "
        "fila)",
        "\tSol\tNubes\tTotal\t",
        "Sol\t3\t1\t4\t",
        "Nubes\t0\t0\t0\t",
        "",
        "Matriz estimada (máxima verosimilitud): p_ij = n_ij / n_i, en fracciones",
        "\tSol\tNubes\t",
        "Sol\t3/4\t1/4\t",
        "Nubes\t0\t1\t",
        "",
        "La misma matriz en decimales",
        "\tSol\tNubes\t",
        "Sol\t0,75\t0,25\t",
        "Nubes\t0\t1\t",
        "",
        "Intervalos de confianza de Wilson al 90 % para cada p_ij (z = 1,64485)",
        "\tSol\tNubes\t",
        "Sol\t0,3562 – 0,9421\t0,05791 – 0,6438\t",
        "Nubes\t0 – 1\t0 – 1\t",
        "Fila Nubes sin datos: ninguna transición observada sale de Nubes; sus intervalos son [0, 1] y la fila se ha "
        "rellenado como absorbente: Nubes se queda en Nubes con probabilidad 1.",
    };
    EXPECT_EQ(l, esperado);
}

// A chain's own paths, counted and estimated: the true probabilities fall
// inside nearly all of the 95 % intervals.
TEST(EstimacionTest, LaMatrizVerdaderaCaeEnLosIntervalos)
{
    const double P[3][3] = {{0.7, 0.2, 0.1}, {0.3, 0.4, 0.3}, {0.2, 0.4, 0.4}};
    // A fixed seed keeps the paths the same from run to run with a given standard library.
    std::mt19937_64 azar(12345);
    std::uniform_real_distribution<double> u(0, 1);
    int dentro = 0, total = 0;
    for (int prueba = 0; prueba < 40; ++prueba) {
        Conteos c(3, std::vector<std::uint64_t>(3, 0));
        int s = 0;
        for (int paso = 0; paso < 500; ++paso) {
            const double r = u(azar);
            // Cumulative sums choose the next state: from 0, r = 0.75 lies between 0.7 and 0.9 and
            // gives 1. The last state takes the rest, so no r is left without a target.
            const int t = r < P[s][0] ? 0 : r < P[s][0] + P[s][1] ? 1 : 2;
            ++c[s][t];
            s = t;
        }
        const Estimacion e = Estimar({"a", "b", "c"}, c, {});
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                ++total;
                dentro += e.intervalos[i][j].inferior <= P[i][j] && P[i][j] <= e.intervalos[i][j].superior;
            }
    }
    // 40 trials of 9 cells make 360 intervals, of which 324 must hold the true value; the margin
    // below 95 % leaves room for chance. The cast avoids integer division.
    EXPECT_GE(double(dentro) / total, 0.9) << dentro << " de " << total;
}

} // namespace
} // namespace quenfor

namespace quenfor {
namespace {

TEST(EstimacionTest, NivelComoSeEscribe)
{
    // Below 1 the number is a fraction, from 1 up a percentage, so "1" means 0.01. Both 0 and 100
    // are refused, as the level lies strictly between the ends.
    const struct {
        const char* texto;
        std::optional<double> nivel;
    } casos[] = {{"0.95", 0.95},         {"0,9", 0.9},       {"95", 0.95},        {"99,5 %", 0.995},
                 {"95%", 0.95},          {"1", 0.01},        {"0", std::nullopt}, {"100", std::nullopt},
                 {"-0.5", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}};
    for (const auto& c : casos) {
        const std::optional<double> n = LeerNivelConfianza(c.texto);
        // ASSERT stops the test on a mismatch, so both optionals hold a value when they are
        // dereferenced below.
        ASSERT_EQ(n.has_value(), c.nivel.has_value()) << c.texto;
        if (n) {
            EXPECT_DOUBLE_EQ(*n, *c.nivel) << c.texto;
        }
    }
}

TEST(EstimacionTest, PseudocuentaComoSeEscribe)
{
    // Spaces around the number are accepted, inside it not. The last text exceeds 64 bits and must
    // be refused, not wrapped to a small count.
    const struct {
        const char* texto;
        std::optional<std::uint64_t> k;
    } casos[] = {{"0", 0},
                 {" 1 ", 1},
                 {"1000000", 1'000'000},
                 {"1000001", std::nullopt},
                 {"", std::nullopt},
                 {"-1", std::nullopt},
                 {"1,5", std::nullopt},
                 {"2 3", std::nullopt},
                 {"x", std::nullopt},
                 {"99999999999999999999999", std::nullopt}};
    // Comparing the optionals whole keeps a valid 0 distinct from a refusal.
    for (const auto& c : casos)
        EXPECT_EQ(LeerPseudocuenta(c.texto), c.k) << c.texto;
}

} // namespace
} // namespace quenfor
