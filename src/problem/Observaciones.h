// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenfor {

// How a file of observations lays its states out.
enum class FormaObservaciones {
    Automatica, // decided from the data (see LeerObservacionesDeBytes)
    Filas,      // one sequence per row
    Columna,    // one long sequence, one observation per line
    Pares,      // "desde, hasta" per row, with an optional number of times
};

// "rows", "column" or "pairs" (and "auto"), as the batch tool takes them.
std::optional<FormaObservaciones> FormaDePalabra(std::string_view palabra);

// The transitions counted in a file of observed states.
struct Observaciones {
    FormaObservaciones forma = FormaObservaciones::Filas;
    // The states, in the order the chain gets them.
    std::vector<std::string> estados;
    // conteos[i][j]: how often state i (from 0) was followed by state j.
    std::vector<std::vector<std::uint64_t>> conteos;
    std::uint64_t transiciones = 0;
    // Observed states, and the missing values that cut a sequence.
    std::uint64_t valores = 0;
    std::uint64_t faltan = 0;
    // What the reader decided on its own, in Spanish lines for the user.
    std::vector<std::string> notas;
};

// The largest file of observations taken, and the most values in it.
constexpr std::size_t kMaxBytesObservaciones = std::size_t{32} << 20;
constexpr std::size_t kMaxValoresObservaciones = 4'000'000;

// Reads observed states (UTF-8 with or without its mark, or Windows-1252;
// fields separated by TAB, ";", "," or blanks, whichever the text shows
// first in that order, and quoted as in RFC 4180).
//
// With `forma` Automatica the shape comes from the data: a first line
// "desde, hasta" (or origen/destino, from/to) means pairs; every line with one
// value, one sequence in a column; every line with two values, or three
// whose third is always a whole number while the states are not all whole
// numbers, pairs (the third the number of times); otherwise a sequence per
// row. A first line whose texts never appear again is a title; a first
// column of consecutive whole numbers numbers the rows and is dropped.
//
// The states are the labels in the order first seen, or 1 … n in numeric
// order when the labels are exactly the whole numbers 1 … n. An empty value,
// NA, N/A or NaN (any case) cuts a sequence without a transition; in a
// column, so does an empty line. Throws EEntradaNoValida, naming the line,
// for a file it cannot take.
Observaciones LeerObservacionesDeBytes(const std::string& bytes,
                                       FormaObservaciones forma = FormaObservaciones::Automatica);

// The same from a file. Throws EInOutError when it cannot be read.
Observaciones LeerObservaciones(const std::string& ruta, FormaObservaciones forma = FormaObservaciones::Automatica);

} // namespace quenfor
