// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/Racional.h"
#include "exacto/TextoFraccion.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <string>

namespace quenfor {
namespace {

TEST(LeerCeldaExactaTest, ElValorExactoDeCadaFormaTecleada)
{
    struct Caso {
        const char* texto;
        char separador;
        std::string fraccion;
    };
    const Caso casos[] = {
        {"1/3", '.', "1/3"},
        {"2/4", '.', "1/2"},
        {"-1/4", '.', "-1/4"},
        {"1/-4", '.', "-1/4"},
        {" 1/ 4", '.', "1/4"},
        {"-2147483648/2147483647", '.', "-2147483648/2147483647"},
        {"0/5", '.', "0"},
        {"0.3", '.', "3/10"},
        {"0,3", '.', "3/10"}, // the other separator, swapped once
        {"0,25", ',', "1/4"},
        {"0.25", ',', "1/4"},
        {" 0.5 ", '.', "1/2"},
        {"+.5", '.', "1/2"},
        {"5.", '.', "5"},
        {"1e-1", '.', "1/10"},
        {"1E-1", '.', "1/10"},
        {"2.5e2", '.', "250"},
        {"0.00001234", '.', "617/50000000"},
        {"1.234E-5", '.', "617/50000000"},
        {"-0.0", '.', "0"},
        {"0e999999999999", '.', "0"},
        {"0.1e-309", '.', "1/1" + std::string(310, '0')}, // a subnormal double
        {"12345678901234567890", '.', "12345678901234567890"},
        {"0.333333", '.', "333333/1000000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeerCeldaExacta(c.texto, c.separador).get_str(), c.fraccion) << c.texto;
}

// A cell the exact reading refuses is refused by LeerMatriz with the same
// text, so the exact part never sees a sheet the validation did not pass.
TEST(LeerCeldaExactaTest, LosMismosErroresQueLaConversion)
{
    const char* malos[] = {"abc", " ",    "",      "1.000,5", "0.5/2", "1 /3", "1/2/3", "1/3 ",        "1/0",
                           "0/0", "-1/0", "1e999", "inf",     "nan",   "0x10", "1,5,5", "2147483648/1"};
    for (const char* texto : malos) {
        const Hoja hoja = HojaDe({{texto}});
        Matriz100 P{};
        const std::string esperado = ErrorDe([&] { LeerMatriz(hoja, P, '.'); });
        ASSERT_NE(esperado, "(sin error)") << texto;
        EXPECT_EQ(ErrorDe([&] { LeerCeldaExacta(texto, '.'); }), esperado) << texto;
        EXPECT_EQ(ErrorDe([&] { LeerMatrizExacta(hoja, '.'); }), esperado) << texto;
    }
}

// A value the decimal analyses see as 0 would make the exact ones analyse
// another chain; a value of thousands of digits would stall them.
TEST(LeerCeldaExactaTest, SinFraccionesCuandoNoCabenOLosDecimalesVenCero)
{
    EXPECT_EQ(ErrorDe([] { LeerCeldaExacta("1e-400", '.'); }),
              "El valor 1e-400 es tan pequeño que los cálculos con decimales lo toman por 0, así que no se dan "
              "fracciones exactas");
    EXPECT_THROW(LeerCeldaExacta("-1.5e-99999999999", '.'), ENoExacto);
    EXPECT_THROW(LeerMatrizExacta(HojaDe({{"1", "0"}, {"1e-330", "1"}}), '.'), ENoExacto);
    // Subnormal doubles are not zero: their fractions are given.
    EXPECT_EQ(LeerCeldaExacta("4e-324", '.'), mpq_class(mpz_class(1), mpz_class("25" + std::string(322, '0'))));
    EXPECT_EQ(LeerCeldaExacta("1" + std::string(4000, '0') + "e-4000", '.'), 1);
    const std::string largo = "0." + std::string(1300, '3');
    EXPECT_EQ(ErrorDe([&] { LeerCeldaExacta(largo, '.'); }),
              "El valor " + Citar(largo) + " tiene demasiadas cifras, así que no se dan fracciones exactas");
    EXPECT_EQ(Citar(largo), "0." + std::string(kMaxCitado - 2, '3') + "…");
    // The cell is named as typed, before the separator is swapped.
    EXPECT_EQ(ErrorDe([] { LeerCeldaExacta("1,5e-400", '.'); }),
              "El valor 1,5e-400 es tan pequeño que los cálculos con decimales lo toman por 0, así que no se dan "
              "fracciones exactas");
}

TEST(LeerMatrizExactaTest, OrdenDeLecturaYSumaDeFilas)
{
    const MatrizQ P = LeerMatrizExacta(HojaDe({{"1/3", "0.6666667"}, {"1/2", "0,5"}}), '.');
    EXPECT_EQ(P(0, 0), mpq_class(1, 3));
    EXPECT_EQ(P(1, 1), mpq_class(1, 2));
    // Passes the validation (within 0.000001) but is not exactly 1.
    EXPECT_EQ(FilaQueNoSumaUno(P), 0);
    EXPECT_EQ(FilaQueNoSumaUno(LeerMatrizExacta(HojaDe({{"0.3", "0.7"}, {"1/3", "2/3"}}), '.')), -1);
    EXPECT_EQ(FilaQueNoSumaUno(LeerMatrizExacta(HojaDe({{"1", "0"}, {"0.5", "0.4999999"}}), '.')), 1);
    // The first bad cell in reading order is the one reported.
    EXPECT_EQ(ErrorDe([] {
                  LeerMatrizExacta(HojaDe({{"0.5", "x"}, {"1/0", "y"}}), '.');
              }),
              "'x' is not a valid floating point value");
}

TEST(TextoFraccionTest, CortaEnteraOLargaConSuNota)
{
    struct Caso {
        mpq_class q;
        const char* texto;
    };
    const Caso casos[] = {
        {mpq_class(4, 9), "4/9"},
        {mpq_class(-1, 3), "-1/3"},
        {mpq_class(0), "0"},
        {mpq_class(1), "1"},
        {mpq_class(12), "12"},
        // 24 characters exactly: still written out.
        {mpq_class(mpz_class("12345678901"), mpz_class("234567890123")), "12345678901/234567890123"},
        {mpq_class(mpz_class("-1234567890"), mpz_class("234567890123")), "-1234567890/234567890123"},
        // 25 characters: the note.
        {mpq_class(mpz_class("123456789012"), mpz_class("234567890123")), "(fracción larga: 12 cifras / 12 cifras)"},
        {mpq_class(mpz_class("1" + std::string(30, '0'))), "(entero largo: 31 cifras)"},
        {mpq_class(mpz_class(1), mpz_class("1" + std::string(99, '0'))), "(fracción larga: 1 cifra / 100 cifras)"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoFraccion(c.q), c.texto) << c.q.get_str();
        EXPECT_EQ(TextoFraccionCompleta(c.q), c.q.get_str());
    }
    EXPECT_EQ(TextoFraccion(mpq_class(4, 9), 2), "(fracción larga: 1 cifra / 1 cifra)");
}

} // namespace
} // namespace quenfor
