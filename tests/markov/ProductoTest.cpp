// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Producto.h"
#include "base/Errors.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace quenfor {
namespace {

using Generador = std::function<double(std::mt19937_64&)>;

double Aleatoria(std::mt19937_64& g) { return std::uniform_real_distribution<double>(0, 1)(g); }

// One entry in ten non-zero.
double Dispersa(std::mt19937_64& g) { return std::uniform_int_distribution<int>(0, 9)(g) == 0 ? Aleatoria(g) : 0.0; }

// The fast product must give the plain loop's doubles, bit for bit, for
// every size and for the kinds of entries a sheet can hold.
TEST(ProductoTest, MismosBitsQueElBucleLiteralEnCadaTamano)
{
    const std::pair<const char*, Generador> tipos[] = {
        {"aleatoria", Aleatoria},
        {"dispersa", Dispersa},
        {"negativa", [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(-3, 3)(g); }},
        // Some entries so small that their products underflow into the
        // denormals (a few only: denormal arithmetic is slow on any kernel).
        {"diminuta",
         [](std::mt19937_64& g) {
             const double u = std::uniform_real_distribution<double>(0.5, 1)(g);
             return std::uniform_int_distribution<int>(0, 15)(g) == 0
                        ? std::ldexp(u, std::uniform_int_distribution<int>(-1070, -500)(g))
                        : u;
         }},
    };
    std::mt19937_64 g(20261215);
    static Matriz100 a, b, literal, rapido, fila;
    for (const auto& [nombre, valor] : tipos)
        for (int m = 1; m <= 100; ++m) {
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j) {
                    a[i][j] = valor(g);
                    b[i][j] = valor(g);
                }
            ProductoLiteral(a, b, literal, m);
            Producto(a, b, rapido, m);
            ASSERT_TRUE(Iguales(literal, rapido, m)) << nombre << " m=" << m;
            for (int i = 0; i < m; ++i)
                ProductoFila(a[i].data(), b, fila[i].data(), m);
            ASSERT_TRUE(Iguales(literal, fila, m)) << nombre << " m=" << m;
        }
}

// Rows advanced again and again by one B, as the first-passage sum advances
// rows i and j: walked by B's non-zero entries when B is sparse, each
// product gives ProductoDosFilas's doubles. Zeros in the rows (and negative
// entries, where a skipped term could be a -0) included.
TEST(ProductoTest, DosFilasPorPMismosBitsQueProductoDosFilas)
{
    const std::pair<const char*, Generador> tipos[] = {
        {"densa", Aleatoria},
        {"dispersa", Dispersa},
        {"dispersa con signo",
         [](std::mt19937_64& g) {
             return std::uniform_int_distribution<int>(0, 5)(g) == 0 ? std::uniform_real_distribution<double>(-2, 2)(g)
                                                                     : 0.0;
         }},
    };
    std::mt19937_64 g(20261217);
    static Matriz100 b;
    for (const auto& [nombre, valor] : tipos)
        for (int m : {1, 2, 7, 47, 48, 49, 64, 99, 100}) {
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j)
                    b[i][j] = valor(g);
            std::vector<double> f0(m), f1(m), e0(m), e1(m), s0(m), s1(m);
            for (int j = 0; j < m; ++j) {
                f0[j] = valor(g);
                f1[j] = j % 3 == 0 ? 0.0 : valor(g);
            }
            const DosFilasPorP producto(b, m);
            for (int paso = 0; paso < 6; ++paso) {
                ProductoDosFilas(f0.data(), f1.data(), b, e0.data(), e1.data(), m);
                producto.Multiplicar(f0.data(), f1.data(), s0.data(), s1.data());
                for (int j = 0; j < m; ++j) {
                    ASSERT_TRUE(std::signbit(s0[j]) == std::signbit(e0[j]) && (s0[j] == e0[j] || s0[j] != s0[j]))
                        << nombre << " m=" << m << " paso " << paso;
                    ASSERT_TRUE(std::signbit(s1[j]) == std::signbit(e1[j]) && (s1[j] == e1[j] || s1[j] != s1[j]))
                        << nombre << " m=" << m << " paso " << paso;
                }
                f0.swap(s0);
                f1.swap(s1);
            }
        }
}

TEST(ProductoTest, DesbordamientoEnCualquierFila)
{
    static Matriz100 a{}, b{}, c{};
    for (int m : {3, 60, 100}) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                a[i][j] = b[i][j] = 1;
        a[m - 1][0] = 1e300;
        b[0][m - 1] = 1e300;
        EXPECT_THROW(ProductoLiteral(a, b, c, m), EOverflow);
        EXPECT_THROW(Producto(a, b, c, m), EOverflow) << m;
        EXPECT_THROW(ProductoFila(a[m - 1].data(), b, c[0].data(), m), EOverflow);
        EXPECT_THROW(DosFilasPorP(b, m).Multiplicar(a[0].data(), a[m - 1].data(), c[0].data(), c[1].data()), EOverflow);
        a[m - 1][0] = b[0][m - 1] = 1;
    }
}

} // namespace
} // namespace quenfor
