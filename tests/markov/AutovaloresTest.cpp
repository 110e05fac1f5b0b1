// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Autovalores.h"
#include "markov/Cadena.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

Autovalores De(const Hoja& h)
{
    std::string mensaje;
    const std::optional<Cadena> c = Cadena::Leer(h, '.', Validacion::Estocastica, mensaje);
    if (!c)
        throw std::logic_error(mensaje);
    return CalcularAutovalores(c->P(), c->estructura());
}

// A two-state chain with a = p12 and b = p21 has eigenvalues 1 and 1 − a − b,
// and Kemeny's constant 1/(a + b).
TEST(AutovaloresTest, DosEstados)
{
    struct Caso {
        double a, b;
    };
    for (const Caso c : {Caso{0.3, 0.2}, Caso{0.5, 0.5}, Caso{0.1, 0.6}, Caso{0.9, 0.8}, Caso{1, 1}}) {
        const Autovalores r = De(
            HojaDe({{std::to_string(1 - c.a), std::to_string(c.a)}, {std::to_string(c.b), std::to_string(1 - c.b)}}));
        ASSERT_EQ(r.valores.size(), 2u);
        EXPECT_NEAR(r.valores[0].real(), 1, 1e-15) << c.a;
        EXPECT_NEAR(r.valores[1].real(), 1 - c.a - c.b, 1e-15) << c.a;
        EXPECT_EQ(r.valores[1].imag(), 0);
        EXPECT_NEAR(r.segundo, std::fabs(1 - c.a - c.b), 1e-15);
        ASSERT_TRUE(r.kemeny);
        EXPECT_NEAR(*r.kemeny, 1 / (c.a + c.b), 1e-14) << c.a;
    }
}

// The Land of Oz (rain, nice, snow): eigenvalues 1, 1/4, −1/4, so
// K = 4/3 + 4/5 = 32/15; with pi = (2/5, 1/5, 2/5) and the published mean
// first-passage times it is also sum_j pi_j m_ij from every state. The chain
// is reversible, so the mixing bound log(1/(pi_min/4)) · t_rel holds.
TEST(AutovaloresTest, TierraDeOz)
{
    const Hoja oz = HojaDe({{"1/2", "1/4", "1/4"}, {"1/2", "0", "1/2"}, {"1/4", "1/4", "1/2"}});
    const Autovalores r = De(oz);
    ASSERT_EQ(r.valores.size(), 3u);
    EXPECT_NEAR(r.valores[0].real(), 1, 1e-15);
    EXPECT_NEAR(r.valores[1].real(), 0.25, 1e-15);
    EXPECT_NEAR(r.valores[2].real(), -0.25, 1e-15);
    ASSERT_TRUE(r.kemeny);
    EXPECT_NEAR(*r.kemeny, 32.0 / 15, 1e-14);
    const double pi[] = {0.4, 0.2, 0.4};
    const double mediaPasos[3][3] = {{0, 4, 10.0 / 3}, {8.0 / 3, 0, 8.0 / 3}, {10.0 / 3, 4, 0}};
    for (int i = 0; i < 3; ++i) {
        double k = 0;
        for (int j = 0; j < 3; ++j)
            k += pi[j] * mediaPasos[i][j];
        EXPECT_NEAR(*r.kemeny, k, 1e-14) << i;
    }
    EXPECT_TRUE(r.reversible);
    ASSERT_TRUE(r.cotaMezcla);
    EXPECT_NEAR(*r.cotaMezcla, std::log(20.0) * 4 / 3, 1e-13);

    EXPECT_EQ(Analizar('.', "eigen", oz).lineas,
              (Lineas{"Autovalores y mezcla",
                      "Autovalores de P, de mayor a menor módulo (los complejos van en parejas a ± bi):",
                      "1: 1 (módulo 1)", "2: 0.25 (módulo 0.25)", "3: -0.25 (módulo 0.25)",
                      "Segundo mayor módulo |l2| = 0.25: cuanto más pequeño, más deprisa olvida la cadena dónde "
                      "empezó (la distancia a la distribución de equilibrio se reduce más o menos como |l2| elevado "
                      "al número de pasos).",
                      "Hueco espectral 1 - |l2| = 0.75.",
                      "Tiempo de relajación t_rel = 1/(1 - |l2|) = 1.33333 pasos: la escala de tiempo en la que la "
                      "cadena se acerca al equilibrio.",
                      "Cota del tiempo de mezcla (cadenas reversibles): t_mix(1/4) <= log(1/(1/4 · pi_min)) · t_rel "
                      "= 3.99431 pasos, con pi_min = 0.2 la menor probabilidad estacionaria. Tras ese número de "
                      "pasos la distribución está a menos de 1/4 de la de equilibrio (distancia de variación total), "
                      "empiece donde empiece.",
                      "Constante de Kemeny K = suma de 1/(1 - l_k) para los autovalores l_k distintos de 1 = "
                      "2.13333: el número medio de pasos hasta llegar a un estado elegido al azar según la "
                      "distribución estacionaria (0 si es el de partida). No depende del estado de partida."}));
}

// The deterministic 3-cycle: the cube roots of 1, a conjugate pair on the
// unit circle, periodic so no gap; K = 2 · Re(1/(1 − w)) = 1.
TEST(AutovaloresTest, CicloComplejosYPeriodica)
{
    const Hoja ciclo = HojaDe({{"0", "1", "0"}, {"0", "0", "1"}, {"1", "0", "0"}});
    const Lineas l = Analizar('.', "eigen", ciclo).lineas;
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[2], "1: 1 (módulo 1)");
    EXPECT_EQ(l[3], "2 y 3: -0.5 ± 0.866025i (módulo 1)");
    EXPECT_EQ(l[5],
              "Hay más de un autovalor de módulo 1, porque la cadena no es irreductible y aperiódica: la "
              "distribución no se olvida del estado de partida (o no deja de oscilar), el hueco espectral es 0 y "
              "no hay tiempo de relajación.");
    const Autovalores r = De(ciclo);
    ASSERT_TRUE(r.kemeny);
    EXPECT_NEAR(*r.kemeny, 1, 1e-14);

    // Two absorbing states: 1 twice, no Kemeny constant.
    const Lineas dos = Analizar('.', "eigen", HojaDe({{"1", "0", "0"}, {"0.5", "0", "0.5"}, {"0", "0", "1"}})).lineas;
    EXPECT_EQ(dos.back(), "La constante de Kemeny solo se define para una cadena irreductible, y esta no lo es.");
}

// A drifting cycle is ergodic but not reversible: no mixing bound, said so.
TEST(AutovaloresTest, SinCotaSiNoEsReversible)
{
    const Autovalores r = De(HojaDe({{"0.2", "0.56", "0.24"}, {"0.24", "0.2", "0.56"}, {"0.56", "0.24", "0.2"}}));
    EXPECT_FALSE(r.reversible);
    EXPECT_FALSE(r.cotaMezcla);
    ASSERT_TRUE(r.kemeny);
    // A circulant: eigenvalues 0.2 + 0.56 w + 0.24 w², w a cube root of 1.
    const std::complex<double> w(-0.5, std::sqrt(3.0) / 2);
    const std::complex<double> l2 = 0.2 + 0.56 * w + 0.24 * w * w;
    EXPECT_NEAR(r.segundo, std::abs(l2), 1e-14);
    EXPECT_NEAR(*r.kemeny, 2 * (1.0 / (1.0 - l2)).real(), 1e-13);
}

} // namespace
} // namespace quenfor
