// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Producto.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace quenfor {
namespace {

// With a helper thread the rows are split between two cores: the doubles are
// still the plain loop's, an overflow in either half is reported, and the
// helper is reused product after product, and after a pause long enough for
// it to fall asleep.
TEST(AyudanteTest, DosNucleosMismosBitsYErrores)
{
    std::mt19937_64 g(8);
    static Matriz100 a, b, literal, rapido;
    Ayudante ayudante;
    for (int m : {47, 48, 49, 64, 99, 100}) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                a[i][j] = std::uniform_real_distribution<double>(-1, 1)(g);
                b[i][j] = std::uniform_real_distribution<double>(0, 1)(g);
            }
        ProductoLiteral(a, b, literal, m);
        for (int vez = 0; vez < 3; ++vez) {
            Producto(a, b, rapido, m, &ayudante);
            for (int i = 0; i < m; ++i)
                ASSERT_EQ(std::memcmp(literal[i].data(), rapido[i].data(), sizeof(double) * m), 0) << m;
        }
        if (m == 64)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (int fila : {0, m - 1}) {
            const double guardado = a[fila][0];
            a[fila][0] = 1e308;
            b[0].fill(1e308);
            EXPECT_THROW(Producto(a, b, rapido, m, &ayudante), EOverflow) << m << " fila " << fila;
            a[fila][0] = guardado;
        }
    }
}

} // namespace
} // namespace quenfor
