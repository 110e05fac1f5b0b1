// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Clasificacion.h"

#include "markov/Producto.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quenfor {

namespace {

using Fila = std::bitset<100>;

// Walks of one step or more: R starts as the arcs and Warshall's closure adds
// every walk through each state in turn, so R(i, i) means a cycle through i.
void Cierre(std::vector<Fila>& r, int m)
{
    for (int k = 0; k < m; ++k)
        for (int i = 0; i < m; ++i)
            if (r[i][k])
                r[i] |= r[k];
}

// Runs P^1, P^2 … marking the pairs still in `pendiente` that turn positive.
// With `hastaElFinal` every one of the 100 products runs, as their errors
// must be raised; otherwise they stop once no pair is pending.
void PorProductos(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                  const std::function<void()>& comprobar, std::vector<char>& accesible, std::vector<char>& pendiente,
                  bool hastaElFinal)
{
    std::size_t quedan = std::count(pendiente.begin(), pendiente.end(), 1);
    const auto marcar = [&](const Matriz100& x) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                const std::size_t c = static_cast<std::size_t>(i) * m + j;
                if (pendiente[c] && x[i][j] > 0) {
                    accesible[c] = 1;
                    pendiente[c] = 0;
                    --quedan;
                }
            }
    };
    for (int i = 0; i < m; ++i)
        std::copy_n(P[i].begin(), m, aux[i].begin());
    marcar(P);
    for (int paso = 0; paso < 100 && (hastaElFinal || quedan > 0); ++paso) {
        if (comprobar)
            comprobar();
        Producto(aux, P, potencia, m);
        marcar(potencia);
        for (int i = 0; i < m; ++i)
            std::copy_n(potencia[i].begin(), m, aux[i].begin());
    }
}

} // namespace

std::vector<char> AccesibilidadPorProductos(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                                            const std::function<void()>& comprobar)
{
    std::vector<char> accesible(static_cast<std::size_t>(m) * m, 0);
    std::vector<char> pendiente(accesible.size(), 1);
    PorProductos(P, m, aux, potencia, comprobar, accesible, pendiente, true);
    return accesible;
}

// Why the shortcut gives the products' answer, for a sheet whose entries all
// lie in [0, 1]:
// - Nothing can overflow or turn NaN: an entry of P^k is at most 100^(k-1).
// - Every term is ≥ 0, so a sum never cancels: a computed entry of P^k is
//   exactly 0 when no walk of k steps joins the pair, and any walk with
//   m ≤ 100 states has one of at most 100 steps. So no walk at all means "-".
// - Along a walk i = v0 → v1 → … → vk = j, the computed entry (i, vt) of P^t
//   is at least the computed (i, vt-1) of P^(t-1) times p(vt-1, vt), rounded:
//   the product and the sum in extended precision (relative error ≤ 2^-64
//   each) and the store to double (≤ 2^-53 while the value is ≥ 2^-1022, the
//   smallest normal double). So the computed (i, j) of P^k is at least the
//   walk's product times (1 - 2^-52)^k, as long as every prefix's product is
//   normal, and with entries ≤ 1 the prefixes are at least the whole product.
//   Over 101 steps that factor costs under 10^-13 in log2; the best walk's
//   -log2 product, found in doubles from the entries' log2, is off by under
//   10^-10 (100 log2 values of at most 1075, each within an ulp, and 100
//   sums below 1100). A margin of 10^-6 in log2 covers both with room: a
//   walk whose computed -log2 product is at most 1022 - 10^-6 makes the
//   computed entry positive, hence "+".
// - Only the pairs joined by walks that all come near the underflow need the
//   products, and only until each of them turns positive.
std::vector<char> Accesibilidad(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                                const std::function<void()>& comprobar)
{
    bool enRango = true;
    for (int i = 0; i < m && enRango; ++i)
        for (int j = 0; j < m && enRango; ++j)
            enRango = P[i][j] >= 0 && P[i][j] <= 1;
    if (!enRango)
        return AccesibilidadPorProductos(P, m, aux, potencia, comprobar);

    // Walks made of arcs of at least 2^-10 alone: 101 of them multiply to at
    // least 2^-1010, safely normal, with no logarithm needed.
    constexpr double kArcoFuerte = 0x1p-10;
    std::vector<Fila> alcance(m), fuerte(m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            alcance[i][j] = P[i][j] > 0;
            fuerte[i][j] = P[i][j] >= kArcoFuerte;
        }
    Cierre(alcance, m);
    Cierre(fuerte, m);

    std::vector<char> accesible(static_cast<std::size_t>(m) * m, 0);
    std::vector<char> pendiente(accesible.size(), 0);
    std::vector<int> filasPendientes;
    for (int i = 0; i < m; ++i) {
        bool alguna = false;
        for (int j = 0; j < m; ++j) {
            accesible[static_cast<std::size_t>(i) * m + j] = fuerte[i][j];
            const bool duda = alcance[i][j] && !fuerte[i][j];
            pendiente[static_cast<std::size_t>(i) * m + j] = duda;
            alguna = alguna || duda;
        }
        if (alguna)
            filasPendientes.push_back(i);
    }
    if (filasPendientes.empty())
        return accesible;

    // The best walk of one step or more from each source with a doubtful
    // pair: Dijkstra over the weights -log2 p ≥ 0.
    constexpr double kSinArco = std::numeric_limits<double>::infinity();
    constexpr double kUmbral = 1022 - 1e-6;
    std::vector<double> peso(static_cast<std::size_t>(m) * m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            peso[static_cast<std::size_t>(i) * m + j] = P[i][j] > 0 ? -std::log2(P[i][j]) : kSinArco;
    std::vector<double> d(m);
    std::vector<char> hecho(m);
    bool quedan = false;
    for (const int i : filasPendientes) {
        std::copy_n(peso.begin() + static_cast<std::ptrdiff_t>(i) * m, m, d.begin());
        std::fill(hecho.begin(), hecho.end(), 0);
        for (int vuelta = 0; vuelta < m; ++vuelta) {
            int k = -1;
            for (int v = 0; v < m; ++v)
                if (!hecho[v] && (k < 0 || d[v] < d[k]))
                    k = v;
            if (d[k] > kUmbral)
                break; // the rest are no better
            hecho[k] = 1;
            const double* desdeK = &peso[static_cast<std::size_t>(k) * m];
            for (int v = 0; v < m; ++v)
                d[v] = std::min(d[v], d[k] + desdeK[v]);
        }
        for (int j = 0; j < m; ++j) {
            const std::size_t c = static_cast<std::size_t>(i) * m + j;
            if (pendiente[c] && d[j] <= kUmbral) {
                accesible[c] = 1;
                pendiente[c] = 0;
            }
            quedan = quedan || pendiente[c];
        }
    }
    if (quedan)
        PorProductos(P, m, aux, potencia, comprobar, accesible, pendiente, false);
    return accesible;
}

} // namespace quenfor
