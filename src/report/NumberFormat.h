// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string>

namespace quenfor {

// The report's one number format: `precision` significant digits (1 … 18),
// scientific notation outside 0.0001 ≤ |x| < 10^precision, and an exponent
// filled with zeros to `exponentDigits` digits when that is 0 … 4.
std::string FormatoGeneral(double x, int precision, int exponentDigits, char separador);

// The two uses in the report: single values and table cells.
inline std::string FormatoValor(double x, char sep) { return FormatoGeneral(x, 6, 6, sep); }
inline std::string FormatoCelda(double x, char sep) { return FormatoGeneral(x, 4, 4, sep); }

} // namespace quenfor
