// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/Tabla.h"

#include <gtest/gtest.h>

namespace quenfor {
namespace {

TEST(TablaTest, CabeceraYFilas)
{
    // A tab follows every cell, the last one included, and also the corner or row name. An empty
    // corner thus still gives a leading tab, which keeps the headings over their columns.
    EXPECT_EQ(LineaCabecera("", {}), "\t");
    EXPECT_EQ(LineaCabecera("", {"e1", "e2"}), "\te1\te2\t");
    EXPECT_EQ(LineaCabecera("Pasos", {"Sol", "2 €"}), "Pasos\tSol\t2 €\t");
    EXPECT_EQ(LineaFila("e10", {"0.35", "1.5E-0005"}), "e10\t0.35\t1.5E-0005\t");
    EXPECT_EQ(LineaFila("e1", {}), "e1\t");
}

// A table over some of the states keeps their own names on both sides,
// whatever their places among all the states.
TEST(TablaTest, TablaRotuladaConSusEstados)
{
    const std::vector<std::string> nombres{"e1", "e2", "e3", "e4", "e5"};
    // The indices count from zero, so {1, 4} picks e2 and e5. Their order is kept: the rows {4, 1}
    // come out as e5, then e2.
    const TablaInforme t{.esquina = "",
                         .columnas = Rotulos(nombres, {1, 4}),
                         .filas = Rotulos(nombres, {4, 1}),
                         .celdas = {{"a", "b"}, {"c", "d"}}};
    EXPECT_EQ(t.Lineas(), (std::vector<std::string>{"\te2\te5\t", "e5\ta\tb\t", "e2\tc\td\t"}));

    // The two names set the size shown, so just the 2×2 corner of the matrix is printed.
    Matriz100 M{};
    M[0] = {0.5, 0.25};
    M[1] = {1.0 / 3, 12345};
    EXPECT_EQ(TablaMatriz(M, {"Sol", "Lluvia"}, ',').Lineas(),
              (std::vector<std::string>{"\tSol\tLluvia\t", "Sol\t0,5\t0,25\t", "Lluvia\t0,3333\t1,235E0004\t"}));
}

TEST(TablaTest, AnadirLineaEmpiezaSiempreUnaLineaNueva)
{
    std::string texto;
    AnadirLinea(texto, "uno");
    EXPECT_EQ(texto, "uno\n");
    AnadirLinea(texto, "dos");
    EXPECT_EQ(texto, "uno\ndos\n");
    // Text without a final line end changes the rule: the new line gets its \n in front and none
    // behind. The text then still lacks a final one, so "cuatro" is added the same way.
    texto += "escrito a mano";
    AnadirLinea(texto, "tres");
    EXPECT_EQ(texto, "uno\ndos\nescrito a mano\ntres");
    AnadirLinea(texto, "cuatro");
    EXPECT_EQ(texto, "uno\ndos\nescrito a mano\ntres\ncuatro");
    EXPECT_EQ(ConFinesCRLF("a\nb\n"), "a\r\nb\r\n");
}

} // namespace
} // namespace quenfor
