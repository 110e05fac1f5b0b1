// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <string>

namespace quenfor {

// Longest fraction written out in a report line or table cell.
inline constexpr std::size_t kFraccionLegible = 24;

// "4/9", "-1/3", integers plain ("0", "1", "12"); always in lowest terms.
std::string TextoFraccionCompleta(const mpq_class& q);

// The full fraction when it has at most `limite` characters; otherwise a
// short note with the digits of numerator and denominator, e.g.
// "(fracción larga: 31 cifras / 29 cifras)". TextoFraccionCompleta gives the
// full value when it is asked for.
std::string TextoFraccion(const mpq_class& q, std::size_t limite = kFraccionLegible);

} // namespace quenfor
