// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/Tabla.h"

#include "report/NumberFormat.h"

namespace quenfor {

// Turns labelled tables into tab-terminated text and keeps the line ends of the report text. A
// matrix block is first formatted cell by cell into a table; the table is then flattened into
// lines, with the header and the rows sharing one layout. Separate helpers append a line to the
// text and convert its line ends.
std::string LineaCabecera(const std::string& esquina, const std::vector<std::string>& columnas)
{
    return LineaFila(esquina, columnas);
}

std::string LineaFila(const std::string& rotulo, const std::vector<std::string>& celdas)
{
    std::string s = rotulo + "\t";
    for (const std::string& celda : celdas)
        s += celda + "\t";
    return s;
}

std::vector<std::string> TablaInforme::Lineas() const
{
    std::vector<std::string> lineas{LineaCabecera(esquina, columnas)};
    // Stops at the shorter list: with 3 labels and 2 rows of cells, only 2 lines follow the
    // header.
    for (std::size_t r = 0; r < filas.size() && r < celdas.size(); ++r)
        lineas.push_back(LineaFila(filas[r], celdas[r]));
    return lineas;
}

std::vector<std::string> Rotulos(const std::vector<std::string>& nombres, const std::vector<int>& estados)
{
    std::vector<std::string> r;
    r.reserve(estados.size());
    // A state outside the names makes at() throw std::out_of_range.
    for (const int e : estados)
        r.push_back(nombres.at(e));
    return r;
}

TablaInforme TablaMatriz(const Matriz100& matriz, const std::vector<std::string>& nombres, char separador)
{
    const int m = static_cast<int>(nombres.size());
    TablaInforme t{.esquina = "", .columnas = nombres, .filas = nombres, .celdas = {}};
    t.celdas.resize(m);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c)
            t.celdas[r].push_back(FormatoCelda(matriz[r][c], separador));
    return t;
}

void AnadirLinea(std::string& texto, const std::string& linea)
{
    // Adding "b" to "a\n" gives "a\nb\n", but adding it to "a" gives "a\nb", so the next call has
    // to break the line first again.
    if (texto.empty() || texto.back() == '\n') {
        texto += linea;
        texto += '\n';
    } else {
        texto += '\n';
        texto += linea;
    }
}

std::string ConFinesCRLF(const std::string& texto)
{
    std::string s;
    s.reserve(texto.size() + texto.size() / 16);
    for (char ch : texto) {
        if (ch == '\n')
            s += '\r';
        s += ch;
    }
    return s;
}

} // namespace quenfor
