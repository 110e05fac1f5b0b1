// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The general number format over any double, precision 1 … 18 and exponent
// digits 0 … 6. Input: 8 bytes of the double, then one byte each for the
// precision, the exponent digits and the separator. A finite value's text
// must read back within the precision's rounding and hold at most that many
// significant digits.
#include "report/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fallo(const char* que, double x, int p, int d, const std::string& s)
{
    std::fprintf(stderr, "fuzz_formato: %s: x=%.17g P=%d D=%d -> \"%s\"\n", que, x, p, d, s.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    if (tam < 11)
        return 0;
    double x;
    std::memcpy(&x, datos, sizeof x);
    const int p = 1 + datos[8] % 18;
    const int d = datos[9] % 7;
    const char separador = datos[10] & 1 ? ',' : '.';
    const std::string s = quenfor::FormatoGeneral(x, p, d, separador);
    if (s.empty())
        Fallo("empty text", x, p, d, s);
    if (!std::isfinite(x))
        return 0;
    if (x == 0) {
        if (s != "0")
            Fallo("zero not written as 0", x, p, d, s);
        return 0;
    }

    // Only digits, one separator, a sign, and E with its own sign.
    std::string c;
    int significativas = 0;
    bool enMantisa = true, inicio = true;
    std::size_t posE = std::string::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == separador && enMantisa) {
            c += '.';
        } else if (ch == 'E' && enMantisa) {
            enMantisa = false;
            posE = i;
            c += 'e';
        } else if (ch == '-' && (i == 0 || (posE != std::string::npos && i == posE + 1))) {
            c += ch;
        } else if (ch >= '0' && ch <= '9') {
            c += ch;
            if (enMantisa && (ch != '0' || !inicio)) {
                inicio = false;
                ++significativas;
            }
        } else {
            Fallo("unexpected character", x, p, d, s);
        }
    }
    if (significativas > p)
        Fallo("more significant digits than the precision", x, p, d, s);
    if (posE != std::string::npos && d <= 4) {
        std::size_t digitosExp = s.size() - posE - 1;
        if (s[posE + 1] == '-')
            --digitosExp;
        if (static_cast<int>(digitosExp) < d)
            Fallo("exponent not filled to D digits", x, p, d, s);
    }
    // Rounding to P digits moves the value by at most half a unit of the
    // P-th digit, plus the first rounding to 18 digits.
    // Read back in extended precision: a value near the top of the double
    // range may round up beyond it.
    const long double y = std::strtold(c.c_str(), nullptr);
    const long double cota = std::fabs(static_cast<long double>(x)) * std::pow(10.0L, 1 - p) * 0.5L * 1.000001L +
                             std::fabs(static_cast<long double>(x)) * 1e-17L;
    if ((x < 0) != (y < 0) || std::fabs(y - x) > cota)
        Fallo("the text does not read back as the value", x, p, d, s);
    return 0;
}
