// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/Racional.h"

#include "problem/Conversion.h"
#include "problem/Validacion.h"

#include <cstdint>
#include <cstdlib>

namespace quenfor {

namespace {

// Beyond this power of ten a cell's exact value is refused rather than
// built: the double conversion has long turned such a value into zero (or a
// subnormal), and fractions of thousands of digits would only stall the
// exact work that follows.
constexpr long kEscalaMaxima = 4000;

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// A decimal text the double conversion has already accepted with this
// separator, so its grammar is known good: blanks, a sign, digits with at
// most one separator, an optional exponent, blanks.
mpq_class DecimalExacto(const std::string& texto, char separador)
{
    std::size_t i = 0;
    const std::size_t n = texto.size();
    while (i < n && texto[i] == ' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == '+' || texto[i] == '-'))
        negativo = texto[i++] == '-';
    std::string digitos;
    long escala = 0;
    while (i < n && EsDigito(texto[i]))
        digitos += texto[i++];
    if (i < n && texto[i] == separador) {
        ++i;
        while (i < n && EsDigito(texto[i])) {
            digitos += texto[i++];
            --escala;
        }
    }
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        bool expNegativo = false;
        if (i < n && (texto[i] == '+' || texto[i] == '-'))
            expNegativo = texto[i++] == '-';
        // Saturates: an exponent this large is refused below either way.
        long exponente = 0;
        while (i < n && EsDigito(texto[i])) {
            if (exponente < 1000000000L)
                exponente = exponente * 10 + (texto[i] - '0');
            ++i;
        }
        escala += expNegativo ? -exponente : exponente;
    }

    mpz_class mantisa(digitos, 10);
    if (mantisa == 0)
        return 0;
    if (negativo)
        mantisa = -mantisa;
    if (escala > kEscalaMaxima || escala < -kEscalaMaxima)
        throw ENoExacto("El valor \"" + texto.substr(0, texto.find('\0')) +
                        "\" tiene demasiadas cifras para escribirlo como fracción exacta");
    mpz_class potencia;
    mpz_ui_pow_ui(potencia.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(escala)));
    mpq_class q = escala >= 0 ? mpq_class(mantisa * potencia) : mpq_class(mantisa, potencia);
    q.canonicalize();
    return q;
}

} // namespace

// Every text the conversions accept is a finite decimal or a quotient of two
// integers, so its exact value always exists; the double in MatrizP is that
// value rounded. The exact value is never taken from the double: a cell
// whose exact value is too extreme to hold (see kEscalaMaxima) raises
// ENoExacto, and the exact part of the answer is left out with that note.
mpq_class LeerCeldaExacta(const std::string& texto, char separador)
{
    if (const auto barra = texto.find('/'); barra != std::string::npos) {
        const std::int32_t a = StrToInt(texto.substr(0, barra));
        const std::int32_t b = StrToInt(texto.substr(barra + 1));
        if (b == 0) {
            if (a == 0)
                throw EInvalidOp();
            throw EZeroDivide();
        }
        mpq_class q(mpz_class(static_cast<long>(a)), mpz_class(static_cast<long>(b)));
        q.canonicalize();
        return q;
    }
    const std::string normal = NormalizarDecimal(texto, separador);
    // The double conversion decides what passes and raises the same errors
    // (an overflow included) as the decimal route of LeerMatriz.
    StrToFloat(normal, separador);
    return DecimalExacto(normal, separador);
}

MatrizQ LeerMatrizExacta(const Hoja& hoja, char separador)
{
    const int n = hoja.Estados();
    MatrizQ P(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            P(i - 1, j - 1) = LeerCeldaExacta(hoja.Celda(j, i), separador);
    return P;
}

int FilaQueNoSumaUno(const MatrizQ& P)
{
    for (int i = 0; i < P.filas; ++i) {
        mpq_class suma = 0;
        for (int j = 0; j < P.columnas; ++j)
            suma += P(i, j);
        if (suma != 1)
            return i;
    }
    return -1;
}

} // namespace quenfor
