// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/Exportar.h"

#include "base/Errors.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quenfor {

namespace {

// Turns a report's plain text into text, CSV, LaTeX or Markdown, and writes the result to a file
// in two steps. Every form but plain text goes through LeerPiezas, which groups the lines into
// text pieces and tables by whether a line ends in a tab; one writer per form then walks the
// pieces in order and escapes for its own syntax. The writers append to a string and keep no state
// between calls. Writing is split into preparing and confirming on one EscrituraPreparada, in that
// order, and a nonzero code from either step becomes an EInOutError.
bool EsLineaTabla(std::string_view linea) { return !linea.empty() && linea.back() == '\t'; }

// The views point into `texto`, so they are valid only while that string lives unchanged.
// "a\n\nb\n" gives "a", "" and "b": an empty line inside counts, while the final line end adds
// nothing.
std::vector<std::string_view> Lineas(const std::string& texto)
{
    std::vector<std::string_view> lineas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos)
            fin = texto.size();
        lineas.emplace_back(texto.data() + inicio, fin - inicio);
        inicio = fin + 1;
    }
    return lineas;
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// A value as the report's cell format writes it: "0,6", "-1.5", "4.924E-0005".
bool EsNumeroDeCelda(const std::string& s)
{
    // `i` is a cursor shared with the lambda, which moves it past a run of digits and tells
    // whether there was at least one. For "4.924E-0005" it stops at the point, at the E and at the
    // end, so the whole text is used up; "1." fails because no digit follows the point.
    std::size_t i = 0;
    const auto cifras = [&] {
        const std::size_t antes = i;
        while (i < s.size() && EsDigito(s[i]))
            ++i;
        return i > antes;
    };
    if (i < s.size() && s[i] == '-')
        ++i;
    if (!cifras())
        return false;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        if (!cifras())
            return false;
    }
    if (i < s.size() && s[i] == 'E') {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        if (!cifras())
            return false;
    }
    // Anything left over, such as a unit or a second point, makes the text a label rather than a
    // number.
    return i == s.size();
}

// Rows that go on with the table before them rather than start one: as wide
// as it, and a first line of numbers where a header has labels. A first line
// with the same column labels is a header, the same table again (the one in
// fractions) or another over the same states.
bool SigueLaTabla(const std::vector<std::string>& primera, const PiezaInforme& anterior)
{
    // At least two cells are needed: with the label alone, the tests below would compare and check
    // empty ranges, which pass trivially.
    if (primera.size() < 2 || primera.size() != anterior.cabecera.size())
        return false;
    // This must come before the number test, since column labels may themselves be numbers: a
    // repeated header "1", "2" would otherwise be taken for a row. The corner cell is left out of
    // the comparison.
    if (std::equal(primera.begin() + 1, primera.end(), anterior.cabecera.begin() + 1))
        return false;
    return std::all_of(primera.begin() + 1, primera.end(), EsNumeroDeCelda);
}

// ---- CSV -------------------------------------------------------------------

void CampoCsv(std::string& s, const std::string& campo, char separador, bool unico)
{
    // A field is quoted when it holds the separator, a quote or a line break. A lone empty field
    // is quoted too, so that an empty text line comes out as "" and not as a blank line, which
    // many readers skip.
    const bool comillas =
        campo.find_first_of(std::string{separador, '"', '\r', '\n'}) != std::string::npos || (unico && campo.empty());
    if (!comillas) {
        s += campo;
        return;
    }
    s += '"';
    // A quote inside a quoted field is doubled: a"b is written as "a""b".
    for (char c : campo) {
        if (c == '"')
            s += '"';
        s += c;
    }
    s += '"';
}

void RegistroCsv(std::string& s, const std::vector<std::string>& campos, char separador)
{
    for (std::size_t k = 0; k < campos.size(); ++k) {
        if (k > 0)
            s += separador;
        CampoCsv(s, campos[k], separador, campos.size() == 1);
    }
    s += "\r\n";
}

std::string Csv(const std::vector<PiezaInforme>& piezas, char separadorDecimal)
{
    const char separador = SeparadorCsv(separadorDecimal);
    std::string s;
    for (const PiezaInforme& p : piezas) {
        if (!p.esTabla) {
            RegistroCsv(s, {p.texto}, separador);
            continue;
        }
        // Rows that borrow a header are written without it, since a borrowed header was already
        // written with the table it came from.
        if (p.cabeceraPropia)
            RegistroCsv(s, p.cabecera, separador);
        for (const auto& fila : p.filas)
            RegistroCsv(s, fila, separador);
    }
    return s;
}

