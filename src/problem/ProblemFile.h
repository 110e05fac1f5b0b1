// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <cstddef>
#include <string>

namespace quenfor {

// The longest line the reader takes, its line end included: longer than any
// problem needs, so that a file that is not one (binary data, a device that
// never ends) is refused with memory and time bounded.
constexpr std::size_t kMaxBytesLinea = std::size_t{4} << 20;
// The longest row a problem file can hold and the reader take back: its
// cells in Windows-1252 and the TABs between them, before its CR LF.
constexpr std::size_t kMaxBytesFila = kMaxBytesLinea - 2;

// Empty when row `fila` of the sheet fits in a problem file; otherwise the
// message that says it does not, to which the caller adds what it left
// undone.
std::string FilaDemasiadoLarga(const Hoja& hoja, int fila);

// The .pcm bytes of the sheet: n, then one TAB-separated line per row, every
// line ended by CR LF, texts in Windows-1252. When some state has a name of
// its own, one more line follows: "#nombres", then each state's name after a
// TAB. Readers that take n and n rows never reach it. Throws
// EEntradaNoValida for a row the reader would refuse (see
// FilaDemasiadoLarga) or names that break the names' rule.
std::string SerializarProblema(const Hoja& hoja);

// Writes the sheet to `nombre` (safely: see EscribirArchivoSeguro).
// Throws EInOutError, or EEntradaNoValida before touching the file when a row
// is too long to be read again.
void EscribirProblema(const std::string& nombre, const Hoja& hoja);

// Reads a problem file into the sheet, with the states' names when the
// names' line follows the rows and holds n valid names (otherwise the
// default names, never an error). Throws EInOutError (also for anything
// but a regular file: a FIFO, a device, a socket, which are refused without
// waiting on them), EConvertError (line 1 not an integer) or EEntradaNoValida
// (line 1 outside 1 … 100, a line longer than kMaxBytesLinea); a failure at
// opening or at line 1 leaves the sheet untouched.
void LeerProblema(const std::string& nombre, Hoja& hoja);

// The reader's rules applied to bytes already in memory (the file's content).
void LeerProblemaDeBytes(const std::string& bytes, Hoja& hoja);

} // namespace quenfor
