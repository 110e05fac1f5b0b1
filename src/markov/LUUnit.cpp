// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/LUUnit.h"

#include "problem/Aritmetica.h"

#include <cmath>

namespace quenfor {

namespace {

// Step k of the elimination. Only an exact zero pivot is treated apart, and
// then the step is skipped whole; the back substitution reports it.
template <bool Comprobar>
void Paso(Matriz100& a, int n, int k)
{
    const double pivote = a[k][k];
    if (pivote == 0)
        return;
    for (int i = k + 1; i < n; ++i) {
        const Extendido cociente = static_cast<Extendido>(a[i][k]) / pivote;
        a[i][k] = Comprobar ? Almacenar(cociente) : static_cast<double>(cociente);
        const Extendido multiplicador = a[i][k];
        for (int j = k + 1; j < n; ++j) {
            const Extendido v = a[i][j] - multiplicador * a[k][j];
            a[i][j] = Comprobar ? Almacenar(v) : static_cast<double>(v);
        }
    }
}

} // namespace

void ResolverLUDesde(int n, Matriz100& a, Vector100& b, int desde)
{
    for (int k = desde; k < n - 1; ++k)
        Paso<true>(a, n, k);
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

void PasoEliminacionSinComprobar(Matriz100& a, int n, int k)
{
    Paso<false>(a, n, k);
}

void ResolverLU(int n, Matriz100 a, Vector100& b)
{
    // The elimination runs unchecked, which is much faster; a value that
    // leaves the double range stays infinite or NaN in its cell for good, so
    // one look at the result tells whether the checked run, which raises the
    // error where it arises, is needed after all.
    const Matriz100 original = a;
    for (int k = 0; k < n - 1; ++k)
        Paso<false>(a, n, k);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (!std::isfinite(a[i][j])) {
                a = original;
                ResolverLUDesde(n, a, b, 0);
                return;
            }
    ResolverLUDesde(n, a, b, n - 1);
}

} // namespace quenfor
