// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quenfor {

namespace {

// 10^0 … 10^22, the powers that times a 53-bit significand fit in 128 bits.
constexpr auto kPotencias10 = [] {
    std::array<unsigned __int128, 23> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i)
        t[i] = t[i - 1] * 10;
    return t;
}();
constexpr std::uint64_t k10a17 = 100000000000000000ULL;

// The first 18 significant digits of a > 0, correctly rounded (ties to
// even), into d[0 … 17]; returns the decimal exponent of d[0]. These are the
// digits of std::to_chars with 17 decimals in scientific form; for the usual
// magnitudes they come from one exact 128-bit product instead: a = M·2^q, so
// a·10^s = M·10^s / 2^-q, rounded to an integer of 18 digits.
int Digitos18(double a, char* d)
{
    int exp2 = 0;
    const double f = std::frexp(a, &exp2);
    const int q = exp2 - 53;
    // floor(log10 a) is this or one more: log10(2) ≈ 78913 / 2^18 from below.
    int e10 = ((exp2 - 1) * 78913) >> 18;
    if (q <= 0) { // below 2^53; with s ≤ 22 below, a ≥ 10^-5 and the shift is at most 69
        for (int intento = 0; intento < 3; ++intento) {
            const int s = 17 - e10;
            if (s < 0 || s > 22)
                break;
            const auto mantisa = static_cast<std::uint64_t>(std::ldexp(f, 53));
            const unsigned __int128 y = static_cast<unsigned __int128>(mantisa) * kPotencias10[s];
            const int corrimiento = -q;
            unsigned __int128 n = y >> corrimiento;
            if (corrimiento > 0) {
                const unsigned __int128 resto = y - (n << corrimiento);
                const unsigned __int128 mitad = static_cast<unsigned __int128>(1) << (corrimiento - 1);
                if (resto > mitad || (resto == mitad && (n & 1)))
                    ++n;
            }
            // The exponent guessed from the binary one may be one short.
            if (n < k10a17) {
                --e10;
                continue;
            }
            if (n > 10 * static_cast<unsigned __int128>(k10a17)) {
                ++e10;
                continue;
            }
            auto entero = static_cast<std::uint64_t>(n);
            if (entero == 10 * k10a17) { // rounded up to the next power of ten
                entero = k10a17;
                ++e10;
            }
            std::to_chars(d, d + 18, entero);
            return e10;
        }
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
    d[0] = buf[0];
    std::memcpy(d + 1, buf + 2, 17); // "d." then 17 digits, "e", the sign, the exponent
    int exponente = 0;
    for (const char* p = buf + 21; p < r.ptr; ++p)
        exponente = exponente * 10 + (*p - '0');
    return buf[20] == '-' ? -exponente : exponente;
}

} // namespace

// A report can hold tens of thousands of cells, so the text is built in a
// fixed buffer: no temporary strings and one std::string at the end.
std::string FormatoGeneral(double x, int precision, int exponentDigits, char separador)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    if (x == 0)
        return "0";
    precision = std::clamp(precision, 1, 18);

    char digitos[19];
    digitos[18] = '\0';                           // with 18 digits asked for there is nothing to round
    int e = Digitos18(std::fabs(x), digitos) + 1; // |x| = 0.d1d2… × 10^e

    // Round to `precision` digits, halves away from zero on the decimal digits.
    int k = precision;
    if (digitos[precision] >= '5') {
        int i = precision - 1;
        while (i >= 0 && digitos[i] == '9')
            digitos[i--] = '0';
        if (i < 0) {
            digitos[0] = '1'; // all nines: 0.99…9 became 0.100…0 one place up
            ++e;
        } else {
            ++digitos[i];
        }
    }
    while (k > 1 && digitos[k - 1] == '0')
        --k;

    char s[48];
    char* o = s;
    if (x < 0)
        *o++ = '-';
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            *o++ = '0';
            *o++ = separador;
            o = std::fill_n(o, -e, '0');
            o = std::copy_n(digitos, k, o);
        } else {
            o = std::copy_n(digitos, std::min(e, k), o);
            if (k < e)
                o = std::fill_n(o, e - k, '0');
            else if (k > e) {
                *o++ = separador;
                o = std::copy(digitos + e, digitos + k, o);
            }
        }
    } else {
        *o++ = digitos[0];
        if (k > 1) {
            *o++ = separador;
            o = std::copy(digitos + 1, digitos + k, o);
        }
        *o++ = 'E';
        const int exponente = e - 1;
        if (exponente < 0)
            *o++ = '-';
        char ed[8];
        const int largo = static_cast<int>(std::to_chars(ed, ed + sizeof ed, std::abs(exponente)).ptr - ed);
        if (exponentDigits >= 0 && exponentDigits <= 4 && largo < exponentDigits)
            o = std::fill_n(o, exponentDigits - largo, '0');
        o = std::copy_n(ed, largo, o);
    }
    return std::string(s, o);
}

} // namespace quenfor
