// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The integer and real conversions of typed texts, the separator swap in
// front of the real one, and a cell read as an exact fraction, with both
// decimal separators. Each either gives a value or fails with its conversion
// error naming the text.
#include "problem/Conversion.h"
#include "base/Errors.h"
#include "exacto/Racional.h"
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

// A cell read as a fraction is accepted and refused as its double is, with
// the same error; where it is given, it is the number the double rounds.
void Exacta(const std::string& texto, char separador)
{
    std::string errorDoble;
    double v = 0;
    try {
        v = quenfor::LeerCelda(texto, separador);
    } catch (const quenfor::Error& e) {
        errorDoble = e.what();
    }
    try {
        const mpq_class q = quenfor::LeerCeldaExacta(texto, separador);
        if (!errorDoble.empty())
            Fallo("a fraction for a cell whose double fails", texto);
        const double d = q.get_d();
        if (!(std::fabs(d - v) <= 1e-9 * std::fabs(v) + 1e-300))
            Fallo("a fraction far from the cell's double", texto);
    } catch (const quenfor::ENoExacto& e) {
        if (!errorDoble.empty())
            Fallo("a note for a cell whose double fails", texto);
        if (std::string(e.what()).size() > 400)
            Fallo("a note that quotes too much", texto);
    } catch (const quenfor::Error& e) {
        if (errorDoble != e.what())
            Fallo("the fraction fails with another error than the double", texto);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tam);
    Entero(texto);
    for (const char separador : {'.', ','}) {
        Real(texto, separador);
        Normalizado(texto, separador);
        Exacta(texto, separador);
    }
    return 0;
}
