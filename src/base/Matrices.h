// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <array>
#include <cmath>

namespace quenfor {

// A 100 × 100 matrix of doubles, row-major; entry (i, j) counted from 1 is at
// [i - 1][j - 1] and only the top-left n × n block is meaningful.
using Matriz100 = std::array<std::array<double, 100>, 100>;

// One right-hand side or solution vector of up to 100 entries.
using Vector100 = std::array<double, 100>;

// Whether the `cuantos` values from `desde` on are all finite: the fast
// paths' check that nothing left the double range on the way.
inline bool TodosFinitos(const double* desde, int cuantos)
{
    for (int k = 0; k < cuantos; ++k)
        if (!std::isfinite(desde[k]))
            return false;
    return true;
}

} // namespace quenfor
