// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The .pcm reader over any bytes. A read either fails with one of the
// program's errors and leaves the sheet exactly as it was, or succeeds; a
// sheet it produced is then written and read back, which must give the same
// visible texts, unless the save refuses a row too long to be read again.
#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using quenfor::Hoja;

// The sheet the user had before the load: some texts inside the 3-state
// size and one hidden beyond it.
Hoja HojaPrevia()
{
    Hoja hoja;
    hoja.PonerCelda(1, 1, "0,5");
    hoja.PonerCelda(2, 1, "1/2");
    hoja.PonerCelda(3, 3, "x");
    hoja.PonerCelda(7, 2, "oculta");
    return hoja;
}

// Compares what can be compared cheaply: the size and every cell up to a
// margin past both sizes.
bool Iguales(const Hoja& a, const Hoja& b)
{
    if (a.RowCount() != b.RowCount() || a.ColCount() != b.ColCount())
        return false;
    const int limite = std::max(a.RowCount(), 8) + 2;
    for (int f = 0; f < limite; ++f)
        for (int c = 0; c < limite; ++c)
            if (a.Celda(c, f) != b.Celda(c, f))
                return false;
    return true;
}

[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "fuzz_problema: %s\n", que);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tam);
    Hoja hoja = HojaPrevia();
    try {
        quenfor::LeerProblemaDeBytes(bytes, hoja);
    } catch (const quenfor::Error& e) {
        // From bytes in memory only line 1 can fail, and that must leave the
        // sheet untouched.
        if (!Iguales(hoja, HojaPrevia()))
            Fallo("a failed read changed the sheet");
        if (std::string(e.what()).empty())
            Fallo("an error without a text");
        return 0;
    }
    const int n = hoja.Estados();
    if (n < 1 || n > Hoja::MaxEstados)
        Fallo("the sheet's size is outside 1 ... 100");

    // Round trip of the texts the reader produced, from a fresh sheet so that
    // cells the file did not reach read back as empty on both sides.
    Hoja limpia;
    std::string escrito;
    try {
        escrito = quenfor::SerializarProblema(hoja);
    } catch (const quenfor::EEntradaNoValida&) {
        // Refused only for a row the reader would not take back (a line
        // ended by LF alone may hold one byte more than a saved one).
        bool larga = false;
        for (int f = 1; f <= n && !larga; ++f)
            larga = !quenfor::FilaDemasiadoLarga(hoja, f).empty();
        if (!larga)
            Fallo("a save refused with every row short enough");
        return 0;
    }
    quenfor::LeerProblemaDeBytes(escrito, limpia);
    if (limpia.Estados() != n)
        Fallo("the written size reads back differently");
    for (int f = 0; f <= n; ++f)
        for (int c = 0; c <= n; ++c)
            if (limpia.Celda(c, f) != hoja.Celda(c, f))
                Fallo("a written text reads back differently");
    return 0;
}
