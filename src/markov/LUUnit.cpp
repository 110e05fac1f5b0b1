// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/LUUnit.h"

#include "base/Aritmetica.h"

#include <array>
#include <cmath>
#include <tuple>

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
    int i = k + 1;
    if constexpr (!Comprobar) {
        // The multipliers first. A row whose multiplier is 0 is left alone:
        // r − 0·x is r in value, and only the sign of a zero r could differ,
        // which no later value depends on (a zero only ever adds or
        // multiplies a zero in, and the sums never start at -0).
        std::array<int, std::tuple_size_v<Matriz100>> conMultiplicador;
        int cuantas = 0;
        for (int f = k + 1; f < n; ++f) {
            a[f][k] = static_cast<double>(static_cast<Extendido>(a[f][k]) / pivote);
            if (a[f][k] != 0)
                conMultiplicador[cuantas++] = f;
        }
        // Four rows at a time: one load of row k's value serves four updates,
        // and their extended-precision work overlaps. Each entry still gets
        // the one update it would alone.
        const double* __restrict filaK = a[k].data();
        int c = 0;
        for (; c + 4 <= cuantas; c += 4) {
            double* __restrict r0 = a[conMultiplicador[c]].data();
            double* __restrict r1 = a[conMultiplicador[c + 1]].data();
            double* __restrict r2 = a[conMultiplicador[c + 2]].data();
            double* __restrict r3 = a[conMultiplicador[c + 3]].data();
            const Extendido m0 = r0[k], m1 = r1[k], m2 = r2[k], m3 = r3[k];
            for (int j = k + 1; j < n; ++j) {
                const Extendido x = filaK[j];
                r0[j] = static_cast<double>(r0[j] - m0 * x);
                r1[j] = static_cast<double>(r1[j] - m1 * x);
                r2[j] = static_cast<double>(r2[j] - m2 * x);
                r3[j] = static_cast<double>(r3[j] - m3 * x);
            }
        }
        for (; c < cuantas; ++c) {
            double* __restrict r0 = a[conMultiplicador[c]].data();
            const Extendido m0 = r0[k];
            for (int j = k + 1; j < n; ++j)
                r0[j] = static_cast<double>(r0[j] - m0 * filaK[j]);
        }
        return;
    }
    for (; i < n; ++i) {
        const Extendido cociente = static_cast<Extendido>(a[i][k]) / pivote;
        a[i][k] = Comprobar ? Almacenar(cociente) : static_cast<double>(cociente);
        const Extendido multiplicador = a[i][k];
        for (int j = k + 1; j < n; ++j) {
            const Extendido v = a[i][j] - multiplicador * a[k][j];
            a[i][j] = Comprobar ? Almacenar(v) : static_cast<double>(v);
        }
    }
}

// Forward substitution with the unit lower triangle, then back substitution
// with the upper one, every sum in the order j goes and every stored value
// checked.
void SustitucionesComprobadas(int n, const Matriz100& a, Vector100& b)
{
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

inline double Suma(double s, double a, double x) { return static_cast<double>(s + static_cast<Extendido>(a) * x); }

// The same sums, same order, unchecked. Each sum is a chain of dependent
// additions, so four rows are summed side by side: the terms every row of
// the four can already take first, then the few that wait for the rows
// before it.
void SustitucionesSinComprobar(int n, const Matriz100& a, Vector100& b)
{
    int i = 1;
    for (; i + 3 < n; i += 4) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int j = 0; j < i; ++j) {
            s0 = Suma(s0, a[i][j], b[j]);
            s1 = Suma(s1, a[i + 1][j], b[j]);
            s2 = Suma(s2, a[i + 2][j], b[j]);
            s3 = Suma(s3, a[i + 3][j], b[j]);
        }
        b[i] = static_cast<double>(static_cast<Extendido>(b[i]) - s0);
        s1 = Suma(s1, a[i + 1][i], b[i]);
        s2 = Suma(s2, a[i + 2][i], b[i]);
        s3 = Suma(s3, a[i + 3][i], b[i]);
        b[i + 1] = static_cast<double>(static_cast<Extendido>(b[i + 1]) - s1);
        s2 = Suma(s2, a[i + 2][i + 1], b[i + 1]);
        s3 = Suma(s3, a[i + 3][i + 1], b[i + 1]);
        b[i + 2] = static_cast<double>(static_cast<Extendido>(b[i + 2]) - s2);
        s3 = Suma(s3, a[i + 3][i + 2], b[i + 2]);
        b[i + 3] = static_cast<double>(static_cast<Extendido>(b[i + 3]) - s3);
    }
    for (; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < i; ++j)
            s = Suma(s, a[i][j], b[j]);
        b[i] = static_cast<double>(static_cast<Extendido>(b[i]) - s);
    }

    const auto cerrar = [&](int fila, double s) {
        b[fila] = static_cast<double>((static_cast<Extendido>(b[fila]) - s) / a[fila][fila]);
    };
    i = n - 1;
    for (; i - 3 >= 0; i -= 4) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int j = n - 1; j > i; --j) {
            s0 = Suma(s0, a[i][j], b[j]);
            s1 = Suma(s1, a[i - 1][j], b[j]);
            s2 = Suma(s2, a[i - 2][j], b[j]);
            s3 = Suma(s3, a[i - 3][j], b[j]);
        }
        cerrar(i, s0);
        s1 = Suma(s1, a[i - 1][i], b[i]);
        s2 = Suma(s2, a[i - 2][i], b[i]);
        s3 = Suma(s3, a[i - 3][i], b[i]);
        cerrar(i - 1, s1);
        s2 = Suma(s2, a[i - 2][i - 1], b[i - 1]);
        s3 = Suma(s3, a[i - 3][i - 1], b[i - 1]);
        cerrar(i - 2, s2);
        s3 = Suma(s3, a[i - 3][i - 2], b[i - 2]);
        cerrar(i - 3, s3);
    }
    for (; i >= 0; --i) {
        double s = 0;
        for (int j = n - 1; j > i; --j)
            s = Suma(s, a[i][j], b[j]);
        cerrar(i, s);
    }
}

} // namespace

void PasoEliminacionSinComprobar(Matriz100& a, int n, int k) { Paso<false>(a, n, k); }

bool EliminacionFinita(const Matriz100& a, int n)
{
    for (int i = 0; i < n; ++i)
        if (!TodosFinitos(a[i].data(), n))
            return false;
    return true;
}

void SustituirLU(int n, const Matriz100& a, Vector100& b)
{
    // The fast substitutions store what the checked ones store; a value out
    // of range, or a zero pivot, leaves a non-finite x for good, and then the
    // checked ones run again to raise the error where it arises.
    const Vector100 original = b;
    SustitucionesSinComprobar(n, a, b);
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(b[i])) {
            b = original;
            SustitucionesComprobadas(n, a, b);
            return;
        }
}

void ResolverLU(int n, Matriz100 a, Vector100& b)
{
    // The elimination runs unchecked, which is much faster; only when a value
    // left the double range does it run again with every check, to raise the
    // error where it arises.
    const Matriz100 original = a;
    for (int k = 0; k < n - 1; ++k)
        Paso<false>(a, n, k);
    if (!EliminacionFinita(a, n)) {
        a = original;
        for (int k = 0; k < n - 1; ++k)
            Paso<true>(a, n, k);
    }
    SustituirLU(n, a, b);
}

} // namespace quenfor
