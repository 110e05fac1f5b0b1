// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Analisis.h"
#include "problem/Hoja.h"

#include <string>
#include <vector>

namespace quenfor {

// The chain's analyses as commands, the steps in the order of the other
// analyses: ValidarEstocastica (a failure ends in ValidacionFallida with its
// message), then the typed texts, then the numbers and the report lines.
// Conversion and input errors are thrown, and then nothing is appended.
Salida ComandoEstructura(const Hoja& hoja, char separador);
Salida ComandoEstacionarias(const Hoja& hoja, char separador);
Salida ComandoAbsorcion(const Hoja& hoja, char separador);
Salida ComandoVarianzaPasada(const Hoja& hoja, char separador);

// From one state or from a distribution in the script writer's form (see
// LeerDistribucionTexto); an empty `inicial` or `pasos` does nothing.
Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::string& inicial, const std::string& pasos);
// From m probabilities typed one per state, as in a dialog with a cell per state.
Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::vector<std::string>& probabilidades,
                        const std::string& pasos);

} // namespace quenfor
