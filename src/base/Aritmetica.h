// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Errors.h"

#include <cmath>

namespace quenfor {

// Products and sums are evaluated in the 80-bit extended format (long double
// on x86-64) and rounded to double when stored. Storing a value beyond the
// double range is an overflow, never an infinity.
using Extendido = long double;

inline double Almacenar(Extendido valor)
{
    const double d = static_cast<double>(valor);
    if (std::isnan(d))
        throw EInvalidOp();
    if (std::isinf(d))
        throw EOverflow();
    return d;
}

// a / b in extended precision: 0/0 is an invalid operation, x/0 a division
// by zero.
inline double Dividir(Extendido a, Extendido b)
{
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Almacenar(a / b);
}

} // namespace quenfor
