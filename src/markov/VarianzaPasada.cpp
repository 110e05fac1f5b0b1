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
    const Eigen::Map<const Eigen::RowVectorXd> pi(res.estacionaria.data(), m);

    Matriz a(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            a(i, j) = (i == j ? 1.0 : 0.0) - P[i][j] + pi(j);
    const Matriz z = a.partialPivLu().inverse();

    // Kemeny and Snell: M = (I - Z + E Z_dg) D, D = diag(1/pi), E all ones.
    Matriz media(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            media(i, j) = i == j ? 1 / pi(j) : (z(j, j) - z(i, j)) / pi(j);

    // The time T from i to j is 1 + the time from where the first step lands
    // (0 when it lands on j), so by the law of total variance the variances
    // to j solve x(i) = w(i, j) + sum over k != j of P(i, k) x(k), with
    // w(i, j) = sum over k of P(i, k) (m'(k, j) - m(i, j) + 1)^2 (m' = m, but 0
    // at k = j). The rows i != j of that system do not involve w(j, j), which
    // is set to 0 there (it is large: the squared return time), and then
    // x = Z w_j - (Z w_j)(j) + (pi w_j) M_j solves them with terms of the
    // size of the variance itself. The textbook second moment minus the
    // squared mean loses digits to cancellation.
    Matriz w(m, m);
    std::vector<double> wRetorno(m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double suma = 0;
            for (int k = 0; k < m; ++k) {
                const double p = P[i][k];
                if (p == 0)
                    continue;
                const double d = (k == j ? 0.0 : media(k, j)) - media(i, j) + 1;
                suma += p * d * d;
            }
            if (i == j)
                wRetorno[j] = suma;
            w(i, j) = i == j ? 0 : suma;
        }
    const Matriz zw = z * w;
    const Eigen::RowVectorXd piw = pi * w;

    ComprobarFinitos(std::vector<double>(media.data(), media.data() + media.size()));
    ComprobarFinitos(std::vector<double>(zw.data(), zw.data() + zw.size()));
    ComprobarFinitos(wRetorno);
    res.media = Tabla2D(m, m);
    res.varianza = Tabla2D(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            res.media(i, j) = media(i, j);
            if (i == j)
                continue;
            const double positivo = piw(j) * media(i, j);
            double v = zw(i, j) - zw(j, j) + positivo;
            if (v < 0) {
                const double escala = positivo + std::fabs(zw(i, j)) + std::fabs(zw(j, j)) +
                                      media(i, j) * media(i, j);
                if (-v > kRedondeo * escala)
                    throw EEntradaNoValida("Los cálculos perdieron precisión con esta matriz: "
                                           "la varianza de ir de e" + std::to_string(i + 1) + " a e" +
                                           std::to_string(j + 1) + " saldría negativa");
                v = 0;
            }
            res.varianza(i, j) = v;
        }
    // The return's variance from its own row of the system: only additions.
    for (int j = 0; j < m; ++j) {
        double v = wRetorno[j];
        for (int k = 0; k < m; ++k)
            if (k != j)
                v += P[j][k] * res.varianza(k, j);
        res.varianza(j, j) = v;
    }
    ComprobarFinitos(res.varianza.v);
    return res;
}

} // namespace quenfor
