// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quenfor {

// The problem sheet: a square grid of texts addressed (column, row) from 0,
// with the state labels in row 0 and column 0. Every text ever written is
// kept; the size only decides which cells are shown and visited.
class Hoja {
public:
    static constexpr int MaxEstados = 100;

    // Three states, labelled, as the program starts.
    Hoja();

    int RowCount() const { return filas_; }
    int ColCount() const { return columnas_; }
    // The number of states n: the row count minus one.
    int Estados() const { return filas_ - 1; }

    const std::string& Celda(int columna, int fila) const;
    void PonerCelda(int columna, int fila, std::string texto);

    // Sets the row and column counts to n + 1. Throws EEntradaNoValida when n
    // lies outside 1 … MaxEstados, leaving the sheet as it was.
    void Redimensionar(int n);

    // Gives every state inside the size its default name, e1 … en, in its
    // row and column headers (a new or freshly read problem).
    void RotularMatriz();
    bool MatrizCompleta() const;
    // Empties every data cell inside the current size (New).
    void VaciarDatos();

private:
    // Cell (row, column) of the largest sheet at row · kLado + column: a
    // problem's analyses read every cell more than once, and a map lookup
    // per cell was the largest single cost of reading 100 states.
    static constexpr int kLado = MaxEstados + 1;
    std::vector<std::string> textos_ = std::vector<std::string>(static_cast<std::size_t>(kLado) * kLado);
    // Texts outside the largest sheet (a caller's stray index), kept as well.
    std::map<std::pair<int, int>, std::string> fuera_;
    int filas_ = 4;
    int columnas_ = 4;
};

// Whether two sheets show the same thing: the same size and the same texts
// in every cell inside it, labels included (texts beyond the size are
// kept, not shown, and do not count).
bool MismosDatos(const Hoja& a, const Hoja& b);

// Throws EEntradaNoValida unless 1 ≤ n ≤ Hoja::MaxEstados.
void ComprobarEstados(int n);

// The number-of-states command once its box has answered: converts the text
// (EConvertError), checks the range, resizes; the states kept keep their
// names, new ones get the default names (RedimensionarConNombres).
void PedirEstados(Hoja& hoja, const std::string& respuesta);

} // namespace quenfor
