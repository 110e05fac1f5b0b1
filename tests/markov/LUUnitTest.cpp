// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/LUUnit.h"
#include "base/Aritmetica.h"
#include "base/Errors.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quenfor {
namespace {

TEST(ResolverLUTest, CasosPequenos)
{
    Matriz100 a{};
    Vector100 b{};
    a[0][0] = 2;
    b[0] = 3;
    b[1] = 77; // above n: neither read nor written
    ResolverLU(1, a, b);
    EXPECT_EQ(b[0], 1.5);
    EXPECT_EQ(b[1], 77);

    Matriz100 id{};
    for (int i = 0; i < 100; ++i)
        id[i][i] = 1;
    Vector100 v{};
    for (int i = 0; i < 100; ++i)
        v[i] = i * 0.5 - 3;
    const Vector100 antes = v;
    const Matriz100 copia = id;
    ResolverLU(100, id, v);
    EXPECT_EQ(v, antes);
    EXPECT_EQ(id, copia);

    Matriz100 m{};
    m[0][0] = 4, m[0][1] = 3, m[1][0] = 6, m[1][1] = 3;
    Vector100 r{};
    r[0] = 10, r[1] = 12;
    ResolverLU(2, m, r);
    EXPECT_DOUBLE_EQ(r[0], 1);
    EXPECT_DOUBLE_EQ(r[1], 2);
    EXPECT_EQ(m[1][0], 6); // the caller's matrix is never changed
}

TEST(ResolverLUTest, PivoteCero)
{
    Matriz100 a{};
    Vector100 b{};
    a[0][1] = 1, a[1][0] = 1;
    b[0] = 1, b[1] = 2;
    EXPECT_THROW(ResolverLU(2, a, b), EZeroDivide);

    Matriz100 unos{};
    unos[0][0] = unos[0][1] = unos[1][0] = unos[1][1] = 1;
    Vector100 c{};
    c[0] = c[1] = 1;
    EXPECT_THROW(ResolverLU(2, unos, c), EInvalidOp);

    Vector100 nada{};
    nada[0] = 5;
    ResolverLU(0, unos, nada);
    EXPECT_EQ(nada[0], 5);
}

// The solver as plainly written: every step checked as it is stored.
void ResolverLiteral(int n, Matriz100 a, Vector100& b)
{
    for (int k = 0; k < n - 1; ++k) {
        if (a[k][k] == 0)
            continue;
        for (int i = k + 1; i < n; ++i) {
            a[i][k] = Almacenar(static_cast<Extendido>(a[i][k]) / a[k][k]);
            for (int j = k + 1; j < n; ++j)
                a[i][j] = Almacenar(a[i][j] - static_cast<Extendido>(a[i][k]) * a[k][j]);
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

// ResolverLU eliminates and substitutes without checks, four sums side by
// side, and looks for a value out of range afterwards; the plain solver is
// the reference, for its doubles and for the error it raises and where.
TEST(ResolverLUTest, IgualQueLaResolucionLiteral)
{
    const std::vector<std::vector<std::vector<double>>> casos = {
        {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}},
        {{1e300, 1, 0}, {-1e300, 1e300, 1}, {1, 1, 1}}, // huge, but every value stays in range
        {{1, 1e300, 0}, {1e10, 1, 0}, {0, 0, 1}},       // an update beyond the range
        {{1e-300, 1e300, 0}, {1, 1, 0}, {0, 0, 1}},     // a product beyond the range
        {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}},              // a zero first pivot
        {{1, 2, 3}, {2, 4, 6}, {1, 1, 1}},              // a zero pivot met later
        {{1.7e308, 1.7e308}, {-1.7e308, 1.7e308}},
        {{5}},
    };
    std::mt19937_64 g(11);
    std::vector<std::vector<std::vector<double>>> todos = casos;
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 17, 99, 100}) {
        std::vector<std::vector<double>> a(n, std::vector<double>(n));
        for (auto& fila : a)
            for (double& x : fila)
                x = std::uniform_real_distribution<double>(-1, 1)(g);
        todos.push_back(a);
    }
    // Mostly zeros: many rows have a multiplier of 0 at each step.
    for (int n : {5, 30, 100}) {
        std::vector<std::vector<double>> a(n, std::vector<double>(n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                a[i][j] = i == j ? 1
                          : std::uniform_int_distribution<int>(0, 7)(g) == 0
                              ? std::uniform_real_distribution<double>(-1, 1)(g)
                              : 0.0;
        todos.push_back(a);
    }
    for (std::size_t caso = 0; caso < todos.size(); ++caso) {
        const int n = static_cast<int>(todos[caso].size());
        Matriz100 a{};
        Vector100 b{};
        for (int i = 0; i < n; ++i) {
            b[i] = i + 1;
            for (int j = 0; j < n; ++j)
                a[i][j] = todos[caso][i][j];
        }
        const auto resolver = [&](bool comprobada, Vector100& x) -> std::string {
            x = b;
            return ErrorDe([&] { (comprobada ? ResolverLiteral : ResolverLU)(n, a, x); });
        };
        Vector100 esperado{}, obtenido{};
        const std::string error = resolver(true, esperado);
        EXPECT_EQ(resolver(false, obtenido), error) << "caso " << caso;
        if (error == "(sin error)") {
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(obtenido[i], esperado[i]) << "caso " << caso << ", x" << i + 1;
        }
    }
}

} // namespace
} // namespace quenfor
