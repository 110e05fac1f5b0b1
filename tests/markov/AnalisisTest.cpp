// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "markov/LUUnit.h"
#include "markov/Producto.h"
#include "base/Errors.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

// Its square is 0.35 0.65 / 0.26 0.74 and its cube 0.305 0.695 / 0.278 0.722; the expected texts
// below come from these.
const Hoja kEjemplo = HojaDe({{"0.5", "0.5"}, {"0.2", "0.8"}});

// The heading repeats the typed text, not the number read from it: "02" keeps its zero and " 3"
// its leading space, which shows as two spaces. Stage counts of 1 or less give the one-step
// matrix.
TEST(MatrizNEtapasTest, TablaConElTextoTecleado)
{
    struct Caso {
        const char* etapas;
        Lineas esperadas;
    };
    const Caso casos[] = {
        {"2",
         {"Matriz de probabilidades de transición de 2 etapas", "\te1\te2\t", "e1\t0.35\t0.65\t", "e2\t0.26\t0.74\t"}},
        {"02",
         {"Matriz de probabilidades de transición de 02 etapas", "\te1\te2\t", "e1\t0.35\t0.65\t", "e2\t0.26\t0.74\t"}},
        {"1", {"Matriz de probabilidades de transición de 1 etapas", "\te1\te2\t", "e1\t0.5\t0.5\t", "e2\t0.2\t0.8\t"}},
        {"0", {"Matriz de probabilidades de transición de 0 etapas", "\te1\te2\t", "e1\t0.5\t0.5\t", "e2\t0.2\t0.8\t"}},
        {"-7",
         {"Matriz de probabilidades de transición de -7 etapas", "\te1\te2\t", "e1\t0.5\t0.5\t", "e2\t0.2\t0.8\t"}},
        {" 3",
         {"Matriz de probabilidades de transición de  3 etapas", "\te1\te2\t", "e1\t0.305\t0.695\t",
          "e2\t0.278\t0.722\t"}},
    };
    for (const Caso& c : casos) {
        // A new object for each case, so no matrix left by an earlier case can reach the result.
        Analisis a('.');
        const Salida s = Analizar(a, "matrix", kEjemplo, {c.etapas});
        EXPECT_EQ(s.estado, Salida::Estado::Hecho) << c.etapas;
        EXPECT_EQ(s.lineas, c.esperadas) << c.etapas;
    }
}

TEST(MatrizNEtapasTest, UnEstadoValoresPequenosYComa)
{
    Analisis a(',');
    EXPECT_EQ(Analizar(a, "matrix", HojaDe({{"1"}}), {"5"}).lineas,
              (Lineas{"Matriz de probabilidades de transición de 5 etapas", "\te1\t", "e1\t1\t"}));
    // Cells accept a comma or a point as decimal sign, and fractions as well, whatever separator
    // the output uses.
    const Salida s = Analizar(a, "matrix", HojaDe({{"0,999985", "0.000015"}, {"1/2", "1/2"}}), {"1"});
    // 0.999985 rounds to 1 at the precision of the table. Small values switch to an exponent of
    // four digits here, whereas the sentence of the "prob" command writes 1.5E-5.
    EXPECT_EQ(s.lineas[2], "e1\t1\t1,5E-0005\t");
    EXPECT_EQ(s.lineas[3], "e2\t0,5\t0,5\t");
}

