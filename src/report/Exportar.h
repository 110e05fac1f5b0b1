// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenfor {

class EscrituraPreparada;

// The forms a report goes out in besides the .sol file, all UTF-8.
enum class FormatoInforme {
    Texto,    // the report's lines as they are
    Csv,      // one record per line: a table's cells as fields, a text line as one field
    Latex,    // a document: the text lines as paragraphs, each table a booktabs tabular
    Markdown, // paragraphs and pipe tables
};

// "text", "csv", "latex" or "markdown"; nothing for any other word.
std::optional<FormatoInforme> FormatoDePalabra(std::string_view palabra);

// A piece of the report as the exporter reads it: a line of text, or a table.
// A table's lines end in a tab and have the same number of cells; its first
// line is its header, except for rows that go on with the columns of the
// table before them (the reference rows after a distribution over time):
// those have `cabeceraPropia` false and borrow that table's header.
struct PiezaInforme {
    bool esTabla = false;
    std::string texto;                           // a line of text
    std::vector<std::string> cabecera;           // a table's corner and column labels
    bool cabeceraPropia = true;                  // whether `cabecera` is the table's own first line
    std::vector<std::vector<std::string>> filas; // each row's label and cells
};

// The report's lines (separated by "\n"; a final "\n" ends the last line)
// in pieces, in order. A line with a tab that does not end in one is text.
std::vector<PiezaInforme> LeerPiezas(const std::string& texto);

// The cells of a table line (it ends in a tab): the texts between the tabs.
std::vector<std::string> CeldasDeLinea(std::string_view linea);

// A report line that ends in a formula, as the analyses with parameters
// write them ("p(e1) = (1 - p)/(2 - p)"): the text before `inicio` is words,
// the rest the formula, which LaTeX writes as `latex()` gives it, in math
// (made only when asked: most reports are never exported as LaTeX).
struct FormulaDeLinea {
    std::size_t inicio = 0;
    std::function<std::string()> latex;
};
// The report's lines that hold formulas, by their text.
using FormulasInforme = std::map<std::string, FormulaDeLinea>;

// The report `texto` in `formato`. The decimal separator picks the CSV field
// separator: ";" when the numbers use ",", else ",". CSV lines end in CR LF
// (as RFC 4180 has them), the other forms in "\n". In LaTeX, each line of
// `formulas` has its formula displayed as math after its words.
std::string ExportarInforme(const std::string& texto, FormatoInforme formato, char separadorDecimal,
                            const FormulasInforme& formulas = {});

// The field separator of the CSV form.
inline char SeparadorCsv(char separadorDecimal) { return separadorDecimal == ',' ? ';' : ','; }

// Writes ExportarInforme's bytes to `nombre` without ever destroying an
// earlier file of that name; a failure throws EInOutError with a Spanish
// message naming the file, and writes nothing.
void GrabarInformeExportado(const std::string& nombre, const std::string& texto, FormatoInforme formato,
                            char separadorDecimal, const FormulasInforme& formulas = {});

// The same write in the two steps of EscrituraPreparada, for a run that
// writes other files with the report; both throw as GrabarInformeExportado.
void PrepararInformeExportado(EscrituraPreparada& escritura, const std::string& nombre, const std::string& bytes);
void ConfirmarInformeExportado(EscrituraPreparada& escritura, const std::string& nombre);

} // namespace quenfor
