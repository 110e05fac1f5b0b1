// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "exacto/Racional.h"

#include <atomic>
#include <string>
#include <vector>

namespace quenfor {

// The analyses of a chain's structure in exact rationals. The classes come
// from the graph of positive entries, which needs no fractions: states are
// numbered from 0, each closed class lists its states, and `transitorios`
// holds every state outside them. Like AnalisisExacto, a missing exact
// answer (or one past the work budget) raises ENoExacto and long work polls
// `cancelar`. All but the distribution over time read P as a chain: a row
// that passed the validation's tolerance without summing to exactly 1
// raises EFilaNoSumaUno (ExigirFilasQueSumanUno), whose note takes the place
// of fractions that would disagree with the decimals in their sixth digit.

using Clases = std::vector<std::vector<int>>;

// One stationary distribution per closed class, zero outside its class: the
// solution of π(I − P) = 0 on the class with one equation replaced by the
// sum, which is unique for a closed class.
std::vector<VectorQ> EstacionariasExactas(const MatrizQ& P, const Clases& cerradas,
                                          const std::atomic<bool>* cancelar = nullptr);

struct AbsorcionQ {
    MatrizQ N;              // (I − Q)⁻¹: expected visits to each transient state
    VectorQ pasos;          // expected steps before entering a closed class
    VectorQ varianza;       // their variance, (2N − I)·pasos − pasos²
    MatrizQ probabilidades; // transient state × closed class: where the chain ends
};

// For the states of `transitorios`, in that order; all empty when there are
// none.
AbsorcionQ AbsorcionExacta(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                           const std::atomic<bool>* cancelar = nullptr);

// The long-run fraction of time in each state from each start: the
// probability of ending in each closed class times its stationary
// distribution (the Cesàro limit of the powers).
MatrizQ LimiteCesaroExacto(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                           const std::atomic<bool>* cancelar = nullptr);

// For each state, the period with which its row of P^n repeats in the long
// run, 1 when the row converges, decided with fractions: inside a closed
// class of period d > 1 it is d; from a transient state it is the lcm, over
// the periodic closed classes it reaches, of the shortest shift that leaves
// its probabilities of entering each cyclic subclass at each step count mod
// d exactly as they are. `periodos[c]` is the period of closed class c.
std::vector<int> PeriodosFilaExactos(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& periodos,
                                     const std::vector<int>& transitorios, const std::atomic<bool>* cancelar = nullptr);

struct PasadaQ {
    MatrizQ media;    // expected first-passage times (the diagonal: return times)
    MatrizQ varianza; // their variances
};

// For an irreducible chain whose rows sum to 1, from Z = (I − P + W)⁻¹.
PasadaQ VarianzaPasadaExacta(const MatrizQ& P, const std::atomic<bool>* cancelar = nullptr);

struct EvolucionQ {
    // filas[k] is the distribution after k steps, k = 0 … filas.size() − 1.
    std::vector<VectorQ> filas;
    // When the fractions outgrew their budget before step n: the note to
    // show after the exact rows, which then stop short of n.
    std::string nota;
};

// The distribution after 0, 1, …, n steps from `inicial` (m probabilities).
EvolucionQ EvolucionExacta(const MatrizQ& P, const VectorQ& inicial, long n,
                           const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
