// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace quenfor {

// The text of a CSV, TSV or blank-separated file split into fields, as the
// readers of tables and of observations share it.

struct Campo {
    std::string texto;
    int linea = 0;
    int columna = 0;
    bool comillas = false;
};
using Registro = std::vector<Campo>;

// Blanks mode: runs of spaces and TABs separate the fields.
constexpr char kSeparadorBlancos = ' ';

// How much the splitter takes before it stops, so that memory stays bounded;
// each limit has the message it throws (EEntradaNoValida), given the line.
struct LimitesCampos {
    std::size_t porRegistro = std::numeric_limits<std::size_t>::max();
    std::size_t registros = std::numeric_limits<std::size_t>::max();
    std::size_t total = std::numeric_limits<std::size_t>::max();
    std::function<std::string(int linea)> muchosPorRegistro, muchosRegistros, muchosTotal;
    // Whether an empty line (or one of separators only) is kept as a record
    // of one empty field, for readers to whom a gap means something.
    bool conVacios = false;
};

// "Línea L, columna C".
std::string Posicion(int linea, int columna);

// Throws EEntradaNoValida: the field's position, then `que`.
[[noreturn]] void RechazarCampo(const Campo& campo, const std::string& que);

// Without spaces and TABs at both ends.
std::string RecortarBlancos(const std::string& texto);

// The text on one line (control characters made blanks), without blanks
// around: a state's name as the sheet keeps it.
std::string EnUnaLinea(const std::string& texto);

// The text in UTF-8: a byte-order mark dropped, Windows-1252 converted with
// a note in `notas`; UTF-16 is refused with EEntradaNoValida.
std::string DecodificarTexto(const std::string& bytes, std::vector<std::string>& notas);

// The records of the text as separated by `sep` (or by blanks), with the
// quotes of RFC 4180: a field that starts with '"' runs to the next lone
// '"', may hold separators and line ends, and "" in it is one '"'. Empty
// lines, and lines of separators only, are no records unless the limits
// keep them. When every record ends in an empty field (some spreadsheets
// end each row with a separator), that field is dropped.
std::vector<Registro> PartirCampos(const std::string& texto, char sep, const LimitesCampos& limites);

// "TAB", "espacios" or the separator between « ».
std::string NombreSeparador(char sep);

// The bytes of a regular file of at most `maximo` bytes. Throws EInOutError
// when it cannot be read, with `noNormal` for anything but a regular file
// (a FIFO is never waited on), and EEntradaNoValida with `grande` when it is
// larger.
std::string LeerBytesAcotado(const std::string& ruta, std::size_t maximo, const std::string& noNormal,
                             const std::string& grande);

} // namespace quenfor
