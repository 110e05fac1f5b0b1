// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Reversibilidad.h"
#include "markov/Cadena.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

// With pi = (1/4, 1/2, 1/4) the flow from e1 to e2 is 1/4 · 0.5 = 1/8 and back 1/2 · 0.25 = 1/8;
// e1 and e3 never move straight to one another, so that pair is 0 = 0.
const Hoja kNacimientoMuerte = HojaDe({{"0.5", "0.5", "0"}, {"0.25", "0.5", "0.25"}, {"0", "0.5", "0.5"}});
// Round the cycle forward with 0.7, back with 0.3: uniform pi, but a net flow.
const Hoja kCicloConDeriva = HojaDe({{"0", "0.7", "0.3"}, {"0.3", "0", "0.7"}, {"0.7", "0.3", "0"}});

const Lineas kIntro{"Reversibilidad",
                    "Una cadena es reversible cuando, en equilibrio, pasa tanto de i a j como de j a i: pi_i p_ij = "
                    "pi_j p_ji para cada par de estados (equilibrio detallado), con pi la distribución "
                    "estacionaria. Vista hacia atrás en el tiempo, se comporta igual."};

// The list comes by value, so kIntro is copied and stays as it is for the next case.
Lineas Con(Lineas l, std::initializer_list<std::string> mas)
{
    l.insert(l.end(), mas.begin(), mas.end());
    return l;
}

// The bits come as text because the report is compared as text, with the rounding it prints:
// 0.881291, not a double near it.
std::string Entropia(const std::string& quien, const std::string& bits)
{
    return "Tasa de entropía de " + quien + ": " + bits +
           " bits por paso (-suma de pi_i p_ij log2 p_ij): la incertidumbre media de cada paso en equilibrio; 0 "
           "si cada paso está decidido de antemano.";
}

// A birth-death chain balances every pair; the cycle with drift does not,
// by |1/3 · 0.7 − 1/3 · 0.3| = 2/15 between each pair of neighbours. The
// entropy rates: the birth-death chain's pi = (1/4, 1/2, 1/4) gives
// 1/4 + 1/2 · 1.5 + 1/4 = 1.25 bits, the cycle H(0.7, 0.3).
TEST(ReversibilidadTest, CasosDeLibro)
{
    struct Caso {
        const Hoja* hoja;
        bool exacto;
        Lineas esperadas;
    };
    const std::string reversible =
        "La cadena es reversible: todos los pares cumplen el equilibrio detallado, con una tolerancia relativa de "
        "1e-12.";
    const std::string exactaSi =
        "Con fracciones exactas: el equilibrio detallado se cumple exactamente, es reversible.";
    const std::string exactaNo =
        "Con fracciones exactas: el equilibrio detallado no se cumple exactamente, no es reversible.";
    // Each sheet runs without and with exact fractions; the second run adds the fraction in
    // brackets and the exact verdict. In the cycle the three pairs tie at 2/15 and the first, e1
    // and e2, is the one named; with no difference the line names no pair.
    const Caso casos[] = {
        {&kNacimientoMuerte, false,
         Con(kIntro, {reversible, "La mayor diferencia |pi_i p_ij - pi_j p_ji| es 0.", Entropia("la cadena", "1.25")})},
        {&kNacimientoMuerte, true,
         Con(kIntro, {reversible, "La mayor diferencia |pi_i p_ij - pi_j p_ji| es 0 (0).", exactaSi,
                      Entropia("la cadena", "1.25")})},
        {&kCicloConDeriva, false,
         Con(kIntro,
             {"La cadena no es reversible.", "La mayor diferencia |pi_i p_ij - pi_j p_ji| es 0.133333, entre e1 y e2.",
              Entropia("la cadena", "0.881291")})},
        {&kCicloConDeriva, true,
         Con(kIntro, {"La cadena no es reversible.",
                      "La mayor diferencia |pi_i p_ij - pi_j p_ji| es 0.133333 (2/15), entre e1 y e2.", exactaNo,
                      Entropia("la cadena", "0.881291")})},
    };
    for (const Caso& caso : casos) {
        // A new Analisis per case, so the exact setting of one does not reach the next.
        Analisis a('.');
        a.setExacto(caso.exacto);
        EXPECT_EQ(Analizar(a, "reversibility", *caso.hoja).lineas, caso.esperadas) << caso.exacto;
    }
}

// Each closed class on its own; the transient e5 does not count.
TEST(ReversibilidadTest, CadenaReduciblePorClase)
{
    // e1 and e2 make one fair choice per step, hence 1 bit; e3 and e4 swap with certainty, hence 0
    // bits, and their flow of 1/2 both ways balances though the class has period 2. e5 sends 0.2
    // to e1 and 0.8 to e3 with nothing coming back, which breaks no balance because its pi is 0.
    const Hoja h = HojaDe({{"0.5", "0.5", "0", "0", "0"},
                           {"0.5", "0.5", "0", "0", "0"},
                           {"0", "0", "0", "1", "0"},
                           {"0", "0", "1", "0", "0"},
                           {"0.2", "0", "0.8", "0", "0"}});
    const Lineas l = Analizar('.', "reversibility", h).lineas;
    EXPECT_EQ(l, Con(kIntro, {"La cadena no es irreductible: se estudia cada clase cerrada con su propia distribución "
                              "estacionaria. Los estados transitorios tienen probabilidad 0 a la larga y no cuentan.",
                              "Clase 1 (e1, e2) es reversible: todos los pares cumplen el equilibrio detallado, con "
                              "una tolerancia relativa de 1e-12.",
                              "La mayor diferencia |pi_i p_ij - pi_j p_ji| es 0.", Entropia("Clase 1", "1"),
                              "Clase 2 (e3, e4) es reversible: todos los pares cumplen el equilibrio detallado, con "
                              "una tolerancia relativa de 1e-12.",
                              "La mayor diferencia |pi_i p_ij - pi_j p_ji| es 0.", Entropia("Clase 2", "0")}));
}

// Flows that differ in the last bits of the stationary vector's rounding
// still balance, within the stated tolerance.
TEST(ReversibilidadTest, ToleranciaRelativa)
{
    // States move only to themselves or a neighbour, so detailed balance holds: pi = (63, 21, 12,
    // 2)/98, with flows 6.3/98, 8.4/98 and 1.2/98 the same both ways.
    const Hoja h = HojaDe(
        {{"0.9", "0.1", "0", "0"}, {"0.3", "0.3", "0.4", "0"}, {"0", "0.7", "0.2", "0.1"}, {"0", "0", "0.6", "0.4"}});
    std::string mensaje;
    const std::optional<Cadena> c = Cadena::Leer(h, '.', Validacion::Estocastica, mensaje);
    // A sheet that is refused leaves c empty, so the test must stop here before c is used.
    ASSERT_TRUE(c);
    const std::vector<ReversibilidadClase> r = CalcularReversibilidad(c->P(), c->estructura());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].reversible);
    // Against the largest flow, 8.4/98 or about 0.086, this allows some 1e-14 in relative terms,
    // tighter than the 1e-12 of the verdict.
    EXPECT_LE(r[0].violacion, 1e-15);
    // The class is given by hand as states counted from 0; rationals round nothing, so the answer
    // must be 0 itself.
    EXPECT_EQ(ViolacionExacta(c->Exacta(), {{0, 1, 2, 3}}), std::vector<mpq_class>{0});
}

} // namespace
} // namespace quenfor
