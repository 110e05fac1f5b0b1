// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"
#include "base/Matrices.h"

#include <string>

namespace quenfor {

// The text to hand to the real conversion: unchanged when it converts with
// `separador`, otherwise with its first "," turned into "." (or, without a
// comma, its first "." into ","). Other errors propagate.
std::string NormalizarDecimal(const std::string& texto, char separador);

// One cell's text as a number: an a/b fraction (split at the first "/", each
// side an integer, divided in extended precision) or a decimal.
double LeerCelda(const std::string& texto, char separador);

// Converts every data cell inside the sheet's size into MatrizP, row by row,
// left to right: a/b fractions (split at the first "/", each side an integer,
// divided in extended precision) and decimals. The first cell that fails
// raises its error; the entries stored before it stay.
void LeerMatriz(const Hoja& hoja, Matriz100& MatrizP, char separador);

// LeerMatriz, then the row-sum test (|sum - 1| ≤ 0.000001, NaN fails).
// Returns true when every row passes; otherwise false with the message to
// show in `mensaje`. Conversion and arithmetic errors propagate.
bool ValidarMatriz(const Hoja& hoja, Matriz100& MatrizP, char separador, std::string& mensaje);

} // namespace quenfor
