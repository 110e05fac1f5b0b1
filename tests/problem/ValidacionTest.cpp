// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace quenfor {
namespace {

Matriz100 Rellena(double valor)
{
    Matriz100 m;
    for (auto& fila : m)
        fila.fill(valor);
    return m;
}

constexpr char kSeparadores[] = {'.', ','};

TEST(NormalizarDecimalTest, UnSoloCambioDeSeparadorYLaComaPrimero)
{
    struct Caso {
        const char* texto;
        const char* conPunto; // result when the locale's separator is "."
        const char* conComa;  // result when it is ","
    };
    const Caso casos[] = {
        {"0.5", "0.5", "0,5"},
        {"0,5", "0.5", "0,5"},
        {" 0.5 ", " 0.5 ", " 0,5 "},
        {"1e-1", "1e-1", "1e-1"},
        {"1", "1", "1"},
        // Both present: the first comma becomes a point, whichever the locale.
        {"1.000,5", "1.000.5", "1.000.5"},
        {"1,000.5", "1.000.5", "1.000.5"},
        {"1,2,3", "1.2,3", "1.2,3"},
        // Only points, failing: just the first one turns into a comma.
        {"1.2.3", "1,2.3", "1,2.3"},
        {"a.b", "a,b", "a,b"},
        // Nothing to swap.
        {"abc", "abc", "abc"},
        {"", "", ""},
        {" ", " ", " "},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(NormalizarDecimal(c.texto, '.'), c.conPunto) << "'" << c.texto << "' with .";
        EXPECT_EQ(NormalizarDecimal(c.texto, ','), c.conComa) << "'" << c.texto << "' with ,";
    }
}

TEST(LeerMatrizTest, ValoresDeFraccionesYDecimales)
{
    struct Caso {
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"2/4", 0.5},       {"-1/4", -0.25}, {"1/-4", -0.25},
        {"1/ 4", 0.25},     {" 1/4", 0.25},  {"  +3/ -12", -0.25},
        {"$10/0x40", 0.25}, {"0/5", 0.0},    {"-2147483648/2", -1073741824.0},
        {"1e-1", 0.1},      {"1E-1", 0.1},   {"  0.5  ", 0.5},
        {" 0,5", 0.5},      {"-1,5", -1.5},  {"7", 7.0},
        {"1,5E+1", 15.0},
    };
    for (const char sep : kSeparadores) {
        for (const Caso& c : casos) {
            Matriz100 P = Rellena(42);
            LeerMatriz(HojaDe({{c.texto}}), P, sep);
            EXPECT_EQ(P[0][0], c.valor) << c.texto << " sep " << sep;
        }
    }
}

TEST(LeerMatrizTest, LaDivisionSeHaceEnPrecisionExtendida)
{
    // Quotients whose double rounding differs between dividing two doubles
    // and dividing in the 80-bit format then storing the result.
    struct Caso {
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"1301740428/1980919459", 0x1.507496c13fc8ap-1},
        {"798378130/354012298", 0x1.20ab4822cca36p+1},
        {"57905548/676648445", 0x1.5e85fe9d21182p-4},
    };
    for (const Caso& c : casos) {
        Matriz100 P{};
        LeerMatriz(HojaDe({{c.texto}}), P, '.');
        EXPECT_EQ(P[0][0], c.valor) << c.texto;
    }
}

