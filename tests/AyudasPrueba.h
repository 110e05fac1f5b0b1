// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Errors.h"
#include "problem/Hoja.h"

#include <initializer_list>
#include <string>

namespace quenfor {

// A labelled sheet of as many states as rows, the texts typed from (1, 1).
inline Hoja HojaDe(std::initializer_list<std::initializer_list<std::string>> filas)
{
    Hoja hoja;
    hoja.Redimensionar(static_cast<int>(filas.size()));
    hoja.RotularMatriz();
    int r = 1;
    for (const auto& fila : filas) {
        int c = 1;
        for (const std::string& texto : fila)
            hoja.PonerCelda(c++, r, texto);
        ++r;
    }
    return hoja;
}

// The text of the program's error that `accion` raises, or "(sin error)".
template <typename Accion>
std::string ErrorDe(Accion&& accion)
{
    try {
        accion();
    } catch (const Error& e) {
        return e.what();
    }
    return "(sin error)";
}

} // namespace quenfor