TEST(MatrizNEtapasTest, OrdenDeLosPasosYErrores)
{
    Analisis a('.');
    // The first row sums to 0.6. The sheet is used with an empty answer and with a bad number to
    // show which check speaks first.
    const Hoja mala = HojaDe({{"0.3", "0.3"}, {"0.5", "0.5"}});
    // An empty answer does nothing, not even the validation.
    EXPECT_EQ(Analizar(a, "matrix", mala, {""}).estado, Salida::Estado::Nada);
    // The validation comes before the conversion of the typed text.
    const Salida s = Analizar(a, "matrix", mala, {"2.5"});
    EXPECT_EQ(s.estado, Salida::Estado::ValidacionFallida);
    EXPECT_EQ(s.mensaje, "Las probabilidades de transición de 1 paso del estado e1 no suman 1");
    EXPECT_TRUE(s.lineas.empty());
    // This sheet passes the validation, so the typed text is reached and its own error comes out.
    EXPECT_EQ(ErrorDe([&] { Analizar(a, "matrix", kEjemplo, {"2.5"}); }), "''2.5'' is not a valid integer value");
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "matrix", HojaDe({{"1/0", "0"}, {"0", "1"}}), {"2"});
              }),
              "Floating point division by zero");
    // Entries that grow without bound: the command ends with an overflow.
    const Hoja crece = HojaDe({{"10000000000", "-9999999999"}, {"-9999999999", "10000000000"}});
    EXPECT_EQ(ErrorDe([&] { Analizar(a, "matrix", crece, {"40"}); }), "Floating point overflow");
}

TEST(ProbNPasosTest, ValoresYTextosTecleados)
{
    struct Caso {
        const char *ei, *ej, *n, *linea;
    };
    // The states are echoed as typed too, so "01" gives e01. The value 0.695 is the cell of row 1,
    // column 2 in the cube of the example matrix.
    const Caso casos[] = {
        {"2", "1", "1", "Probabilidad de ir de e2 a e1 en 1 pasos = 0.2"},
        {"1", "2", "3", "Probabilidad de ir de e1 a e2 en 3 pasos = 0.695"},
        {"01", "2", "0", "Probabilidad de ir de e01 a e2 en 0 pasos = 0.5"},
        {"1", "1", "-4", "Probabilidad de ir de e1 a e1 en -4 pasos = 0.5"},
    };
    Analisis a('.');
    for (const Caso& c : casos)
        EXPECT_EQ(Analizar(a, "prob", kEjemplo, {c.ei, c.ej, c.n}).lineas, Lineas{c.linea});
    const Salida pequena = Analizar(a, "prob", HojaDe({{"0.999985", "0.000015"}, {"0", "1"}}), {"1", "2", "1"});
    EXPECT_EQ(pequena.lineas, Lineas{"Probabilidad de ir de e1 a e2 en 1 pasos = 1.5E-5"});
}

TEST(ProbNPasosTest, EstadosFueraDeLaHojaYTextosNoEnteros)
{
    Analisis a('.');
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "prob", kEjemplo, {"3", "1", "2"});
              }),
              "El estado de origen 3 no existe: los estados van de 1 a 2");
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "prob", kEjemplo, {"1", "0", "2"});
              }),
              "El estado de destino 0 no existe: los estados van de 1 a 2");
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "first-passage", kEjemplo, {"-1", "1", "2"});
              }),
              "El estado de origen -1 no existe: los estados van de 1 a 2");
    // Conversions run in the order ei, ej, npasos, all before any range check.
    EXPECT_EQ(ErrorDe([&] { Analizar(a, "prob", kEjemplo, {"9", "x", "y"}); }), "''x'' is not a valid integer value");
    // A trailing space makes the number invalid, while the leading space in " 3" is accepted for
    // the stages.
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "first-passage", kEjemplo, {"1", "2", "3 "});
              }),
              "''3 '' is not a valid integer value");
}

