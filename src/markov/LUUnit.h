// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Matrices.h"

namespace quenfor {

// Solves A·x = b for n ≤ 100 by Doolittle elimination without pivoting on a
// private copy of A; b[0 … n-1] receives x. A zero pivot ends in EZeroDivide
// or EInvalidOp at the back substitution; overflow in EOverflow.
void ResolverLU(int n, Matriz100 A, Vector100& b);

} // namespace quenfor
