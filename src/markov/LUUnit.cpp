// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/LUUnit.h"

#include "problem/Aritmetica.h"

namespace quenfor {

void ResolverLU(int n, Matriz100 a, Vector100& b)
{
    // Doolittle without pivoting: only an exact zero pivot is treated apart,
    // and then the step is skipped; the back substitution reports it.
    for (int k = 0; k < n - 1; ++k) {
        const double pivote = a[k][k];
        if (pivote == 0)
            continue;
        for (int i = k + 1; i < n; ++i) {
            a[i][k] = Almacenar(static_cast<Extendido>(a[i][k]) / pivote);
            const Extendido multiplicador = a[i][k];
            for (int j = k + 1; j < n; ++j)
                a[i][j] = Almacenar(a[i][j] - multiplicador * a[k][j]);
        }
    }
    for (int i = 1; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < i; ++j)
            s = Almacenar(s + static_cast<Extendido>(a[i][j]) * b[j]);
        b[i] = Almacenar(static_cast<Extendido>(b[i]) - s);
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = 0;
        for (int j = n - 1; j > i; --j)
            s = Almacenar(s + static_cast<Extendido>(a[i][j]) * b[j]);
        b[i] = Dividir(static_cast<Extendido>(b[i]) - s, a[i][i]);
    }
}

} // namespace quenfor
