// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/CodePage.h"

#include <gtest/gtest.h>

namespace quenfor {
namespace {

TEST(CodePageTest, IdaYVuelta)
{
    const std::pair<std::string, std::string> casos[] = {
        {"Solución", "Soluci\xF3n"},
        {"año € ½", "a\xF1o \x80 \xBD"},
        {"", ""},
        {"1/3\t0,5", "1/3\t0,5"},
        // Bytes Windows-1252 leaves undefined survive a read and a write.
        {"\xC2\x81\xC2\x9D", "\x81\x9D"},
    };
    for (const auto& [utf8, cp] : casos) {
        EXPECT_EQ(Utf8ACp1252(utf8), cp) << utf8;
        EXPECT_EQ(Cp1252AUtf8(cp), utf8) << utf8;
    }
}

TEST(CodePageTest, IrrepresentableOInvalidoSeReemplaza)
{
    EXPECT_EQ(Utf8ACp1252("中x"), "?x");
    EXPECT_EQ(Utf8ACp1252("a\xFF"
                          "b"),
              "a?b");
    EXPECT_EQ(Utf8ACp1252("a\xE2\x82"), "a?");
    EXPECT_EQ(Utf8ACp1252(std::string("a\0b", 3)), std::string("a\0b", 3));
}

} // namespace
} // namespace quenfor
