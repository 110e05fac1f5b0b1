// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Conversion.h"

#include "base/Errors.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace quenfor {

namespace {

// An error's text travels as a C string and is read by a person: the typed
// text is quoted short, with any NUL in it made visible (see Citar).
[[noreturn]] void NoEsEntero(const std::string& texto)
{
    throw EConvertError("''" + Citar(texto) + "'' is not a valid integer value");
}

[[noreturn]] void NoEsReal(const std::string& texto)
{
    throw EConvertError("'" + Citar(texto) + "' is not a valid floating point value");
}

int ValorDigito(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v;
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// strtod against the "C" locale, whatever the process's locale is: the
// separator is this module's business, not the environment's.
locale_t LocaleC()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

std::int32_t StrToInt(const std::string& texto)
{
    std::size_t i = 0;
    const std::size_t n = texto.size();
    while (i < n && texto[i] == ' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && texto[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto[i] == '0' && (texto[i + 1] == 'x' || texto[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        NoEsEntero(texto);
    // Accumulate the magnitude with room for -2^31 and stop as soon as it
    // cannot fit, so a long run of digits never overflows the accumulator.
    const std::int64_t limite = negativo ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t valor = 0;
    for (; i < n; ++i) {
        const int d = ValorDigito(texto[i], base);
        if (d < 0)
            NoEsEntero(texto);
        valor = valor * base + d;
        if (valor > limite)
            NoEsEntero(texto);
    }
    return static_cast<std::int32_t>(negativo ? -valor : valor);
}

double StrToFloat(const std::string& texto, char separador)
{
    // Check the grammar ourselves and hand strtod a plain "C" form, so that
    // "inf", "nan", hexadecimal floats and thousands separators never pass.
    std::size_t i = 0;
    const std::size_t n = texto.size();
    while (i < n && texto[i] == ' ')
        ++i;
    std::string c;
    c.reserve(n);
    if (i < n && (texto[i] == '+' || texto[i] == '-'))
        c += texto[i++];
    std::size_t digitos = 0;
    while (i < n && EsDigito(texto[i])) {
        c += texto[i++];
        ++digitos;
    }
    if (i < n && texto[i] == separador) {
        c += '.';
        ++i;
        while (i < n && EsDigito(texto[i])) {
            c += texto[i++];
            ++digitos;
        }
    }
    if (digitos == 0)
        NoEsReal(texto);
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < n && (texto[i] == '+' || texto[i] == '-'))
            c += texto[i++];
        std::size_t digitosExp = 0;
        while (i < n && EsDigito(texto[i])) {
            c += texto[i++];
            ++digitosExp;
        }
        if (digitosExp == 0)
            NoEsReal(texto);
    }
    while (i < n && texto[i] == ' ')
        ++i;
    if (i != n)
        NoEsReal(texto);

    errno = 0;
    const double valor = strtod_l(c.c_str(), nullptr, LocaleC());
    // Underflow gives a denormal or zero, which passes; overflow fails.
    if (std::isinf(valor))
        NoEsReal(texto);
    return valor;
}

} // namespace quenfor
