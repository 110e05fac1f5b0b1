// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"

#include <string>
#include <vector>

namespace quenfor {

// The report's tables: a header "\te1\te2\t…" and rows "er\tv1\tv2\t…".
std::string LineaCabecera(int estados);
std::string LineaFila(int fila, const std::vector<std::string>& celdas);
// The m × m block of `matriz` as a table: the header, then one row per state,
// each value in the report's cell format.
std::vector<std::string> LineasMatriz(const Matriz100& matriz, int m, char separador);

// The report pane's append rule on its plain text (lines ended by "\n"): a
// line after text that does not end in a line end starts a line of its own.
void AnadirLinea(std::string& texto, const std::string& linea);

// The pane's text as a file or the clipboard hold it: "\n" becomes CR LF.
std::string ConFinesCRLF(const std::string& texto);

} // namespace quenfor
