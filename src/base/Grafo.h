// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The chain's graph (an edge i -> j where P(i, j) is not 0) and what both
// the numeric and the parametric classification ask of it: its communicating
// classes and their periods.

#include <vector>

namespace quenfor {

// Adjacency lists in one array: the successors of state i are
// destinos[inicio[i] … inicio[i + 1] - 1].
struct Grafo {
    std::vector<int> inicio, destinos;
    const int* begin(int i) const { return destinos.data() + inicio[i]; }
    const int* end(int i) const { return destinos.data() + inicio[i + 1]; }
    int Grado(int i) const { return inicio[i + 1] - inicio[i]; }
    int Estados() const { return static_cast<int>(inicio.size()) - 1; }
};

// The graph of `m` states with an edge i -> j wherever `arista(i, j)`.
template <class Arista>
Grafo GrafoDe(int m, Arista arista)
{
    Grafo g;
    g.inicio.reserve(static_cast<std::size_t>(m) + 1);
    g.destinos.reserve(static_cast<std::size_t>(m) * static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        g.inicio.push_back(static_cast<int>(g.destinos.size()));
        for (int j = 0; j < m; ++j)
            if (arista(i, j))
                g.destinos.push_back(j);
    }
    g.inicio.push_back(static_cast<int>(g.destinos.size()));
    return g;
}

// The successors of one state, for a range-for.
struct Sucesores {
    const Grafo& g;
    int i;
    const int* begin() const { return g.begin(i); }
    const int* end() const { return g.end(i); }
};

// The strongly connected components (the communicating classes), each
// sorted, sinks first: every component reachable from another comes before
// it. Iterative, so a long chain never runs out of stack.
std::vector<std::vector<int>> Componentes(const Grafo& sucesores);

// The period of the component `propia` (its states `estados`, the component
// of every state in `componenteDe`): the gcd of its cycles' lengths, 0 for a
// single state without a loop. `nivel` holds -1 for every state on entry
// and on return; it is scratch space the caller keeps between calls.
int Periodo(const std::vector<int>& estados, const Grafo& sucesores, const std::vector<int>& componenteDe, int propia,
            std::vector<int>& nivel);

} // namespace quenfor
