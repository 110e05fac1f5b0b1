// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <array>

namespace quenfor {

// A 100 × 100 matrix of doubles, row-major; entry (i, j) counted from 1 is at
// [i - 1][j - 1] and only the top-left n × n block is meaningful.
using Matriz100 = std::array<std::array<double, 100>, 100>;

// One right-hand side or solution vector of up to 100 entries.
using Vector100 = std::array<double, 100>;

} // namespace quenfor
