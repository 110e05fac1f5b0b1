// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Absorcion.h"
#include "markov/ComandosCadena.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/TextosCadena.h"
#include "markov/VarianzaPasada.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"
#include "markov/Fracciones.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using prueba::Fr;
using prueba::FrMatriz;
using Filas = std::vector<std::vector<std::string>>;
using Lineas = std::vector<std::string>;

// A chain as the analyses receive it: validated into a matrix of its own.
struct Cadena {
    // Members are initialised in declaration order, and `m` takes its value from `filas`, not from
    // the moved-from `f`. Keep `filas` declared before `m`.
    Filas filas;
    // Holding the matrix through a unique_ptr keeps it off the stack, which matters where a test
    // builds several chains. It also makes the struct movable but not copyable.
    std::unique_ptr<Matriz100> p = std::make_unique<Matriz100>();
    int m = 0;
    explicit Cadena(Filas f) : filas(std::move(f)), m(static_cast<int>(filas.size()))
    {
        // A chain that fails validation throws here, so a mistyped row stops the test with the
        // validator's own message before any analysis runs on it.
        std::string mensaje;
        if (!ValidarEstocastica(HojaDeFilas(filas), *p, '.', mensaje))
            throw std::runtime_error(mensaje);
    }
    // Computed anew on each call and returned by value, so the result outlives a temporary Cadena.
    // Tests that need it more than once keep a local copy.
    Estructura e() const { return AnalizarEstructura(*p, m); }
    // Reads the typed texts again, not `*p`. "1/3" is therefore an exact third here, and the
    // rounding already present in `p` counts against the analysis under test.
    FrMatriz exacta() const { return prueba::LeerFr(filas); }
};

// The accuracy the chain analyses promise against exact answers: a relative
// 1e-12, with `escala` standing in for an exact zero's size.
::testing::AssertionResult Cerca(double x, const Fr& exacto, double escala = 0)
{
    // The tolerance is 1e-12 times the larger of |e| and `escala`. With e = 20 it is 2e-11. With e
    // = 0 and the default `escala` it is 0, so x must be exactly zero; passing 1 allows an error
    // of 1e-12 there. A NaN fails the comparison and so is reported as a failure.
    const double e = exacto.Valor();
    if (std::fabs(x - e) <= 1e-12 * std::max(std::fabs(e), escala))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << x << " and the exact " << e << " differ by " << x - e;
}

// Two closed classes, {e1, e2} of period 2 and {e3, e4, e5} of period 3, and
// two transient states: e6 stays with probability 1/2, e7 cannot return.
const Filas kDosClases = {
    {"0", "1", "0", "0", "0", "0", "0"},     {"1", "0", "0", "0", "0", "0", "0"},
    {"0", "0", "0", "1", "0", "0", "0"},     {"0", "0", "0", "0", "1", "0", "0"},
    {"0", "0", "1", "0", "0", "0", "0"},     {"1/4", "0", "1/4", "0", "0", "1/2", "0"},
    {"0", "1/2", "0", "0", "0", "1/2", "0"},
};

// The gambler's ruin of examples/: 0 … 4 euros, winning each bet with 0.4.
const Filas kRuina = {
    {"1", "0", "0", "0", "0"},     {"0.6", "0", "0.4", "0", "0"}, {"0", "0.6", "0", "0.4", "0"},
    {"0", "0", "0.6", "0", "0.4"}, {"0", "0", "0", "0", "1"},
};

// Irreducible with period 2: odd states lead to even ones and back.
const Filas kPeriodica = {
    {"0", "1/2", "0", "1/2"}, {"1/3", "0", "2/3", "0"}, {"0", "1/4", "0", "3/4"}, {"1", "0", "0", "0"}};

// Every entry is positive, so the chain is irreducible and aperiodic. Its stationary distribution
// is (4/9, 1/3, 2/9).
const Filas kMarcas3 = {{"3/4", "1/8", "1/8"}, {"1/6", "2/3", "1/6"}, {"1/4", "1/4", "1/2"}};

// A walk on 0 … n-1 with steps right `p` and left `q` (p + q = 1); the ends
// either keep what would leave the line or absorb.
Filas Paseo(int n, const std::string& p, const std::string& q, bool absorbente)
{
    // Cells not written below stay "0". The texts `p` and `q` are copied as given, so the caller
    // must pick a pair that sums to 1, and `n` must be at least 2: with a single reflecting state
    // both steps would land in the same cell and the second would overwrite the first.
    Filas f(n, std::vector<std::string>(n, "0"));
    for (int i = 0; i < n; ++i) {
        if (absorbente && (i == 0 || i == n - 1)) {
            f[i][i] = "1";
            continue;
        }
        // At a reflecting end, the step that would leave the line goes to the diagonal. Row 0 gets
        // `q` at column 0 and `p` at column 1; row n-1 gets `q` at column n-2 and `p` at column
        // n-1.
        f[i][i == 0 ? 0 : i - 1] = q;
        f[i][i == n - 1 ? n - 1 : i + 1] = p;
    }
    return f;
}

