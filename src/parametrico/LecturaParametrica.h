// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// For the folder's own sources only.

#include "parametrico/Funcion.h"

#include <string>
#include <vector>

namespace quenfor::parametrico {

// The most parameters a chain may have, and the highest degree a cell's
// formula may reach.
inline constexpr int kMaxParametros = 8;
inline constexpr long kGradoMaximoCelda = 60;

// Whether the text names a parameter: a formula, not a number ("1e-3"
// names none).
bool TieneLetras(const std::string& texto);

// The parameters named in the texts: words of ASCII letters and digits that
// begin with a letter, sorted, each once. A word that is too long or too many
// of them raises EEntradaNoValida.
std::vector<std::string> NombresParametros(const std::vector<std::string>& textos);

// A cell's text as a rational function of the parameters of `v`. The
// grammar: numbers (digits with a decimal point or comma), parameters,
// + - * / and ^ with a whole exponent, brackets; a product is always written
// with "*" ("2p" is refused, saying so). A text it cannot read raises
// EEntradaNoValida with `donde` ("La celda de e1 a e2") and the reason.
Funcion LeerExpresion(const std::string& texto, const Variables& v, const std::string& donde);

} // namespace quenfor::parametrico
