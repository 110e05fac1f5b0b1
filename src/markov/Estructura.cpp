// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Estructura.h"

#include "base/Errors.h"
#include "problem/Validacion.h"

#include <algorithm>
#include <numeric>

namespace quenfor {

bool ValidarEstocastica(const Hoja& hoja, Matriz100& MatrizP, char separador, std::string& mensaje)
{
    if (!ValidarMatriz(hoja, MatrizP, separador, mensaje))
        return false;
    const int m = hoja.Estados();
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            if (MatrizP[i][j] < 0) {
                mensaje = "La probabilidad de pasar de e" + std::to_string(i + 1) + " a e" + std::to_string(j + 1) +
                          " es negativa (" + Citar(hoja.Celda(j + 1, i + 1)) +
                          "): este análisis necesita que todas las probabilidades sean 0 o mayores";
                return false;
            }
    return true;
}

namespace {

// The positive entries of P as adjacency lists in one array: the successors
// of state i are destinos[inicio[i] … inicio[i + 1] - 1].
struct Grafo {
    std::vector<int> inicio, destinos;
    const int* begin(int i) const { return destinos.data() + inicio[i]; }
    const int* end(int i) const { return destinos.data() + inicio[i + 1]; }
    int Grado(int i) const { return inicio[i + 1] - inicio[i]; }
    int Estados() const { return static_cast<int>(inicio.size()) - 1; }
};

struct Sucesores {
    const Grafo& g;
    int i;
    const int* begin() const { return g.begin(i); }
    const int* end() const { return g.end(i); }
};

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

} // namespace

Estructura AnalizarEstructura(const Matriz100& P, int m)
{
    Grafo sucesores;
    sucesores.inicio.reserve(m + 1);
    sucesores.destinos.reserve(static_cast<std::size_t>(m) * m);
    for (int i = 0; i < m; ++i) {
        sucesores.inicio.push_back(static_cast<int>(sucesores.destinos.size()));
        for (int j = 0; j < m; ++j)
            if (P[i][j] > 0)
                sucesores.destinos.push_back(j);
    }
    sucesores.inicio.push_back(static_cast<int>(sucesores.destinos.size()));

    const std::vector<std::vector<int>> componentes = Componentes(sucesores);
    const int k = static_cast<int>(componentes.size());
    std::vector<int> componenteDe(m);
    for (int c = 0; c < k; ++c)
        for (const int s : componentes[c])
            componenteDe[s] = c;

    std::vector<ClaseComunicante> clases(k);
    // Whether a closed class of period above 1 is reachable; components come
    // sinks first, so each one's successors are settled before it.
    std::vector<char> llegaAPeriodica(k, 0);
    std::vector<int> nivel(m, -1);
    for (int c = 0; c < k; ++c) {
        ClaseComunicante& clase = clases[c];
        clase.estados = componentes[c];
        clase.cerrada = true;
        for (const int u : clase.estados)
            for (const int v : Sucesores{sucesores, u})
                if (componenteDe[v] != c) {
                    clase.cerrada = false;
                    llegaAPeriodica[c] = llegaAPeriodica[c] || llegaAPeriodica[componenteDe[v]];
                }
        clase.periodo = Periodo(clase.estados, sucesores, componenteDe, c, nivel);
        if (clase.cerrada && clase.periodo > 1)
            llegaAPeriodica[c] = 1;
    }

    std::vector<int> orden(k);
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        if (clases[a].cerrada != clases[b].cerrada)
            return clases[a].cerrada;
        return clases[a].estados.front() < clases[b].estados.front();
    });

    Estructura e;
    e.m = m;
    e.claseDe.assign(m, 0);
    e.filaConverge.assign(m, 0);
    for (int pos = 0; pos < k; ++pos) {
        ClaseComunicante& clase = clases[orden[pos]];
        for (const int s : clase.estados) {
            e.claseDe[s] = pos;
            e.filaConverge[s] = !llegaAPeriodica[orden[pos]];
            if (!clase.cerrada)
                e.transitorios.push_back(s);
        }
        if (clase.cerrada) {
            ++e.cerradas;
            if (clase.estados.size() == 1)
                e.absorbentes.push_back(clase.estados.front());
        }
        e.clases.push_back(std::move(clase));
    }
    std::sort(e.transitorios.begin(), e.transitorios.end());
    std::sort(e.absorbentes.begin(), e.absorbentes.end());
    e.irreductible = k == 1;
    e.ergodica = e.irreductible && e.clases.front().periodo == 1;
    e.absorbente = !e.absorbentes.empty() && static_cast<int>(e.absorbentes.size()) == e.cerradas;
    e.converge = std::all_of(e.filaConverge.begin(), e.filaConverge.end(), [](char c) { return c != 0; });
    return e;
}

} // namespace quenfor
