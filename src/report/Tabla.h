// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"

#include <string>
#include <vector>

namespace quenfor {

// A report table carries its labels with it: a header line of the corner
// and the column labels, then one line per row, its label and its cells.
// Every text is followed by a tab, so a header reads "corner\tc1\tc2\t…" and
// a row "label\tv1\tv2\t…". Rows and columns may stand for all the states,
// some of them, classes or steps: whoever fills the table names them.
struct TablaInforme {
    std::string esquina;
    std::vector<std::string> columnas;
    std::vector<std::string> filas;
    std::vector<std::vector<std::string>> celdas; // [row][column]

    std::vector<std::string> Lineas() const;
};

std::string LineaCabecera(const std::string& esquina, const std::vector<std::string>& columnas);
std::string LineaFila(const std::string& rotulo, const std::vector<std::string>& celdas);

// The states' names picked by `estados` (counted from 0), in that order.
std::vector<std::string> Rotulos(const std::vector<std::string>& nombres, const std::vector<int>& estados);

// The m × m block of `matriz`, each value in the report's cell format, rows
// and columns labelled with the m states' names.
TablaInforme TablaMatriz(const Matriz100& matriz, const std::vector<std::string>& nombres, char separador);

// The report pane's append rule on its plain text (lines ended by "\n"): a
// line after text that does not end in a line end starts a line of its own.
void AnadirLinea(std::string& texto, const std::string& linea);

// The pane's text as a file or the clipboard hold it: "\n" becomes CR LF.
std::string ConFinesCRLF(const std::string& texto);

} // namespace quenfor
