// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quenfor {

// A table of transition probabilities kept as text by a spreadsheet or a
// script (CSV, TSV, blank-separated), read into the sheet.
struct TablaDatos {
    Hoja hoja;
    // What the reader decided on its own (the separator, the encoding,
    // percentages divided by 100), in Spanish lines for the user.
    std::vector<std::string> notas;
    // A header row and a names column were both found, so the table named
    // its states itself.
    bool rotulada = false;
};

// The largest table file the reader takes: far more than 100 × 100 cells of
// any sensible length.
constexpr std::size_t kMaxBytesTabla = std::size_t{32} << 20;

// Whether `ruta` names a table of data rather than a problem file: it ends
// in .csv, .tsv or .txt, in any case.
bool EsTablaDatos(const std::string& ruta);

// Reads the table in bytes (UTF-8 with or without its mark, or
// Windows-1252; CR LF, CR or LF line ends). The separator is TAB, ";", ","
// or blanks, whichever reads the table; fields may be quoted as in RFC 4180.
// A first row and a first column whose cells are not numbers are the
// states' names, which go into the sheet's row 0 and column 0 (and must
// agree where both are given); the other cells become the sheet's texts as
// written. Rows that all sum to about 100 are percentages, each cell then
// divided by 100 in its text. Throws EEntradaNoValida, naming the line and
// the column, for a table it cannot take.
TablaDatos LeerTablaDatosDeBytes(const std::string& bytes);

// The same from a file. Throws EInOutError when it cannot be read (or is not
// a regular file).
TablaDatos LeerTablaDatos(const std::string& ruta);

// A cell's text divided by 100, exactly: a decimal has its separator moved
// two places ("44,97" -> "0,4497"), an exponent lowered by 2, a fraction its
// denominator multiplied by 100. `separador` is the one for a text that has
// none. Throws EEntradaNoValida for a fraction whose denominator would not
// fit.
std::string TextoEntreCien(const std::string& texto, char separador);

} // namespace quenfor
