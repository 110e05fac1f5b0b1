// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/VarianzaPasada.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"

#include <Eigen/Dense>

namespace quenfor {

namespace {

// The second moment minus the squared mean is below zero only by rounding
// when the chain's numbers are well behaved; that much is read as zero.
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

    // Kemeny and Snell: M = (I - Z + E Z_dg) D and the second moments
    // M2 = M (2 Z_dg D - I) + 2 (Z M - E (Z M)_dg), with D = diag(1/pi) and E
    // all ones.
    Matriz media(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            media(i, j) = i == j ? 1 / pi(j) : (z(j, j) - z(i, j)) / pi(j);
    const Matriz zm = z * media;
    Matriz segundo = media;
    for (int j = 0; j < m; ++j)
        segundo.col(j) *= 2 * z(j, j) / pi(j);
    segundo -= media;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            segundo(i, j) += 2 * (zm(i, j) - zm(j, j));

    ComprobarFinitos(std::vector<double>(segundo.data(), segundo.data() + segundo.size()));
    res.media = Tabla2D(m, m);
    res.varianza = Tabla2D(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double v = segundo(i, j) - media(i, j) * media(i, j);
            if (v < 0) {
                if (-v > kRedondeo * segundo(i, j))
                    throw EEntradaNoValida("Los cálculos perdieron precisión con esta matriz: "
                                           "la varianza de ir de e" + std::to_string(i + 1) + " a e" +
                                           std::to_string(j + 1) + " saldría negativa");
                v = 0;
            }
            res.media(i, j) = media(i, j);
            res.varianza(i, j) = v;
        }
    return res;
}

} // namespace quenfor
