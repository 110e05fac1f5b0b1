// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace quenfor {

// A chain of m states whose entries are typed with four decimals, the same
// for the same seed. With `porFila` ≤ 0 every entry is positive; otherwise a
// row has at most that many positive entries, always the step to the next
// state (so the chain is irreducible) and to itself.
inline Hoja CadenaCuatroDecimales(int m, unsigned semilla, int porFila = 0)
{
    std::mt19937 gen(semilla);
    Hoja hoja;
    hoja.Redimensionar(m);
    hoja.RotularMatriz();
    for (int i = 0; i < m; ++i) {
        std::vector<int> columnas;
        if (porFila <= 0) {
            for (int j = 0; j < m; ++j)
                columnas.push_back(j);
        } else {
            columnas = {i, (i + 1) % m};
            while (static_cast<int>(columnas.size()) < std::min(porFila, m)) {
                const int j = static_cast<int>(gen() % m);
                if (std::find(columnas.begin(), columnas.end(), j) == columnas.end())
                    columnas.push_back(j);
            }
            std::sort(columnas.begin(), columnas.end());
            columnas.erase(std::unique(columnas.begin(), columnas.end()), columnas.end());
        }
        // Positive ten-thousandths summing to exactly 10000.
        const int k = static_cast<int>(columnas.size());
        std::vector<int> cuenta(k, 1);
        for (int resto = 10000 - k; resto > 0; --resto)
            ++cuenta[gen() % k];
        for (int j = 0; j < m; ++j)
            hoja.PonerCelda(j + 1, i + 1, "0");
        for (int a = 0; a < k; ++a) {
            char texto[16];
            if (cuenta[a] == 10000)
                std::snprintf(texto, sizeof texto, "1");
            else
                std::snprintf(texto, sizeof texto, "0.%04d", cuenta[a]);
            hoja.PonerCelda(columnas[a] + 1, i + 1, texto);
        }
    }
    return hoja;
}

} // namespace quenfor