TEST(EstructuraTest, ClasesEnOrdenConSuPeriodoYVeredictos)
{
    // `clases` is given in the order expected from the analysis, closed classes before open ones,
    // and `periodos` runs parallel to it. A period of 0 marks a class whose only state can never
    // be revisited, such as e7 in kDosClases.
    struct Caso {
        const char* nombre;
        Filas filas;
        std::vector<std::vector<int>> clases;
        std::vector<int> periodos;
        int cerradas;
        std::vector<int> absorbentes;
        bool irreductible, ergodica, absorbente, converge;
    };
    // The verdicts are chosen to separate notions that are easily confused. The ruin converges
    // although its open class has period 2, because only the periods of closed classes matter in
    // the limit. "mixta" has an absorbing state but is not an absorbing chain, since {e3, e4} is
    // closed and neither of its states is absorbing.
    const Caso casos[] = {
        {"dos clases", kDosClases, {{0, 1}, {2, 3, 4}, {5}, {6}}, {2, 3, 1, 0}, 2, {}, false, false, false, false},
        // The open class {e2, e3, e4} only has cycles of even length.
        {"ruina", kRuina, {{0}, {4}, {1, 2, 3}}, {1, 1, 2}, 2, {0, 4}, false, false, true, true},
        {"periódica", kPeriodica, {{0, 1, 2, 3}}, {2}, 1, {}, true, false, false, false},
        {"marcas", kMarcas3, {{0, 1, 2}}, {1}, 1, {}, true, true, false, true},
        {"un estado", {{"1"}}, {{0}}, {1}, 1, {0}, true, true, true, true},
        // A closed class of two states beside an absorbing one, listed
        // before the transient e1 that reaches them.
        {"mixta",
         {{"0", "1/2", "1/2", "0"}, {"0", "1", "0", "0"}, {"0", "0", "1/2", "1/2"}, {"0", "0", "1", "0"}},
         {{1}, {2, 3}, {0}},
         {1, 1, 0},
         2,
         {1},
         false,
         false,
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Estructura e = Cadena(c.filas).e();
        // Fatal on a mismatch, because the loop below indexes both lists with the same k.
        ASSERT_EQ(e.clases.size(), c.clases.size());
        for (std::size_t k = 0; k < c.clases.size(); ++k) {
            EXPECT_EQ(e.clases[k].estados, c.clases[k]) << k;
            EXPECT_EQ(e.clases[k].periodo, c.periodos[k]) << k;
            // Checks the ordering that other code here relies on: class k is closed exactly when k
            // < cerradas. In the first case cerradas is 2, so classes 0 and 1 must be closed and 2
            // and 3 open.
            EXPECT_EQ(e.clases[k].cerrada, static_cast<int>(k) < c.cerradas) << k;
            // `claseDe` must be the inverse of the class lists, mapping each state back to the
            // position of its class.
            for (const int s : c.clases[k])
                EXPECT_EQ(e.claseDe[s], static_cast<int>(k));
        }
        EXPECT_EQ(e.cerradas, c.cerradas);
        EXPECT_EQ(e.absorbentes, c.absorbentes);
        EXPECT_EQ(e.irreductible, c.irreductible);
        EXPECT_EQ(e.ergodica, c.ergodica);
        EXPECT_EQ(e.absorbente, c.absorbente);
        EXPECT_EQ(e.converge, c.converge);
    }
}

TEST(EstructuraTest, ConvergenciaPorEstadoDePartida)
{
    // e1 → the aperiodic absorbing e2 or the periodic class {e3, e4}; e5
    // reaches only e2: its row of P^n converges, e1's does not.
    const Cadena c({{"0", "1/2", "1/2", "0", "0"},
                    {"0", "1", "0", "0", "0"},
                    {"0", "0", "0", "1", "0"},
                    {"0", "0", "1", "0", "0"},
                    {"0", "1/2", "0", "0", "1/2"}});
    // One flag per starting state. e3 and e4 get 0 as well, because inside their class of period 2
    // the chain alternates between them for good.
    EXPECT_EQ(c.e().filaConverge, (std::vector<char>{0, 1, 0, 0, 1}));
}

TEST(EstructuraTest, PeriodoDeUnCicloLargoConAtajo)
{
    // A cycle of 100 states with a shortcut from e100 to e50: cycles of
    // lengths 100 and 51, period 1; without the shortcut, period 100.
    Filas f = Paseo(100, "1", "0", false);
    // Paseo put the whole probability of the last row on its diagonal, a self-loop that would make
    // e100 absorbing. Clearing it and writing column 0 instead closes the line into a ring.
    f[99][99] = "0";
    f[99][0] = "1";
    EXPECT_EQ(Cadena(f).e().clases.front().periodo, 100);
    // The two halves keep the row sum at 1. Index 49 is e50: one step from e100 to e50 and 50 more
    // back to e100 give the cycle of length 51, and gcd(100, 51) = 1.
    f[99][0] = "1/2";
    f[99][49] = "1/2";
    const Estructura e = Cadena(f).e();
    EXPECT_EQ(e.clases.front().periodo, 1);
    EXPECT_TRUE(e.ergodica);
}

TEST(ValidarEstocasticaTest, EntradaNegativaYSumas)
{
    // The matrix and the message are shared by all the calls below, so each check sees what the
    // previous call left behind.
    Matriz100 p{};
    std::string mensaje;
    // The rows sum to 1, so only the new check catches the negative entries;
    // the first one row by row is named with its typed text.
    EXPECT_FALSE(
        ValidarEstocastica(HojaDe({{"1", "0", "0"}, {"0.5", "0.75", "-0.25"}, {"-1", "1", "1"}}), p, '.', mensaje));
    // Both e2 → e3 and e3 → e1 are negative. Scanning row by row reaches e2 first, so that is the
    // one named.
    EXPECT_EQ(mensaje,
              "La probabilidad de pasar de e2 a e3 es negativa (-0.25): este análisis necesita que todas "
              "las probabilidades sean 0 o mayores");
    // A row that does not sum to 1 is the validation's own message, first.
    EXPECT_FALSE(ValidarEstocastica(HojaDe({{"-0.5", "1"}, {"0.5", "0.5"}}), p, '.', mensaje));
    // The first row holds a negative entry and also sums to 0.5. The message about the sum wins,
    // which fixes the order of the two checks.
    EXPECT_EQ(mensaje, "Las probabilidades de transición de 1 paso del estado e1 no suman 1");
    // "-0" reads as negative zero, which does not compare less than 0, so it must be accepted as a
    // plain zero.
    EXPECT_TRUE(ValidarEstocastica(HojaDe({{"-0", "1"}, {"1/2", "1/2"}}), p, '.', mensaje));
    // The failed call before left a text in `mensaje`; a successful one has to clear it.
    EXPECT_EQ(mensaje, "");
}

TEST(EstacionariasTest, UnaPorClaseCerradaYLimiteDeCesaro)
{
    // The first two chains have transient states and two closed classes each; the last two are
    // irreducible, so the absorption part below is empty for them.
    for (const Filas* filas : {&kDosClases, &kRuina, &kPeriodica, &kMarcas3}) {
        const Cadena c(*filas);
        const Estructura e = c.e();
        const Estacionarias s = CalcularEstacionarias(*c.p, e);
        const FrMatriz p = c.exacta();
        ASSERT_EQ(static_cast<int>(s.porClase.size()), e.cerradas);
        std::vector<std::vector<Fr>> pis;
        for (int k = 0; k < e.cerradas; ++k) {
            // The exact solution covers only the states of class k, in the order of `estados`. It
            // is then spread over the whole chain with zeros elsewhere. Since Cerca is called
            // without a scale, `porClase` must hold exact zeros outside the class.
            const std::vector<Fr> pi = prueba::EstacionariaExacta(p, e.clases[k].estados);
            std::vector<Fr> completa(c.m, Fr(0));
            for (std::size_t a = 0; a < pi.size(); ++a)
                completa[e.clases[k].estados[a]] = pi[a];
            for (int j = 0; j < c.m; ++j)
                EXPECT_TRUE(Cerca(s.porClase[k][j], completa[j])) << k << " " << j;
            pis.push_back(completa);
        }
        // Exact absorption into each closed class: B = (I - Q)^-1 R.
        const auto& t = e.transitorios;
        // `a` is I - Q and `r` holds the one-step probability from each transient state into each
        // closed class. For kDosClases, with e6 and e7 transient, a = ((1/2, 0), (-1/2, 1)) and r
        // = ((1/4, 1/4), (1/2, 0)), so B = ((1/2, 1/2), (3/4, 1/4)).
        FrMatriz a(t.size(), std::vector<Fr>(t.size())), r(t.size(), std::vector<Fr>(e.cerradas));
        for (std::size_t x = 0; x < t.size(); ++x) {
            for (std::size_t y = 0; y < t.size(); ++y)
                a[x][y] = Fr(x == y ? 1 : 0) - p[t[x]][t[y]];
            // This comparison picks out closed classes only because they are numbered first.
            for (int j = 0; j < c.m; ++j)
                if (e.claseDe[j] < e.cerradas)
                    r[x][e.claseDe[j]] = r[x][e.claseDe[j]] + p[t[x]][j];
        }
        // Without transient states there is no system to solve. `b` then stays empty and is not
        // read below, since the loop over `t` does nothing.
        const FrMatriz b = t.empty() ? FrMatriz{} : prueba::Resolver(a, r);
        for (int i = 0; i < c.m; ++i)
            for (int j = 0; j < c.m; ++j) {
                // The long-run fraction of time in j from i is the sum over closed classes k of
                // the probability of ending in k times the stationary value of j in k.
                Fr l(0);
                for (int k = 0; k < e.cerradas; ++k) {
                    // A recurrent start ends in its own class with probability 1. A transient
                    // start belongs to none of the closed classes, so it begins at 0 and takes its
                    // value from B in the loop below.
                    Fr f(e.claseDe[i] == k ? 1 : 0);
                    for (std::size_t x = 0; x < t.size(); ++x)
                        if (t[x] == i)
                            f = b[x][k];
                    l = l + f * pis[k][j];
                }
                EXPECT_TRUE(Cerca(s.limite(i, j), l)) << i << " " << j;
            }
    }
    // Hand values for the two classes: from e6 half the time ends in each.
    const Estacionarias s = CalcularEstacionarias(*Cadena(kDosClases).p, Cadena(kDosClases).e());
    // State e6 stays with 1/2 and goes to each class with 1/4, so it ends in either with
    // (1/4)/(1/2) = 1/2, checked here without tolerance.
    EXPECT_EQ(s.finales(5, 0), 0.5);
    // From e7 half the probability steps straight to e2 and half goes to e6, which splits evenly:
    // 1/2 + 1/2 · 1/2 = 3/4 ends in the first class. That class spends half its time in e2, hence
    // 3/8.
    EXPECT_DOUBLE_EQ(s.limite(6, 1), 0.75 * 0.5);
}

TEST(EstacionariasTest, CienEstadosConProbabilidadesDiminutas)
{
    // A walk on 100 states leaning left 2 : 1, reflected at the ends:
    // pi(i) is proportional to 2^-i, down to about 1.6e-30. Subtracting
    // methods lose the small entries; the elimination keeps each one's
    // relative accuracy.
    const Cadena c(Paseo(100, "1/3", "2/3", false));
    const Estacionarias s = CalcularEstacionarias(*c.p, c.e());
    // Sum of 2^-i for i = 0 … 99 is 2 - 2^-99.
    const long double total = 2.0L - std::ldexp(1.0L, -99);
    for (int i = 0; i < 100; ++i) {
        const double exacto = static_cast<double>(std::ldexp(1.0L, -i) / total);
        // The tolerance shrinks with the value: for the last state, near 7.9e-31, it is about
        // 8e-43. A fixed tolerance of 1e-12 would accept 0 for most of these entries.
        EXPECT_NEAR(s.porClase[0][i], exacto, 1e-12 * exacto) << i;
    }
}

TEST(AbsorcionTest, RuinaYDosClasesContraFracciones)
{
    for (const Filas* filas : {&kRuina, &kDosClases}) {
        const Cadena c(*filas);
        const Estructura e = c.e();
        const Absorcion a = CalcularAbsorcion(*c.p, e);
        const FrMatriz p = c.exacta();
        const auto& t = e.transitorios;
        // The results of the analysis are indexed by position in the transient list, not by state
        // number, so the loops below are only meaningful if both lists agree in content and order.
        ASSERT_EQ(a.transitorios, t);
        const std::size_t n = t.size();
        FrMatriz iq(n, std::vector<Fr>(n)), id(n, std::vector<Fr>(n));
        for (std::size_t x = 0; x < n; ++x)
            for (std::size_t y = 0; y < n; ++y) {
                iq[x][y] = Fr(x == y ? 1 : 0) - p[t[x]][t[y]];
                id[x][y] = Fr(x == y ? 1 : 0);
            }
        const FrMatriz nf = prueba::Resolver(iq, id);
        for (std::size_t x = 0; x < n; ++x) {
            Fr pasos(0), segundo(0);
            for (std::size_t y = 0; y < n; ++y) {
                // The scale of 1 is for exact zeros, such as the visits to e7 when starting from
                // e6.
                EXPECT_TRUE(Cerca(a.N(x, y), nf[x][y], 1)) << x << " " << y;
                pasos = pasos + nf[x][y];
            }
            // The mean number of steps is the row sum of N, because each step before absorption is
            // spent in some transient state.
            EXPECT_TRUE(Cerca(a.pasos[x], pasos)) << x;
            // Var = ((2N - I) t - t^2) entrywise.
            for (std::size_t y = 0; y < n; ++y) {
                // `ty` is the mean number of steps from transient state y, summed from row y of N.
                // For e6 in kDosClases this gives (2 · 2 - 1) · 2 = 6 as the second moment, and 6
                // - 2² = 2 as the variance, that of a geometric time with success probability 1/2.
                Fr ty(0);
                for (std::size_t z = 0; z < n; ++z)
                    ty = ty + nf[y][z];
                segundo = segundo + (Fr(2) * nf[x][y] - Fr(x == y ? 1 : 0)) * ty;
            }
            EXPECT_TRUE(Cerca(a.varianza[x], segundo - pasos * pasos)) << x;
            for (int k = 0; k < e.cerradas; ++k) {
                // The absorption probability is N times R: expected visits to each transient y,
                // times the one-step probability from y into class k. From e7 into the first class
                // that is 1 · 1/4 + 1 · 1/2 = 3/4.
                Fr b(0);
                for (std::size_t y = 0; y < n; ++y)
                    for (const int j : e.clases[k].estados)
                        b = b + nf[x][y] * p[t[y]][j];
                EXPECT_TRUE(Cerca(a.probabilidad(x, k), b, 1)) << x << " " << k;
            }
        }
    }
}

TEST(AbsorcionTest, RuinaJustaDeCienEstados)
{
    // A fair game from 0 to 99 euros: from i euros the game ends at 99 with
    // probability i/99 after i(99 - i) bets on average, with variance
    // i(99 - i)((99 - i)^2 + i^2 - 2)/3.
    const Cadena c(Paseo(100, "1/2", "1/2", true));
    const Estructura e = c.e();
    const Absorcion a = CalcularAbsorcion(*c.p, e);
    // Of the 100 states only the two ends are absorbing. Position x in the transient list is
    // therefore the state with x + 1 euros, and the loop below depends on that.
    ASSERT_EQ(a.transitorios.size(), 98u);
    for (int x = 0; x < 98; ++x) {
        const long long i = x + 1;
        // Closed class 0 is ruin and class 1 is reaching 99 euros, so column 1 is the winning
        // side. For i = 1 the three expected values are 1/99, 98 bets and a variance of 98 ·
        // 9603/3 = 313698.
        EXPECT_TRUE(Cerca(a.probabilidad(x, 1), Fr(i, 99))) << i;
        EXPECT_TRUE(Cerca(a.pasos[x], Fr(i * (99 - i)))) << i;
        EXPECT_TRUE(Cerca(a.varianza[x], Fr(i * (99 - i) * ((99 - i) * (99 - i) + i * i - 2), 3))) << i;
    }
}

TEST(AbsorcionTest, ProbabilidadesDiminutasConservanSuPrecision)
{
    // Winning each bet with 2/5: reaching 99 euros from i has probability
    // ((3/2)^i - 1)/((3/2)^99 - 1), about 1e-17 from 1 euro.
    const Cadena c(Paseo(100, "2/5", "3/5", true));
    const Absorcion a = CalcularAbsorcion(*c.p, c.e());
    const long double total = std::pow(1.5L, 99) - 1;
    for (int x = 0; x < 98; ++x) {
        const long double exacto = (std::pow(1.5L, x + 1) - 1) / total;
        // The tolerance is relative again, so the tiny winning probabilities from the first states
        // are really tested; an absolute one would let them be returned as 0.
        EXPECT_NEAR(a.probabilidad(x, 1), static_cast<double>(exacto), 1e-12 * static_cast<double>(exacto)) << x;
        // From a few euros the exact probability of ruin is so close to 1 that it rounds to 1 in a
        // double. The bound has no tolerance: a result even one rounding step above 1 fails.
        EXPECT_LE(a.probabilidad(x, 0), 1.0);
    }
}

TEST(AbsorcionTest, SinEstadosTransitorios)
{
    // An irreducible chain has no transient states, so the analysis must return an empty list and
    // the report must shrink to its title and one explanation.
    const Cadena c(kMarcas3);
    const Estructura e = c.e();
    const Absorcion a = CalcularAbsorcion(*c.p, e);
    EXPECT_TRUE(a.transitorios.empty());
    EXPECT_EQ(TextoAbsorcion(NombresPorOmision(e.m), e, a, '.'),
              (Lineas{"Análisis de absorción",
                      "Esta cadena no tiene estados transitorios: empiece donde empiece, ya está en una clase "
                      "cerrada y no sale de ella, así que no hay absorción que estudiar."}));
}

TEST(VarianzaPasadaTest, ContraFracciones)
{
    // Both chains are irreducible, which the calculation requires: for a reducible chain it
    // returns no value, as the ruin shows further down.
    for (const Filas* filas : {&kPeriodica, &kMarcas3}) {
        const Cadena c(*filas);
        const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(*c.p, c.e());
        ASSERT_TRUE(v);
        const FrMatriz p = c.exacta();
        for (int j = 0; j < c.m; ++j) {
            // For a fixed target j this gives the exact mean and second moment of the time from
            // each start, so the variance is E[T²] - E[T]².
            const auto [medias, segundos] = prueba::PasadaExacta(p, j);
            for (int i = 0; i < c.m; ++i) {
                EXPECT_TRUE(Cerca(v->media(i, j), medias[i])) << i << " " << j;
                // The scale of 1 is needed because some variances are exactly 0: in kPeriodica e4
                // moves to e1 in one certain step.
                EXPECT_TRUE(Cerca(v->varianza(i, j), segundos[i] - medias[i] * medias[i], 1)) << i << " " << j;
            }
        }
    }
}

TEST(VarianzaPasadaTest, CicloPerezosoDeCienEstados)
{
    // Round a cycle of 100 states, each step stays or moves on with 1/2:
    // reaching d states ahead is a sum of d geometric times, mean 2d and
    // variance 2d; the return takes 1 step or 1 + the way round, mean 100
    // and variance 9900.
    Filas f(100, std::vector<std::string>(100, "0"));
    // The remainder sends the last state back to the first, closing the ring.
    for (int i = 0; i < 100; ++i)
        f[i][i] = f[i][(i + 1) % 100] = "1/2";
    const Cadena c(f);
    const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(*c.p, c.e());
    ASSERT_TRUE(v);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            // Adding 100 before taking the remainder keeps it from being negative, since % in C++
            // follows the sign of the dividend. From i = 99 to j = 0 it gives (0 - 99 + 100) % 100
            // = 1 state ahead.
            const long long d = (j - i + 100) % 100;
            EXPECT_TRUE(Cerca(v->media(i, j), Fr(d == 0 ? 100 : 2 * d))) << i << " " << j;
            // For the return, half the time T = 1 and half the time T = 1 + S, where S crosses 99
            // states with mean and variance 198. The variance is 198/2 + (198/2)² = 99 + 9801 =
            // 9900.
            EXPECT_TRUE(Cerca(v->varianza(i, j), Fr(d == 0 ? 9900 : 2 * d))) << i << " " << j;
        }
}

