// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The conversion of a sheet's cells into the transition matrix and its
// row-sum validation. Input: one byte for the number of states (1 … 4) and
// the decimal separator, then the cell texts separated by TAB or LF, filled
// in row by row. A validated sheet is also raised to a small power, so that
// entries which overflow in products are reached too.
#include "markov/Analisis.h"
#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/Validacion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "fuzz_validacion: %s\n", que);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    if (tam < 1)
        return 0;
    const int n = 1 + datos[0] % 4;
    const char separador = datos[0] & 0x80 ? ',' : '.';
    quenfor::Hoja hoja;
    hoja.Redimensionar(n);
    hoja.RotularMatriz();
    const std::string resto(reinterpret_cast<const char*>(datos) + 1, tam - 1);
    std::size_t inicio = 0;
    for (int k = 0; k < n * n; ++k) {
        const std::size_t fin = resto.find_first_of("\t\n", inicio);
        hoja.PonerCelda(1 + k % n, 1 + k / n, resto.substr(inicio, fin - inicio));
        if (fin == std::string::npos)
            break;
        inicio = fin + 1;
    }

    quenfor::Analisis analisis(separador);
    std::string mensaje = "sin tocar";
    bool ok;
    try {
        ok = quenfor::ValidarMatriz(hoja, analisis.MatrizP(), separador, mensaje);
    } catch (const quenfor::Error&) {
        return 0;
    }
    if (ok != mensaje.empty())
        Fallo("the message does not match the result");
    if (!ok) {
        if (mensaje.rfind("Las probabilidades de transición de 1 paso ", 0) != 0)
            Fallo("a failed validation without its message");
        return 0;
    }
    try {
        analisis.PotenciaMatriz(n, 5);
    } catch (const quenfor::EMathError&) {
    }
    return 0;
}
