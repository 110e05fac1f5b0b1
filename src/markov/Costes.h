// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "exacto/Racional.h"
#include "markov/Estructura.h"

#include <atomic>
#include <string>
#include <vector>

namespace quenfor {

// The cost of each state as typed: m values like the sheet's cells (decimals
// or a/b fractions, negative ones are rewards), separated by blanks or ";".
// Raises the conversion's error for a text that is not a number and
// EEntradaNoValida for a wrong count.
std::vector<std::string> PartesCostes(const std::string& texto, int m);
std::vector<double> LeerCostes(const std::vector<std::string>& partes, char separador);

// What a cost per step in each state adds up to.
struct Costes {
    // The long-run average cost per step in each closed class: sum pi_j c_j.
    std::vector<double> porClase;
    // The same from each starting state: its classes' averages weighted by
    // the probability of ending in each.
    std::vector<double> porEstado;
    // The expected total cost before entering a closed class, from each
    // transient state (in the order of e.transitorios), the step's cost
    // counted at the state it is paid in.
    std::vector<double> total;
};
Costes CalcularCostes(const Matriz100& P, const Estructura& e, const std::vector<double>& c);

struct CostesQ {
    VectorQ porClase, porEstado, total;
};
// The same in fractions; rows must sum to exactly 1 (ENoExacto otherwise).
CostesQ CostesExactos(const MatrizQ& P, const Estructura& e, const VectorQ& c,
                      const std::atomic<bool>* cancelar = nullptr);

// The discount factor beta as typed, like a cell (fractions allowed). Raises
// the conversion's error for a text that is not a number and EEntradaNoValida
// unless 0 < beta < 1.
double LeerDescuento(const std::string& texto, char separador);
// v = (I − beta P)⁻¹ c: the expected sum of beta^n times the cost paid at step
// n, n = 0, 1, 2, …, from each state. I − beta P is strictly diagonally
// dominant, so the elimination without pivoting of ResolverLU is safe.
std::vector<double> CosteDescontado(const Matriz100& P, int m, const std::vector<double>& c, double beta);
VectorQ CosteDescontadoExacto(const MatrizQ& P, const VectorQ& c, const mpq_class& beta,
                              const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