TEST(VarianzaPasadaTest, CicloSinVarianzaYCadenaReducible)
{
    // Round a cycle of three the times are fixed: every variance is 0.
    const Cadena ciclo({{"0", "1", "0"}, {"0", "0", "1"}, {"1", "0", "0"}});
    const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(*ciclo.p, ciclo.e());
    ASSERT_TRUE(v);
    // The tolerance is absolute because the expected value is 0 for the whole table, returns on
    // the diagonal included.
    for (const double x : v->varianza.v)
        EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_DOUBLE_EQ(v->media(0, 2), 2);

    const Cadena ruina(kRuina);
    const Estructura e = ruina.e();
    // The absorbing ends cannot reach the other states, so some passage times are infinite. The
    // calculation answers with an empty optional, and the report turns that into an explanation
    // instead of a table.
    EXPECT_FALSE(CalcularVarianzaPasada(*ruina.p, e));
    EXPECT_EQ(TextoVarianzaPasada(NombresPorOmision(e.m), std::nullopt, '.'),
              (Lineas{"Varianza de los tiempos de primera pasada",
                      "La cadena no es irreductible: desde algunos estados nunca se llega a otros, así que esos "
                      "tiempos no siempre existen. El \"Análisis de absorción\" da el tiempo hasta entrar en una "
                      "clase cerrada."}));
}