TEST(PrimeraPasadaTest, ValoresDelEjemplo)
{
    struct Caso {
        const char *ei, *ej, *n, *valor;
    };
    // From e1 to e2 in 2 steps: p12(2) - f(1) p22 = 0.65 - 0.5 * 0.8 = 0.25, the same as staying
    // in e1 once and then leaving. Zero and negative step counts give the one-step probability.
    const Caso casos[] = {
        {"1", "2", "1", "0.5"},  {"1", "2", "2", "0.25"}, {"1", "2", "3", "0.125"}, {"1", "1", "2", "0.1"},
        {"2", "1", "2", "0.16"}, {"1", "2", "0", "0.5"},  {"2", "2", "-5", "0.8"},
    };
    Analisis a('.');
    for (const Caso& c : casos)
        EXPECT_EQ(Analizar(a, "first-passage", kEjemplo, {c.ei, c.ej, c.n}).lineas,
                  Lineas{std::string("Probabilidad de que el tiempo de primera pasada de e") + c.ei + " a e" + c.ej +
                         " sean " + c.n + " pasos = " + c.valor});
    // A state that cannot be reached gives 0 for every n.
    const Hoja absorbente = HojaDe({{"1", "0"}, {"0.5", "0.5"}});
    for (const char* n : {"1", "2", "7", "60"})
        EXPECT_EQ(
            Analizar(a, "first-passage", absorbente, {"1", "2", n}).lineas,
            Lineas{"Probabilidad de que el tiempo de primera pasada de e1 a e2 sean " + std::string(n) + " pasos = 0"});
}

// The recursion exactly as stated, for small n: f(n) = p_ij(n) - sum f(k) p_jj(n-k).
double PrimeraPasadaLiteral(Analisis& a, int m, int i, int j, int n)
{
    // States count from 1, and the probabilities come from the matrix held by the object, which
    // must be loaded beforehand.
    double r = a.ProbNPasos(m, i, j, n);
    if (n - 1 <= 0)
        return r;
    // Each f(k) is worked out again from nothing, so a call for n costs 2^(n-1) calls in all, 256
    // for n = 9. Keep n small.
    for (int k = 1; k <= n - 1; ++k) {
        const double f = PrimeraPasadaLiteral(a, m, i, j, k);
        const double q = a.ProbNPasos(m, j, j, n - k);
        // Each term is multiplied and subtracted in long double and then rounded to double once.
        // The results are compared with ==, so another order or width could change the last bit
        // and fail the test.
        r = static_cast<double>(r - static_cast<long double>(q) * f);
    }
    return r;
}

TEST(PrimeraPasadaTest, MismosDoublesQueLaRecursionLiteral)
{
    const Hoja hoja = HojaDe({{"0.1", "0.2", "0.3", "0.4"},
                              {"1/3", "1/3", "1/6", "1/6"},
                              {"0.05", "0.15", "0.7", "0.1"},
                              {"0.25", "0.25", "0.25", "0.25"}});
    Analisis a('.');
    // The command's output does not matter here; without this run the recursion would read a
    // matrix that was not loaded.
    Salida s = Analizar(a, "classify", hoja); // fills MatrizP
    ASSERT_EQ(s.estado, Salida::Estado::Hecho);
    for (int i = 1; i <= 4; i += 3)
        for (int j = 1; j <= 4; ++j)
            for (int n = 1; n <= 9; ++n) {
                const double literal = PrimeraPasadaLiteral(a, 4, i, j, n);
                EXPECT_EQ(a.ProbPrimeraPasada(4, i, j, n), literal) << i << "→" << j << " n=" << n;
            }
}

