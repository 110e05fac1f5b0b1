// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <cstdint>
#include <string>

namespace quenfor {

// A typed text as a signed 32-bit integer: leading blanks, one sign, decimal
// digits or "$"/"0x" and hexadecimal digits, and nothing after them.
// Throws EConvertError "''%s'' is not a valid integer value".
std::int32_t StrToInt(const std::string& texto);

// A typed text as a double with the given decimal separator: blanks around
// it, a sign, digits with at most one separator, an E/e exponent; no
// thousands separators. A value beyond the double range fails.
// Throws EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const std::string& texto, char separador);

} // namespace quenfor
