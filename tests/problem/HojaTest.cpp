// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Errors.h"
#include "problem/Hoja.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <string>

namespace quenfor {
namespace {

// Every text of the first `lado` × `lado` cells, hidden ones included, so a
// stray write anywhere in that square shows.
std::string Volcado(const Hoja& hoja, int lado = 8)
{
    // The size goes in front of the texts, so two sheets with equal cells but different sizes
    // still give different dumps; a 3-state sheet starts with "4x4".
    std::string s = std::to_string(hoja.RowCount()) + "x" + std::to_string(hoja.ColCount()) + "\n";
    for (int f = 0; f < lado; ++f) {
        // With the default side of 8 the indices run from 0 to 7, which takes in the label row and
        // column as well as the hidden texts that HojaTecleada puts at (2, 5) and (6, 1).
        for (int c = 0; c < lado; ++c)
            s += hoja.Celda(c, f) + "|";
        s += "\n";
    }
    return s;
}

// A 3-state sheet with every data cell typed as "fila.columna", plus texts
// hidden beyond the size in row 5 and column 6.
Hoja HojaTecleada()
{
    Hoja hoja;
    // PonerCelda takes the column first while the text puts the row first: the cell at column 3,
    // row 1 holds "1.3". A mix-up of rows and columns therefore shows in the text.
    for (int f = 1; f <= 3; ++f)
        for (int c = 1; c <= 3; ++c)
            hoja.PonerCelda(c, f, std::to_string(f) + "." + std::to_string(c));
    // Row 5 and column 6 lie outside the 4 × 4 grid of a 3-state sheet. The texts are stored
    // without the sheet growing.
    hoja.PonerCelda(2, 5, "oculta-fila");
    hoja.PonerCelda(6, 1, "oculta-columna");
    return hoja;
}

void EsperarRotulos(const Hoja& hoja, int n)
{
    EXPECT_EQ(hoja.Celda(0, 0), "");
    // Only labels 1 to n are checked; what lies past n is left to the caller.
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(hoja.Celda(k, 0), "e" + std::to_string(k)) << "column " << k;
        EXPECT_EQ(hoja.Celda(0, k), "e" + std::to_string(k)) << "row " << k;
    }
}

TEST(HojaTest, AlEmpezarTresEstadosRotuladosYSinDatos)
{
    const Hoja hoja;
    // The counts include the label row and column, so they are one more than the number of states.
    EXPECT_EQ(hoja.RowCount(), 4);
    EXPECT_EQ(hoja.ColCount(), 4);
    EXPECT_EQ(hoja.Estados(), 3);
    EsperarRotulos(hoja, 3);
    // Index 4 is the first one past the size: the labels must stop at e3.
    EXPECT_EQ(hoja.Celda(4, 0), "");
    EXPECT_EQ(hoja.Celda(0, 4), "");
    for (int f = 1; f <= 3; ++f)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(hoja.Celda(c, f), "") << c << "," << f;
    EXPECT_FALSE(hoja.MatrizCompleta());
}

TEST(HojaTest, RotulosSinCerosALaIzquierdaYEsquinaVacia)
{
    Hoja hoja;
    // Junk in the corner, which EsperarRotulos expects to find empty after the labelling.
    hoja.PonerCelda(0, 0, "basura");
    hoja.PonerCelda(2, 2, "dato");
    hoja.Redimensionar(100);
    hoja.RotularMatriz();
    EXPECT_EQ(hoja.RowCount(), 101);
    EXPECT_EQ(hoja.ColCount(), 101);
    EsperarRotulos(hoja, 100);
    EXPECT_EQ(hoja.Celda(10, 0), "e10");
    EXPECT_EQ(hoja.Celda(0, 100), "e100");
    EXPECT_EQ(hoja.Celda(2, 2), "dato"); // labelling leaves data cells alone
}

TEST(HojaTest, LosTextosSobrevivenAlEncogerYCrecer)
{
    // 3 → 5: typed texts stay, new cells empty, labels e1 … e5.
    Hoja hoja = HojaTecleada();
    PedirEstados(hoja, "5");
    EXPECT_EQ(hoja.RowCount(), 6);
    EXPECT_EQ(hoja.ColCount(), 6);
    EsperarRotulos(hoja, 5);
    for (int f = 1; f <= 3; ++f)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(hoja.Celda(c, f), std::to_string(f) + "." + std::to_string(c));
    EXPECT_EQ(hoja.Celda(4, 1), "");
    EXPECT_EQ(hoja.Celda(5, 4), "");
    EXPECT_EQ(hoja.Celda(2, 5), "oculta-fila"); // was hidden, shows now

    hoja.PonerCelda(5, 5, "esquina");
    hoja.PonerCelda(4, 2, "4 de la 2");
    // Taken at 5 states, so the comparison at the end also covers the "6x6" size, labels e3 to e5
    // and the text hidden in column 6.
    const std::string antes = Volcado(hoja);

    // 5 → 2 → 5: what rows and columns 3 … 5 held shows again.
    PedirEstados(hoja, "2");
    EXPECT_EQ(hoja.Estados(), 2);
    // Celda still returns texts outside the current size, which is how the test sees that
    // shrinking hides cells instead of erasing them.
    EXPECT_EQ(hoja.Celda(5, 5), "esquina");
    EXPECT_EQ(hoja.Celda(3, 3), "3.3");
    PedirEstados(hoja, "5");
    EXPECT_EQ(Volcado(hoja), antes);
}

TEST(HojaTest, MatrizCompletaMiraSoloLasCeldasDeDatosDentroDelTamano)
{
    Hoja hoja = HojaTecleada();
    EXPECT_TRUE(hoja.MatrizCompleta());

    // A blank is a text; only the empty text is missing.
    hoja.PonerCelda(2, 2, " ");
    EXPECT_TRUE(hoja.MatrizCompleta());
    // The corners and the centre of the data square, as (column, row). Each gap is made in a fresh
    // copy, so one empty cell alone must make the sheet incomplete, also at the edges of the scan.
    for (const auto& [c, f] : {std::pair{1, 1}, {3, 1}, {2, 2}, {1, 3}, {3, 3}}) {
        Hoja hueco = hoja;
        hueco.PonerCelda(c, f, "");
        EXPECT_FALSE(hueco.MatrizCompleta()) << c << "," << f;
    }

    // Labels and hidden cells do not count either way.
    hoja.PonerCelda(0, 1, "");
    hoja.PonerCelda(1, 0, "");
    EXPECT_TRUE(hoja.MatrizCompleta());
    hoja.Redimensionar(4);
    EXPECT_FALSE(hoja.MatrizCompleta()); // row 4 and column 4 are empty
    hoja.Redimensionar(2);
    // At 2 states, (3, 3) is outside the size, so emptying it changes nothing; the four cells that
    // count still hold text, one of them the blank.
    hoja.PonerCelda(3, 3, "");
    EXPECT_TRUE(hoja.MatrizCompleta());

    Hoja uno;
    uno.Redimensionar(1);
    EXPECT_FALSE(uno.MatrizCompleta());
    uno.PonerCelda(1, 1, "1");
    EXPECT_TRUE(uno.MatrizCompleta());
}

TEST(HojaTest, VaciarDatosSoloDentroDelTamanoYConservaRotulos)
{
    Hoja hoja = HojaTecleada();
    // Shrinking first leaves five of the nine typed cells hidden, those in row 3 or column 3, next
    // to the four that VaciarDatos must empty.
    PedirEstados(hoja, "2");
    hoja.VaciarDatos();
    EXPECT_EQ(hoja.Estados(), 2);
    EsperarRotulos(hoja, 2);
    for (const auto& [c, f] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        EXPECT_EQ(hoja.Celda(c, f), "") << c << "," << f;
    EXPECT_FALSE(hoja.MatrizCompleta());
    // Cells hidden beyond the size are not erased.
    EXPECT_EQ(hoja.Celda(3, 1), "1.3");
    EXPECT_EQ(hoja.Celda(3, 3), "3.3");
    EXPECT_EQ(hoja.Celda(1, 3), "3.1");
    EXPECT_EQ(hoja.Celda(2, 5), "oculta-fila");
    EXPECT_EQ(hoja.Celda(6, 1), "oculta-columna");
}

TEST(HojaTest, PedirEstadosConvierteElTextoComoEntero)
{
    struct Caso {
        const char* respuesta;
        int estados;
    };
    // A leading blank, a plus sign and leading zeros are accepted, and "$" or "0x" marks
    // hexadecimal: "$10" is 16 states, hence 17 rows.
    const Caso casos[] = {
        {"4", 4}, {" 7", 7}, {"+1", 1}, {"100", 100}, {"$10", 16}, {"0x0A", 10}, {"007", 7},
    };
    for (const Caso& c : casos) {
        Hoja hoja = HojaTecleada();
        PedirEstados(hoja, c.respuesta);
        EXPECT_EQ(hoja.RowCount(), c.estados + 1) << c.respuesta;
        EXPECT_EQ(hoja.ColCount(), c.estados + 1) << c.respuesta;
        EsperarRotulos(hoja, c.estados);
    }
}

TEST(HojaTest, RespuestaRechazadaDejaLaHojaComoEstaba)
{
    const std::string fuera = ". Debe estar entre 1 y 100";
    struct Caso {
        const char* respuesta;
        std::string mensaje;
    };
    // Texts are refused in two ways: those that don't convert are quoted back, and those that do
    // convert but fall outside 1 to 100 are reported as a number. "2147483648" is one too many for
    // a 32-bit int and fails the first way; "$7FFFFFFF" converts to 2147483647 and fails the
    // second.
    const Caso casos[] = {
        {"x", "''x'' is not a valid integer value"},
        {"7 ", "''7 '' is not a valid integer value"},
        {"", "'''' is not a valid integer value"},
        {"2.5", "''2.5'' is not a valid integer value"},
        {"2147483648", "''2147483648'' is not a valid integer value"},
        {"0", "Número de estados no válido: 0" + fuera},
        {"-3", "Número de estados no válido: -3" + fuera},
        {"101", "Número de estados no válido: 101" + fuera},
        {"$7FFFFFFF", "Número de estados no válido: 2147483647" + fuera},
        {"-2147483648", "Número de estados no válido: -2147483648" + fuera},
    };
    for (const Caso& c : casos) {
        Hoja hoja = HojaTecleada();
        const std::string antes = Volcado(hoja);
        EXPECT_EQ(ErrorDe([&] { PedirEstados(hoja, c.respuesta); }), c.mensaje) << c.respuesta;
        // Holds only if PedirEstados converts and checks the answer before it changes the size, a
        // label or a cell.
        EXPECT_EQ(Volcado(hoja), antes) << c.respuesta;
    }
}

TEST(HojaTest, RedimensionarRechazaLosLimitesSinTocarNada)
{
    // 0 and 101 sit just outside the accepted range; the next loop takes its two ends, 1 and 100.
    for (const int n : {0, -1, 101, 1000}) {
        Hoja hoja = HojaTecleada();
        const std::string antes = Volcado(hoja);
        EXPECT_THROW(hoja.Redimensionar(n), EEntradaNoValida) << n;
        EXPECT_EQ(Volcado(hoja), antes) << n;
    }
    for (const int n : {1, 100}) {
        Hoja hoja;
        EXPECT_NO_THROW(hoja.Redimensionar(n));
        EXPECT_EQ(hoja.RowCount(), n + 1);
        EXPECT_EQ(hoja.ColCount(), n + 1);
    }
}

} // namespace
} // namespace quenfor