TEST(ClasificacionTest, SignosYVeredicto)
{
    struct Caso {
        Hoja hoja;
        Lineas filas;
        bool irreductible;
    };
    // Accessible means in one step or more: in the fourth sheet e1 is never entered, not even from
    // itself, so its own cell is "-". A chain is irreducible when no cell is "-".
    const Caso casos[] = {
        {HojaDe({{"0", "1"}, {"1", "0"}}), {"e1\t+\t+\t", "e2\t+\t+\t"}, true},
        {HojaDe({{"1", "0"}, {"0", "1"}}), {"e1\t+\t-\t", "e2\t-\t+\t"}, false},
        {HojaDe({{"0.5", "0.5"}, {"0", "1"}}), {"e1\t+\t+\t", "e2\t-\t+\t"}, false},
        {HojaDe({{"0", "1"}, {"0", "1"}}), {"e1\t-\t+\t", "e2\t-\t+\t"}, false},
        {HojaDe({{"1"}}), {"e1\t+\t"}, true},
        // A negative entry never marks a pair, even where its row sums to 1.
        {HojaDe({{"1.5", "-0.5"}, {"0", "1"}}), {"e1\t+\t-\t", "e2\t-\t+\t"}, false},
    };
    for (const Caso& c : casos) {
        Analisis a('.');
        const Salida s = Analizar(a, "classify", c.hoja);
        ASSERT_EQ(s.estado, Salida::Estado::Hecho);
        const int m = c.hoja.Estados();
        Lineas esperadas{"Accesibilidad de estados (+ accesible) (- no accesible)", m == 1 ? "\te1\t" : "\te1\te2\t"};
        esperadas.insert(esperadas.end(), c.filas.begin(), c.filas.end());
        esperadas.push_back(c.irreductible ? "Cadena de Markov irreductible" : "Cadena de Markov NO irreductible");
        EXPECT_EQ(s.lineas, esperadas);
        // The verdict is an optional value, so this comparison also fails if the command left it
        // empty.
        EXPECT_EQ(s.irreductible, c.irreductible);
    }
}

TEST(ClasificacionTest, CicloDeCienEstadosYValidacion)
{
    Hoja ciclo;
    ciclo.Redimensionar(100);
    ciclo.RotularMatriz();
    // State i leads to i + 1 and state 100 back to 1, since 100 % 100 + 1 = 1. Returning to a
    // state takes the full 100 steps, so a search that stopped earlier would leave a "-".
    // PonerCelda takes the column first.
    for (int i = 1; i <= 100; ++i)
        for (int j = 1; j <= 100; ++j)
            ciclo.PonerCelda(j, i, j == i % 100 + 1 ? "1" : "0");
    Analisis a('.');
    const Salida s = Analizar(a, "classify", ciclo);
    // A title, the column labels, 100 rows and the verdict make 103 lines, which puts the row of
    // state r at index r + 1.
    ASSERT_EQ(s.lineas.size(), 103u);
    for (int r = 1; r <= 100; ++r)
        EXPECT_EQ(s.lineas[r + 1].find('-'), std::string::npos) << r;
    EXPECT_EQ(s.lineas.back(), "Cadena de Markov irreductible");

    // Rows 1 and 3 sum to 0.9 and 1.1, so the message uses the plural and skips e2.
    const Salida mal = Analizar(a, "classify", HojaDe({{"0.3", "0.3", "0.3"}, {"1", "0", "0"}, {"0.5", "0.6", "0"}}));
    EXPECT_EQ(mal.estado, Salida::Estado::ValidacionFallida);
    EXPECT_EQ(mal.mensaje, "Las probabilidades de transición de 1 paso de los estados e1 e3 no suman 1");
    EXPECT_FALSE(mal.irreductible.has_value());
}

TEST(EstadoEstableTest, Probabilidades)
{
    struct Caso {
        Hoja hoja;
        Lineas valores;
    };
    // For the second sheet the balance 0.5 p1 = 0.25 p2 with p1 + p2 = 1 gives 1/3 and 2/3. The
    // two-state swap has powers that never settle, yet it has the stationary answer 0.5 and 0.5.
    const Caso casos[] = {
        {HojaDe({{"1"}}), {"p1 = 1"}},
        {HojaDe({{"0.5", "0.5"}, {"0.25", "0.75"}}), {"p1 = 0.333333", "p2 = 0.666667"}},
        {HojaDe({{"0", "1"}, {"1", "0"}}), {"p1 = 0.5", "p2 = 0.5"}},
        {HojaDe({{"0.99995", "0.00005"}, {"1", "0"}}), {"p1 = 0.99995", "p2 = 4.99975E-5"}},
        {HojaDe({{"0.5", "0.5"}, {"0", "1"}}), {"p1 = 0", "p2 = 1"}},
    };
    for (const Caso& c : casos) {
        Analisis a('.');
        Lineas esperadas{"Probabilidades de transición de estado estable"};
        esperadas.insert(esperadas.end(), c.valores.begin(), c.valores.end());
        EXPECT_EQ(Analizar(a, "steady", c.hoja).lineas, esperadas);
    }
    Analisis a('.');
    // With two absorbing states every distribution is stationary, so the equations have no single
    // solution and the command ends with an error.
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "steady", HojaDe({{"1", "0"}, {"0", "1"}}));
              }),
              "Invalid floating point operation");
}

