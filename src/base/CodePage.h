// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string>

namespace quenfor {

// Problem and solution files are 8-bit Windows-1252 text; the program works
// in UTF-8. A character the other side cannot represent becomes "?".
std::string Utf8ACp1252(const std::string& utf8);
std::string Cp1252AUtf8(const std::string& cp1252);

} // namespace quenfor
