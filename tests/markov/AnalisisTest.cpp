// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "base/Errors.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

const Hoja kEjemplo = HojaDe({{"0.5", "0.5"}, {"0.2", "0.8"}});

TEST(MatrizNEtapasTest, TablaConElTextoTecleado)
{
    struct Caso {
        const char* etapas;
        Lineas esperadas;
    };
    const Caso casos[] = {
        {"2", {"Matriz de probabilidades de transición de 2 etapas", "\te1\te2\t", "e1\t0.35\t0.65\t", "e2\t0.26\t0.74\t"}},
        {"02", {"Matriz de probabilidades de transición de 02 etapas", "\te1\te2\t", "e1\t0.35\t0.65\t", "e2\t0.26\t0.74\t"}},
        {"1", {"Matriz de probabilidades de transición de 1 etapas", "\te1\te2\t", "e1\t0.5\t0.5\t", "e2\t0.2\t0.8\t"}},
        {"0", {"Matriz de probabilidades de transición de 0 etapas", "\te1\te2\t", "e1\t0.5\t0.5\t", "e2\t0.2\t0.8\t"}},
        {"-7", {"Matriz de probabilidades de transición de -7 etapas", "\te1\te2\t", "e1\t0.5\t0.5\t", "e2\t0.2\t0.8\t"}},
        {" 3", {"Matriz de probabilidades de transición de  3 etapas", "\te1\te2\t", "e1\t0.305\t0.695\t", "e2\t0.278\t0.722\t"}},
    };
    for (const Caso& c : casos) {
        Analisis a('.');
        const Salida s = a.ComandoMatrizNEtapas(kEjemplo, c.etapas);
        EXPECT_EQ(s.estado, Salida::Estado::Hecho) << c.etapas;
        EXPECT_EQ(s.lineas, c.esperadas) << c.etapas;
    }
}

TEST(MatrizNEtapasTest, UnEstadoValoresPequenosYComa)
{
    Analisis a(',');
    EXPECT_EQ(a.ComandoMatrizNEtapas(HojaDe({{"1"}}), "5").lineas,
              (Lineas{"Matriz de probabilidades de transición de 5 etapas", "\te1\t", "e1\t1\t"}));
    const Salida s = a.ComandoMatrizNEtapas(HojaDe({{"0,999985", "0.000015"}, {"1/2", "1/2"}}), "1");
    EXPECT_EQ(s.lineas[2], "e1\t1\t1,5E-0005\t");
    EXPECT_EQ(s.lineas[3], "e2\t0,5\t0,5\t");
}

TEST(MatrizNEtapasTest, OrdenDeLosPasosYErrores)
{
    Analisis a('.');
    const Hoja mala = HojaDe({{"0.3", "0.3"}, {"0.5", "0.5"}});
    // An empty answer does nothing, not even the validation.
    EXPECT_EQ(a.ComandoMatrizNEtapas(mala, "").estado, Salida::Estado::Nada);
    // The validation comes before the conversion of the typed text.
    const Salida s = a.ComandoMatrizNEtapas(mala, "2.5");
    EXPECT_EQ(s.estado, Salida::Estado::ValidacionFallida);
    EXPECT_EQ(s.mensaje, "Las probabilidades de transición de 1 paso del estado e1 no suman 1");
    EXPECT_TRUE(s.lineas.empty());
    EXPECT_EQ(ErrorDe([&] { a.ComandoMatrizNEtapas(kEjemplo, "2.5"); }), "''2.5'' is not a valid integer value");
    EXPECT_EQ(ErrorDe([&] { a.ComandoMatrizNEtapas(HojaDe({{"1/0", "0"}, {"0", "1"}}), "2"); }),
              "Floating point division by zero");
    // Entries that grow without bound: the command ends with an overflow.
    const Hoja crece = HojaDe({{"10000000000", "-9999999999"}, {"-9999999999", "10000000000"}});
    EXPECT_EQ(ErrorDe([&] { a.ComandoMatrizNEtapas(crece, "40"); }), "Floating point overflow");
}

TEST(ProbNPasosTest, ValoresYTextosTecleados)
{
    struct Caso {
        const char *ei, *ej, *n, *linea;
    };
    const Caso casos[] = {
        {"2", "1", "1", "Probabilidad de ir de e2 a e1 en 1 pasos = 0.2"},
        {"1", "2", "3", "Probabilidad de ir de e1 a e2 en 3 pasos = 0.695"},
        {"01", "2", "0", "Probabilidad de ir de e01 a e2 en 0 pasos = 0.5"},
        {"1", "1", "-4", "Probabilidad de ir de e1 a e1 en -4 pasos = 0.5"},
    };
    Analisis a('.');
    for (const Caso& c : casos)
        EXPECT_EQ(a.ComandoProbNPasos(kEjemplo, c.ei, c.ej, c.n).lineas, Lineas{c.linea});
    const Salida pequena = a.ComandoProbNPasos(HojaDe({{"0.999985", "0.000015"}, {"0", "1"}}), "1", "2", "1");
    EXPECT_EQ(pequena.lineas, Lineas{"Probabilidad de ir de e1 a e2 en 1 pasos = 1.5E-5"});
}