TEST(TiemposPrimeraPasadaTest, Tablas)
{
    struct Caso {
        Hoja hoja;
        Lineas filas;
    };
    // In the second sheet e2 is left with 0.25 per step, so reaching e1 takes 4 steps, and
    // returning to e1 takes 1 + 0.5 * 4 = 3. Values show four significant digits, so the last
    // sheet's 20001 appears as 2E0004.
    const Caso casos[] = {
        {HojaDe({{"1"}}), {"\te1\t", "e1\t1\t"}},
        {HojaDe({{"0.5", "0.5"}, {"0.25", "0.75"}}), {"\te1\te2\t", "e1\t3\t2\t", "e2\t4\t1.5\t"}},
        {HojaDe({{"0", "1", "0"}, {"0", "0", "1"}, {"1", "0", "0"}}),
         {"\te1\te2\te3\t", "e1\t3\t1\t2\t", "e2\t2\t3\t1\t", "e3\t1\t2\t3\t"}},
        {HojaDe({{"0.2", "0.5", "0.3"}, {"0.5", "0.2", "0.3"}, {"0.3", "0.3", "0.4"}}),
         {"\te1\te2\te3\t", "e1\t3\t2.308\t3.333\t", "e2\t2.308\t3\t3.333\t", "e3\t2.821\t2.821\t3\t"}},
        {HojaDe({{"0.99995", "0.00005"}, {"1", "0"}}), {"\te1\te2\t", "e1\t1\t2E0004\t", "e2\t1\t2E0004\t"}},
    };
    for (const Caso& c : casos) {
        Analisis a('.');
        Lineas esperadas{"Tiempos esperados de primera pasada"};
        esperadas.insert(esperadas.end(), c.filas.begin(), c.filas.end());
        EXPECT_EQ(Analizar(a, "mean-times", c.hoja).lineas, esperadas);
    }
}

TEST(TiemposPrimeraPasadaTest, PivoteCeroNoEscribeNadaYGuardaLasColumnasResueltas)
{
    Analisis a('.');
    // A mark in row 1, column 2. State e2 absorbs, so the system for target 1 is singular and the
    // run stops there; the mark survives because the column of target 2 is never written, though
    // that target could be solved.
    a.MatrizN()[0][1] = 42;
    EXPECT_EQ(ErrorDe([&] {
                  Analizar(a, "mean-times", HojaDe({{"0.5", "0.5"}, {"0", "1"}}));
              }),
              "Floating point division by zero");
    EXPECT_EQ(a.MatrizN()[0][1], 42); // column 2 was never solved
}

// ---- The fast paths give the plain algorithms' doubles ----------------------

// The chain's powers computed the plain way: n - 1 literal products.
void PotenciaLiteral(const Matriz100& p, Matriz100& resultado, int m, int n)
{
    // One buffer is shared by the calls. It is overwritten straight away, so nothing carries over
    // from an earlier chain.
    static Matriz100 aux;
    aux = p;
    resultado = p;
    // For n of 1 or less the loop does not run and the result is P itself, the same rule as in the
    // commands.
    for (int k = 1; k < n; ++k) {
        ProductoLiteral(aux, p, resultado, m);
        // The product just made becomes the left factor of the next one. On leaving, aux and
        // resultado are equal, which is why the test below can compare MatrizAux with the same
        // reference.
        aux = resultado;
    }
}

