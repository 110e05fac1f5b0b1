// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// For the folder's own sources only: FLINT's headers are not visible to the
// targets that link quenfor_exacto.

#include "exacto/Racional.h"

#include <flint/fmpq_mat.h>
#include <flint/fmpz_mat.h>

namespace quenfor {

// An fmpq_mat_t that frees itself.
class MatrizF {
public:
    MatrizF(int filas, int columnas) { fmpq_mat_init(m_, filas, columnas); }
    explicit MatrizF(const MatrizQ& q);
    MatrizF(const MatrizF&) = delete;
    MatrizF& operator=(const MatrizF&) = delete;
    ~MatrizF() { fmpq_mat_clear(m_); }

    fmpq_mat_struct* get() { return m_; }
    const fmpq_mat_struct* get() const { return m_; }
    int filas() const { return static_cast<int>(fmpq_mat_nrows(m_)); }
    int columnas() const { return static_cast<int>(fmpq_mat_ncols(m_)); }
    fmpq* operator()(int i, int j) const { return fmpq_mat_entry(m_, i, j); }

    MatrizQ AQ() const;

private:
    fmpq_mat_t m_;
};

// An fmpz_mat_t that frees itself.
class MatrizZ {
public:
    MatrizZ(int filas, int columnas) { fmpz_mat_init(m_, filas, columnas); }
    MatrizZ(const MatrizZ&) = delete;
    MatrizZ& operator=(const MatrizZ&) = delete;
    ~MatrizZ() { fmpz_mat_clear(m_); }

    fmpz_mat_struct* get() { return m_; }
    const fmpz_mat_struct* get() const { return m_; }
    fmpz* operator()(int i, int j) const { return fmpz_mat_entry(m_, i, j); }

private:
    fmpz_mat_t m_;
};

void AFmpq(fmpq* destino, const mpq_class& q);
mpq_class AMpq(const fmpq* q);

// P as A / D: A an integer matrix, D the lcm of P's denominators.
void Entera(const MatrizQ& P, MatrizZ& A, mpz_class& D);

class Presupuesto;

// G = (I − P + 1·e1ᵀ)⁻¹ (1 added to every entry of the first column) for a
// P whose rows sum to 1; false when it is singular, which happens exactly
// when the chain has more than one closed class. G plays the part of the
// fundamental matrix Z = (I − P + W)⁻¹ with P's own small entries where W
// would bring π's long fractions into every entry: its first row is π,
// and the mean first-passage times are (G_jj − G_ij) / π_j off the diagonal
// and 1 / π_j on it, as with Z. The work is charged to `presupuesto`, which
// refuses it with ENoExacto before it starts when it would not fit; so for
// the two below.
bool InversaG(const MatrizF& P, MatrizF& G, Presupuesto& presupuesto);

// Those mean times into M; false when some π_j is 0 (a transient state, which
// some state can then never reach).
bool MediasDesdeG(const MatrizF& G, MatrizF& M, Presupuesto& presupuesto);

// π of an irreducible chain: π(I − P) = 0 with its last equation replaced by
// the sum; pi is 1 × m. False when that system is singular.
bool Estacionaria(const MatrizF& P, MatrizF& pi, Presupuesto& presupuesto);

// The note for the report when the fractions of n steps would take too
// long: about `cifras` digits each.
[[noreturn]] void FueraDePresupuesto(long n, double cifras);

} // namespace quenfor
