// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Absorcion.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/VarianzaPasada.h"

#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// The report lines of the chain's analyses, each starting with its title.
// Single values use the report's value format, table cells its cell format;
// every text stays within Windows-1252, as solution files are written.

std::vector<std::string> TextoEstructura(const Estructura& e);

std::vector<std::string> TextoEstacionarias(const Estructura& e, const Estacionarias& s, char separador);

std::vector<std::string> TextoAbsorcion(const Estructura& e, const Absorcion& a, char separador);

std::vector<std::string> TextoVarianzaPasada(const Estructura& e, const std::optional<VarianzaPasada>& v,
                                             char separador);

// `estadoInicial` counted from 1 when the chain starts from one state, 0 when
// the initial distribution was typed; `evolucion` as Evolucion returns it.
std::vector<std::string> TextoEvolucion(const Estructura& e, const Estacionarias& s,
                                        const std::vector<double>& inicial, int estadoInicial,
                                        const Tabla2D& evolucion, char separador);

} // namespace quenfor
