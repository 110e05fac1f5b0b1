// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/Sistema.h"

#include "exacto/Flint.h"

namespace quenfor {

void AFmpq(fmpq* destino, const mpq_class& q) { fmpq_set_mpq(destino, q.get_mpq_t()); }

mpq_class AMpq(const fmpq* q)
{
    mpq_class r;
    fmpq_get_mpq(r.get_mpq_t(), q);
    return r;
}

MatrizF::MatrizF(const MatrizQ& q)
{
    fmpq_mat_init(m_, q.filas, q.columnas);
    for (int i = 0; i < q.filas; ++i)
        for (int j = 0; j < q.columnas; ++j)
            AFmpq(fmpq_mat_entry(m_, i, j), q(i, j));
}

MatrizQ MatrizF::AQ() const
{
    MatrizQ q(filas(), columnas());
    for (int i = 0; i < q.filas; ++i)
        for (int j = 0; j < q.columnas; ++j)
            q(i, j) = AMpq(fmpq_mat_entry(m_, i, j));
    return q;
}

std::optional<MatrizQ> ResolverExacto(const MatrizQ& A, const MatrizQ& B)
{
    const MatrizF a(A), b(B);
    // X takes B's shape, one column per right-hand side: a 3×3 A with a 3×2 B gives a 3×2 X. A
    // must be square, with as many rows as B.
    MatrizF x(B.filas, B.columnas);
    // FLINT returns zero for a singular A and leaves no solution in x, so x is read only after
    // this test.
    if (!fmpq_mat_solve(x.get(), a.get(), b.get()))
        return std::nullopt;
    return x.AQ();
}

std::optional<MatrizQ> InversaExacta(const MatrizQ& A)
{
    const MatrizF a(A);
    MatrizF x(A.filas, A.columnas);
    if (!fmpq_mat_inv(x.get(), a.get()))
        return std::nullopt;
    return x.AQ();
}

MatrizQ ProductoExacto(const MatrizQ& A, const MatrizQ& B)
{
    const MatrizF a(A), b(B);
    // The outer sizes give the result: 2×3 by 3×4 is 2×4. A.columnas must equal B.filas.
    MatrizF c(A.filas, B.columnas);
    fmpq_mat_mul(c.get(), a.get(), b.get());
    return c.AQ();
}

} // namespace quenfor