// ---- LaTeX -----------------------------------------------------------------

// Pairs of characters that the T1 fonts join into another glyph ("--" a dash,
// "<<" a guillemet); an empty group keeps them apart.
bool LigaConLaSiguiente(char c, char siguiente)
{
    // With "---" each hyphen but the last gets a group after it, giving "-{}-{}-".
    return c == siguiente && std::string_view("-<>").find(c) != std::string_view::npos;
}

// Works byte by byte, which is sound for UTF-8: the bytes of a multibyte character are all above
// 127, match no case and are copied as they are.
std::string TextoLatex(const std::string& texto)
{
    std::string s;
    s.reserve(texto.size() + 8);
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        switch (c) {
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            s += '\\';
            s += c;
            break;
        case '~':
            // The empty group ends the command's name; without it TeX would swallow a space that
            // follows, or read following letters as part of the name.
            s += "\\textasciitilde{}";
            break;
        case '^':
            s += "\\textasciicircum{}";
            break;
        case '\\':
            s += "\\textbackslash{}";
            break;
        // As typed, not as the typographic quotes they would become.
        case '`':
            s += "\\textasciigrave{}";
            break;
        case '\'':
            s += "\\textquotesingle{}";
            break;
        case '\t':
            s += ' ';
            break;
        default:
            s += c;
            if (i + 1 < texto.size() && LigaConLaSiguiente(c, texto[i + 1]))
                s += "{}";
        }
    }
    return s;
}

void FilaLatex(std::string& s, const std::vector<std::string>& celdas)
{
    for (std::size_t k = 0; k < celdas.size(); ++k) {
        if (k > 0)
            s += " & ";
        s += TextoLatex(celdas[k]);
    }
    s += " \\\\\n";
}

std::string Latex(const std::vector<PiezaInforme>& piezas, const FormulasInforme& formulas)
{
    std::string s =
        "\\documentclass{article}\n"
        "\\usepackage[utf8]{inputenc}\n"
        "\\usepackage[T1]{fontenc}\n"
        "\\usepackage{textcomp}\n"
        "\\usepackage{booktabs}\n"
        "\\setlength{\\parindent}{0pt}\n"
        "\\setlength{\\parskip}{0.5\\baselineskip}\n"
        "\\begin{document}\n";
    for (const PiezaInforme& p : piezas) {
        s += '\n';
        if (!p.esTabla) {
            const auto formula = formulas.find(p.texto);
            // The lookup needs the line's exact, unescaped text. An `inicio` past the end would
            // make substr throw, so such a line is written as ordinary text.
            if (formula == formulas.end() || formula->second.inicio > p.texto.size()) {
                s += TextoLatex(p.texto) + "\n";
                continue;
            }
            // A formula reads best displayed on a line of its own, after its
            // words ("p(e1) =").
            std::string palabras = p.texto.substr(0, formula->second.inicio);
            // Drops the spaces before the formula. If the words are empty or all spaces,
            // find_last_not_of returns npos, and npos + 1 wraps to 0, so everything is erased.
            palabras.erase(palabras.find_last_not_of(' ') + 1);
            // Only the words are escaped; what `latex()` returns is already markup and goes in as
            // it is.
            s += TextoLatex(palabras) + "\n\\[ " + formula->second.latex() + " \\]\n";
            continue;
        }
        // Labels to the left, numbers to the right.
        s += "\\begin{tabular}{l" + std::string(p.cabecera.size() - 1, 'r') + "}\n\\toprule\n";
        // The header is printed even when borrowed, because each tabular stands alone. It has at
        // least one cell, since a table line holds at least its final tab, so the column count
        // above cannot wrap below zero.
        FilaLatex(s, p.cabecera);
        s += "\\midrule\n";
        for (const auto& fila : p.filas)
            FilaLatex(s, fila);
        s += "\\bottomrule\n\\end{tabular}\n";
    }
    return s + "\n\\end{document}\n";
}

// ---- Markdown --------------------------------------------------------------

