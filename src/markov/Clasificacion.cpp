// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Clasificacion.h"

#include "markov/Producto.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace quenfor {

namespace {

// A set of at most 128 states, one bit each.
struct Conjunto {
    std::uint64_t w[2] = {0, 0};
    bool Tiene(int j) const { return (w[j >> 6] >> (j & 63)) & 1; }
    void Poner(int j) { w[j >> 6] |= std::uint64_t{1} << (j & 63); }
    bool Vacio() const { return (w[0] | w[1]) == 0; }
    Conjunto& operator|=(const Conjunto& o)
    {
        w[0] |= o.w[0];
        w[1] |= o.w[1];
        return *this;
    }
    // Calls f(j) for every state j in the set, in ascending order.
    template <typename F>
    void ParaCada(F&& f) const
    {
        for (int p = 0; p < 2; ++p)
            for (std::uint64_t resto = w[p]; resto != 0; resto &= resto - 1)
                f(p * 64 + std::countr_zero(resto));
    }
};

// Walks of one step or more: R starts as the arcs and Warshall's closure adds
// every walk through each state in turn, so R(i, i) means a cycle through i.
void Cierre(std::vector<Conjunto>& r, int m)
{
    for (int k = 0; k < m; ++k)
        for (int i = 0; i < m; ++i)
            if (r[i].Tiene(k))
                r[i] |= r[k];
}

// The states that `arcos` reaches from `origen` in 1 … `saltos` steps, by
// levels: each state enters the frontier once.
Conjunto AlcanceEnSaltos(const std::vector<Conjunto>& arcos, int origen, int saltos)
{
    Conjunto alcanzado = arcos[origen], frontera = alcanzado;
    for (int h = 1; h < saltos && !frontera.Vacio(); ++h) {
        Conjunto siguiente;
        frontera.ParaCada([&](int v) { siguiente |= arcos[v]; });
        frontera.w[0] = siguiente.w[0] & ~alcanzado.w[0];
        frontera.w[1] = siguiente.w[1] & ~alcanzado.w[1];
        alcanzado |= frontera;
    }
    return alcanzado;
}

// Runs P^1, P^2 … marking the pairs still in `pendiente` that turn positive.
// With `hastaElFinal` every one of the 100 products runs, as their errors
// must be raised; otherwise they stop once no pair is pending.
void PorProductos(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                  const std::function<void()>& comprobar, Ayudante* ayudante, std::vector<char>& accesible,
                  std::vector<char>& pendiente, bool hastaElFinal)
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
        Producto(aux, P, potencia, m, ayudante);
        marcar(potencia);
        for (int i = 0; i < m; ++i)
            std::copy_n(potencia[i].begin(), m, aux[i].begin());
    }
}

} // namespace

std::vector<char> AccesibilidadPorProductos(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                                            const std::function<void()>& comprobar, Ayudante* ayudante)
{
    std::vector<char> accesible(static_cast<std::size_t>(m) * m, 0);
    std::vector<char> pendiente(accesible.size(), 1);
    PorProductos(P, m, aux, potencia, comprobar, ayudante, accesible, pendiente, true);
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
//   computed entry positive, hence "+". Bounds on the walk's arcs and
//   length (below) give the same conclusion without logarithms.
// - Only the pairs joined by walks that all come near the underflow need the
//   products, and only until each of them turns positive.
std::vector<char> Accesibilidad(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                                const std::function<void()>& comprobar, Ayudante* ayudante)
{
    bool enRango = true;
    for (int i = 0; i < m && enRango; ++i)
        for (int j = 0; j < m && enRango; ++j)
            enRango = P[i][j] >= 0 && P[i][j] <= 1;
    if (!enRango)
        return AccesibilidadPorProductos(P, m, aux, potencia, comprobar, ayudante);

    // Pairs joined by no walk are "-"; the others are in doubt until shown "+".
    std::vector<Conjunto> alcance(m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            if (P[i][j] > 0)
                alcance[i].Poner(j);
    Cierre(alcance, m);
    std::vector<char> accesible(static_cast<std::size_t>(m) * m, 0);
    std::vector<char> pendiente(accesible.size(), 0);
    std::vector<int> filasPendientes;
    for (int i = 0; i < m; ++i) {
        alcance[i].ParaCada([&](int j) { pendiente[static_cast<std::size_t>(i) * m + j] = 1; });
        if (!alcance[i].Vacio())
            filasPendientes.push_back(i);
    }
    const auto decidir = [&](int i, int j) {
        const std::size_t c = static_cast<std::size_t>(i) * m + j;
        if (pendiente[c]) {
            accesible[c] = 1;
            pendiente[c] = 0;
        }
    };
    const auto quitarDecididas = [&] {
        std::erase_if(filasPendientes, [&](int i) {
            const auto fila = pendiente.begin() + static_cast<std::ptrdiff_t>(i) * m;
            return std::find(fila, fila + m, 1) == fila + m;
        });
    };

    // A walk of h arcs, each at least 2^-w, multiplies to at least 2^-(w·h):
    // with w·h ≤ 1021, normal with room to spare, so its pair is "+". A few
    // thresholds, from the commonest entries down, settle the usual chains
    // with bit operations alone (w = 10 allows every walk up to 102 steps).
    for (const int w : {10, 14, 17, 20, 27, 34, 51, 73, 102, 146, 204, 340, 511, 1021}) {
        if (filasPendientes.empty())
            return accesible;
        const double minimo = std::ldexp(1.0, -w);
        std::vector<Conjunto> arcos(m);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                if (P[i][j] >= minimo)
                    arcos[i].Poner(j);
        for (const int i : filasPendientes)
            AlcanceEnSaltos(arcos, i, 1021 / w).ParaCada([&](int j) { decidir(i, j); });
        quitarDecididas();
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
        for (int j = 0; j < m; ++j)
            if (d[j] <= kUmbral)
                decidir(i, j);
    }
    quitarDecididas();
    if (!filasPendientes.empty())
        PorProductos(P, m, aux, potencia, comprobar, ayudante, accesible, pendiente, false);
    return accesible;
}

} // namespace quenfor