TEST(EvolucionTest, PasoAPasoContraFracciones)
{
    const Cadena c(kDosClases);
    const std::vector<double> inicial = LeerDistribucion({"0", "0", "0", "0", "0", "1/3", "2/3"}, 7, '.');
    const Tabla2D t = Evolucion(*c.p, c.m, inicial, 12);
    // Twelve steps give thirteen rows, because row 0 holds the starting distribution.
    ASSERT_EQ(t.filas, 13);
    const FrMatriz p = c.exacta();
    std::vector<Fr> x = {Fr(0), Fr(0), Fr(0), Fr(0), Fr(0), Fr(1, 3), Fr(2, 3)};
    for (int k = 0; k <= 12; ++k) {
        for (int j = 0; j < 7; ++j)
            EXPECT_TRUE(Cerca(t(k, j), x[j])) << k << " " << j;
        // The next distribution is the row vector x times P. It is built in a separate vector
        // because each y[j] needs all the old x[i]. The first step from (e6: 1/3, e7: 2/3) gives
        // 1/12, 1/3, 1/12, 0, 0, 1/2, 0.
        std::vector<Fr> y(7, Fr(0));
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                y[j] = y[j] + x[i] * p[i][j];
        x = y;
    }
    // States are counted from 1 in this call, so 3 sets index 2. Zero steps are valid and return
    // just the starting row.
    EXPECT_EQ(Evolucion(*c.p, c.m, DistribucionDesdeEstado(3, 7), 0).v, (std::vector<double>{0, 0, 1, 0, 0, 0, 0}));
}

