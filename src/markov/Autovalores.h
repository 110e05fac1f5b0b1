// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Estructura.h"

#include <complex>
#include <optional>
#include <vector>

namespace quenfor {

struct Autovalores {
    // The eigenvalues of P (parts below 1e-14 taken as 0), largest modulus first; equal moduli by real part,
    // then imaginary part, largest first, so 1 leads and a conjugate pair
    // reads a + bi, a − bi.
    std::vector<std::complex<double>> valores;
    // The second-largest modulus |l2| (0 for one state): the rate at which
    // the chain forgets its start.
    double segundo = 0;
    // Kemeny's constant, the sum over the eigenvalues other than 1 of
    // 1/(1 − l), real part; only for an irreducible chain.
    std::optional<double> kemeny;
    // For an irreducible aperiodic reversible chain: the smallest stationary
    // probability and the bound t_mix(1/4) <= log(1/(pi_min/4)) · t_rel.
    std::optional<double> piMinimo, cotaMezcla;
    bool reversible = false;
};

// With Eigen's real eigensolver on the m × m block.
Autovalores CalcularAutovalores(const Matriz100& P, const Estructura& e);

} // namespace quenfor
