// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Costes.h"
#include "base/Errors.h"
#include "markov/Cadena.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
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

// With beta = 1/2 on P = [[1/2, 1/2], [1/4, 3/4]] and costs 1, 0:
// (I - P/2) v = c gives v = (10/7, 2/7), by hand: 10/7 = 1 + (5/7 + 1/7)/2.
TEST(CostesTest, CosteDescontadoDeDosEstados)
{
    const Hoja h = HojaDe({{"1/2", "1/2"}, {"1/4", "3/4"}});
    Analisis a('.');
    a.setExacto(true);
    const Lineas sin = Analizar(a, "costs", h, {"1 0"}).lineas;
    // An empty discount leaves the report as it was.
    EXPECT_EQ(Analizar(a, "costs", h, {"1 0", ""}).lineas, sin);
    EXPECT_EQ(Analizar(a, "costs", h, {"1 0", " "}).lineas, sin);
    const Lineas con = Analizar(a, "costs", h, {"1 0", "0.5"}).lineas;
    ASSERT_EQ(con.size(), sin.size() + 3);
    EXPECT_EQ(Lineas(con.begin(), con.begin() + static_cast<long>(sin.size())), sin);
    EXPECT_EQ(con[sin.size()],
              "Coste total descontado esperado con factor de descuento 0.5 (1/2): el coste del paso "
              "n cuenta multiplicado por 0.5 (1/2) elevado a n (n = 0, 1, 2...), v = (I - beta "
              "P)^-1 c, según el estado de partida:");
    EXPECT_EQ(con[sin.size() + 1], "Desde e1: 1.42857 (10/7)");
    EXPECT_EQ(con[sin.size() + 2], "Desde e2: 0.285714 (2/7)");

    Analisis d(',');
    const Lineas coma = Analizar(d, "costs", h, {"1 0", "1/2"}).lineas;
    EXPECT_EQ(coma.back(), "Desde e2: 0,285714");
    const std::vector<double> v = CosteDescontado(CadenaDeHoja(h).P(), 2, {1, 0}, 0.5);
    EXPECT_NEAR(v[0], 10.0 / 7, 1e-15);
    EXPECT_NEAR(v[1], 2.0 / 7, 1e-15);
}

// As beta goes to 1, (1 - beta) v tends to the long-run average cost g of an
// irreducible chain, from every state: here pi = (1/3, 2/3), g = 1/3 · 5 + 2/3 · (-1) = 1.
TEST(CostesTest, DescuentoCercaDeUnoDaElCosteMedio)
{
    const Cadena c = CadenaDeHoja(HojaDe({{"1/2", "1/2"}, {"1/4", "3/4"}}));
    for (const double beta : {0.999, 0.999999}) {
        const std::vector<double> v = CosteDescontado(c.P(), 2, {5, -1}, beta);
        for (const double x : v)
            EXPECT_NEAR(x * (1 - beta), 1.0, 10 * (1 - beta)) << beta;
        const mpq_class b(beta);
        const VectorQ q = CosteDescontadoExacto(c.Exacta(), {mpq_class(5), mpq_class(-1)}, b);
        EXPECT_NEAR(q[0].get_d(), v[0], 1e-9 * std::abs(v[0]));
    }
}

TEST(CostesTest, FactoresDeDescuentoNoValidos)
{
    const Hoja h = HojaDe({{"1/2", "1/2"}, {"1/4", "3/4"}});
    for (const char* beta : {"0", "1", "1.5", "-1/2", "3/3"})
        EXPECT_EQ(ErrorDe([&] {
                      Analizar('.', "costs", h, {"1 0", beta});
                  }),
                  std::string("El factor de descuento ") + beta +
                      " no vale: debe ser mayor que 0 y menor que 1, como 9/10")
            << beta;
    EXPECT_THROW(Analizar('.', "costs", h, {"1 0", "mucho"}), Error);
}

} // namespace
} // namespace quenfor
