// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Producto.h"
#include "markov/Repeticion.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace quenfor {
namespace {

// x1, x2, … = 1, 2, …, cola + periodo, then around the last `periodo`
// values for ever; it counts its steps.
struct Rho {
    long cola, periodo;
    long x = 1, anterior = 0, marca = 0, pasos = 0;
    void Avanzar()
    {
        anterior = x;
        x = x < cola + periodo ? x + 1 : cola + 1;
        ++pasos;
    }
    bool IgualAnterior() const { return x == anterior; }
    void Marcar() { marca = x; }
    bool IgualMarca() const { return x == marca; }
    long Esperado(long n) const { return n <= cola ? n : cola + 1 + (n - cola - 1) % periodo; }
};

TEST(RepeticionTest, LlegaAlTerminoNSinDarTodosLosPasos)
{
    for (long cola : {0L, 1L, 2L, 5L, 78L, 177L, 300L})
        for (long periodo : {1L, 2L, 3L, 7L, 64L, 129L})
            for (long n : {1L, 2L, 3L, 4L, 10L, 100L, 128L, 129L, 257L, 1000L, 1000000000L, 2147483647L}) {
                Rho rho{cola, periodo};
                AvanzarHasta(rho, n);
                ASSERT_EQ(rho.x, rho.Esperado(n)) << cola << "+" << periodo << " n=" << n;
                ASSERT_LE(rho.pasos, n - 1);
                // A fixed point is seen one step after it is reached; other
                // periods once a saved state (at a power of two at least the
                // tail and the period) comes round, then up to one period more.
                if (periodo == 1)
                    EXPECT_LE(rho.pasos, cola + 1) << cola << " n=" << n;
                else
                    EXPECT_LE(rho.pasos, 2 * std::max(cola + 1, periodo) + 2 * periodo)
                        << cola << "+" << periodo << " n=" << n;
            }
}

TEST(RepeticionTest, DosFilasComoDosVecesUna)
{
    std::mt19937_64 g(11);
    static Matriz100 b;
    for (int m : {1, 2, 3, 17, 100}) {
        std::vector<double> f0(m), f1(m), s0(m), s1(m), r0(m), r1(m);
        for (int i = 0; i < m; ++i) {
            f0[i] = std::uniform_real_distribution<double>(-1, 1)(g);
            f1[i] = std::uniform_real_distribution<double>(0, 1e-300)(g);
            for (int j = 0; j < m; ++j)
                b[i][j] = std::uniform_real_distribution<double>(-2, 2)(g);
        }
        ProductoDosFilas(f0.data(), f1.data(), b, s0.data(), s1.data(), m);
        ProductoFila(f0.data(), b, r0.data(), m);
        ProductoFila(f1.data(), b, r1.data(), m);
        EXPECT_EQ(std::memcmp(s0.data(), r0.data(), sizeof(double) * m), 0) << m;
        EXPECT_EQ(std::memcmp(s1.data(), r1.data(), sizeof(double) * m), 0) << m;
        // Either row leaving the double range is an overflow.
        f1[0] = 1e308;
        b[0].fill(1e308);
        EXPECT_THROW(ProductoDosFilas(f0.data(), f1.data(), b, s0.data(), s1.data(), m), EOverflow);
        EXPECT_THROW(ProductoDosFilas(f1.data(), f0.data(), b, s0.data(), s1.data(), m), EOverflow);
    }
}

} // namespace
} // namespace quenfor