TEST(EvolucionTest, DistribucionInicialMalEscrita)
{
    const Cadena c(kMarcas3);
    struct Caso {
        std::string texto, error;
    };
    const Caso casos[] = {
        {"4", "El estado de origen 4 no existe: los estados van de 1 a 3"},
        {"0", "El estado de origen 0 no existe: los estados van de 1 a 3"},
        {"-1", "El estado de origen -1 no existe: los estados van de 1 a 3"},
        {"dos", "''dos'' is not a valid integer value"},
        {"1/2 1/2", "La distribución inicial necesita 3 probabilidades, una por estado, y tiene 2"},
        {"1/2;1/4;1/4;0", "La distribución inicial necesita 3 probabilidades, una por estado, y tiene 4"},
        {"0.5 0.6 -0.1", "La probabilidad inicial de e3 es negativa (-0.1)"},
        {"0.5 0.25 0.2", "Las probabilidades iniciales suman 0.95 y deben sumar 1"},
        {"1/2 x 1/2", "'x' is not a valid floating point value"},
        {"1/0 0 0", "Floating point division by zero"},
    };
    // A single word is read as a state number and several as one probability per state, which is
    // why "dos" gives the integer error and "x" the floating point one. The negative case sums to
    // 1, so it cannot be caught by the check on the sum.
    for (const Caso& k : casos)
        EXPECT_EQ(ErrorDe([&] { LeerDistribucionTexto(k.texto, 3, '.'); }), k.error) << k.texto;
    EXPECT_EQ(LeerDistribucionTexto(" 2 ", 3, '.'), (std::vector<double>{0, 1, 0}));
    // Semicolons and spaces can be mixed as separators, and with ',' as the decimal sign a point
    // and a fraction are still understood.
    EXPECT_EQ(LeerDistribucionTexto("0,5;0.25 1/4", 3, ','), (std::vector<double>{0.5, 0.25, 0.25}));
    EXPECT_EQ(ErrorDe([&] {
                  // One above the maximum and -1 are the nearest values outside each end of the
                  // accepted range.
                  Evolucion(*c.p, 3, {1, 0, 0}, kMaxPasosEvolucion + 1);
              }),
              "El número de pasos debe estar entre 0 y 10000");
    EXPECT_EQ(ErrorDe([&] { Evolucion(*c.p, 3, {1, 0, 0}, -1); }), "El número de pasos debe estar entre 0 y 10000");
}

