// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Absorcion.h"
#include "markov/Estructura.h"

#include <optional>
#include <vector>

namespace quenfor {

// First-passage times of an irreducible chain, by state reduction: every
// mean and variance is a sum of non-negative terms (see the .cpp).
struct VarianzaPasada {
    std::vector<double> estacionaria;
    Tabla2D media;    // expected steps from i to reach j (on the diagonal, to return to i)
    Tabla2D varianza; // their variance
};

class Ayudante;

// Nothing for a chain that is not irreducible: some first passages never
// happen there. Times beyond the double range raise EOverflow. With
// `ayudante`, its thread takes half the targets.
std::optional<VarianzaPasada> CalcularVarianzaPasada(const Matriz100& P, const Estructura& e,
                                                     Ayudante* ayudante = nullptr);

} // namespace quenfor