TEST(ProbNPasosTest, EstadosFueraDeLaHojaYTextosNoEnteros)
{
    Analisis a('.');
    EXPECT_EQ(ErrorDe([&] { a.ComandoProbNPasos(kEjemplo, "3", "1", "2"); }),
              "El estado de origen 3 no existe: los estados van de 1 a 2");
    EXPECT_EQ(ErrorDe([&] { a.ComandoProbNPasos(kEjemplo, "1", "0", "2"); }),
              "El estado de destino 0 no existe: los estados van de 1 a 2");
    EXPECT_EQ(ErrorDe([&] { a.ComandoPrimeraPasada(kEjemplo, "-1", "1", "2"); }),
              "El estado de origen -1 no existe: los estados van de 1 a 2");
    // Conversions run in the order ei, ej, npasos, all before any range check.
    EXPECT_EQ(ErrorDe([&] { a.ComandoProbNPasos(kEjemplo, "9", "x", "y"); }), "''x'' is not a valid integer value");
    EXPECT_EQ(ErrorDe([&] { a.ComandoPrimeraPasada(kEjemplo, "1", "2", "3 "); }),
              "''3 '' is not a valid integer value");
}

TEST(PrimeraPasadaTest, ValoresDelEjemplo)
{
    struct Caso {
        const char *ei, *ej, *n, *valor;
    };
    const Caso casos[] = {
        {"1", "2", "1", "0.5"}, {"1", "2", "2", "0.25"}, {"1", "2", "3", "0.125"},
        {"1", "1", "2", "0.1"}, {"2", "1", "2", "0.16"}, {"1", "2", "0", "0.5"},
        {"2", "2", "-5", "0.8"},
    };
    Analisis a('.');
    for (const Caso& c : casos)
        EXPECT_EQ(a.ComandoPrimeraPasada(kEjemplo, c.ei, c.ej, c.n).lineas,
                  Lineas{std::string("Probabilidad de que el tiempo de primera pasada de e") + c.ei + " a e" + c.ej +
                         " sean " + c.n + " pasos = " + c.valor});
    // A state that cannot be reached gives 0 for every n.
    const Hoja absorbente = HojaDe({{"1", "0"}, {"0.5", "0.5"}});
    for (const char* n : {"1", "2", "7", "60"})
        EXPECT_EQ(a.ComandoPrimeraPasada(absorbente, "1", "2", n).lineas,
                  Lineas{"Probabilidad de que el tiempo de primera pasada de e1 a e2 sean " + std::string(n) +
                         " pasos = 0"});
}

// The recursion exactly as stated, for small n: f(n) = p_ij(n) - sum f(k) p_jj(n-k).
double PrimeraPasadaLiteral(Analisis& a, int m, int i, int j, int n)
{
    double r = a.ProbNPasos(m, i, j, n);
    if (n - 1 <= 0)
        return r;
    for (int k = 1; k <= n - 1; ++k) {
        const double f = PrimeraPasadaLiteral(a, m, i, j, k);
        const double q = a.ProbNPasos(m, j, j, n - k);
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
    Salida s = a.ComandoClasificacion(hoja); // fills MatrizP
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
        const Salida s = a.ComandoClasificacion(c.hoja);
        ASSERT_EQ(s.estado, Salida::Estado::Hecho);
        const int m = c.hoja.Estados();
        Lineas esperadas{"Accesibilidad de estados (+ accesible) (- no accesible)",
                         m == 1 ? "\te1\t" : "\te1\te2\t"};
        esperadas.insert(esperadas.end(), c.filas.begin(), c.filas.end());
        esperadas.push_back(c.irreductible ? "Cadena de Markov irreductible" : "Cadena de Markov NO irreductible");
        EXPECT_EQ(s.lineas, esperadas);
        EXPECT_EQ(s.irreductible, c.irreductible);
    }
}

TEST(ClasificacionTest, CicloDeCienEstadosYValidacion)
{
    Hoja ciclo;
    ciclo.Redimensionar(100);
    ciclo.RotularMatriz();
    for (int i = 1; i <= 100; ++i)
        for (int j = 1; j <= 100; ++j)
            ciclo.PonerCelda(j, i, j == i % 100 + 1 ? "1" : "0");
    Analisis a('.');
    const Salida s = a.ComandoClasificacion(ciclo);
    ASSERT_EQ(s.lineas.size(), 103u);
    for (int r = 1; r <= 100; ++r)
        EXPECT_EQ(s.lineas[r + 1].find('-'), std::string::npos) << r;
    EXPECT_EQ(s.lineas.back(), "Cadena de Markov irreductible");

    const Salida mal = a.ComandoClasificacion(HojaDe({{"0.3", "0.3", "0.3"}, {"1", "0", "0"}, {"0.5", "0.6", "0"}}));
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
        EXPECT_EQ(a.ComandoEstadoEstable(c.hoja).lineas, esperadas);
    }
    Analisis a('.');
    EXPECT_EQ(ErrorDe([&] { a.ComandoEstadoEstable(HojaDe({{"1", "0"}, {"0", "1"}})); }),
              "Invalid floating point operation");
}

TEST(TiemposPrimeraPasadaTest, Tablas)
{
    struct Caso {
        Hoja hoja;
        Lineas filas;
    };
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
        EXPECT_EQ(a.ComandoTiemposPrimeraPasada(c.hoja).lineas, esperadas);
    }
}

TEST(TiemposPrimeraPasadaTest, PivoteCeroNoEscribeNadaYGuardaLasColumnasResueltas)
{
    Analisis a('.');
    a.MatrizN()[0][1] = 42;
    EXPECT_EQ(ErrorDe([&] { a.ComandoTiemposPrimeraPasada(HojaDe({{"0.5", "0.5"}, {"0", "1"}})); }),
              "Floating point division by zero");
    EXPECT_EQ(a.MatrizN()[0][1], 42); // column 2 was never solved
}

} // namespace
} // namespace quenfor
