// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The integer and real conversions of typed texts, and the separator swap in
// front of the real one, with both decimal separators. Each either gives a
// value or fails with its conversion error naming the text.
#include "problem/Conversion.h"
#include "base/Errors.h"
#include "problem/Validacion.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fallo(const char* que, const std::string& texto)
{
    std::fprintf(stderr, "fuzz_conversion: %s (text of %zu bytes)\n", que, texto.size());
    std::abort();
}

// The message quotes the text as Citar does: short, and with any NUL made
// visible, since what() is a C string and would otherwise end there.
std::string Citado(const std::string& texto)
{
    const std::string cita = quenfor::Citar(texto);
    if (cita.find('\0') != std::string::npos)
        Fallo("a quoted text still holds a NUL", texto);
    return cita;
}

bool MismoTexto(const char* what, const std::string& esperado) { return std::string(what) == esperado; }

void Entero(const std::string& texto)
{
    try {
        quenfor::StrToInt(texto);
    } catch (const quenfor::EConvertError& e) {
        if (!MismoTexto(e.what(), "''" + Citado(texto) + "'' is not a valid integer value"))
            Fallo("integer error with another text", texto);
    }
}

void Real(const std::string& texto, char separador)
{
    try {
        const double v = quenfor::StrToFloat(texto, separador);
        if (!std::isfinite(v))
            Fallo("a real conversion gave a value that is not finite", texto);
    } catch (const quenfor::EConvertError& e) {
        if (!MismoTexto(e.what(), "'" + Citado(texto) + "' is not a valid floating point value"))
            Fallo("real error with another text", texto);
    }
}

void Normalizado(const std::string& texto, char separador)
{
    const std::string s = quenfor::NormalizarDecimal(texto, separador);
    // At most one separator swapped, nothing else touched.
    if (s.size() != texto.size())
        Fallo("NormalizarDecimal changed the length", texto);
    int cambios = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != texto[i]) {
            ++cambios;
            const bool swap = (texto[i] == ',' && s[i] == '.') || (texto[i] == '.' && s[i] == ',');
            if (!swap)
                Fallo("NormalizarDecimal changed something other than a separator", texto);
        }
    if (cambios > 1)
        Fallo("NormalizarDecimal swapped more than one separator", texto);
    Real(s, separador);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tam);
    Entero(texto);
    for (const char separador : {'.', ','}) {
        Real(texto, separador);
        Normalizado(texto, separador);
    }
    return 0;
}
