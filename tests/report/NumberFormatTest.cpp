// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quenfor {
namespace {

// One row holds the arguments for FormatoGeneral and the text expected with a point as separator.
// The comma text is derived from conPunto, so a point in it may stand only for the separator.
struct Caso {
    double x;
    int p;
    int d;
    const char* conPunto;
};

const Caso kCasos[] = {
    // Single values (P = 6, D = 6).
    {1.0 / 3.0, 6, 6, "0.333333"},
    {0.0001, 6, 6, "0.0001"},
    {0.00001234, 6, 6, "1.234E-5"},
    {1234567, 6, 6, "1.23457E6"},
    {999999.6, 6, 6, "1E6"},
    {-0.25, 6, 6, "-0.25"},
    {4.99975e-5, 6, 6, "4.99975E-5"},
    {0.99995, 6, 6, "0.99995"},
    {2.0 / 3.0, 6, 6, "0.666667"},
    {1, 6, 6, "1"},
    {0.0, 6, 6, "0"},
    {-0.0, 6, 6, "0"},
    {123456, 6, 6, "123456"},
    {999999.4, 6, 6, "999999"},
    {1e300, 6, 6, "1E300"},
    {-1.5e-300, 6, 6, "-1.5E-300"},
    {5e-324, 6, 6, "4.94066E-324"},
    // Table cells (P = 4, D = 4).
    {1234.5, 4, 4, "1235"},
    {12345, 4, 4, "1.235E0004"},
    {0.000015, 4, 4, "1.5E-0005"},
    {0.35, 4, 4, "0.35"},
    {2.9999999999, 4, 4, "3"},
    {2.3076923, 4, 4, "2.308"},
    {20000.0000001, 4, 4, "2E0004"},
    {1000, 4, 4, "1000"},
    {9999.5, 4, 4, "1E0004"},
    {0.00099995, 4, 4, "0.001"},
    {-12345678, 4, 4, "-1.235E0007"},
    {1e-100, 4, 4, "1E-0100"},
    // Exponent filling only for D up to 4.
    {1e-5, 6, 0, "1E-5"},
    {1e-5, 6, 2, "1E-05"},
    {1e-5, 6, 5, "1E-5"},
    {0.5, 1, 4, "0.5"},
    {0.25, 1, 4, "0.3"},
    // 18 significant digits are kept before rounding: halves are judged on them.
    {0.125, 2, 4, "0.13"},
    {2.5, 1, 4, "3"},
};

TEST(NumberFormatTest, EjemplosConAmbosSeparadores)
{
    for (const Caso& c : kCasos) {
        EXPECT_EQ(FormatoGeneral(c.x, c.p, c.d, '.'), c.conPunto) << c.x << " P=" << c.p << " D=" << c.d;
        std::string conComa = c.conPunto;
        // Replacing the point is enough to get the comma text, since the separator changes no
        // digit, sign or exponent.
        for (char& ch : conComa)
            if (ch == '.')
                ch = ',';
        EXPECT_EQ(FormatoGeneral(c.x, c.p, c.d, ','), conComa) << c.x;
    }
}

TEST(NumberFormatTest, AtajosDeValorYCelda)
{
    // The same number goes through both shortcuts: they differ in the exponent, bare for a value
    // and filled to four digits for a cell.
    EXPECT_EQ(FormatoValor(0.000015, ','), "1,5E-5");
    EXPECT_EQ(FormatoCelda(0.000015, ','), "1,5E-0005");
}

TEST(NumberFormatTest, ValoresNoFinitosNoRompen)
{
    EXPECT_EQ(FormatoGeneral(std::numeric_limits<double>::quiet_NaN(), 6, 6, '.'), "NAN");
    EXPECT_EQ(FormatoGeneral(-std::numeric_limits<double>::infinity(), 6, 6, '.'), "-INF");
    // A precision out of range is brought to the nearest limit instead of failing: 40 gives 18
    // significant digits, where the binary value of 1/3 shows its tail 315, and 0 gives one digit.
    EXPECT_EQ(FormatoGeneral(1.0 / 3.0, 40, 6, '.'), "0.333333333333333315");
    EXPECT_EQ(FormatoGeneral(1.0 / 3.0, 0, 6, '.'), "0.3");
}

} // namespace
} // namespace quenfor
