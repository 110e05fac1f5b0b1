// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"

namespace quenfor {

// Solves A·x = b for n ≤ 100 by Doolittle elimination without pivoting on a
// private copy of A; b[0 … n-1] receives x. A zero pivot ends in EZeroDivide
// or EInvalidOp at the back substitution; overflow in EOverflow.
void ResolverLU(int n, Matriz100 A, Vector100& b);

// Elimination step k alone, without the overflow checks: a value out of range
// stays infinite or NaN in the matrix, where the caller can look for it.
void PasoEliminacionSinComprobar(Matriz100& a, int n, int k);

// True when no entry of the leading n × n block is infinite or NaN. A value
// that leaves the double range in an elimination step stays non-finite in
// its cell through every later step, so one look at the eliminated matrix
// tells whether a checked elimination would have raised an error.
bool EliminacionFinita(const Matriz100& a, int n);

// The substitutions of ResolverLU on `a`, already eliminated with every value
// finite: b[0 … n-1] receives x, with the same doubles and errors.
void SustituirLU(int n, const Matriz100& a, Vector100& b);

} // namespace quenfor
