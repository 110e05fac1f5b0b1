// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// Exact answers for the chain tests: fractions of 128-bit integers, enough
// for the small chains they are used on, and the textbook formulas solved
// with them by plain Gaussian elimination.

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenfor::prueba {

struct Fr {
    __int128 n = 0, d = 1;
    Fr() = default;
    Fr(long long a, long long b = 1) : n(a), d(b) { Reducir(); }
    static __int128 Mcd(__int128 a, __int128 b)
    {
        if (a < 0)
            a = -a;
        if (b < 0)
            b = -b;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        return a;
    }
    void Reducir()
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const __int128 g = Mcd(n, d);
        if (g > 1) {
            n /= g;
            d /= g;
        }
    }
    static Fr De(__int128 a, __int128 b)
    {
        Fr f;
        f.n = a;
        f.d = b;
        f.Reducir();
        return f;
    }
    friend Fr operator+(Fr a, Fr b)
    {
        const __int128 g = Mcd(a.d, b.d);
        return De(a.n * (b.d / g) + b.n * (a.d / g), a.d / g * b.d);
    }
    friend Fr operator-(Fr a, Fr b) { return a + Fr::De(-b.n, b.d); }
    friend Fr operator*(Fr a, Fr b)
    {
        const __int128 g1 = Mcd(a.n, b.d), g2 = Mcd(b.n, a.d);
        return De((a.n / (g1 ? g1 : 1)) * (b.n / (g2 ? g2 : 1)), (a.d / (g2 ? g2 : 1)) * (b.d / (g1 ? g1 : 1)));
    }
    friend Fr operator/(Fr a, Fr b)
    {
        if (b.n == 0)
            throw std::domain_error("division by zero");
        return a * De(b.d, b.n);
    }
    bool operator==(const Fr& o) const { return n == o.n && d == o.d; }
    double Valor() const { return static_cast<double>(static_cast<long double>(n) / static_cast<long double>(d)); }
};

using FrMatriz = std::vector<std::vector<Fr>>;

// "a/b" or a decimal with "." as the sheet holds them in the tests.
inline Fr LeerFr(const std::string& t)
{
    if (const auto barra = t.find('/'); barra != std::string::npos)
        return Fr(std::stoll(t.substr(0, barra)), std::stoll(t.substr(barra + 1)));
    const auto punto = t.find('.');
    if (punto == std::string::npos)
        return Fr(std::stoll(t));
    const std::string dec = t.substr(punto + 1);
    long long escala = 1;
    for (std::size_t i = 0; i < dec.size(); ++i)
        escala *= 10;
    return Fr(std::stoll(t.substr(0, punto) + dec), escala);
}

inline FrMatriz LeerFr(const std::vector<std::vector<std::string>>& filas)
{
    FrMatriz p;
    for (const auto& fila : filas) {
        p.emplace_back();
        for (const auto& t : fila)
            p.back().push_back(LeerFr(t));
    }
    return p;
}

// Solves A X = B (A square and invertible), Gauss–Jordan with a non-zero pivot.
inline FrMatriz Resolver(FrMatriz a, FrMatriz b)
{
    const std::size_t n = a.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        while (a[p][k].n == 0)
            ++p;
        std::swap(a[p], a[k]);
        std::swap(b[p], b[k]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == k || a[i][k].n == 0)
                continue;
            const Fr f = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j)
                a[i][j] = a[i][j] - f * a[k][j];
            for (auto j = 0u; j < b[i].size(); ++j)
                b[i][j] = b[i][j] - f * b[k][j];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (auto& x : b[i])
            x = x / a[i][i];
    return b;
}

// The stationary distribution of P restricted to `clase` (closed).
inline std::vector<Fr> EstacionariaExacta(const FrMatriz& p, const std::vector<int>& clase)
{
    const std::size_t k = clase.size();
    // Equations: pi (I - P_C) = 0 for all but the last column, and sum pi = 1.
    FrMatriz a(k, std::vector<Fr>(k)), b(k, std::vector<Fr>(1));
    for (std::size_t j = 0; j + 1 < k; ++j)
        for (std::size_t i = 0; i < k; ++i)
            a[j][i] = Fr(i == j ? 1 : 0) - p[clase[i]][clase[j]];
    for (std::size_t i = 0; i < k; ++i)
        a[k - 1][i] = Fr(1);
    b[k - 1][0] = Fr(1);
    const FrMatriz x = Resolver(a, b);
    std::vector<Fr> pi;
    for (std::size_t i = 0; i < k; ++i)
        pi.push_back(x[i][0]);
    return pi;
}

// For a target j: the mean and the second moment of the first-passage time
// from every state, m_i = 1 + sum_{k≠j} P_ik m_k and
// s_i = 1 + sum_{k≠j} P_ik (2 m_k + s_k). Returns {means, second moments}.
inline std::pair<std::vector<Fr>, std::vector<Fr>> PasadaExacta(const FrMatriz& p, int j)
{
    const std::size_t m = p.size();
    FrMatriz a(m, std::vector<Fr>(m)), b(m, std::vector<Fr>(1, Fr(1)));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t k = 0; k < m; ++k)
            a[i][k] = Fr(i == k ? 1 : 0) - (static_cast<int>(k) == j ? Fr(0) : p[i][k]);
    const FrMatriz medias = Resolver(a, b);
    FrMatriz b2(m, std::vector<Fr>(1, Fr(1)));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t k = 0; k < m; ++k)
            if (static_cast<int>(k) != j)
                b2[i][0] = b2[i][0] + Fr(2) * p[i][k] * medias[k][0];
    const FrMatriz segundos = Resolver(a, b2);
    std::vector<Fr> me, se;
    for (std::size_t i = 0; i < m; ++i) {
        me.push_back(medias[i][0]);
        se.push_back(segundos[i][0]);
    }
    return {me, se};
}

} // namespace quenfor::prueba
