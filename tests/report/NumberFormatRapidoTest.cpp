// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quenfor {
namespace {

// The format as it was first written, one std::string operation at a time:
// the texts of the fast one must match it byte for byte.
std::string FormatoReferencia(double x, int precision, int exponentDigits, char separador)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    if (x == 0)
        return "0";
    precision = std::clamp(precision, 1, 18);

    // The first 18 significant digits, correctly rounded: d.ddddddddddddddddde±x.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17);
    std::string digitos;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digitos += *p;
    const int exp10 = std::atoi(std::string(p + 1, static_cast<const char*>(r.ptr)).c_str());
    int e = exp10 + 1; // |x| = 0.d1d2… × 10^e

    // Round to `precision` digits, halves away from zero on the decimal digits.
    const bool arriba = digitos[precision] >= '5';
    digitos.resize(precision);
    if (arriba) {
        int i = precision - 1;
        while (i >= 0 && digitos[i] == '9') {
            digitos[i] = '0';
            --i;
        }
        if (i < 0) {
            digitos.insert(digitos.begin(), '1');
            digitos.pop_back();
            ++e;
        } else {
            ++digitos[i];
        }
    }
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();

    std::string s = x < 0 ? "-" : "";
    const int k = static_cast<int>(digitos.size());
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            s += '0';
            s += separador;
            s.append(-e, '0');
            s += digitos;
        } else {
            s += digitos.substr(0, std::min(e, k));
            if (k < e)
                s.append(e - k, '0');
            else if (k > e) {
                s += separador;
                s += digitos.substr(e);
            }
        }
    } else {
        s += digitos[0];
        if (k > 1) {
            s += separador;
            s += digitos.substr(1);
        }
        s += 'E';
        const int exponente = e - 1;
        if (exponente < 0)
            s += '-';
        std::string ed = std::to_string(std::abs(exponente));
        if (exponentDigits >= 0 && exponentDigits <= 4 && static_cast<int>(ed.size()) < exponentDigits)
            ed.insert(0, exponentDigits - ed.size(), '0');
        s += ed;
    }
    return s;
}

// Every precision; the exponent's filling and the separator, which only
// shape the text, as the report uses them and once more drawn at random.
void ComprobarIgual(double x, std::mt19937_64& g, int& fallos)
{
    const int exponentes[] = {-1, 0, 2, 4, 5, 6};
    for (int precision = 1; precision <= 18; ++precision)
        for (auto [exponente, separador] : {std::pair{4, '.'}, std::pair{exponentes[g() % 6], g() % 2 ? ',' : '.'}}) {
            const std::string esperado = FormatoReferencia(x, precision, exponente, separador);
            const std::string obtenido = FormatoGeneral(x, precision, exponente, separador);
            if (obtenido != esperado && ++fallos <= 10)
                ADD_FAILURE() << std::hexfloat << x << " P=" << precision << " D=" << exponente << ": " << obtenido
                              << " en vez de " << esperado;
        }
}

// Doubles of every kind: any bit pattern, the magnitudes a report shows,
// exact decimal halves (the ties of the rounding), their neighbours, the
// powers of ten and their neighbours, subnormals and the range's ends.
TEST(NumberFormatRapidoTest, MismosTextosQueElFormatoOriginal)
{
    std::mt19937_64 g(20261216);
    std::vector<double> valores{0.0,
                                -0.0,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                0x1p53,
                                0x1p53 - 1,
                                0x1p53 + 2,
                                1e-5,
                                9.99999999999999e-6,
                                1e18,
                                9.999999999999999e17};
    for (int i = 0; i < 5000; ++i) {
        double x;
        do
            x = std::bit_cast<double>(g());
        while (!std::isfinite(x));
        valores.push_back(x);
        valores.push_back(std::uniform_real_distribution<double>(-1e5, 1e5)(g));
        valores.push_back(std::uniform_real_distribution<double>(0, 1)(g));
        valores.push_back(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(g),
                                     std::uniform_int_distribution<int>(-80, 80)(g)));
    }
    for (int e = -330; e <= 308; ++e) {
        char texto[32];
        for (const char* forma : {"1e%d", "5e%d", "9.5e%d", "1.25e%d", "9.99995e%d", "4.99999999999999995e%d"}) {
            std::snprintf(texto, sizeof texto, forma, e);
            const double x = std::strtod(texto, nullptr);
            valores.push_back(x);
            valores.push_back(std::nextafter(x, 0.0));
            valores.push_back(std::nextafter(x, 1e308));
        }
    }
    for (int i = 0; i < 5000; ++i) {
        // d.ddd5 × 10^e, a tie at some precision when written in decimal.
        const int cifras = std::uniform_int_distribution<int>(1, 17)(g);
        std::string texto = "1.";
        for (int c = 1; c < cifras; ++c)
            texto += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(g));
        texto += "5e" + std::to_string(std::uniform_int_distribution<int>(-8, 20)(g));
        texto[0] = static_cast<char>('1' + std::uniform_int_distribution<int>(0, 8)(g));
        valores.push_back(std::strtod(texto.c_str(), nullptr));
    }
    int fallos = 0;
    for (const double x : valores) {
        ComprobarIgual(x, g, fallos);
        ComprobarIgual(-x, g, fallos);
    }
    EXPECT_EQ(fallos, 0);
}

} // namespace
} // namespace quenfor