// Marks that would format the text rather than show: escaped with a backslash,
// which CommonMark allows before any punctuation.
std::string TextoMarkdown(const std::string& texto)
{
    // The bar is here because it would split a table cell in two.
    static const std::string_view kMarcas = "\\`*_[]<>|~&$";
    std::string s;
    s.reserve(texto.size() + 8);
    for (char c : texto) {
        if (kMarcas.find(c) != std::string_view::npos)
            s += '\\';
        s += c == '\t' ? ' ' : c;
    }
    return s;
}

// A paragraph that starts like a heading, a list item or a rule would be one.
std::string ParrafoMarkdown(const std::string& texto)
{
    // Escaping comes first, so a leading "*", "_" or ">" is already harmless and the tests below
    // look only for marks that matter at the start of a line.
    std::string s = TextoMarkdown(texto);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Covers headings, bullets, rules and the "=" or "-" line that would turn the paragraph above
    // into a heading. "- a" becomes "\- a".
    if (i < s.size() && std::string_view("#+-=").find(s[i]) != std::string_view::npos)
        return s.substr(0, i) + "\\" + s.substr(i);
    std::size_t j = i;
    while (j < s.size() && EsDigito(s[j]))
        ++j;
    // Digits followed by "." or ")" would open a numbered list, so the backslash goes before that
    // mark: "1. a" becomes "1\. a".
    if (j > i && j < s.size() && (s[j] == '.' || s[j] == ')'))
        return s.substr(0, j) + "\\" + s.substr(j);
    return s;
}

void FilaMarkdown(std::string& s, const std::vector<std::string>& celdas)
{
    s += '|';
    for (const std::string& celda : celdas)
        s += " " + TextoMarkdown(celda) + " |";
    s += '\n';
}

std::string Markdown(const std::vector<PiezaInforme>& piezas)
{
    std::string s;
    for (const PiezaInforme& p : piezas) {
        // The blank line keeps neighbouring text lines as separate paragraphs and a table apart
        // from the text before it.
        if (!s.empty())
            s += '\n';
        if (!p.esTabla) {
            s += ParrafoMarkdown(p.texto) + "\n";
            continue;
        }
        FilaMarkdown(s, p.cabecera);
        s += "| :-- |";
        // The delimiter row must have as many cells as the header, or the table is not recognised
        // as one.
        for (std::size_t k = 1; k < p.cabecera.size(); ++k)
            s += " --: |";
        s += '\n';
        for (const auto& fila : p.filas)
            FilaMarkdown(s, fila);
    }
    return s;
}

// ---- Files -----------------------------------------------------------------

std::string Motivo(const std::string& nombre, int codigo)
{
    // The wording shared with other writes wins; the list below serves only the codes for which it
    // comes back empty.
    if (std::string texto = TextoFalloEscritura(nombre, codigo); !texto.empty())
        return texto;
    switch (codigo) {
    case ENOENT:
        return "la carpeta no existe";
    case EACCES:
    case EPERM:
        return "no hay permiso para escribir ahí";
    case EROFS:
        return "el disco es de solo lectura";
    case ENOSPC:
    case EDQUOT:
        return "el disco está lleno";
    case EISDIR:
        return "es una carpeta";
    case ENAMETOOLONG:
        return "el nombre es demasiado largo";
    default:
        return "error de E/S " + std::to_string(codigo) + " (" + std::strerror(codigo) + ")";
    }
}

[[noreturn]] void NoSeExporta(const std::string& nombre, int codigo)
{
    throw EInOutError(codigo,
                      "No se pudo exportar el informe a \"" + RutaCompleta(nombre) + "\": " + Motivo(nombre, codigo));
}

} // namespace

// Words must match exactly, lower case included: "CSV" gives nothing.
std::optional<FormatoInforme> FormatoDePalabra(std::string_view palabra)
{
    if (palabra == "text")
        return FormatoInforme::Texto;
    if (palabra == "csv")
        return FormatoInforme::Csv;
    if (palabra == "latex")
        return FormatoInforme::Latex;
    if (palabra == "markdown")
        return FormatoInforme::Markdown;
    return std::nullopt;
}

std::vector<std::string> CeldasDeLinea(std::string_view linea)
{
    std::vector<std::string> celdas;
    std::size_t inicio = 0;
    // Each tab closes a cell, so "a\tb\t" gives "a" and "b", and a lone tab gives one empty cell.
    // Text after the last tab is dropped, which is why callers pass only lines that end in one.
    for (std::size_t tab = linea.find('\t'); tab != std::string_view::npos; tab = linea.find('\t', inicio)) {
        celdas.emplace_back(linea.substr(inicio, tab - inicio));
        inicio = tab + 1;
    }
    return celdas;
}

