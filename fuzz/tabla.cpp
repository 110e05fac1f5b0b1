// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The reader of tables of data over any bytes. A read either fails with one
// of the program's errors, with a text, or gives a square sheet of 1 … 100
// states whose every cell the analyses convert, with one name per state, the
// same in row 0 and column 0, on one line and never empty.
#include "base/Errors.h"
#include "problem/TablaDatos.h"
#include "problem/Validacion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "fuzz_tabla: %s\n", que);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tam);
    quenfor::TablaDatos tabla;
    try {
        tabla = quenfor::LeerTablaDatosDeBytes(bytes);
    } catch (const quenfor::Error& e) {
        if (std::string(e.what()).empty())
            Fallo("an error without a text");
        return 0;
    }
    const quenfor::Hoja& hoja = tabla.hoja;
    const int n = hoja.Estados();
    if (n < 1 || n > quenfor::Hoja::MaxEstados || hoja.ColCount() != hoja.RowCount())
        Fallo("the sheet's size is outside 1 ... 100 or not square");
    std::set<std::string> nombres;
    for (int i = 1; i <= n; ++i) {
        const std::string& nombre = hoja.Celda(0, i);
        if (nombre.empty() || nombre != hoja.Celda(i, 0))
            Fallo("a state's name is empty or differs between row 0 and column 0");
        for (char c : nombre)
            if (static_cast<unsigned char>(c) < 0x20)
                Fallo("a name holds a control character");
        if (!nombres.insert(nombre).second)
            Fallo("two states share a name");
        for (int j = 1; j <= n; ++j) {
            try {
                quenfor::LeerCelda(hoja.Celda(j, i), '.');
            } catch (const quenfor::Error&) {
                Fallo("a cell the reader took does not convert");
            }
        }
    }
    if (tabla.notas.empty())
        Fallo("a table read without its note");
    return 0;
}
