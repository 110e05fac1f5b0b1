// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Aritmetica.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

namespace quenfor {
namespace {

TEST(ErrorsTest, TextosDeEntradaSalida)
{
    const std::pair<int, const char*> casos[] = {
        {ENOENT, "File not found"},     {EACCES, "File access denied"}, {EPERM, "File access denied"},
        {EROFS, "File access denied"},  {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {ENOSPC, "Disk full"},          {EIO, "I/O error 5"},           {EBUSY, "I/O error 16"},
    };
    for (const auto& [codigo, texto] : casos)
        EXPECT_STREQ(EInOutError(codigo).what(), texto);
}

TEST(ErrorsTest, PuntoFinalSoloTrasUnCaracterMayorQuePunto)
{
    const std::pair<const char*, const char*> casos[] = {
        {"File not found", "File not found."},
        {"''x'' is not a valid integer value", "''x'' is not a valid integer value."},
        {"Ya acaba.", "Ya acaba."},
        {"Entre paréntesis)", "Entre paréntesis)"},
        {"Coma,", "Coma,"},
        {"Número 5", "Número 5."},
        {"camión", "camión."},
        {"", ""},
    };
    for (const auto& [texto, mostrado] : casos)
        EXPECT_EQ(MensajeError(texto), mostrado);
}

TEST(ErrorsTest, AritmeticaExtendidaYErrores)
{
    EXPECT_EQ(Dividir(1, 4), 0.25);
    EXPECT_EQ(Dividir(-1, 4), -0.25);
    EXPECT_THROW(Dividir(1, 0), EZeroDivide);
    EXPECT_THROW(Dividir(-3, 0), EZeroDivide);
    EXPECT_THROW(Dividir(0, 0), EInvalidOp);
    EXPECT_THROW(Almacenar(static_cast<Extendido>(std::numeric_limits<double>::max()) * 2), EOverflow);
    EXPECT_EQ(Almacenar(static_cast<Extendido>(1e-300) * 1e-300), 0.0); // underflow passes
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    // The product is kept in extended precision before the sum is rounded.
    static_assert(std::numeric_limits<Extendido>::digits == 64);
}

} // namespace
} // namespace quenfor
