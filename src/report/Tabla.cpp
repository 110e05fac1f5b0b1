// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/Tabla.h"

#include "report/NumberFormat.h"

namespace quenfor {

std::string LineaCabecera(int estados)
{
    std::string s = "\t";
    for (int c = 1; c <= estados; ++c)
        s += "e" + std::to_string(c) + "\t";
    return s;
}

std::string LineaFila(int fila, const std::vector<std::string>& celdas)
{
    std::string s = "e" + std::to_string(fila) + "\t";
    for (const auto& celda : celdas)
        s += celda + "\t";
    return s;
}

std::vector<std::string> LineasMatriz(const Matriz100& matriz, int m, char separador)
{
    std::vector<std::string> lineas{LineaCabecera(m)};
    for (int r = 1; r <= m; ++r) {
        std::vector<std::string> celdas;
        for (int c = 1; c <= m; ++c)
            celdas.push_back(FormatoCelda(matriz[r - 1][c - 1], separador));
        lineas.push_back(LineaFila(r, celdas));
    }
    return lineas;
}

void AnadirLinea(std::string& texto, const std::string& linea)
{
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
