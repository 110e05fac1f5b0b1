// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Analisis.h"
#include "markov/OpcionExacta.h"
#include "problem/Hoja.h"

#include <string>
#include <vector>

namespace quenfor {

// The chain's analyses as commands, the steps in the order of the other
// analyses: ValidarEstocastica (a failure ends in ValidacionFallida with its
// message), then the typed texts, then the numbers and the report lines.
// Conversion and input errors are thrown, and then nothing is appended.
// With `exacta` on (Analisis::opcionExacta() passes the window's or the
// batch tool's choice and the Cancel flag), the lines add exact fractions,
// or a note when they cannot be given; the classes need none.
Salida ComandoEstructura(const Hoja& hoja, char separador);
Salida ComandoEstacionarias(const Hoja& hoja, char separador, const OpcionExacta& exacta = {});
Salida ComandoAbsorcion(const Hoja& hoja, char separador, const OpcionExacta& exacta = {});
Salida ComandoVarianzaPasada(const Hoja& hoja, char separador, const OpcionExacta& exacta = {});

// From one state or from a distribution in the script writer's form (see
// LeerDistribucionTexto); an empty `inicial` or `pasos` does nothing.
Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::string& inicial, const std::string& pasos,
                        const OpcionExacta& exacta = {});
// From m probabilities typed one per state, as in a dialog with a cell per state.
Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::vector<std::string>& probabilidades,
                        const std::string& pasos, const OpcionExacta& exacta = {});

} // namespace quenfor
