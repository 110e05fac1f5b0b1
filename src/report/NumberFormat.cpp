// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quenfor {

std::string FormatoGeneral(double x, int precision, int exponentDigits, char separador)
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

} // namespace quenfor
