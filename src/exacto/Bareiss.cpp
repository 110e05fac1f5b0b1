// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/Sistema.h"

#include <utility>
#include <vector>

namespace quenfor {

std::optional<MatrizQ> ResolverBareiss(const MatrizQ& A, const MatrizQ& B, const std::atomic<bool>* cancelar)
{
    const int n = A.filas, k = B.columnas, ancho = n + k;
    if (n == 0)
        return MatrizQ(0, k);
    // [A | B] with each row multiplied by the lcm of its denominators: the
    // same system in integers.
    std::vector<std::vector<mpz_class>> M(n, std::vector<mpz_class>(ancho));
    for (int i = 0; i < n; ++i) {
        mpz_class mcm = 1;
        for (int j = 0; j < ancho; ++j)
            mpz_lcm(mcm.get_mpz_t(), mcm.get_mpz_t(), (j < n ? A(i, j) : B(i, j - n)).get_den_mpz_t());
        for (int j = 0; j < ancho; ++j) {
            const mpq_class& q = j < n ? A(i, j) : B(i, j - n);
            M[i][j] = q.get_num() * (mcm / q.get_den());
        }
    }
    // Each step's entries are 2×2 determinants divided exactly by the
    // previous pivot, so they stay minors of the matrix and grow no faster
    // than the determinant.
    mpz_class anterior = 1, t;
    for (int p = 0; p < n; ++p) {
        ComprobarCancelarExacto(cancelar);
        int fila = p;
        while (fila < n && M[fila][p] == 0)
            ++fila;
        if (fila == n)
            return std::nullopt;
        std::swap(M[p], M[fila]);
        for (int i = p + 1; i < n; ++i) {
            for (int j = p + 1; j < ancho; ++j) {
                t = M[p][p] * M[i][j];
                mpz_submul(t.get_mpz_t(), M[i][p].get_mpz_t(), M[p][j].get_mpz_t());
                mpz_divexact(M[i][j].get_mpz_t(), t.get_mpz_t(), anterior.get_mpz_t());
            }
            M[i][p] = 0;
        }
        anterior = M[p][p];
    }
    // Back substitution of det·x, which is an integer vector (Cramer), so
    // every division is exact; x is then that over the determinant.
    const mpz_class& det = M[n - 1][n - 1];
    MatrizQ X(n, k);
    std::vector<mpz_class> y(n);
    for (int c = 0; c < k; ++c) {
        ComprobarCancelarExacto(cancelar);
        for (int i = n - 1; i >= 0; --i) {
            t = det * M[i][n + c];
            for (int j = i + 1; j < n; ++j)
                mpz_submul(t.get_mpz_t(), M[i][j].get_mpz_t(), y[j].get_mpz_t());
            mpz_divexact(y[i].get_mpz_t(), t.get_mpz_t(), M[i][i].get_mpz_t());
            X(i, c) = mpq_class(y[i], det);
            X(i, c).canonicalize();
        }
    }
    return X;
}

} // namespace quenfor
