// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// A cell's formula with parameters: any text either gives the chain's
// structure, with the values where its cells vanish, or fails with a Spanish
// message (EEntradaNoValida), never anything else; values given to it
// either evaluate or fail the same way.
#include "base/Errors.h"
#include "parametrico/Parametrico.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fallo(const char* que, const std::string& texto)
{
    std::fprintf(stderr, "fuzz_parametrico: %s (text of %zu bytes)\n", que, texto.size());
    std::abort();
}

void Probar(const quenfor::Hoja& hoja, const std::string& texto, const std::string& valores)
{
    quenfor::OpcionesParametricas opciones;
    opciones.valores = valores;
    try {
        const quenfor::RespuestaParametrica r = quenfor::AnalizarConParametros(hoja, "structure", {}, opciones);
        if (r.lineas.empty())
            Fallo("an answer without lines", texto);
    } catch (const quenfor::EEntradaNoValida& e) {
        if (std::string(e.what()).empty())
            Fallo("an empty message", texto);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tam);
    // The text in a cell, its row completed to 1; then as the values.
    quenfor::Hoja hoja;
    hoja.Redimensionar(2);
    hoja.RotularMatriz();
    hoja.PonerCelda(1, 1, texto);
    hoja.PonerCelda(2, 1, "1-(" + texto + ")");
    hoja.PonerCelda(1, 2, "p");
    hoja.PonerCelda(2, 2, "1-p");
    Probar(hoja, texto, {});
    hoja.PonerCelda(1, 1, "p");
    hoja.PonerCelda(2, 1, "1-p");
    Probar(hoja, texto, texto);
    return 0;
}
