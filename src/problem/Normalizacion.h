// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <string>
#include <vector>

namespace quenfor {

// How far from 1 a row's sum may be for "Normalizar filas" to divide it by
// its sum: 0.1 %, which takes published percentages with two decimals (rows
// that sum to 99.97 or 100.02) and leaves a typing error (a row that sums to
// 0.9 or 1.1) for the row-sum check to refuse.
constexpr double kToleranciaNormalizar = 0.001;

// The decimals a normalised cell is written with: its value within 5e-13 of
// the cell divided by the sum, and each normalised row summing to exactly 1
// in decimal, so that the exact fractions take it too.
constexpr int kDecimalesNormalizar = 12;

// "Normalizar filas": every row whose sum fails the row-sum check but lies
// within kToleranciaNormalizar of 1, with no negative entry, gets new cell
// texts (decimals with `separador`): each cell divided by the row's sum.
// Rows that pass the check already, and empty or zero cells, keep their
// texts. Returns the note lines: the rule, then one line per row changed
// (its sum and the largest change of a cell) or left outside the tolerance.
// Conversion errors propagate, before any row changes.
std::vector<std::string> NormalizarFilas(Hoja& hoja, char separador);

} // namespace quenfor