Matriz100 Cadena(int m, const std::function<double(int, int)>& p)
{
    // Cells outside the first m rows and columns stay zero. The function p receives indices from
    // 0.
    Matriz100 x{};
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            x[i][j] = p(i, j);
    return x;
}

struct CadenaDePrueba {
    const char* nombre;
    int m;
    Matriz100 p;
};

std::vector<CadenaDePrueba> Cadenas()
{
    // The fixed seed repeats the same chain on each run. Another standard library may draw other
    // values, which does no harm because the references are computed from the same matrix.
    std::mt19937_64 g(7);
    // The lower bound of 0.01 keeps the entries positive, so each state reaches each other one in
    // a single step and the powers converge.
    std::uniform_real_distribution<double> u(0.01, 1);
    Matriz100 densa{};
    for (int i = 0; i < 30; ++i) {
        double s = 0;
        for (int j = 0; j < 30; ++j)
            s += densa[i][j] = u(g);
        for (int j = 0; j < 30; ++j)
            densa[i][j] /= s;
    }
    return {
        // Converges: the powers become a fixed point after some products.
        {"converge", 30, densa},
        // Periodic: P^4 = P, a cycle of length 3 from the start.
        {"periodica", 3, Cadena(3, [](int i, int j) { return j == (i + 1) % 3 ? 1.0 : 0.0; })},
        // A slowly mixing walk whose powers keep changing for thousands of steps.
        {"lenta", 40,
         Cadena(40,
                [](int i, int j) {
                    // Inner states have two neighbours and keep 1 - 2e-4. The two ends have one,
                    // and subtracting -1e-4 leaves them 1 - 1e-4, so each row still sums to 1.
                    if (i == j)
                        return 1.0 - 2e-4 - (i == 0 || i == 39 ? -1e-4 : 0);
                    return std::abs(i - j) == 1 ? 1e-4 : 0.0;
                })},
    };
}

TEST(PotenciaMatrizTest, AtajoIgualAlBucleCompletoBitABit)
{
    Analisis a('.');
    static Matriz100 literal;
    for (const auto& c : Cadenas())
        for (int n : {-3, 0, 1, 2, 3, 4, 5, 7, 50, 301, 1000, 1537}) {
            // Loaded again for each exponent, so the shortcut starts from the chain and not from
            // what an earlier run left.
            a.MatrizP() = c.p;
            a.PotenciaMatriz(c.m, n);
            PotenciaLiteral(c.p, literal, c.m, n);
            ASSERT_TRUE(Iguales(a.MatrizN(), literal, c.m)) << c.nombre << " n=" << n;
            ASSERT_TRUE(Iguales(a.MatrizAux(), literal, c.m)) << c.nombre << " n=" << n;
            for (int i : {1, c.m}) {
                const std::vector<double> fila = a.FilaPotencia(c.m, i, n);
                // A comparison of bytes is stricter than ==, since it tells 0.0 from -0.0.
                // FilaPotencia counts rows from 1 and the reference from 0.
                ASSERT_EQ(std::memcmp(fila.data(), literal[i - 1].data(), sizeof(double) * c.m), 0)
                    << c.nombre << " fila " << i << " n=" << n;
            }
        }
}

