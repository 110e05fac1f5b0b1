// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Producto.h"

#include "problem/Aritmetica.h"

#include <cmath>
#include <thread>

namespace quenfor {

namespace {

// An entry that overflowed stays infinite (or becomes NaN) through the rest
// of its sum, so one check at the end reports it.
void ComprobarFila(const double* fila, int m)
{
    for (int j = 0; j < m; ++j)
        if (!std::isfinite(fila[j]))
            throw EOverflow();
}

} // namespace

void ProductoLiteral(const Matriz100& A, const Matriz100& B, Matriz100& C, int m)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double s = 0;
            for (int k = 0; k < m; ++k)
                s = Almacenar(s + static_cast<Extendido>(A[i][k]) * B[k][j]);
            C[i][j] = s;
        }
}

void ProductoFila(const double* fila, const Matriz100& B, double* salida, int m)
{
    // k outermost: the m sums of the row advance together, one term each per
    // step, so the extended-precision additions of different entries overlap
    // while each entry still adds its terms in ascending k.
    for (int j = 0; j < m; ++j)
        salida[j] = 0;
    for (int k = 0; k < m; ++k) {
        const Extendido a = fila[k];
        const double* b = B[k].data();
        for (int j = 0; j < m; ++j)
            salida[j] = static_cast<double>(salida[j] + a * b[j]);
    }
    ComprobarFila(salida, m);
}

void Producto(const Matriz100& A, const Matriz100& B, Matriz100& C, int m)
{
    for (int i = 0; i < m; ++i)
        ProductoFila(A[i].data(), B, C[i].data(), m);
}

} // namespace quenfor
