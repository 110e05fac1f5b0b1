// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "problem/Hoja.h"

#include <string>
#include <vector>

namespace quenfor {

// ValidarMatriz, then a check that no entry is negative: the analyses of the
// chain's structure read P as probabilities. On failure returns false with
// the message naming the first negative cell (row by row, left to right).
bool ValidarEstocastica(const Hoja& hoja, Matriz100& MatrizP, char separador, std::string& mensaje);

// One communicating class. States are counted from 0 and listed ascending.
struct ClaseComunicante {
    std::vector<int> estados;
    // No positive entry leads out of the class. In a finite chain a class is
    // recurrent exactly when it is closed, and transient otherwise.
    bool cerrada = false;
    // The gcd of the lengths of the cycles inside the class; 1 is aperiodic,
    // 0 marks a single state that cannot return to itself.
    int periodo = 0;
};

struct Estructura {
    int m = 0;
    // Closed classes first, then open ones; inside each group by smallest state.
    std::vector<ClaseComunicante> clases;
    int cerradas = 0;              // clases[0 … cerradas-1] are the closed ones
    std::vector<int> claseDe;      // state -> index into clases
    std::vector<int> absorbentes;  // states with P(i, i) = 1 in effect: closed classes of one state
    std::vector<int> transitorios; // the states of the open classes, ascending
    bool irreductible = false;     // one class
    bool ergodica = false;         // irreducible and aperiodic (for a finite chain, also regular)
    bool absorbente = false;       // every closed class is one absorbing state
    // The lcm of the periods of the periodic closed classes reachable from
    // each state (1 when none is).
    std::vector<int> periodoAlcanzable;
    // The period with which row i of P^n repeats in the long run, 1 when it
    // converges: in a periodic closed class its period, and from a transient
    // state 1 exactly when it enters every periodic class it can reach
    // evenly across the class's cyclic subclasses (within a relative 1e-14
    // of the probability of entering it).
    std::vector<int> periodoFila;
    // periodoFila == 1; converge is that for every row.
    std::vector<char> filaConverge;
    bool converge = false;
};

// Exact graph work on the pattern of positive entries of the m × m block:
// strongly connected components, then the period of each class from the
// breadth-first levels of its states. Linear in the number of positive
// entries, except for the rows' periods when a periodic closed class has
// transient states leading to it, which take P's numbers.
Estructura AnalizarEstructura(const Matriz100& P, int m);

} // namespace quenfor
