// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Conversion.h"

#include "base/Errors.h"

#include <array>
#include <charconv>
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
    // Check the grammar ourselves and hand the C form to from_chars, so that
    // "inf", "nan", hexadecimal floats and thousands separators never pass.
    // The C form is built in a buffer on the stack; only a text longer than
    // it (hundreds of digits) takes the heap.
    std::size_t i = 0;
    const std::size_t n = texto.size();
    while (i < n && texto[i] == ' ')
        ++i;
    std::array<char, 64> pila;
    std::string monton;
    char* c = pila.data();
    if (n + 1 > pila.size()) {
        monton.resize(n + 1);
        c = monton.data();
    }
    std::size_t largo = 0;
    // from_chars takes no '+'; the sign is put back at the end.
    bool negativo = false;
    if (i < n && (texto[i] == '+' || texto[i] == '-'))
        negativo = texto[i++] == '-';
    std::size_t digitos = 0;
    while (i < n && EsDigito(texto[i])) {
        c[largo++] = texto[i++];
        ++digitos;
    }
    if (i < n && texto[i] == separador) {
        c[largo++] = '.';
        ++i;
        while (i < n && EsDigito(texto[i])) {
            c[largo++] = texto[i++];
            ++digitos;
        }
    }
    if (digitos == 0)
        NoEsReal(texto);
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        c[largo++] = 'e';
        ++i;
        if (i < n && (texto[i] == '+' || texto[i] == '-'))
            c[largo++] = texto[i++];
        std::size_t digitosExp = 0;
        while (i < n && EsDigito(texto[i])) {
            c[largo++] = texto[i++];
            ++digitosExp;
        }
        if (digitosExp == 0)
            NoEsReal(texto);
    }
    while (i < n && texto[i] == ' ')
        ++i;
    if (i != n)
        NoEsReal(texto);
    // from_chars rounds correctly, as strtod does, at a fraction of its
    // cost; out of range it gives no value, and strtod says what it is
    // (zero or a denormal below, infinity above).
    double valor = 0;
    if (std::from_chars(c, c + largo, valor).ec != std::errc()) {
        c[largo] = '\0';
        valor = strtod_l(c, nullptr, LocaleC());
    }
    // Underflow gives a denormal or zero, which passes; overflow fails.
    if (std::isinf(valor))
        NoEsReal(texto);
    return negativo ? -valor : valor;
}

} // namespace quenfor
