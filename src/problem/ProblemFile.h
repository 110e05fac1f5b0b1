// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <string>

namespace quenfor {

// The .pcm bytes of the sheet: n, then one TAB-separated line per row, every
// line ended by CR LF, texts in Windows-1252.
std::string SerializarProblema(const Hoja& hoja);

// Writes the sheet to `nombre` (safely: see EscribirArchivoSeguro).
// Throws EInOutError.
void EscribirProblema(const std::string& nombre, const Hoja& hoja);

// Reads a problem file into the sheet. Throws EInOutError, EConvertError (line
// 1 not an integer) or EEntradaNoValida (line 1 outside 1 … 100); a failure
// at opening or at line 1 leaves the sheet untouched.
void LeerProblema(const std::string& nombre, Hoja& hoja);

// The reader's rules applied to bytes already in memory (the file's content).
void LeerProblemaDeBytes(const std::string& bytes, Hoja& hoja);

} // namespace quenfor
