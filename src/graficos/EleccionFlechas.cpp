// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Diagrama.h"

#include <algorithm>
#include <numeric>

namespace quenfor {

// Counts the positive entries of P, settles one limit for all states, then walks each row's
// columns from the largest value down. Because that order is descending, the first column that
// fails a test ends its row. Rows must have at least as many entries as P has rows.
std::vector<FlechaElegida> ElegirFlechas(const std::vector<std::vector<double>>& P, const OpcionesDiagrama& opciones,
                                         int& ocultas, int& maximo)
{
    const int n = static_cast<int>(P.size());
    int total = 0;
    for (const auto& fila : P)
        total += static_cast<int>(std::count_if(fila.begin(), fila.end(), [](double p) { return p > 0; }));
    maximo = opciones.maximoPorEstado;
    // A full 40-state chain has 1600 arrows, so the default 300 leaves 300 / 40 = 7 per state.
    if (maximo <= 0 && opciones.umbral <= 0 && total > opciones.limiteAutomatico && n > 0)
        maximo = std::max(1, opciones.limiteAutomatico / n);

    std::vector<FlechaElegida> elegidas;
    std::vector<int> orden(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto& fila = P[i];
        std::iota(orden.begin(), orden.end(), 0);
        // Strongest first; equal ones in column order, so the choice is stable.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return fila[a] > fila[b]; });
        std::vector<int> fila_elegida;
        for (int j : orden) {
            if (!(fila[j] > 0) || fila[j] < opciones.umbral)
                break;
            if (maximo > 0 && static_cast<int>(fila_elegida.size()) >= maximo)
                break;
            fila_elegida.push_back(j);
        }
        // Back from strength to column order, which the result promises.
        std::sort(fila_elegida.begin(), fila_elegida.end());
        for (int j : fila_elegida)
            elegidas.push_back({i, j});
    }
    ocultas = total - static_cast<int>(elegidas.size());
    return elegidas;
}

} // namespace quenfor