TEST(PotenciaMatrizTest, PotenciasEnormesTerminanCuandoSeRepiten)
{
    Analisis a('.');
    const auto cadenas = Cadenas();
    // The slow walk is left out: its powers keep changing for thousands of steps, and the search
    // below stores each power and compares it with the earlier ones.
    for (int k : {0, 1}) {
        const auto& c = cadenas[k];
        // The first repeat of the literal sequence, found by brute force:
        // P^inicio = P^(inicio + periodo).
        std::vector<Matriz100> potencias{Matriz100{}, c.p};
        int inicio = 0, periodo = 0;
        while (periodo == 0) {
            // The vector grows before the references for the product are taken, since growing may
            // move its elements.
            potencias.emplace_back();
            ProductoLiteral(potencias[potencias.size() - 2], c.p, potencias.back(), c.m);
            const int ultima = static_cast<int>(potencias.size()) - 1;
            // Each power depends only on the one before, so after the first repeat the sequence
            // cycles for good.
            for (int anterior = 1; anterior < ultima && periodo == 0; ++anterior)
                if (Iguales(potencias[anterior], potencias[ultima], c.m)) {
                    inicio = anterior;
                    periodo = ultima - anterior;
                }
        }
        // The largest 32-bit int, so a plain loop would need over two billion products. For the
        // periodic chain inicio is 1 and periodo 3; (n - 1) % 3 is 0, so the expected matrix is P
        // itself.
        const long n = 2147483647;
        a.MatrizP() = c.p;
        a.PotenciaMatriz(c.m, static_cast<int>(n));
        EXPECT_TRUE(Iguales(a.MatrizN(), potencias[inicio + (n - inicio) % periodo], c.m))
            << c.nombre << " repite desde " << inicio << " cada " << periodo;
    }
}

// f(k) from full literal powers, each term rounded as the recursion does.
double PrimeraPasadaReferencia(const Matriz100& p, int m, int i, int j, int n)
{
    if (n <= 1)
        return p[i - 1][j - 1];
    std::vector<Matriz100> potencias(n + 1);
    potencias[1] = p;
    for (int k = 2; k <= n; ++k)
        ProductoLiteral(potencias[k - 1], p, potencias[k], m);
    std::vector<double> f(n + 1);
    // The values are built upwards, so f[l] is ready when f[k] needs it, and k - l stays between 1
    // and k - 1, inside the stored powers.
    for (int k = 1; k <= n; ++k) {
        double r = potencias[k][i - 1][j - 1];
        for (int l = 1; l < k; ++l)
            r = static_cast<double>(r - static_cast<long double>(potencias[k - l][j - 1][j - 1]) * f[l]);
        f[k] = r;
    }
    return f[n];
}

TEST(PrimeraPasadaTest, AtajosIgualesALaReferenciaLiteral)
{
    Analisis a('.');
    for (const auto& c : Cadenas())
        for (int n : {2, 3, 5, 6, 9, 64, 250}) {
            a.MatrizP() = c.p;
            // One passage between different states, one return to the same state and one from the
            // last state to the first.
            for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{c.m, 1}}) {
                const double esperado = PrimeraPasadaReferencia(c.p, c.m, i, j, n);
                EXPECT_EQ(a.ProbPrimeraPasada(c.m, i, j, n), esperado)
                    << c.nombre << " " << i << "→" << j << " n=" << n;
            }
        }
}

// Target t's system on its own: I - P with column t replaced by the identity
// column, and b all ones.
Matriz100 SistemaDestino(const Matriz100& p, int m, int t, Vector100& b)
{
    Matriz100 sistema{};
    // Row r states x_r = 1 + the sum of p_rc x_c over c other than t. The identity column keeps
    // x_t out of the other rows, so row t gives the mean return time. For rows 0.5 0.5 / 0.25 0.75
    // and t = 1, 0.25 x2 = 1 gives 4 and x1 = 1 + 0.5 * 4 = 3.
    for (int r = 0; r < m; ++r) {
        b[r] = 1;
        for (int c = 0; c < m; ++c)
            sistema[r][c] = c == t - 1
                                ? (r == c ? 1 : 0)
                                : (r == c ? static_cast<double>(1 - static_cast<long double>(p[r][c])) : -p[r][c]);
    }
    return sistema;
}

