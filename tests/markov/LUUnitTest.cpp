// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/LUUnit.h"
#include "problem/Errors.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quenfor
