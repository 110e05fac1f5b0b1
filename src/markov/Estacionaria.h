// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Absorcion.h"
#include "markov/Estructura.h"

#include <vector>

namespace quenfor {

// The stationary distribution of P restricted to `estados`, a closed class,
// by the Grassmann–Taksar–Heyman elimination: additions, multiplications and
// divisions of non-negative numbers only, so no entry comes out negative and
// each keeps its relative accuracy. Entries follow `estados`; they sum to 1.
std::vector<double> EstacionariaGTH(const Matriz100& P, const std::vector<int>& estados);

struct Estacionarias {
    // One distribution over all m states per closed class (in the order of
    // e.clases), zero outside its class.
    std::vector<std::vector<double>> porClase;
    // The probability of ending in each closed class from each state (m × e.cerradas).
    Tabla2D finales;
    // The long-run fraction of time in state j starting from state i (m × m):
    // the limit of the averages (P + P^2 + … + P^n)/n, which is the limit of
    // P^n itself for the rows where e.filaConverge holds.
    Tabla2D limite;
};

Estacionarias CalcularEstacionarias(const Matriz100& P, const Estructura& e);

// The long-run fraction of time in each state from a start drawn from
// `inicial`: its mix of the rows of s.limite.
std::vector<double> FraccionALaLarga(const Estacionarias& s, const std::vector<double>& inicial);

} // namespace quenfor
