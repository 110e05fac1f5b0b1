// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Analisis.h"
#include "markov/Estructura.h"

#include <string>
#include <vector>

namespace quenfor {

class Cadena;

// The working a student writes before the answer, shown when the run asks
// for it: the equations the answer solves, or the blocks it is computed
// from. Lines go right after the analysis' title.

// The balance equations p = p·P of the chain, or of each closed class
// (`porClases`), with the sum to 1; each coefficient as the user typed it.
std::vector<std::string> PlanteamientoEstacionaria(const Cadena& cadena, const Estructura& e, bool porClases);

// P with the transient states first, the blocks Q and R and the matrix
// I − Q that the fundamental matrix inverts; empty with no transient state.
std::vector<std::string> PlanteamientoAbsorcion(const Cadena& cadena, const Estructura& e, const Contexto& x);

// `lineas` with `planteamiento` put after its first line (the title).
void AnadirPlanteamiento(std::vector<std::string>& lineas, const std::vector<std::string>& planteamiento);

} // namespace quenfor
