// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Estacionaria.h"

#include "base/Errors.h"

namespace quenfor {

// Finds the long-run behaviour of a Markov chain from its closed classes. CalcularEstacionarias
// solves each closed class on its own with EstacionariaGTH, spreads the result over the m states,
// and weights it by the probability of ending in that class to fill the rows of limite.
// FraccionALaLarga then mixes those rows by a starting distribution, so it needs a finished
// Estacionarias.
std::vector<double> EstacionariaGTH(const Matriz100& P, const std::vector<int>& estados)
{
    const int k = static_cast<int>(estados.size());
    Tabla2D a(k, k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            a(i, j) = P[estados[i]][estados[j]];
    // Eliminating state n leaves a chain on states 0 … n-1 whose jumps
    // through n are added in; the diagonal is never read, so each pivot is
    // the sum of its row's remaining jumps and no subtraction takes place.
    for (int n = k - 1; n > 0; --n) {
        double s = 0;
        for (int j = 0; j < n; ++j)
            s += a(n, j);
        // A class whose states all reach each other leaves a positive sum here; zero or NaN would
        // spoil the division below.
        if (!(s > 0))
            throw EZeroDivide();
        for (int i = 0; i < n; ++i)
            a(i, n) /= s;
        for (int i = 0; i < n; ++i) {
            const double ain = a(i, n);
            if (ain == 0)
                continue;
            for (int j = 0; j < n; ++j)
                a(i, j) += ain * a(n, j);
        }
    }
    std::vector<double> pi(k, 0.0);
    pi[0] = 1;
    double total = 1;
    // Rows above the diagonal keep their scaled column j, since later eliminations touch lower
    // indices only. For rows (0.5, 0.5) and (0.25, 0.75), a(0, 1) becomes 0.5/0.25 = 2, so pi is
    // 1, 2 and then 1/3, 2/3.
    for (int j = 1; j < k; ++j) {
        double s = 0;
        for (int i = 0; i < j; ++i)
            s += pi[i] * a(i, j);
        pi[j] = s;
        total += s;
    }
    for (double& x : pi)
        x /= total;
    ComprobarFinitos(pi);
    return pi;
}

Estacionarias CalcularEstacionarias(const Matriz100& P, const Estructura& e)
{
    Estacionarias res;
    for (int c = 0; c < e.cerradas; ++c) {
        const std::vector<int>& estados = e.clases[c].estados;
        const std::vector<double> pi = EstacionariaGTH(P, estados);
        std::vector<double> completa(e.m, 0.0);
        for (std::size_t s = 0; s < estados.size(); ++s)
            completa[estados[s]] = pi[s];
        res.porClase.push_back(std::move(completa));
    }
    res.finales = ProbabilidadesFinales(P, e);
    res.limite = Tabla2D(e.m, e.m);
    for (int i = 0; i < e.m; ++i)
        for (int c = 0; c < e.cerradas; ++c) {
            const double f = res.finales(i, c);
            if (f == 0)
                continue;
            // Closed classes share no state, so no cell is written twice.
            for (const int j : e.clases[c].estados)
                res.limite(i, j) = f * res.porClase[c][j];
        }
    return res;
}

std::vector<double> FraccionALaLarga(const Estacionarias& s, const std::vector<double>& inicial)
{
    const int m = static_cast<int>(inicial.size());
    std::vector<double> limite(m, 0.0);
    for (int i = 0; i < m; ++i)
        if (inicial[i] != 0)
            for (int j = 0; j < m; ++j)
                limite[j] += inicial[i] * s.limite(i, j);
    return limite;
}

} // namespace quenfor