TEST(ComandosCadenaTest, NumerosExtremosDanUnErrorNuncaInfinitos)
{
    // Chains that almost never move: the times leave the double range and
    // the command ends with an error instead of "INF" or "NAN" in a report.
    const Hoja casi = HojaDe({{"1", "1e-300"}, {"0", "1"}});
    // Leaving e1 takes about 1e300 steps on average, which still fits in a double, but the
    // variance is near 1e600 and does not.
    EXPECT_EQ(ErrorDe([&] { Analizar('.', "absorption", casi); }), "Floating point overflow");
    const Hoja diminuta = HojaDe({{"1", "1e-310"}, {"1e-310", "1"}});
    // Here the mean itself, about 1e310, is already beyond the largest double, near 1.8e308.
    EXPECT_EQ(ErrorDe([&] { Analizar('.', "fpt-variance", diminuta); }), "Floating point overflow");

    // Besides the two sheets above, these try the smallest positive double, rows whose sums miss 1
    // by 5e-7 and a chain of one state.
    const Hoja hojas[] = {casi, diminuta, HojaDe({{"1", "4.9e-324"}, {"4.9e-324", "1"}}),
                          HojaDe({{"0.9999995", "0"}, {"0", "1.0000005"}}), HojaDe({{"1"}})};
    const std::function<Salida(const Hoja&)> comandos[] = {
        [](const Hoja& h) { return Analizar('.', "structure", h); },
        [](const Hoja& h) { return Analizar('.', "stationary", h); },
        [](const Hoja& h) { return Analizar('.', "absorption", h); },
        [](const Hoja& h) { return Analizar('.', "fpt-variance", h); }};
    for (const Hoja& h : hojas)
        for (const auto& comando : comandos)
            try {
                // Two outcomes are accepted: a finished report without infinities, or an `Error`,
                // which the empty catch lets pass. An exception of another type would still fail
                // the test.
                const Salida s = comando(h);
                ASSERT_EQ(s.estado, Salida::Estado::Hecho);
                for (const std::string& l : s.lineas) {
                    EXPECT_EQ(l.find("INF"), std::string::npos) << l;
                    EXPECT_EQ(l.find("NAN"), std::string::npos) << l;
                }
            } catch (const Error&) {
            }
}

// A degree of two years: e1, e2 the courses, {e3 working, e4 looking for
// work} a closed class of two states, e5 dropped out.
const Filas kCarrera = {{"1/5", "3/5", "0", "0", "1/5"},
                        {"0", "1/10", "1/2", "1/4", "3/20"},
                        {"0", "0", "9/10", "1/10", "0"},
                        {"0", "0", "1/2", "1/2", "0"},
                        {"0", "0", "0", "0", "1"}};

