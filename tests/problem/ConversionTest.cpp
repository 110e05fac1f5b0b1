// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Conversion.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace quenfor {
namespace {

TEST(ConversionTest, EnterosValidos)
{
    // A leading zero does not mean octal (02 is 2), and hexadecimal is written with $ or 0x, after
    // the sign if there is one: -$10 is -16. The range limits the value and not the length, so 24
    // digits that come to 12 are fine.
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
    // Spaces may come before the number but not after it, and a tab is not taken as a space.
    // $80000000 is 2147483648, one past the largest value: it is refused rather than wrapped
    // around to a negative number.
    const char* casos[] = {"",           " ",           "7 ", "x",  "2.5",       "1e3", "--1", "+-1",
                           "2147483648", "-2147483649", "$",  "0x", "$80000000", "1 2", "\t7", "99999999999999999999",
                           "0.5",        "3 "};
    for (const char* texto : casos) {
        try {
            StrToInt(texto);
            // Reached only when the text was accepted; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "aceptado: '" << texto << "'";
        } catch (const EConvertError& e) {
            // The integer message puts two single quotes on each side of the text, the one for
            // reals a single one; both are compared whole.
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
    // Unlike integers, reals may have a space after them. A number too small to represent, 1e-400,
    // quietly becomes 0, while one too large is an error in the next test.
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
    // Here the separator is strict, so a point is refused when the comma was asked for, and digits
    // cannot be grouped. The words inf and nan and the hexadecimal 0x10, which strtod would take,
    // are refused too.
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

// The reals come out as the C library's correctly rounded strtod makes them,
// bit for bit: 17-digit decimals of every size, the texts exactly halfway
// between two doubles (ties go to even), long texts, the edges of the
// range, with either separator and either sign.
TEST(ConversionTest, RealesComoStrtod)
{
    // A locale of its own keeps strtod_l reading the point as separator, whatever locale the
    // process runs under.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_TRUE(c);
    std::mt19937_64 azar(20261216);
    // The smallest double above 0 is about 4.94e-324 and half of it 2.47e-324, so 2.4e-324 must
    // round to 0 and 2.5e-324 up to that smallest value.
    std::vector<std::string> textos{"4.9e-324",
                                    "2.4e-324",
                                    "2.5e-324",
                                    "1e-400",
                                    "2.2250738585072011e-308",
                                    "1.7976931348623157e308",
                                    "0.000",
                                    "-0",
                                    "+1.5",
                                    "123456789012345678901234567890"};
    char texto[160];
    for (int k = 0; k < 20000; ++k) {
        // A fraction in [0.5, 1) times a power of two spreads the samples over the whole range:
        // the lowest exponents give subnormal numbers, and 1020 stays clear of overflow.
        const double d = std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(azar),
                                    std::uniform_int_distribution<int>(-1070, 1020)(azar));
        std::snprintf(texto, sizeof texto, "%.16e", d);
        textos.emplace_back(texto);
        std::snprintf(texto, sizeof texto, "%.17g", std::uniform_real_distribution<double>(0, 1)(azar));
        textos.emplace_back(texto);
        // Halfway between a double near 1 and the next: exact in long double.
        const double a = std::uniform_real_distribution<double>(1e-3, 1e3)(azar);
        const long double medio = (static_cast<long double>(a) + std::nextafter(a, 2e3)) / 2;
        // The midpoint has to be printed whole, or it would no longer be a tie. From 1e-3 to 1e3
        // it takes at most 61 significant digits, and this format writes 71.
        std::snprintf(texto, sizeof texto, "%.70Le", medio);
        textos.emplace_back(texto);
    }
    for (const std::string& t : textos) {
        const double esperado = strtod_l(t.c_str(), nullptr, c);
        for (const char separador : {'.', ','}) {
            std::string escrito = t;
            if (separador == ',')
                std::replace(escrito.begin(), escrito.end(), '.', ',');
            const double valor = StrToFloat(escrito, separador);
            // Compares the bytes because == holds between 0 and -0, and the text "-0" must keep
            // its sign.
            EXPECT_EQ(std::memcmp(&valor, &esperado, sizeof valor), 0) << escrito;
        }
    }
    freelocale(c);
}

} // namespace
} // namespace quenfor