TEST(LeerMatrizTest, CadaCeldaVaASuFilaYColumnaYNadaMas)
{
    // Cell (column j, row i) lands at [i - 1][j - 1]; texts hidden beyond the
    // size are not read and the rest of the matrix keeps its values.
    Hoja hoja = HojaDe({{"1/2", "0.25", "1/8"}, {"0", "1", "0"}, {"0,75", "0", "0.25"}});
    hoja.PonerCelda(4, 1, "9");
    hoja.PonerCelda(1, 4, "9");
    for (const char sep : kSeparadores) {
        Matriz100 P = Rellena(42);
        LeerMatriz(hoja, P, sep);
        const double esperado[3][3] = {{0.5, 0.25, 0.125}, {0, 1, 0}, {0.75, 0, 0.25}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(P[i][j], esperado[i][j]) << i << "," << j;
        EXPECT_EQ(P[0][3], 42);
        EXPECT_EQ(P[3][0], 42);
        EXPECT_EQ(P[99][99], 42);
    }
}

TEST(LeerMatrizTest, ErroresDeConversionConSuTextoExacto)
{
    struct Caso {
        const char* texto;
        const char* error;
    };
    const Caso casos[] = {
        // Decimals, reported after the separator swap.
        {"abc", "'abc' is not a valid floating point value"},
        {" ", "' ' is not a valid floating point value"},
        {"", "'' is not a valid floating point value"},
        {"1.000,5", "'1.000.5' is not a valid floating point value"},
        {"1,2,3", "'1.2,3' is not a valid floating point value"},
        // A numerator that is not an integer.
        {"0.5/2", "''0.5'' is not a valid integer value"},
        {"1 /3", "''1 '' is not a valid integer value"},
        {"/2", "'''' is not a valid integer value"},
        {"x/0", "''x'' is not a valid integer value"}, // the numerator is converted first
        {"x/y", "''x'' is not a valid integer value"},
        // The denominator: everything after the first slash.
        {"1/2/3", "''2/3'' is not a valid integer value"},
        {"1/3 ", "''3 '' is not a valid integer value"},
        {"1/", "'''' is not a valid integer value"},
        {"1/0.5", "''0.5'' is not a valid integer value"},
        {"0,5/2", "''0,5'' is not a valid integer value"}, // no separator swap for fractions
        // Arithmetic.
        {"1/0", "Floating point division by zero"},
        {"-7/$0", "Floating point division by zero"},
        {"0/0", "Invalid floating point operation"},
        {"-0/0x0", "Invalid floating point operation"},
    };
    for (const char sep : kSeparadores) {
        for (const Caso& c : casos) {
            Matriz100 P = Rellena(42);
            EXPECT_EQ(ErrorDe([&] { LeerMatriz(HojaDe({{c.texto}}), P, sep); }), c.error)
                << "'" << c.texto << "' sep " << sep;
            EXPECT_EQ(P[0][0], 42) << c.texto;
        }
    }
}

TEST(LeerMatrizTest, ElPrimerErrorEnOrdenDeLecturaYLoLeidoAntesQueda)
{
    // Row by row, left to right: the bad cell of row 1, column 3 is reported
    // before the one of row 2, column 1, though it lies to its right.
    const Hoja hoja =
        HojaDe({{"0.5", "1/4", "1/0", "0.1"}, {"abc", "1", "0", "0"}, {"0", "0", "1", "0"}, {"0", "0", "0", "1"}});
    Matriz100 P = Rellena(42);
    EXPECT_EQ(ErrorDe([&] { LeerMatriz(hoja, P, '.'); }), "Floating point division by zero");
    EXPECT_EQ(P[0][0], 0.5);
    EXPECT_EQ(P[0][1], 0.25);
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {1, 0}, {1, 1}, {3, 3}})
        EXPECT_EQ(P[i][j], 42) << i << "," << j;

    // The error goes through ValidarMatriz untouched.
    std::string mensaje = "previo";
    EXPECT_EQ(ErrorDe([&] { ValidarMatriz(hoja, P, '.', mensaje); }), "Floating point division by zero");
}

TEST(ValidarMatrizTest, FilasQueSumanUnoConCualquierSeparador)
{
    const Hoja casos[] = {
        HojaDe({{"1/3", "1/3", "1/3"}, {"0,5", "0.5", "0"}, {"0", "0", "1"}}),
        HojaDe({{"1.5", "-0.5"}, {"1/2", "1/2"}}), // entries outside 0 … 1 are not tested
        HojaDe({{"1"}}),
        HojaDe({{" 1e-1 ", "9E-1"}, {"$1/0x2", "0,5"}}),
    };
    for (const char sep : kSeparadores) {
        for (const Hoja& hoja : casos) {
            Matriz100 P{};
            std::string mensaje = "previo";
            EXPECT_TRUE(ValidarMatriz(hoja, P, sep, mensaje)) << mensaje << " sep " << sep;
            EXPECT_EQ(mensaje, "");
        }
    }
}

