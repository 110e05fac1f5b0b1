// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Autovalores.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"
#include "markov/Reversibilidad.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace quenfor {

namespace {

// Moduli that differ in the last bits of the solver's rounding count as
// equal, so 1 and −1 of a periodic chain order by their real parts.
double ModuloOrden(std::complex<double> z) { return std::round(std::abs(z) * 1e10) / 1e10; }

} // namespace

Autovalores CalcularAutovalores(const Matriz100& P, const Estructura& e)
{
    const int m = e.m;
    Eigen::MatrixXd p(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            p(i, j) = P[i][j];
    Eigen::EigenSolver<Eigen::MatrixXd> solver(p, false);
    if (solver.info() != Eigen::Success)
        throw EInvalidOp();
    Autovalores a;
    // P's eigenvalues lie in the unit disc, so the solver's rounding is
    // about 1e-16 in absolute terms: a part below 1e-14 is that, and is
    // written as the 0 it stands for.
    const auto limpio = [](double x) { return std::fabs(x) < 1e-14 ? 0.0 : x; };
    for (int k = 0; k < m; ++k) {
        const std::complex<double> z = solver.eigenvalues()[k];
        a.valores.emplace_back(limpio(z.real()), limpio(z.imag()));
    }
    std::sort(a.valores.begin(), a.valores.end(), [](std::complex<double> x, std::complex<double> y) {
        return std::make_tuple(ModuloOrden(x), x.real(), x.imag()) >
               std::make_tuple(ModuloOrden(y), y.real(), y.imag());
    });
    if (m > 1)
        a.segundo = std::min(1.0, std::abs(a.valores[1]));
    if (e.irreductible) {
        // The eigenvalue 1 is the one nearest it; every other one is apart.
        std::size_t uno = 0;
        for (std::size_t k = 1; k < a.valores.size(); ++k)
            if (std::abs(a.valores[k] - 1.0) < std::abs(a.valores[uno] - 1.0))
                uno = k;
        std::complex<long double> suma = 0;
        for (std::size_t k = 0; k < a.valores.size(); ++k)
            if (k != uno)
                suma += 1.0L / (1.0L - std::complex<long double>(a.valores[k]));
        a.kemeny = static_cast<double>(suma.real());
        a.reversible = CalcularReversibilidad(P, e).front().reversible;
        if (e.ergodica && a.reversible && a.segundo < 1) {
            const std::vector<double> pi = EstacionariaGTH(P, e.clases.front().estados);
            a.piMinimo = *std::min_element(pi.begin(), pi.end());
            a.cotaMezcla = std::log(1.0 / (0.25 * *a.piMinimo)) / (1.0 - a.segundo);
        }
    }
    return a;
}

} // namespace quenfor
