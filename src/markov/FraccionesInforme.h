// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "exacto/Racional.h"
#include "markov/OpcionExacta.h"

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

// A square matrix of fractions as a report table after its decimal one: the
// heading, "\te1\te2\t…", then one row per state.
std::vector<std::string> LineasTablaFracciones(const MatrizQ& M, const OpcionExacta& opcion);

// Runs the exact part of an analysis. A refusal (ENoExacto) gives its note,
// which takes the place of the fractions; the decimal answer is kept. A
// cancel and other errors pass through.
std::string IntentarExacto(const std::function<void()>& calculo);

} // namespace quenfor
