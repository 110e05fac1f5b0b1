// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Planteamiento.h"
#include "problem/NombresEstados.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

// The ruin from 0 to 3 euros, fair: e2 and e3 transient, e1 and e4 absorbing.
const Hoja kRuina3 =
    HojaDe({{"1", "0", "0", "0"}, {"1/2", "0", "1/2", "0"}, {"0", "1/2", "0", "1/2"}, {"0", "0", "0", "1"}});

Lineas Con(bool planteamiento, bool exacto, const std::string& palabra, const Hoja& hoja)
{
    Analisis a('.');
    a.setExacto(exacto);
    a.setPlanteamiento(planteamiento);
    return Analizar(a, palabra, hoja, {}).lineas;
}

// The working only adds lines after the title: every other line is the one
// the analysis writes without it, with or without fractions.
TEST(PlanteamientoTest, SoloAnadeLineasTrasElTitulo)
{
    const Hoja marcas = HojaDe({{"3/4", "1/8", "1/8"}, {"1/6", "2/3", "1/6"}, {"1/4", "1/4", "1/2"}});
    const struct {
        const char* palabra;
        const Hoja& hoja;
    } casos[] = {{"steady", marcas}, {"stationary", marcas}, {"stationary", kRuina3}, {"absorption", kRuina3}};
    for (const auto& caso : casos)
        for (bool exacto : {false, true}) {
            SCOPED_TRACE(std::string(caso.palabra) + (exacto ? " exacto" : ""));
            const Lineas sin = Con(false, exacto, caso.palabra, caso.hoja);
            const Lineas con = Con(true, exacto, caso.palabra, caso.hoja);
            ASSERT_GT(con.size(), sin.size());
            EXPECT_EQ(con.front(), sin.front());
            EXPECT_EQ(con[1].rfind("Planteamiento: ", 0), 0u) << con[1];
            EXPECT_TRUE(std::equal(sin.begin() + 1, sin.end(), con.end() - (sin.size() - 1)));
        }
}

// Coefficients as typed (a 1 left out, zeros skipped, a negative entry
// subtracted), unknowns named like the answer's lines.
TEST(PlanteamientoTest, EcuacionesDelEstadoEstable)
{
    const Hoja hoja = HojaDe({{" 0.5 ", "0.6", "-0.1"}, {"1", "0", "0"}, {"0", "1", "0"}});
    const Lineas l = Con(true, false, "steady", hoja);
    ASSERT_GE(l.size(), 7u);
    EXPECT_EQ(l[2], "p1 = 0.5·p1 + p2");
    EXPECT_EQ(l[3], "p2 = 0.6·p1 + p3");
    EXPECT_EQ(l[4], "p3 = -0.1·p1");
    EXPECT_EQ(l[5], "p1 + p2 + p3 = 1");

    Hoja nombrada = hoja;
    for (int i = 0; i < 3; ++i)
        RenombrarEstado(nombrada, i + 1, std::vector<std::string>{"Sol", "Nubes", "Lluvia"}[i]);
    const Lineas n = Con(true, false, "steady", nombrada);
    ASSERT_GE(n.size(), 6u);
    EXPECT_EQ(n[2], "p(Sol) = 0.5·p(Sol) + p(Nubes)");
    EXPECT_EQ(n[5], "p(Sol) + p(Nubes) + p(Lluvia) = 1");
}

// Each closed class has its own system; a transient state appears in none.
TEST(PlanteamientoTest, EcuacionesPorClaseCerrada)
{
    const Lineas l = Con(true, false, "stationary", kRuina3);
    EXPECT_EQ(Lineas(l.begin() + 2, l.begin() + 8),
              (Lineas{"Clase 1:", "p1 = p1", "p1 = 1", "Clase 2:", "p4 = p4", "p4 = 1"}));
}

TEST(PlanteamientoTest, BloquesDeLaAbsorcion)
{
    const Lineas l = Con(true, true, "absorption", kRuina3);
    const auto desde = [&l](const std::string& titulo) {
        const auto i = std::find(l.begin(), l.end(), titulo);
        EXPECT_NE(i, l.end()) << titulo;
        return Lineas(i, std::min(i + 4, l.end()));
    };
    EXPECT_EQ(desde("Q (fila: desde; columna: hacia)"),
              (Lineas{"Q (fila: desde; columna: hacia)", "\te2\te3\t", "e2\t0\t0.5\t", "e3\t0.5\t0\t"}));
    EXPECT_EQ(desde("R (fila: desde; columna: hacia)"),
              (Lineas{"R (fila: desde; columna: hacia)", "\te1\te4\t", "e2\t0.5\t0\t", "e3\t0\t0.5\t"}));
    // No "-0" where Q has a zero; the twin in fractions follows.
    EXPECT_EQ(desde("I - Q"), (Lineas{"I - Q", "\te2\te3\t", "e2\t1\t-0.5\t", "e3\t-0.5\t1\t"}));
    const auto iq = std::find(l.begin(), l.end(), "I - Q");
    ASSERT_LT(iq + 7, l.end());
    EXPECT_EQ(Lineas(iq + 4, iq + 8),
              (Lineas{"La misma tabla en fracciones exactas:", "\te2\te3\t", "e2\t1\t-1/2\t", "e3\t-1/2\t1\t"}));

    // Without transient states there are no blocks to show.
    const Hoja irreducible = HojaDe({{"0.5", "0.5"}, {"0.5", "0.5"}});
    EXPECT_EQ(Con(true, false, "absorption", irreducible), Con(false, false, "absorption", irreducible));
}

} // namespace
} // namespace quenfor
