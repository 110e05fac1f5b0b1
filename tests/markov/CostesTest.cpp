// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Costes.h"
#include "base/Errors.h"
#include "markov/Cadena.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

// The ruin from 0 to 3 euros: N = [[4/3, 2/3], [2/3, 4/3]] on e2, e3, and e2
// ends in e1 with 2/3, e3 with 1/3. Costs 5, 3, -6, -1: the totals until
// absorption are 4/3·3 + 2/3·(-6) = 0 and 2/3·3 + 4/3·(-6) = -6, a cost and
// a reward mixed; the long-run averages 5 and -1 in the two absorbing
// states, 2/3·5 + 1/3·(-1) = 3 from e2 and 1 from e3.
const Hoja kRuina3 =
    HojaDe({{"1", "0", "0", "0"}, {"1/2", "0", "1/2", "0"}, {"0", "1/2", "0", "1/2"}, {"0", "0", "0", "1"}});

TEST(CostesTest, AbsorcionConCostesYRecompensas)
{
    Analisis a('.');
    a.setExacto(true);
    const Lineas l = Analizar(a, "costs", kRuina3, {"5 3 -6 -1"}).lineas;
    EXPECT_EQ(l, (Lineas{"Costes y recompensas",
                         "Cada paso que la cadena pasa en un estado cuesta lo escrito para él (un coste negativo es "
                         "una recompensa).",
                         "Coste medio por paso a la larga en cada clase cerrada (suma de pi_j c_j, con pi su "
                         "distribución estacionaria):",
                         "Clase 1 (e1): 5 (5)", "Clase 2 (e4): -1 (-1)",
                         "Coste medio por paso a la larga según el estado de partida (depende de en qué clase cerrada "
                         "acabe la cadena):",
                         "Desde e1: 5 (5)", "Desde e2: 3 (3)", "Desde e3: 1 (1)", "Desde e4: -1 (-1)",
                         "Coste total esperado hasta entrar en una clase cerrada (la absorción), contando el del "
                         "estado de partida y sin contar nada dentro de la clase cerrada:",
                         "Desde e2: 0 (0)", "Desde e3: -6 (-6)"}));
}

// A cost of 1 per step gives the expected steps, i(n − i) in a fair ruin;
// a two-state chain's long-run average is pi · c, 2/7 · 10 + 5/7 · 3 = 5.
TEST(CostesTest, CasosDeLibro)
{
    std::string mensaje;
    const int n = 6;
    std::vector<std::vector<std::string>> filas(n + 1, std::vector<std::string>(n + 1, "0"));
    filas[0][0] = filas[n][n] = "1";
    for (int i = 1; i < n; ++i)
        filas[i][i - 1] = filas[i][i + 1] = "0.5";
    const std::optional<Cadena> ruina = Cadena::Leer(HojaDeFilas(filas), '.', Validacion::Estocastica, mensaje);
    ASSERT_TRUE(ruina);
    const Costes r = CalcularCostes(ruina->P(), ruina->estructura(), std::vector<double>(n + 1, 1.0));
    ASSERT_EQ(r.total.size(), 5u);
    for (int i = 1; i < n; ++i)
        EXPECT_NEAR(r.total[i - 1], i * (n - i), 1e-12) << i;

    const std::optional<Cadena> dos =
        Cadena::Leer(HojaDe({{"0.5", "0.5"}, {"0.2", "0.8"}}), '.', Validacion::Estocastica, mensaje);
    ASSERT_TRUE(dos);
    const Costes d = CalcularCostes(dos->P(), dos->estructura(), {10, 3});
    EXPECT_NEAR(d.porClase.at(0), 5, 1e-14);
    EXPECT_TRUE(d.total.empty());
    const CostesQ q = CostesExactos(dos->Exacta(), dos->estructura(), {mpq_class(10), mpq_class(3)});
    EXPECT_EQ(q.porClase.at(0), 5);
}

TEST(CostesTest, UnCostePorEstado)
{
    const Hoja h = HojaDe({{"0.5", "0.5"}, {"0.2", "0.8"}});
    EXPECT_EQ(ErrorDe([&] { Analizar('.', "costs", h, {"1 2 3"}); }),
              "Hace falta un coste por estado: la cadena tiene 2 estados y se han escrito 3 costes");
    EXPECT_EQ(Analizar('.', "costs", h, {""}).estado, Salida::Estado::Nada);
    EXPECT_EQ(Analizar(',', "costs", h, {"1/2;2,5"}).lineas.at(3), "Clase 1 (e1, e2): 1,92857");
}

} // namespace
} // namespace quenfor
