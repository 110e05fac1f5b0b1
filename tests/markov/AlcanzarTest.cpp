// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Alcanzar.h"
#include "base/Errors.h"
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

// The gambler's ruin with capital 0 … n (states 1 … n+1), winning each bet
// with probability p; 0 and n absorb.
Hoja Ruina(int n, const std::string& p, const std::string& q)
{
    std::vector<std::vector<std::string>> filas(n + 1, std::vector<std::string>(n + 1, "0"));
    filas[0][0] = "1";
    filas[n][n] = "1";
    for (int i = 1; i < n; ++i) {
        filas[i][i + 1] = p;
        filas[i][i - 1] = q;
    }
    return HojaDeFilas(filas);
}

// Reaching the fortune n: i/n when fair, ((q/p)^i − 1)/((q/p)^n − 1) when
// not; it is never certain from inside, so there is no expected time there.
TEST(AlcanzarTest, RuinaDelJugadorProbabilidadDeGanar)
{
    struct Caso {
        const char *p, *q;
        double r; // q/p, 1 when fair
    };
    const int n = 6;
    for (const Caso& caso : {Caso{"0.5", "0.5", 1}, Caso{"0.4", "0.6", 1.5}, Caso{"0.7", "0.3", 3.0 / 7}}) {
        const Cadena c = CadenaDeHoja(Ruina(n, caso.p, caso.q));
        const Alcance a = CalcularAlcance(c.P(), n + 1, {n});
        for (int i = 0; i <= n; ++i) {
            const double esperada = caso.r == 1 ? double(i) / n : (std::pow(caso.r, i) - 1) / (std::pow(caso.r, n) - 1);
            EXPECT_NEAR(a.probabilidad[i], esperada, 1e-14) << caso.p << " i=" << i;
            EXPECT_EQ(a.seguro[i] != 0, i == n) << i;
            EXPECT_EQ(a.alcanza[i] != 0, i > 0) << i;
        }
    }
}

// Reaching either end is certain, and takes i(n − i) bets on average when
// the game is fair; the fractions say so exactly.
TEST(AlcanzarTest, RuinaJustaPasosHastaAcabar)
{
    const int n = 7;
    const Cadena c = CadenaDeHoja(Ruina(n, "1/2", "1/2"));
    const Alcance a = CalcularAlcance(c.P(), n + 1, {0, n});
    const AlcanceQ q = AlcanceExacto(c.Exacta(), a);
    for (int i = 0; i <= n; ++i) {
        EXPECT_EQ(a.probabilidad[i], 1.0);
        EXPECT_NEAR(a.pasos[i], i * (n - i), 1e-12 * n * n) << i;
        EXPECT_EQ(q.pasos[i], mpq_class(i * (n - i))) << i;
        EXPECT_EQ(q.probabilidad[i], 1);
    }
}

// A reducible chain: e1 is sure to reach e2 (two steps on average), e3 and
// e4 form a closed class that never does, and e5 goes either way. The graph
// decides the certain and the impossible states exactly.
TEST(AlcanzarTest, CadenaReducibleDiceDondeNoSeLlega)
{
    const Hoja h = HojaDe({{"1/2", "1/2", "0", "0", "0"},
                           {"0", "1", "0", "0", "0"},
                           {"0", "0", "1/2", "1/2", "0"},
                           {"0", "0", "1/2", "1/2", "0"},
                           {"1/4", "0", "3/4", "0", "0"}});
    const Salida s = Analizar('.', "hitting", h, {"2"});
    ASSERT_EQ(s.estado, Salida::Estado::Hecho);
    EXPECT_EQ(
        s.lineas,
        (Lineas{"Alcanzar un conjunto de estados",
                "Conjunto elegido: e2. Quien empieza en él ya lo ha alcanzado, en 0 pasos.",
                "Para cada estado de partida (fila): la probabilidad de entrar alguna vez en el conjunto, y el "
                "número medio de pasos hasta entrar en él por primera vez. Ese número solo existe si se llega "
                "con probabilidad 1; si no, la tabla dice \"no se llega con seguridad\".",
                "\tProbabilidad\tPasos esperados\t", "e1\t1\t2\t", "e2\t1\t0\t", "e3\t0\tno se llega con seguridad\t",
                "e4\t0\tno se llega con seguridad\t", "e5\t0.25\tno se llega con seguridad\t",
                "Desde e3, e4 no se llega nunca al conjunto: ningún camino con probabilidades positivas "
                "lleva a él.",
                "Desde e5 se llega o no según el camino: la cadena puede quedarse para siempre donde el "
                "conjunto ya no se alcanza, así que el tiempo esperado no es un número finito."}));
}

