// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "exacto/Racional.h"

#include <atomic>
#include <string>
#include <vector>

namespace quenfor {

// The states of a set as the user types them: numbers from 1 or names
// (read as LeerEstado reads one state) separated by blanks, "," or ";", in
// any order, repeats ignored; at least one. Returns them counted from 0,
// ascending. A text that is neither raises LeerEstado's error, a number
// outside 1 … m EEntradaNoValida. Every command that takes a set of states
// reads it here.
std::vector<int> LeerConjuntoEstados(const std::string& texto, const std::vector<std::string>& nombres);

// Reaching a set A of states, for every starting state.
struct Alcance {
    std::vector<char> enConjunto; // the state is in A
    // The state can reach A along positive entries; outside these the
    // probability is exactly 0.
    std::vector<char> alcanza;
    // The chain reaches A with probability 1 from the state, decided on the
    // graph: no walk that avoids A leads to a state that cannot reach A.
    std::vector<char> seguro;
    std::vector<double> probabilidad; // of ever reaching A (time 0 counts on A)
    // Expected steps to reach A, set where `seguro` holds (0 on A).
    std::vector<double> pasos;
};

// The probabilities by elimination on the states that reach A, each pivot the
// mass its row sends away from the states not yet eliminated (never 1 − p_ii),
// the times the same way on the states reached with certainty.
Alcance CalcularAlcance(const Matriz100& P, int m, const std::vector<int>& conjunto);

// The same probabilities and times in fractions, from the exact P and the
// graph's answer `a` (probabilities where `alcanza`, times where `seguro`;
// the other entries are left 0). Needs rows that sum to exactly 1, else
// ENoExacto with its note.
struct AlcanceQ {
    VectorQ probabilidad, pasos;
};
AlcanceQ AlcanceExacto(const MatrizQ& P, const Alcance& a, const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
