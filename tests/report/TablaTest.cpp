// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/Tabla.h"

#include <gtest/gtest.h>

namespace quenfor {
namespace {

TEST(TablaTest, CabeceraYFilas)
{
    EXPECT_EQ(LineaCabecera(0), "\t");
    EXPECT_EQ(LineaCabecera(2), "\te1\te2\t");
    EXPECT_EQ(LineaFila(10, {"0.35", "1.5E-0005"}), "e10\t0.35\t1.5E-0005\t");
    EXPECT_EQ(LineaFila(1, {}), "e1\t");
}

TEST(TablaTest, AnadirLineaEmpiezaSiempreUnaLineaNueva)
{
    std::string texto;
    AnadirLinea(texto, "uno");
    EXPECT_EQ(texto, "uno\n");
    AnadirLinea(texto, "dos");
    EXPECT_EQ(texto, "uno\ndos\n");
    texto += "escrito a mano";
    AnadirLinea(texto, "tres");
    EXPECT_EQ(texto, "uno\ndos\nescrito a mano\ntres");
    AnadirLinea(texto, "cuatro");
    EXPECT_EQ(texto, "uno\ndos\nescrito a mano\ntres\ncuatro");
    EXPECT_EQ(ConFinesCRLF("a\nb\n"), "a\r\nb\r\n");
}

} // namespace
} // namespace quenfor
