// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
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

// A chain of m states whose rows each hold `primosPorFila` distinct prime
// denominators of about 25 bits, every row its own primes (or, with
// `compartidos`, the same primes in every row), and sum to exactly 1: the
// row's cells pair up as a/(kp) and (p − a)/(kp), k = primosPorFila, and
// each pair adds up to 1/k. The exact fractions of such a chain are tens of thousands
// of digits long. Needs 2·primosPorFila ≤ m; the rest of a row is 0.
inline Hoja CadenaPrimos(int m, int primosPorFila, unsigned semilla, bool compartidos = false)
{
    // Consecutive primes from 2^24 up: 50p stays a 32-bit cell.
    const int cuantos = compartidos ? primosPorFila : m * primosPorFila;
    std::vector<std::int64_t> primos;
    for (std::int64_t c = (std::int64_t{1} << 24) + 1; static_cast<int>(primos.size()) < cuantos; c += 2) {
        bool primo = true;
        for (std::int64_t d = 3; d * d <= c && primo; d += 2)
            primo = c % d != 0;
        if (primo)
            primos.push_back(c);
    }
    std::mt19937 gen(semilla);
    Hoja hoja;
    hoja.Redimensionar(m);
    hoja.RotularMatriz();
    std::vector<int> columnas(m);
    for (int i = 0; i < m; ++i) {
        std::iota(columnas.begin(), columnas.end(), 0);
        std::shuffle(columnas.begin(), columnas.end(), gen);
        for (int j = 0; j < m; ++j)
            hoja.PonerCelda(j + 1, i + 1, "0");
        for (int k = 0; k < primosPorFila; ++k) {
            const std::int64_t p = primos[compartidos ? k : i * primosPorFila + k];
            const std::int64_t a = 1 + static_cast<std::int64_t>(gen() % static_cast<unsigned>(p - 1));
            for (const auto& [columna, numerador] : {std::pair{columnas[2 * k], a}, {columnas[2 * k + 1], p - a}})
                hoja.PonerCelda(columna + 1, i + 1,
                                std::to_string(numerador) + "/" + std::to_string(primosPorFila * p));
        }
    }
    return hoja;
}

} // namespace quenfor
