// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Aritmetica.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <new>
#include <string>

namespace quenfor {
namespace {

// The numbers written into the expected texts are Linux errno values (ENAMETOOLONG is 36, ENOMSG
// is 42), so the table holds only on a platform that numbers them that way. ENOMSG covers a code
// with no cause in words: the number stands alone, without a colon.
TEST(ErrorsTest, TextosDeEntradaSalida)
{
    const std::pair<int, const char*> casos[] = {
        {ENOENT, "File not found"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EROFS, "File access denied"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {ENOSPC, "Disk full"},
        // Other errors keep the platform's number and say the cause in words.
        {EISDIR, "I/O error 21: es una carpeta, no un archivo"},
        {ENAMETOOLONG, "I/O error 36: el nombre del archivo es demasiado largo"},
        {EIO, "I/O error 5: el disco no responde bien (error de entrada/salida)"},
        {EBUSY, "I/O error 16: el archivo está en uso"},
        {ENXIO, "I/O error 6: nadie lee al otro lado (una tubería o un dispositivo sin lector)"},
        {ENOMSG, "I/O error 42"},
    };
    // what() returns a char pointer, so the characters are compared, not the addresses; the
    // temporary exception lives until the end of the statement.
    for (const auto& [codigo, texto] : casos)
        EXPECT_STREQ(EInOutError(codigo).what(), texto);
}

// The last byte decides: ")" (0x29) and "," (0x2C) sort below "." (0x2E) and get nothing, while
// "5" (0x35) and "n" sort above it and get one. An empty text stays empty.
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

TEST(ErrorsTest, SinMemoriaEnPalabras)
{
    // The input comes from what() because the standard leaves its wording to the library.
    EXPECT_EQ(MensajeError(std::bad_alloc().what()),
              "No hay memoria suficiente: el análisis es demasiado grande para este equipo.");
}

// Quotes stop after 60 characters (not bytes: a letter with an accent is
// one), and a NUL shows instead of ending the quote.
TEST(ErrorsTest, CitasCortasYNulVisible)
{
    const std::string sesenta(60, 'a');
    // Fifty-nine "a" and one "ñ" are 61 bytes but 60 characters, so nothing is cut. Texts with a
    // NUL need an explicit length, or the string would end there.
    const std::pair<std::string, std::string> casos[] = {
        {"", ""},
        {"0,5", "0,5"},
        {sesenta, sesenta},
        {sesenta + "b", sesenta + "…"},
        {std::string(50 << 20, '7'), std::string(60, '7') + "…"},
        {std::string(59, 'a') + "ñ", std::string(59, 'a') + "ñ"},
        {std::string(59, 'a') + "ññ", std::string(59, 'a') + "ñ…"},
        {std::string("0\0,5", 4), "0␀,5"},
        {std::string("\0", 1), "␀"},
    };
    for (const auto& [texto, cita] : casos)
        EXPECT_EQ(Citar(texto), cita) << texto.size() << " bytes";
}

TEST(ErrorsTest, AritmeticaExtendidaYErrores)
{
    EXPECT_EQ(Dividir(1, 4), 0.25);
    EXPECT_EQ(Dividir(-1, 4), -0.25);
    // The numerator picks the exception: nonzero over zero is EZeroDivide, zero over zero
    // EInvalidOp.
    EXPECT_THROW(Dividir(1, 0), EZeroDivide);
    EXPECT_THROW(Dividir(-3, 0), EZeroDivide);
    EXPECT_THROW(Dividir(0, 0), EInvalidOp);
    // The cast comes before the product, so twice the largest double is still finite in Extendido
    // and overflows only when narrowed.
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