// The report lines a student reads, whole, one chain per command.
TEST(TextosCadenaTest, InformesCompletos)
{
    // kDosClases shows periodic, open and no-return classes in the structure report; kCarrera
    // gives the other reports transient states and two closed classes to end in.
    const Cadena dos(kDosClases), carrera(kCarrera);
    const Estructura ed = dos.e(), ec = carrera.e();
    EXPECT_EQ(TextoEstructura(NombresPorOmision(ed.m), ed),
              (Lineas{
                  "Estructura de la cadena",
                  "Clases de comunicación (grupos de estados que se alcanzan unos a otros), primero las cerradas:",
                  "Clase 1: e1, e2; cerrada, recurrente, periodo 2",
                  "Clase 2: e3, e4, e5; cerrada, recurrente, periodo 3",
                  "Clase 3: e6; abierta, transitoria, aperiódica",
                  "Clase 4: e7; abierta, transitoria, sin periodo (una vez que se sale de e7 no se vuelve a él)",
                  "Estados absorbentes (los que no se abandonan nunca): ninguno",
                  "La cadena no es irreductible: tiene 4 clases de comunicación.",
                  "La cadena no es ergódica ni regular: para serlo tendría que ser irreductible y aperiódica.",
                  "La cadena no es absorbente: no tiene estados absorbentes.",
                  "Cerrada: la cadena no puede salir de la clase; sus estados son recurrentes (se vuelve a ellos una "
                  "y otra vez).",
                  "Abierta: la cadena puede salir de la clase y no volver; sus estados son transitorios (tarde o "
                  "temprano se dejan para siempre).",
                  "Periodo: el máximo común divisor de las longitudes de los caminos que vuelven a un mismo estado; "
                  "con periodo 1 la clase es aperiódica.",
              }));
    // The comma passed last is the decimal sign of the report, so this one reads 0,833333 where
    // the others use a point. The table agrees with the absorption report: from e1 the first class
    // is reached with 0.625, and 0.625 · 5/6 = 0.5208 is the time in e3.
    EXPECT_EQ(TextoEstacionarias(NombresPorOmision(ec.m), ec, CalcularEstacionarias(*carrera.p, ec), ','),
              (Lineas{
                  "Distribuciones estacionarias",
                  "Una distribución estacionaria reparte la probabilidad entre los estados de modo que no cambia al "
                  "dar un paso. Hay una por cada clase cerrada (grupo de estados del que la cadena no sale) y vale 0 "
                  "fuera de su clase.",
                  "Clase 1 (cerrada): e3, e4",
                  "p3 = 0,833333",
                  "p4 = 0,166667",
                  "Clase 2 (cerrada): e5",
                  "p5 = 1",
                  "Fracción del tiempo que se pasa a la larga en cada estado (columna) según el estado de partida "
                  "(fila)",
                  "\te1\te2\te3\te4\te5\t",
                  "e1\t0\t0\t0,5208\t0,1042\t0,375\t",
                  "e2\t0\t0\t0,6944\t0,1389\t0,1667\t",
                  "e3\t0\t0\t0,8333\t0,1667\t0\t",
                  "e4\t0\t0\t0,8333\t0,1667\t0\t",
                  "e5\t0\t0\t0\t0\t1\t",
                  "Las potencias de P convergen a esta tabla: tras muchos pasos, la probabilidad de estar en cada "
                  "estado se acerca a la fracción del tiempo, sea cual sea el estado de partida.",
              }));
    // The figures can be followed by hand: e1 is visited 1/(1 - 1/5) = 1.25 times and e2 1.25 ·
    // (3/5)/(9/10) = 0.8333 times, which add up to the mean of 2.08333 steps.
    EXPECT_EQ(TextoAbsorcion(NombresPorOmision(ec.m), ec, CalcularAbsorcion(*carrera.p, ec), '.'),
              (Lineas{
                  "Análisis de absorción",
                  "Estados transitorios: e1, e2. La cadena acaba dejándolos y entra en una clase cerrada, de la que "
                  "ya no sale.",
                  "Matriz fundamental N = (I - Q)^-1, con Q la parte de P entre estados transitorios: número "
                  "esperado de visitas a cada estado (columna) partiendo de cada uno (fila), contando la de partida",
                  "\te1\te2\t",
                  "e1\t1.25\t0.8333\t",
                  "e2\t0\t1.111\t",
                  "Número de pasos hasta entrar en una clase cerrada: media y varianza según el estado de partida",
                  "Desde e1: media = 2.08333, varianza = 0.636574",
                  "Desde e2: media = 1.11111, varianza = 0.123457",
                  "Probabilidad de acabar en cada clase cerrada (columna) según el estado de partida (fila)",
                  "Clase 1: e3, e4",
                  "Clase 2: e5",
                  "\tClase 1\tClase 2\t",
                  "e1\t0.625\t0.375\t",
                  "e2\t0.8333\t0.1667\t",
              }));
    const std::vector<double> inicial = DistribucionDesdeEstado(1, 5);
    // The start is given twice to the report: as a distribution and as the state number that lets
    // it say "partiendo de e1". After two steps e2 holds 0.2 · 0.6 + 0.6 · 0.1 = 0.18.
    EXPECT_EQ(TextoEvolucion(NombresPorOmision(ec.m), ec, CalcularEstacionarias(*carrera.p, ec), inicial, 1,
                             Evolucion(*carrera.p, 5, inicial, 2), '.'),
              (Lineas{
                  "Evolución de la distribución",
                  "Probabilidad de estar en cada estado (columna) tras cada número de pasos (fila), partiendo de e1",
                  "Pasos\te1\te2\te3\te4\te5\t",
                  "0\t1\t0\t0\t0\t0\t",
                  "1\t0.2\t0.6\t0\t0\t0.2\t",
                  "2\t0.04\t0.18\t0.3\t0.15\t0.33\t",
                  "Para comparar: la distribución estacionaria de cada clase cerrada y, en la última fila, la "
                  "fracción del tiempo que se pasa a la larga en cada estado desde esta partida",
                  "Clase 1\t0\t0\t0.8333\t0.1667\t0\t",
                  "Clase 2\t0\t0\t0\t0\t1\t",
                  "A la larga\t0\t0\t0.5208\t0.1042\t0.375\t",
              }));
    const Cadena marcas(kMarcas3);
    const Estructura em = marcas.e();
    // The diagonal holds return times. For e1 the mean return is 2.25 steps and the second moment
    // about 14.917, which leaves 14.917 - 2.25² = 9.854.
    EXPECT_EQ(TextoVarianzaPasada(NombresPorOmision(em.m), CalcularVarianzaPasada(*marcas.p, em), '.'),
              (Lineas{
                  "Varianza de los tiempos de primera pasada",
                  "El tiempo de primera pasada de un estado (fila) a otro (columna) es el número de pasos hasta "
                  "llegar a él por primera vez; en la diagonal, hasta volver al de partida. La varianza mide cuánto "
                  "suele alejarse de su media.",
                  "\te1\te2\te3\t",
                  "e1\t9.854\t34.22\t43.78\t",
                  "e2\t21.33\t18.89\t41.33\t",
                  "e3\t19.78\t30.22\t33.58\t",
              }));
}

