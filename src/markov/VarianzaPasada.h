// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Absorcion.h"
#include "markov/Estructura.h"

#include <optional>
#include <vector>

namespace quenfor {

// First-passage times of an irreducible chain, from the fundamental matrix
// Z = (I - P + W)^-1 (W: every row the stationary distribution).
struct VarianzaPasada {
    std::vector<double> estacionaria;
    Tabla2D media;    // expected steps from i to reach j (on the diagonal, to return to i)
    Tabla2D varianza; // their variance
};

// Nothing for a chain that is not irreducible: some first passages never
// happen there. A variance below zero beyond rounding means the solve lost
// its accuracy and raises EEntradaNoValida rather than show it.
std::optional<VarianzaPasada> CalcularVarianzaPasada(const Matriz100& P, const Estructura& e);

} // namespace quenfor
