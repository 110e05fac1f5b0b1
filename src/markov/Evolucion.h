// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Absorcion.h"

#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// The longest evolution shown: one report line per step.
constexpr int kMaxPasosEvolucion = 10000;

// All the probability on `estado` (counted from 1); raises EEntradaNoValida
// for a state outside 1 … m.
std::vector<double> DistribucionDesdeEstado(int estado, int m);

// m probabilities typed like the sheet's cells (a/b fractions or decimals
// with either separator). Raises the conversion's error for a text that is
// not a number, EEntradaNoValida for a wrong count, a negative entry or a
// total other than 1 (within the sheet's row tolerance).
// `nombres` name the states in the messages.
std::vector<double> LeerDistribucion(const std::vector<std::string>& textos, const std::vector<std::string>& nombres,
                                     char separador);
std::vector<double> LeerDistribucion(const std::vector<std::string>& textos, int m, char separador);

// The script writer's form: one state, by number ("3") or name ("AAA"), or m
// probabilities separated by spaces or ";" ("1/2 1/4 1/4", "0,5;0,25;0,25").
// With m > 1, one text is always read as a state (LeerEstado's error when it
// is not one); a name with blanks or ";" counts when the whole text is it.
std::vector<double> LeerDistribucionTexto(const std::string& texto, const std::vector<std::string>& nombres,
                                          char separador);
std::vector<double> LeerDistribucionTexto(const std::string& texto, int m, char separador);
// That form's parts, and whether they name one state.
std::vector<std::string> PartesDistribucion(const std::string& texto);
bool EsUnEstado(const std::vector<std::string>& partes, int m);
// The state (from 1, maybe out of range) the form names, when it names one.
std::optional<int> EstadoDeInicio(const std::string& texto, const std::vector<std::string>& nombres);

// The distribution after 0, 1, …, n steps ((n + 1) × m), n in 0 …
// kMaxPasosEvolucion (otherwise EEntradaNoValida). Each row of P is divided
// by its sum first, so rows accepted within the validation's tolerance do not
// make the total drift away from 1 over many steps.
Tabla2D Evolucion(const Matriz100& P, int m, const std::vector<double>& inicial, int n);

// The last row alone, p0·P^n for any n ≥ 0, the rows divided by their sums
// alike; by squaring P for large n.
std::vector<double> DistribucionTrasPasos(const Matriz100& P, int m, const std::vector<double>& inicial, int n);

} // namespace quenfor