// One solve per target, each system built and solved from scratch.
TEST(TiemposPrimeraPasadaTest, EliminacionCompartidaIgualAUnaResolucionPorDestino)
{
    std::mt19937_64 g(3);
    for (int m : {1, 2, 5, 17, 64, 100}) {
        Matriz100 p{};
        for (int i = 0; i < m; ++i) {
            double s = 0;
            // A cell is zero with probability 1/4, so the systems contain zeros as well as dense
            // parts.
            for (int j = 0; j < m; ++j)
                s += p[i][j] =
                    std::uniform_int_distribution<int>(0, 3)(g) ? std::uniform_real_distribution<double>(0, 1)(g) : 0;
            // A row drawn all zero is replaced by equal steps to the other states. The inner
            // condition avoids dividing by zero when m is 1, and that single cell is then set to 1
            // below.
            for (int j = 0; j < m; ++j)
                p[i][j] = s > 0 ? p[i][j] / s : (i == j ? 0 : 1.0 / (m - 1 > 0 ? m - 1 : 1));
            if (m == 1)
                p[0][0] = 1;
        }
        Analisis a('.');
        a.MatrizP() = p;
        a.TiemposPrimeraPasada(m);
        for (int t = 1; t <= m; ++t) {
            Vector100 b{};
            // Building the system fills b with ones before the solver starts, and the solver
            // leaves the solution in b.
            ResolverLU(m, SistemaDestino(p, m, t, b), b);
            for (int r = 0; r < m; ++r)
                ASSERT_EQ(a.MatrizN()[r][t - 1], b[r]) << "m=" << m << " destino " << t << " fila " << r + 1;
        }
    }
}

// Systems that overflow or meet a zero pivot: the error raised is that of
// the first target whose own solve fails, or else every value agrees.
TEST(TiemposPrimeraPasadaTest, ErroresComoUnaResolucionPorDestino)
{
    // These matrices are loaded directly, past the commands' validation, so entries outside 0 to 1
    // are possible. The last one solves without error and checks the branch that compares values.
    const std::vector<std::vector<std::vector<double>>> cadenas = {
        {{1e300, -1e300, 1}, {0, 1, 0}, {0, 0, 1}},
        {{1.7e308, -1.7e308, 1}, {0.5, 0.5, 0}, {0, 0.5, 0.5}},
        {{0.5, 0.5, 0}, {0, 1, 0}, {0.25, 0.25, 0.5}},
        {{1e200, -1e200, 0.5, 0.5}, {0.25, 0.25, 0.25, 0.25}, {0, 0, 0, 1}, {1e150, 0, 0, 1 - 1e150}},
        {{0, 1}, {1, 0}},
    };
    for (std::size_t caso = 0; caso < cadenas.size(); ++caso) {
        const int m = static_cast<int>(cadenas[caso].size());
        Matriz100 p{};
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c)
                p[r][c] = cadenas[caso][r][c];
        const std::string sinError = "(sin error)";
        std::string esperado = sinError;
        Matriz100 valores{};
        // Targets are solved in order and the loop ends at the first failure, so esperado keeps
        // the error that the shared elimination has to raise.
        for (int t = 1; t <= m && esperado == sinError; ++t) {
            Vector100 b{};
            esperado = ErrorDe([&] { ResolverLU(m, SistemaDestino(p, m, t, b), b); });
            for (int r = 0; r < m; ++r)
                valores[r][t - 1] = b[r];
        }
        Analisis a('.');
        a.MatrizP() = p;
        EXPECT_EQ(ErrorDe([&] { a.TiemposPrimeraPasada(m); }), esperado) << "caso " << caso;
        // After a failure the remaining columns were not computed, so there is nothing to compare
        // cell by cell.
        if (esperado == sinError) {
            for (int r = 0; r < m; ++r)
                for (int c = 0; c < m; ++c)
                    EXPECT_EQ(a.MatrizN()[r][c], valores[r][c]) << "caso " << caso << " (" << r << ", " << c << ")";
        }
    }
}

} // namespace
} // namespace quenfor
