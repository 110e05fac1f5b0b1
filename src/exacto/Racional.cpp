// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/Racional.h"

#include "problem/Conversion.h"
#include "problem/Validacion.h"

#include <cstdint>
#include <cstdlib>

namespace quenfor {

namespace {

// The longest exact value a cell may have, in bits of numerator and
// denominator together (about 1,200 digits: the smallest subnormal double
// needs 1,077 bits); a longer one, typed with thousands of digits, would
// only stall the exact work that follows.
constexpr std::size_t kBitsCelda = 4096;

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Names the cell by its typed text, cut short when long.
[[noreturn]] void SinFraccion(const std::string& tecleado, const char* porque)
{
    // The note goes into the report, which stays within Windows-1252: the
    // text is cut at a NUL rather than showing it.
    throw ENoExacto("El valor " + Citar(tecleado.substr(0, tecleado.find('\0'))) + porque +
                    ", así que no se dan fracciones exactas");
}

// A decimal text the double conversion has already accepted with this
// separator as `doble`, so its grammar is known good: blanks, a sign, digits
// with at most one separator, an optional exponent, blanks. `tecleado` is
// the cell's text before NormalizarDecimal, for the messages.
mpq_class DecimalExacto(const std::string& texto, char separador, double doble, const std::string& tecleado)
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
        // Saturates: an exponent this large makes the double 0 or infinite,
        // and such a text never reaches the power of ten below.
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
    // Below about 4.9e-324 the double is 0: the exact analyses would then
    // see an entry the decimal ones (and the chain's classes) do not.
    if (doble == 0)
        SinFraccion(tecleado, " es tan pequeño que los cálculos con decimales lo toman por 0");
    // The double is finite and not 0, so the power of ten is about as long
    // as the text's own digits.
    mpz_class potencia;
    mpz_ui_pow_ui(potencia.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(escala)));
    mpq_class q = escala >= 0 ? mpq_class(mantisa * potencia) : mpq_class(mantisa, potencia);
    q.canonicalize();
    if (mpz_sizeinbase(q.get_num_mpz_t(), 2) + mpz_sizeinbase(q.get_den_mpz_t(), 2) > kBitsCelda)
        SinFraccion(tecleado, " tiene demasiadas cifras");
    return q;
}

} // namespace

// Every text the conversions accept is a finite decimal or a quotient of two
// integers, so its exact value always exists; the double in MatrizP is that
// value rounded. The exact value is never taken from the double. Where the
// two cannot stand for the same chain (a nonzero value whose double is 0) or
// the exact one is too long to hold, the cell raises ENoExacto, and the exact
// part of the answer is left out with that note; the decimal answer stands.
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
    const double doble = StrToFloat(normal, separador);
    return DecimalExacto(normal, separador, doble, texto);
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

namespace {

std::string NotaFila(const std::string& nombre, const std::string& suma)
{
    return "Las fracciones exactas no se dan: la fila de " + nombre + " suma " + suma + " y no exactamente 1";
}

} // namespace

EFilaNoSumaUno::EFilaNoSumaUno(int fila, std::string suma)
    : ENoExacto(NotaFila("e" + std::to_string(fila + 1), suma)), fila_(fila), suma_(std::move(suma))
{}

std::string EFilaNoSumaUno::Nota(const std::string& nombre) const { return NotaFila(nombre, suma_); }

void ExigirFilasQueSumanUno(const MatrizQ& P)
{
    const int fila = FilaQueNoSumaUno(P);
    if (fila < 0)
        return;
    mpq_class suma = 0;
    for (int j = 0; j < P.columnas; ++j)
        suma += P(fila, j);
    throw EFilaNoSumaUno(fila, suma.get_str());
}

} // namespace quenfor
