// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Grafo.h"

#include <algorithm>
#include <numeric>

namespace quenfor {

// Tarjan's strongly connected components, iterative. Components come out
// sinks first: every component reachable from another is finished before it.
std::vector<std::vector<int>> Componentes(const Grafo& sucesores)
{
    const int m = sucesores.Estados();
    std::vector<int> indice(m, -1), bajo(m, 0), pila, llamada, siguiente(m, 0);
    std::vector<char> enPila(m, 0);
    std::vector<std::vector<int>> componentes;
    int contador = 0;
    for (int raiz = 0; raiz < m; ++raiz) {
        if (indice[raiz] >= 0)
            continue;
        llamada.push_back(raiz);
        indice[raiz] = bajo[raiz] = contador++;
        pila.push_back(raiz);
        enPila[raiz] = 1;
        while (!llamada.empty()) {
            const int v = llamada.back();
            if (siguiente[v] < sucesores.Grado(v)) {
                const int w = sucesores.begin(v)[siguiente[v]++];
                if (indice[w] < 0) {
                    indice[w] = bajo[w] = contador++;
                    pila.push_back(w);
                    enPila[w] = 1;
                    llamada.push_back(w);
                } else if (enPila[w]) {
                    bajo[v] = std::min(bajo[v], indice[w]);
                }
                continue;
            }
            llamada.pop_back();
            if (!llamada.empty())
                bajo[llamada.back()] = std::min(bajo[llamada.back()], bajo[v]);
            if (bajo[v] == indice[v]) {
                std::vector<int> componente;
                int w;
                do {
                    w = pila.back();
                    pila.pop_back();
                    enPila[w] = 0;
                    componente.push_back(w);
                } while (w != v);
                std::sort(componente.begin(), componente.end());
                componentes.push_back(std::move(componente));
            }
        }
    }
    return componentes;
}

// Breadth-first levels from the class's first state along edges inside the
// class: every edge u -> v inside it closes cycles whose lengths differ by
// level(u) + 1 - level(v), and the gcd of those is the period.
int Periodo(const std::vector<int>& estados, const Grafo& sucesores, const std::vector<int>& componenteDe, int propia,
            std::vector<int>& nivel)
{
    std::vector<int> cola{estados.front()};
    cola.reserve(estados.size());
    nivel[estados.front()] = 0;
    int g = 0;
    for (std::size_t k = 0; k < cola.size() && g != 1; ++k) {
        const int u = cola[k];
        for (const int v : Sucesores{sucesores, u}) {
            if (componenteDe[v] != propia)
                continue;
            if (nivel[v] < 0) {
                nivel[v] = nivel[u] + 1;
                cola.push_back(v);
            } else if ((g = std::gcd(g, nivel[u] + 1 - nivel[v])) == 1) {
                break;
            }
        }
    }
    for (const int s : cola)
        nivel[s] = -1;
    return g;
}

} // namespace quenfor