TEST(TextosCadenaTest, ConvergenciaSegunElEstadoDePartida)
{
    // Irreducible and periodic: one distribution, no table, no convergence.
    const Cadena periodica(kPeriodica);
    const Estructura ep = periodica.e();
    const Lineas lp = TextoEstacionarias(NombresPorOmision(ep.m), ep, CalcularEstacionarias(*periodica.p, ep), '.');
    // Skips the title and the general explanation, which the full report test already compares.
    EXPECT_EQ(Lineas(lp.begin() + 2, lp.end()),
              (Lineas{"Clase 1 (cerrada): todos los estados", "p1 = 0.357143", "p2 = 0.214286", "p3 = 0.142857",
                      "p4 = 0.285714",
                      "Como la cadena es irreductible, esta es también la fracción del tiempo que se pasa a la larga "
                      "en cada estado, sea cual sea el estado de partida.",
                      "Las potencias de P no convergen: oscilan, porque se llega a una clase cerrada periódica "
                      "(Clase 1 tiene periodo 2).",
                      "Partiendo de cualquier estado, esa distribución da la fracción del tiempo, no la probabilidad "
                      "tras n pasos, que sigue oscilando."}));
    // Only the starts that can reach the periodic class oscillate.
    const Cadena mezcla({{"0", "1/2", "1/2", "0", "0"},
                         {"0", "1", "0", "0", "0"},
                         {"0", "0", "0", "1", "0"},
                         {"0", "0", "1", "0", "0"},
                         {"0", "1/2", "0", "0", "1/2"}});
    // The same chain as in ConvergenciaPorEstadoDePartida, so its flags (0, 1, 0, 0, 1) must
    // reappear in words: e1, e3 and e4 oscillate, e2 and e5 converge.
    const Estructura em = mezcla.e();
    const Lineas lm = TextoEstacionarias(NombresPorOmision(em.m), em, CalcularEstacionarias(*mezcla.p, em), '.');
    // Only the closing lines on convergence are compared. The absorbing e2 is Clase 1, so the
    // periodic {e3, e4} is named as Clase 2.
    EXPECT_EQ(Lineas(lm.end() - 3, lm.end()),
              (Lineas{"Las potencias de P no convergen: oscilan, porque se llega a una clase cerrada periódica "
                      "(Clase 2 tiene periodo 2).",
                      "Partiendo de e1, e3, e4, esta tabla da la fracción del tiempo, no la probabilidad tras n "
                      "pasos, que sigue oscilando.",
                      "Partiendo de e2, e5, la probabilidad tras n pasos sí se acerca a esta tabla."}));
}

TEST(ComandosCadenaTest, PasosEnOrdenYTitulos)
{
    // Both rows sum to 1, so the sheet passes the check on sums and it is the negative entry that
    // stops each command.
    const Hoja negativa = HojaDe({{"0.5", "0.5"}, {"1.5", "-0.5"}});
    struct Caso {
        const char* titulo;
        std::function<Salida(const Hoja&)> comando;
    };
    const Caso casos[] = {
        {"Estructura de la cadena", [](const Hoja& h) { return Analizar('.', "structure", h); }},
        {"Distribuciones estacionarias", [](const Hoja& h) { return Analizar('.', "stationary", h); }},
        {"Análisis de absorción", [](const Hoja& h) { return Analizar('.', "absorption", h); }},
        {"Varianza de los tiempos de primera pasada", [](const Hoja& h) { return Analizar('.', "fpt-variance", h); }},
        {"Evolución de la distribución",
         [](const Hoja& h) {
             // The typed texts are the start and then the number of steps; here the start is the
             // number of a state.
             return Analizar('.', "distribution", h, {"1", "3"});
         }},
        {"Evolución de la distribución",
         [](const Hoja& h) {
             // With two states, the first two texts are the initial probabilities and the last one
             // is the number of steps.
             return Analizar('.', "distribution", h, {"1/2", "1/2", "3"});
         }},
    };
    for (const Caso& c : casos) {
        const Salida mala = c.comando(negativa);
        EXPECT_EQ(mala.estado, Salida::Estado::ValidacionFallida) << c.titulo;
        EXPECT_EQ(mala.mensaje,
                  "La probabilidad de pasar de e2 a e2 es negativa (-0.5): este análisis necesita "
                  "que todas las probabilidades sean 0 o mayores");
        EXPECT_TRUE(mala.lineas.empty());
        const Salida buena = c.comando(HojaDe({{"0.5", "0.5"}, {"1", "0"}}));
        EXPECT_EQ(buena.estado, Salida::Estado::Hecho) << c.titulo;
        // Fatal when the report is empty, because calling front() on an empty vector is undefined
        // behaviour.
        ASSERT_FALSE(buena.lineas.empty());
        EXPECT_EQ(buena.lineas.front(), c.titulo);
    }
    // An empty answer does nothing; the sheet is validated before the typed
    // texts are read.
    const Hoja buena = HojaDe({{"0.5", "0.5"}, {"1", "0"}});
    // An empty text in either place, start or steps, gives the state Nada, neither an error nor a
    // report.
    EXPECT_EQ(Analizar('.', "distribution", buena, {"", "3"}).estado, Salida::Estado::Nada);
    EXPECT_EQ(Analizar('.', "distribution", buena, {"1", ""}).estado, Salida::Estado::Nada);
    // Both texts would be errors if they were read: there is no state 7 and "x" is not a number.
    // Getting the validation failure shows that the sheet is checked first.
    EXPECT_EQ(Analizar('.', "distribution", negativa, {"7", "x"}).estado, Salida::Estado::ValidacionFallida);
    EXPECT_EQ(ErrorDe([&] { Analizar('.', "distribution", buena, {"1", "x"}); }), "''x'' is not a valid integer value");
}

} // namespace
} // namespace quenfor