TEST(ValidarMatrizTest, ToleranciaDeUnaMillonesima)
{
    // On a 2-state sheet, the first row is `x, 0` and the second sums to 1.
    // The texts beside the bound are the doubles just inside and just outside
    // a difference of 0.000001.
    struct Caso {
        const char* x;
        bool valida;
    };
    const Caso casos[] = {
        {"0.9999995", true},          {"0.999998", false},
        {"1.0000005", true},          {"1.000002", false},
        {"1.000001", true},           {"1.0000010000000001", false},
        {"0.9999990000000001", true}, {"0.999999", false},
        {"0.99999", false},           {"1", true},
    };
    for (const Caso& c : casos) {
        Matriz100 P{};
        std::string mensaje;
        EXPECT_EQ(ValidarMatriz(HojaDe({{c.x, "0"}, {"0", "1"}}), P, '.', mensaje), c.valida) << c.x;
        EXPECT_EQ(mensaje, c.valida ? "" : "Las probabilidades de transición de 1 paso del estado e1 no suman 1")
            << c.x;
    }
}

TEST(ValidarMatrizTest, MensajesEnSingularYPlural)
{
    const std::string singular = "Las probabilidades de transición de 1 paso del estado";
    const std::string plural = "Las probabilidades de transición de 1 paso de los estados";
    struct Caso {
        Hoja hoja;
        std::string mensaje;
    };
    const Caso casos[] = {
        {HojaDe({{"1", "0", "0"}, {"0.3", "0.3", "0.3"}, {"0", "0", "1"}}), singular + " e2 no suman 1"},
        {HojaDe({{"0.3", "0.3", "0.3"}, {"0", "0", "1"}, {"1/2", "1/3", "1/4"}}), plural + " e1 e3 no suman 1"},
        {HojaDe({{"0"}}), singular + " e1 no suman 1"},
        {HojaDe({{"0", "0"}, {"1", "1"}}), plural + " e1 e2 no suman 1"},
    };
    for (const Caso& c : casos) {
        Matriz100 P{};
        std::string mensaje;
        EXPECT_FALSE(ValidarMatriz(c.hoja, P, ',', mensaje));
        EXPECT_EQ(mensaje, c.mensaje);
    }

    // Two-digit states on a 12-state sheet whose rows 10 and 12 fail.
    Hoja grande;
    PedirEstados(grande, "12");
    for (int f = 1; f <= 12; ++f)
        for (int c = 1; c <= 12; ++c)
            grande.PonerCelda(c, f, c == f && f != 10 && f != 12 ? "1" : "0");
    Matriz100 P{};
    std::string mensaje;
    EXPECT_FALSE(ValidarMatriz(grande, P, '.', mensaje));
    EXPECT_EQ(mensaje, plural + " e10 e12 no suman 1");
}

TEST(ValidarMatrizTest, SoloCuentaElBloqueDeLaHoja)
{
    // Hidden texts and stale entries beyond the size do not enter the sums.
    Hoja hoja = HojaDe({{"0.5", "0.5", "7"}, {"1", "0", "7"}, {"7", "7", "7"}});
    PedirEstados(hoja, "2");
    Matriz100 P = Rellena(42);
    std::string mensaje;
    EXPECT_TRUE(ValidarMatriz(hoja, P, '.', mensaje)) << mensaje;
    EXPECT_EQ(P[0][2], 42);
}

TEST(ValidarMatrizTest, UnaSumaFueraDelRangoDeLosDoblesEsUnDesbordamiento)
{
    // The running sum is a double after every addition; one that leaves the
    // range is an arithmetic error, not a failing row.
    const Hoja hoja = HojaDe({{"1", "0", "0"}, {"1.7e308", "1.7e308", "-1.7e308"}, {"0", "0", "1"}});
    Matriz100 P{};
    std::string mensaje;
    EXPECT_EQ(ErrorDe([&] { ValidarMatriz(hoja, P, '.', mensaje); }), "Floating point overflow");
}

} // namespace
} // namespace quenfor
