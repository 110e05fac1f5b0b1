// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Matrices.h"

namespace quenfor {

// Solves A·x = b for n ≤ 100 by Doolittle elimination without pivoting on a
// private copy of A; b[0 … n-1] receives x. A zero pivot ends in EZeroDivide
// or EInvalidOp at the back substitution; overflow in EOverflow.
void ResolverLU(int n, Matriz100 A, Vector100& b);

// ResolverLU on `a` itself, whose elimination steps 0 … desde-1 are already
// done: the same doubles and errors as ResolverLU on the original matrix.
void ResolverLUDesde(int n, Matriz100& a, Vector100& b, int desde);

// Elimination step k alone, without the overflow checks: a value out of range
// stays infinite or NaN in the matrix, where the caller can look for it.
void PasoEliminacionSinComprobar(Matriz100& a, int n, int k);

} // namespace quenfor
