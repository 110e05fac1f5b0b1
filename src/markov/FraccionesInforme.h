// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "exacto/Racional.h"
#include "markov/OpcionExacta.h"
#include "report/Tabla.h"

#include <functional>
#include <string>
#include <vector>

namespace quenfor {

// Report texts of fractions laid out like the numbers they go with.
using CeldasTexto = std::vector<std::vector<std::string>>;

// A fraction as the report writes it, under the option's length rule.
std::string TextoQ(const mpq_class& q, const OpcionExacta& opcion);
std::vector<std::string> TextosQ(const VectorQ& v, const OpcionExacta& opcion);
CeldasTexto CeldasQ(const MatrizQ& M, const OpcionExacta& opcion);

// "0.444444" and "4/9" give "0.444444 (4/9)"; a short note, which already
// has its parentheses, is not wrapped again.
std::string ConFraccion(const std::string& decimal, const std::string& fraccion);

// The heading of the table of fractions that follows a table of decimals.
inline constexpr char kTituloFracciones[] = "La misma tabla en fracciones exactas:";

// What a table of fractions shows in place of a fraction too long to read.
inline constexpr char kCeldaLarga[] = "(larga)";

// The twin of a table of decimals: the heading, then `decimales`' own header
// and row labels with the fractions as cells, so a table over some of the
// states names the same states twice. Fractions TextoFraccion summed up in
// their digits become kCeldaLarga with one line after the table, or, when
// they are most of the table, one line instead of it.
std::vector<std::string> LineasTablaFracciones(const TablaInforme& decimales, const CeldasTexto& fracciones);

// Runs the exact part of an analysis. A refusal (ENoExacto) gives its note,
// which takes the place of the fractions; the decimal answer is kept. A
// cancel and other errors pass through. A row that does not sum to exactly 1
// is named by its state's name in `nombres`, when given.
std::string IntentarExacto(const std::function<void()>& calculo, const std::vector<std::string>& nombres = {});

} // namespace quenfor
