// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "exacto/Racional.h"

#include <atomic>
#include <string>
#include <vector>

namespace quenfor {

// A partition of the states as the user types it: groups separated by "|",
// each group a set of states as LeerConjuntoEstados reads it ("1 2 | 3 4 5",
// names allowed). Every state must be in exactly one group; an empty group, a
// state in two groups or a state in none raises EEntradaNoValida naming it.
// The groups keep the typed order, their states ascending, counted from 0.
using Grupos = std::vector<std::vector<int>>;
Grupos LeerParticion(const std::string& texto, const std::vector<std::string>& nombres);

// Two sums into a group count as equal when they differ by at most this much
// of the larger one (or of 1, for sums near 0).
inline constexpr double kToleranciaAgregacion = 1e-12;

// Strong lumpability: every state of a group sends the same probability into
// each group, and then the groups make a chain of their own.
template <class T>
struct AgregacionDe {
    bool agregable = true;
    // When not: the pair of groups whose sums differ most, and two states of
    // `origen` (ascending) with the smallest and largest sum into `destino`.
    int origen = -1, destino = -1, estadoA = -1, estadoB = -1;
    T valorA{}, valorB{};
    // When it is: the lumped chain, group by group, in the groups' order.
    std::vector<std::vector<T>> agregada;
};
using Agregacion = AgregacionDe<double>;
using AgregacionQ = AgregacionDe<mpq_class>;

Agregacion CalcularAgregacion(const Matriz100& P, const Grupos& grupos);
// The same decided with fractions: equal means equal.
AgregacionQ AgregacionExacta(const MatrizQ& P, const Grupos& grupos, const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
