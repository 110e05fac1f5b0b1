// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "exacto/Racional.h"
#include "markov/Estructura.h"

#include <atomic>
#include <vector>

namespace quenfor {

// Two flows pi_i p_ij and pi_j p_ji count as equal when they differ by at
// most this much of the larger one.
inline constexpr double kToleranciaReversible = 1e-12;

// Detailed balance and the entropy rate of one closed class, with its
// stationary distribution.
struct ReversibilidadClase {
    std::vector<int> estados;
    bool reversible = false;
    // The largest |pi_i p_ij − pi_j p_ji| and its pair (i < j, counted from
    // 0); 0 and -1, -1 when every pair balances exactly.
    double violacion = 0;
    int i = -1, j = -1;
    // −Σ pi_i p_ij log2 p_ij, in bits per step.
    double entropia = 0;
};

// One entry per closed class, in the structure's order.
std::vector<ReversibilidadClase> CalcularReversibilidad(const Matriz100& P, const Estructura& e);

// The largest |pi_i p_ij − pi_j p_ji| of each closed class in fractions (0
// exactly when the class is reversible). Needs rows that sum to exactly 1,
// else ENoExacto with its note.
std::vector<mpq_class> ViolacionExacta(const MatrizQ& P, const std::vector<std::vector<int>>& cerradas,
                                       const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
