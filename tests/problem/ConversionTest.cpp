// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Conversion.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quenfor {
namespace {

TEST(ConversionTest, EnterosValidos)
{
    const std::pair<const char*, std::int32_t> casos[] = {
        {"7", 7},
        {"  7", 7},
        {"-7", -7},
        {"+7", 7},
        {"02", 2},
        {"$FF", 255},
        {"0x1a", 26},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$7FFFFFFF", 2147483647},
        {"0", 0},
        {" -0", 0},
        {"0X10", 16},
        {"000000000000000000000012", 12},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(StrToInt(texto), valor) << texto;
}

TEST(ConversionTest, EnterosNoValidosConMensajeExacto)
{
    const char* casos[] = {"",           " ",           "7 ", "x",  "2.5",       "1e3", "--1", "+-1",
                           "2147483648", "-2147483649", "$",  "0x", "$80000000", "1 2", "\t7", "99999999999999999999",
                           "0.5",        "3 "};
    for (const char* texto : casos) {
        try {
            StrToInt(texto);
            ADD_FAILURE() << "aceptado: '" << texto << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "''" + std::string(texto) + "'' is not a valid integer value");
        }
    }
}

TEST(ConversionTest, RealesValidosConCadaSeparador)
{
    struct Caso {
        const char* texto;
        char sep;
        double valor;
    };
    const Caso casos[] = {
        {"0.5", '.', 0.5},
        {"0,5", ',', 0.5},
        {" 0.5 ", '.', 0.5},
        {"-0.25", '.', -0.25},
        {"+1", '.', 1},
        {"1e-1", '.', 0.1},
        {"1E-1", ',', 0.1},
        {".5", '.', 0.5},
        {"5.", '.', 5},
        {"1,5e+2", ',', 150},
        {"1e-400", '.', 0.0},
        {"0.9999995", '.', 0.9999995},
        {"1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(StrToFloat(c.texto, c.sep), c.valor) << c.texto;
}

TEST(ConversionTest, RealesNoValidosConMensajeExacto)
{
    struct Caso {
        const char* texto;
        char sep;
    };
    const Caso casos[] = {
        {"", '.'},       {" ", '.'},   {"abc", '.'},   {"0,5", '.'}, {"0.5", ','}, {"1.000,5", ','}, {"1.000.5", '.'},
        {"1e", '.'},     {"e5", '.'},  {".", '.'},     {"inf", '.'}, {"nan", '.'}, {"0x10", '.'},    {"1e400", '.'},
        {"-1e400", '.'}, {"1/3", '.'}, {"1 000", '.'}, {"--1", '.'}, {"1e+", '.'},
    };
    for (const Caso& c : casos) {
        try {
            StrToFloat(c.texto, c.sep);
            ADD_FAILURE() << "aceptado: '" << c.texto << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.texto) + "' is not a valid floating point value");
        }
    }
}

} // namespace
} // namespace quenfor
