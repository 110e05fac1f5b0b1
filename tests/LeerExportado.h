// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// Readers of the exported report written apart from the exporter, so that a
// test reads the files back as another program would.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenfor {

using Registros = std::vector<std::vector<std::string>>;

// RFC 4180: records end in CR LF (a bare LF is taken too), fields are
// separated by `separador`, a field in double quotes may hold the separator,
// line ends and quotes doubled. Nothing when the text breaks those rules (a
// quote inside an unquoted field, an unclosed quote, text after a closing
// quote).
inline std::optional<Registros> LeerCsv(const std::string& s, char separador)
{
    Registros registros;
    std::vector<std::string> registro;
    std::size_t i = 0;
    while (i < s.size()) {
        std::string campo;
        if (s[i] == '"') {
            for (++i;; ++i) {
                if (i >= s.size())
                    return std::nullopt;
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        campo += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                campo += s[i];
            }
        } else {
            while (i < s.size() && s[i] != separador && s[i] != '\r' && s[i] != '\n') {
                if (s[i] == '"')
                    return std::nullopt;
                campo += s[i++];
            }
        }
        registro.push_back(std::move(campo));
        if (i < s.size() && s[i] == separador) {
            ++i;
            continue;
        }
        if (i < s.size() && s[i] == '\r')
            ++i;
        if (i < s.size() && s[i] != '\n')
            return std::nullopt;
        ++i;
        registros.push_back(std::move(registro));
        registro.clear();
    }
    return registros;
}

// The lines of a text, each ended by "\n" or by the text's end.
inline std::vector<std::string> LineasDe(const std::string& texto)
{
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos)
            fin = texto.size();
        lineas.push_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return lineas;
}

// The cells of the report's lines, as a reader of the text sees them: a line
// that ends in a tab is the texts between its tabs, any other one field.
inline Registros CeldasDelTexto(const std::string& texto)
{
    Registros r;
    for (const std::string& linea : LineasDe(texto)) {
        std::vector<std::string> celdas;
        if (linea.empty() || linea.back() != '\t') {
            celdas.push_back(linea);
        } else {
            std::size_t a = 0;
            for (std::size_t tab = linea.find('\t'); tab != std::string::npos; tab = linea.find('\t', a)) {
                celdas.push_back(linea.substr(a, tab - a));
                a = tab + 1;
            }
        }
        r.push_back(std::move(celdas));
    }
    return r;
}

// A tabular of a LaTeX text as the cells it shows: its column letters
// and its rows (between the rules), each cell with the escapes undone.
struct TablaLatex {
    std::string columnas;
    Registros filas;
    int reglas = 0; // \toprule, \midrule and \bottomrule seen
};

inline std::string SinEscapesLatex(std::string_view s)
{
    static const std::pair<std::string_view, std::string_view> kEscapes[] = {{"\\textasciitilde{}", "~"},
                                                                             {"\\textasciicircum{}", "^"},
                                                                             {"\\textbackslash{}", "\\"},
                                                                             {"\\textasciigrave{}", "`"},
                                                                             {"\\textquotesingle{}", "'"},
                                                                             {"\\#", "#"},
                                                                             {"\\$", "$"},
                                                                             {"\\%", "%"},
                                                                             {"\\&", "&"},
                                                                             {"\\_", "_"},
                                                                             {"\\{", "{"},
                                                                             {"\\}", "}"},
                                                                             {"{}", ""}};
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        bool hecho = false;
        for (const auto& [escape, caracter] : kEscapes) {
            if (s.substr(i, escape.size()) == escape) {
                r += caracter;
                i += escape.size();
                hecho = true;
                break;
            }
        }
        if (!hecho)
            r += s[i++];
    }
    return r;
}

// Whether `s` holds a character LaTeX reads as a command or a special one,
// outside the escapes the exporter writes.
inline bool TieneEspecialesLatex(std::string_view s)
{
    // With the escapes cut out, what is left must be plain text.
    std::string t(s);
    for (std::string_view escape :
         {"\\textasciitilde{}", "\\textasciicircum{}", "\\textbackslash{}", "\\textasciigrave{}", "\\textquotesingle{}",
          "\\#", "\\$", "\\%", "\\&", "\\_", "\\{", "\\}", "{}"})
        for (std::size_t p = t.find(escape); p != std::string::npos; p = t.find(escape))
            t.erase(p, escape.size());
    return t.find_first_of("#$%&_{}~^\\") != std::string::npos;
}

// Every tabular of `latex`, in order; nothing when an environment is not
// closed, a row has another number of cells than its column letters give
// columns, or a row holds an unescaped special character.
inline std::optional<std::vector<TablaLatex>> LeerTablasLatex(const std::string& latex)
{
    std::vector<TablaLatex> tablas;
    bool dentro = false;
    for (const std::string& linea : LineasDe(latex)) {
        if (linea.rfind("\\begin{tabular}{", 0) == 0) {
            if (dentro || linea.back() != '}')
                return std::nullopt;
            dentro = true;
            tablas.push_back({linea.substr(16, linea.size() - 17), {}, 0});
        } else if (linea == "\\end{tabular}") {
            if (!dentro)
                return std::nullopt;
            dentro = false;
        } else if (dentro && (linea == "\\toprule" || linea == "\\midrule" || linea == "\\bottomrule")) {
            ++tablas.back().reglas;
        } else if (dentro) {
            const std::string_view fila(linea);
            if (fila.size() < 3 || fila.substr(fila.size() - 3) != " \\\\")
                return std::nullopt;
            std::vector<std::string> celdas;
            const std::string_view cuerpo = fila.substr(0, fila.size() - 3);
            std::size_t a = 0;
            for (;;) {
                const std::size_t amp = cuerpo.find(" & ", a);
                const std::string_view celda = cuerpo.substr(a, amp == std::string_view::npos ? amp : amp - a);
                if (TieneEspecialesLatex(celda))
                    return std::nullopt;
                celdas.push_back(SinEscapesLatex(celda));
                if (amp == std::string_view::npos)
                    break;
                a = amp + 3;
            }
            if (celdas.size() != tablas.back().columnas.size())
                return std::nullopt;
            tablas.back().filas.push_back(std::move(celdas));
        }
    }
    if (dentro)
        return std::nullopt;
    return tablas;
}

} // namespace quenfor
