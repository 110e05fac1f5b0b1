// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Hoja.h"

#include "problem/Conversion.h"
#include "base/Errors.h"
#include "problem/NombresEstados.h"

namespace quenfor {

namespace {
// Keeps the sheet's texts in a full array for every cell of the largest size and in a map for
// indices outside it. Celda and PonerCelda choose between the two, and the other operations go
// through them. Resizing changes just the counts, so no text moves or is lost. Reading a cell
// absent from the map yields this shared empty string, which lets Celda return a reference without
// inserting anything.
const std::string kVacio;
}

Hoja::Hoja() { RotularMatriz(); }

const std::string& Hoja::Celda(int columna, int fila) const
{
    if (fila >= 0 && fila < kLado && columna >= 0 && columna < kLado)
        return textos_[static_cast<std::size_t>(fila) * kLado + columna];
    const auto it = fuera_.find({fila, columna});
    return it == fuera_.end() ? kVacio : it->second;
}

void Hoja::PonerCelda(int columna, int fila, std::string texto)
{
    if (fila >= 0 && fila < kLado && columna >= 0 && columna < kLado)
        textos_[static_cast<std::size_t>(fila) * kLado + columna] = std::move(texto);
    else if (texto.empty())
        fuera_.erase({fila, columna});
    else
        fuera_[{fila, columna}] = std::move(texto);
}

void Hoja::Redimensionar(int n)
{
    // The check also keeps n + 1 within kLado, so every cell inside the size lies in the array.
    ComprobarEstados(n);
    filas_ = n + 1;
    columnas_ = n + 1;
}

void Hoja::RotularMatriz()
{
    PonerCelda(0, 0, "");
    for (int r = 1; r < filas_; ++r)
        PonerCelda(0, r, "e" + std::to_string(r));
    for (int c = 1; c < columnas_; ++c)
        PonerCelda(c, 0, "e" + std::to_string(c));
}

bool Hoja::MatrizCompleta() const
{
    // Starts at 1 to leave out the labels; a cell holding just a space counts as filled.
    for (int r = 1; r < filas_; ++r)
        for (int c = 1; c < columnas_; ++c)
            if (Celda(c, r).empty())
                return false;
    return true;
}

void Hoja::VaciarDatos()
{
    // Labels stay, and so do texts beyond the current size, which show again if the sheet grows.
    for (int r = 1; r < filas_; ++r)
        for (int c = 1; c < columnas_; ++c)
            PonerCelda(c, r, "");
}

bool MismosDatos(const Hoja& a, const Hoja& b)
{
    if (a.RowCount() != b.RowCount() || a.ColCount() != b.ColCount())
        return false;
    for (int r = 0; r < a.RowCount(); ++r)
        for (int c = 0; c < a.ColCount(); ++c)
            if (a.Celda(c, r) != b.Celda(c, r))
                return false;
    return true;
}

void ComprobarEstados(int n)
{
    if (n < 1 || n > Hoja::MaxEstados)
        throw EEntradaNoValida("Número de estados no válido: " + std::to_string(n) + ". Debe estar entre 1 y " +
                               std::to_string(Hoja::MaxEstados));
}

// The conversion runs before the call, so a text that is no integer throws with the sheet
// untouched.
void PedirEstados(Hoja& hoja, const std::string& respuesta) { RedimensionarConNombres(hoja, StrToInt(respuesta)); }

} // namespace quenfor
