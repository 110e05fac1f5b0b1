// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"

namespace quenfor {

// The chain's one matrix product, C = A × B over the m × m block: every entry
// is a running sum s = 0; for k = 1 … m ascending, s += A(i,k)·B(k,j) with
// the product and the sum in extended precision and s rounded to double after
// each addition. Throws EOverflow when an entry leaves the double range.
//
// ProductoLiteral is that loop as written; Producto gives the same doubles
// faster (independent sums interleaved, rows split over threads for large m).
// C must not be A or B.
void ProductoLiteral(const Matriz100& A, const Matriz100& B, Matriz100& C, int m);
void Producto(const Matriz100& A, const Matriz100& B, Matriz100& C, int m);

// One row of the product: salida = fila × B. The same doubles as the row of
// Producto; salida must not alias fila.
void ProductoFila(const double* fila, const Matriz100& B, double* salida, int m);

// Two rows in one pass over B, each with ProductoFila's doubles: the two
// sums advance side by side. No output may alias an input.
void ProductoDosFilas(const double* fila0, const double* fila1, const Matriz100& B, double* salida0,
                      double* salida1, int m);

} // namespace quenfor