// With the option on, each cell's fractions follow in a twin table, and they
// agree with the decimals.
TEST(AlcanzarTest, FraccionesIgualesALosDecimales)
{
    const Hoja h = HojaDe({{"0.2", "0.3", "0.5"}, {"1/3", "1/3", "1/3"}, {"0", "0", "1"}});
    Analisis a('.');
    a.setExacto(true);
    const Salida s = Analizar(a, "hitting", h, {"3"});
    const Lineas& l = s.lineas;
    ASSERT_GE(l.size(), 11u);
    EXPECT_EQ(l[3], "\tProbabilidad\tPasos esperados\t");
    EXPECT_EQ(l[7], "La misma tabla en fracciones exactas:");
    // t1 = 1 + 0.2 t1 + 0.3 t2 and t2 = 1 + t1/3 + t2/3.
    const Cadena c = CadenaDeHoja(h);
    const Alcance d = CalcularAlcance(c.P(), 3, {2});
    const AlcanceQ q = AlcanceExacto(c.Exacta(), d);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.pasos[i], q.pasos[i].get_d(), 1e-14 * d.pasos[i] + 1e-300);
        EXPECT_EQ(d.probabilidad[i], 1.0);
    }
    EXPECT_EQ(q.pasos[0], mpq_class(29, 13));
    EXPECT_EQ(q.pasos[1], mpq_class(34, 13));
    EXPECT_EQ(l[9], "e1\t1\t29/13\t");
}

// The uncertain probabilities come out of the elimination; compared with
// their fractions on a chain where every branch is uneven.
TEST(AlcanzarTest, ProbabilidadesInciertasComoSusFracciones)
{
    const Hoja h = HojaDe(
        {{"0.1", "0.2", "0.3", "0.4"}, {"0.25", "0.25", "0.25", "0.25"}, {"0", "0", "1", "0"}, {"0", "0", "0", "1"}});
    const Cadena c = CadenaDeHoja(h);
    const Alcance a = CalcularAlcance(c.P(), 4, {2});
    const AlcanceQ q = AlcanceExacto(c.Exacta(), a);
    EXPECT_EQ(q.probabilidad[0], mpq_class(11, 25)); // h1 = .1 h1 + .2 h2 + .3, h2 = (h1 + h2 + 1)/4
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a.probabilidad[i], q.probabilidad[i].get_d(), 1e-15) << i;
    EXPECT_EQ(a.probabilidad[3], 0.0);
}

TEST(AlcanzarTest, LecturaDelConjunto)
{
    EXPECT_EQ(LeerConjuntoEstados("3 1,1;2", NombresPorOmision(3)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LeerConjuntoEstados("  2\t", NombresPorOmision(3)), (std::vector<int>{1}));
    // Names as well as numbers.
    EXPECT_EQ(LeerConjuntoEstados("Lluvia 1", {"Sol", "Lluvia", "Nieve"}), (std::vector<int>{0, 1}));
    EXPECT_EQ(ErrorDe([] { LeerConjuntoEstados("1 4", NombresPorOmision(3)); }),
              "El estado 4 no existe: los estados van de 1 a 3");
    EXPECT_EQ(ErrorDe([] { LeerConjuntoEstados("0", NombresPorOmision(3)); }),
              "El estado 0 no existe: los estados van de 1 a 3");
    EXPECT_EQ(ErrorDe([] { LeerConjuntoEstados("1 x", NombresPorOmision(3)); }), "''x'' is not a valid integer value");
    EXPECT_EQ(ErrorDe([] { LeerConjuntoEstados(" ; ", NombresPorOmision(3)); }),
              "El conjunto no tiene ningún estado: escriba sus números separados por espacios");
    // An empty answer to the window's box does nothing.
    const Hoja h = HojaDe({{"1"}});
    EXPECT_EQ(Analizar('.', "hitting", h, {""}).estado, Salida::Estado::Nada);
}

} // namespace
} // namespace quenfor
