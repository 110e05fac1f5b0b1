// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Cadena.h"
#include "markov/TablaAnalisis.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenfor {

// One analysis of the table by its command word, end to end as both programs
// run it: the sheet checked into its chain, then the command with `a`'s
// options and the parameters' texts.
inline Salida Analizar(Analisis& a, const std::string& palabra, const Hoja& hoja,
                       const std::vector<std::string>& valores = {})
{
    const EntradaAnalisis* e = BuscarPorPalabra(palabra);
    if (!e)
        throw std::logic_error("no such analysis: " + palabra);
    return EjecutarEntrada(*e, a, hoja, valores);
}

// The sheet checked as the chain's analyses check it (probabilities, '.'),
// for tests that call a routine on the chain directly.
inline Cadena CadenaDeHoja(const Hoja& hoja)
{
    std::string mensaje;
    std::optional<Cadena> c = Cadena::Leer(hoja, '.', Validacion::Estocastica, mensaje);
    if (!c)
        throw std::logic_error(mensaje);
    return std::move(*c);
}

// The same with default options and the decimal separator `separador`.
inline Salida Analizar(char separador, const std::string& palabra, const Hoja& hoja,
                       const std::vector<std::string>& valores = {})
{
    Analisis a(separador);
    return Analizar(a, palabra, hoja, valores);
}

} // namespace quenfor
