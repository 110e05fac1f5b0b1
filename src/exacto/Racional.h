// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Errors.h"
#include "problem/Hoja.h"

#include <gmpxx.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace quenfor {

// The exact part of an answer cannot be given (a system without a single
// solution, fractions beyond the size budget, a cell too extreme to hold
// exactly). The decimal answer is unaffected; what() is a Spanish note for
// the student that takes the place of the fractions.
class ENoExacto : public Error {
public:
    using Error::Error;
};

// A row that passed the decimal check's tolerance without summing to exactly
// 1: the note names it, by default as e1 … en, by its name when the caller
// knows the states' names.
class EFilaNoSumaUno : public ENoExacto {
public:
    EFilaNoSumaUno(int fila, std::string suma);
    // The note with the row's state called `nombre`.
    std::string Nota(const std::string& nombre) const;
    int fila() const { return fila_; }

private:
    int fila_;
    std::string suma_;
};

// A dense matrix of exact rationals, row-major, indexed from 0.
struct MatrizQ {
    int filas = 0;
    int columnas = 0;
    std::vector<mpq_class> v;

    MatrizQ() = default;
    MatrizQ(int f, int c) : filas(f), columnas(c), v(static_cast<std::size_t>(f) * c) {}

    mpq_class& operator()(int i, int j) { return v[static_cast<std::size_t>(i) * columnas + j]; }
    const mpq_class& operator()(int i, int j) const { return v[static_cast<std::size_t>(i) * columnas + j]; }
    bool operator==(const MatrizQ& o) const = default;
};

using VectorQ = std::vector<mpq_class>;

// A cell text as the exact rational it stands for, accepted and refused
// exactly as LeerMatriz accepts and refuses it, with the same errors: a/b
// splits at the first "/" into two 32-bit integers, anything else is a
// decimal after NormalizarDecimal (separator, exponent and all).
mpq_class LeerCeldaExacta(const std::string& texto, char separador);

// Every data cell of the sheet, row by row, like LeerMatriz; the first bad
// cell raises its error.
MatrizQ LeerMatrizExacta(const Hoja& hoja, char separador);

// The first row (from 0) whose exact sum is not 1, or -1 when every row sums
// to exactly 1. The validation lets a row through within 0.000001, so a
// sheet of 0.333333 cells passes it but is not a chain in exact terms.
int FilaQueNoSumaUno(const MatrizQ& P);

// Nothing when every row sums to exactly 1; otherwise raises EFilaNoSumaUno,
// whose note takes the place of the fractions of an analysis that needs a
// chain in exact terms, for the first such row and its sum.
void ExigirFilasQueSumanUno(const MatrizQ& P);

// Throws ECancelado once the flag (which may be null) is set.
inline void ComprobarCancelarExacto(const std::atomic<bool>* cancelar)
{
    if (cancelar && cancelar->load(std::memory_order_relaxed))
        throw ECancelado();
}

} // namespace quenfor