std::vector<PiezaInforme> LeerPiezas(const std::string& texto)
{
    const std::vector<std::string_view> lineas = Lineas(texto);
    std::vector<PiezaInforme> piezas;
    // An index and not a pointer, because push_back may move the pieces. Text lines do not reset
    // it, so rows can go on with a table that has text in between.
    std::optional<std::size_t> ultimaTabla;
    for (std::size_t i = 0; i < lineas.size();) {
        if (!EsLineaTabla(lineas[i])) {
            PiezaInforme texto;
            texto.texto = std::string(lineas[i]);
            piezas.push_back(std::move(texto));
            ++i;
            continue;
        }
        // Taking the first line here guarantees that the loop advances and that filas.front()
        // exists.
        std::vector<std::vector<std::string>> filas{CeldasDeLinea(lineas[i++])};
        while (i < lineas.size() && EsLineaTabla(lineas[i])) {
            std::vector<std::string> celdas = CeldasDeLinea(lineas[i]);
            // A change of width ends the table; the line is not consumed and starts the next table
            // on the following pass.
            if (celdas.size() != filas.front().size())
                break;
            filas.push_back(std::move(celdas));
            ++i;
        }
        PiezaInforme tabla;
        tabla.esTabla = true;
        if (ultimaTabla && SigueLaTabla(filas.front(), piezas[*ultimaTabla])) {
            tabla.cabecera = piezas[*ultimaTabla].cabecera;
            // The corner label described the earlier table's rows, not these. SigueLaTabla ignores
            // the corner, so a further block can still follow this one.
            tabla.cabecera.front().clear();
            tabla.cabeceraPropia = false;
            tabla.filas = std::move(filas);
        } else {
            tabla.cabecera = std::move(filas.front());
            tabla.filas.assign(std::make_move_iterator(filas.begin() + 1), std::make_move_iterator(filas.end()));
        }
        // Set before the push, when the size equals the index the new table will get.
        // Continuations count as well, and pass the borrowed header on.
        ultimaTabla = piezas.size();
        piezas.push_back(std::move(tabla));
    }
    return piezas;
}

std::string ExportarInforme(const std::string& texto, FormatoInforme formato, char separadorDecimal,
                            const FormulasInforme& formulas)
{
    switch (formato) {
    case FormatoInforme::Texto:
        // Adds a final line end only where one is lacking; an empty report stays empty.
        return texto.empty() || texto.back() == '\n' ? texto : texto + "\n";
    case FormatoInforme::Csv:
        return Csv(LeerPiezas(texto), separadorDecimal);
    case FormatoInforme::Latex:
        return Latex(LeerPiezas(texto), formulas);
    case FormatoInforme::Markdown:
        return Markdown(LeerPiezas(texto));
    }
    // Reached only with a value that is none of the enumerators.
    return texto;
}

void GrabarInformeExportado(const std::string& nombre, const std::string& texto, FormatoInforme formato,
                            char separadorDecimal, const FormulasInforme& formulas)
{
    EscrituraPreparada escritura;
    // The bytes are complete before Preparar is called, so an exception while building them, for
    // instance from a formula's `latex()`, comes before any writing starts.
    PrepararInformeExportado(escritura, nombre, ExportarInforme(texto, formato, separadorDecimal, formulas));
    ConfirmarInformeExportado(escritura, nombre);
}

void PrepararInformeExportado(EscrituraPreparada& escritura, const std::string& nombre, const std::string& bytes)
{
    if (nombre.empty())
        NoSeExporta(nombre, ENOENT);
    // Zero means success. NoSeExporta does not return, so reaching the end means the write is
    // ready to confirm.
    if (const int codigo = escritura.Preparar(nombre, bytes))
        NoSeExporta(nombre, codigo);
}

void ConfirmarInformeExportado(EscrituraPreparada& escritura, const std::string& nombre)
{
    // `nombre` serves only the error message here; the target is the one given to Preparar, so
    // both calls need the same name.
    if (const int codigo = escritura.Confirmar())
        NoSeExporta(nombre, codigo);
}

} // namespace quenfor
