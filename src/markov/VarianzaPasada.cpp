// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/VarianzaPasada.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"

#include <Eigen/Dense>

#include <cmath>

namespace quenfor {

namespace {

// A variance comes out below zero only by rounding when the chain's numbers
// are well behaved; that much is read as zero.
constexpr double kRedondeo = 1e-9;

} // namespace

std::optional<VarianzaPasada> CalcularVarianzaPasada(const Matriz100& P, const Estructura& e)
{
    if (!e.irreductible)
        return std::nullopt;
    const int m = e.m;
    using Matriz = Eigen::MatrixXd;
    VarianzaPasada res;
    res.estacionaria = EstacionariaGTH(P, e.clases.front().estados);

    // Per target j, the times to reach j solve x(i) = c(i) + sum over k != j
    // of P(i, k) x(k): the means with c = 1, and, by the law of total
    // variance (the time is 1 + the time from where the first step lands, 0
    // when it lands on j), the variances with c(i) = w(i) = sum over k of
    // P(i, k) (m'(k) - m(i) + 1)^2, m' = m but 0 at k = j. Row j of the same
    // system gives the return time and its variance. One factorisation of
    // I - P with column j replaced by the identity's serves both; every term
    // is of the size of the answer, where Kemeny and Snell's Z mixes in the
    // stationary probabilities and loses digits to cancellation when they
    // spread widely.
    res.media = Tabla2D(m, m);
    res.varianza = Tabla2D(m, m);
    Matriz a(m, m);
    Eigen::VectorXd w(m);
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k)
                a(i, k) = k == j ? (i == j ? 1.0 : 0.0) : (i == k ? 1.0 : 0.0) - P[i][k];
        const Eigen::PartialPivLU<Matriz> lu(a);
        const Eigen::VectorXd media = lu.solve(Eigen::VectorXd::Ones(m));
        ComprobarFinitos(std::vector<double>(media.data(), media.data() + m));
        for (int i = 0; i < m; ++i) {
            double suma = 0;
            for (int k = 0; k < m; ++k) {
                const double p = P[i][k];
                if (p == 0)
                    continue;
                const double d = (k == j ? 0.0 : media(k)) - media(i) + 1;
                suma += p * d * d;
            }
            w(i) = suma;
        }
        const Eigen::VectorXd varianza = lu.solve(w);
        for (int i = 0; i < m; ++i) {
            res.media(i, j) = media(i);
            double v = varianza(i);
            if (v < 0) {
                if (-v > kRedondeo * (w(i) + media(i) * media(i)))
                    throw EEntradaNoValida(
                        "Los cálculos perdieron precisión con esta matriz: "
                        "la varianza de ir de e" +
                        std::to_string(i + 1) + " a e" + std::to_string(j + 1) + " saldría negativa");
                v = 0;
            }
            res.varianza(i, j) = v;
        }
    }
    ComprobarFinitos(res.varianza.v);
    return res;
}

} // namespace quenfor
