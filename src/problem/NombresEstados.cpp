// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/NombresEstados.h"

#include "base/CodePage.h"
#include "base/Errors.h"
#include "problem/Conversion.h"

#include <optional>

namespace quenfor {

namespace {

// Gives the sheet's states their names and keeps those names present, distinct and storable in a
// problem file. The names live in the header cells and are read from there through NombresEstados,
// so no copy is kept here. RenombrarEstado trims a text, puts it to MotivoNombreNoValido and only
// then writes both headers, while RedimensionarConNombres rewrites the headers after a resize.
// LeerEstado goes the other way, from typed text to a state number. State numbers count from 1 and
// lists from 0, so state K is nombres[K - 1].
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::size_t Caracteres(const std::string& utf8)
{
    std::size_t n = 0;
    // In UTF-8 a continuation byte has the form 10xxxxxx, so counting the other bytes counts
    // characters: "ñ" is C3 B1 and adds 1.
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string Entrecomillado(const std::string& texto) { return "\"" + Citar(texto) + "\""; }

} // namespace

std::string NombrePorOmision(int estado) { return "e" + std::to_string(estado); }

std::string NombreEstado(const Hoja& hoja, int estado)
{
    const std::string& celda = hoja.Celda(0, estado);
    return celda.empty() ? NombrePorOmision(estado) : celda;
}

std::vector<std::string> NombresEstados(const Hoja& hoja)
{
    std::vector<std::string> nombres;
    nombres.reserve(static_cast<std::size_t>(hoja.Estados()));
    for (int i = 1; i <= hoja.Estados(); ++i)
        nombres.push_back(NombreEstado(hoja, i));
    return nombres;
}

bool SonPorOmision(const std::vector<std::string>& nombres)
{
    // Position counts: {"e1", "e2"} passes and {"e2", "e1"} does not. An empty list passes.
    for (std::size_t i = 0; i < nombres.size(); ++i)
        if (nombres[i] != NombrePorOmision(static_cast<int>(i) + 1))
            return false;
    return true;
}

std::string RecortarNombre(const std::string& nombre)
{
    std::size_t inicio = 0;
    std::size_t fin = nombre.size();
    while (inicio < fin && EsBlanco(nombre[inicio]))
        ++inicio;
    // The bound at inicio stops a text of blanks alone from running below 0; it comes out empty.
    while (fin > inicio && EsBlanco(nombre[fin - 1]))
        --fin;
    return nombre.substr(inicio, fin - inicio);
}

std::string MotivoNombreNoValido(const std::string& nombre, const std::vector<std::string>& nombres, int estado)
{
    const std::string quien = "El nombre del estado " + std::to_string(estado);
    if (nombre.empty())
        return quien + " no puede quedar vacío";
    if (nombre.find_first_of("\t\r\n") != std::string::npos)
        return quien + " no puede llevar tabuladores ni saltos de línea";
    if (Caracteres(nombre) > kMaxLargoNombre)
        return quien + " tiene " + std::to_string(Caracteres(nombre)) + " caracteres, y un nombre admite " +
               std::to_string(kMaxLargoNombre) + " como mucho";
    // A character the problem file cannot hold would come back as "?".
    if (Cp1252AUtf8(Utf8ACp1252(nombre)) != nombre)
        return quien + ", " + Entrecomillado(nombre) + ", lleva caracteres que un archivo de problema no puede guardar";
    // The state's own entry is skipped, so giving a state the name it already has is accepted.
    for (std::size_t i = 0; i < nombres.size(); ++i)
        if (static_cast<int>(i) + 1 != estado && nombres[i] == nombre)
            return quien + ", " + Entrecomillado(nombre) + ", ya es el del estado " + std::to_string(i + 1) +
                   ": cada estado necesita un nombre distinto";
    return {};
}

std::string MotivoNombresNoValidos(const std::vector<std::string>& nombres)
{
    for (std::size_t i = 0; i < nombres.size(); ++i)
        if (std::string motivo = MotivoNombreNoValido(nombres[i], nombres, static_cast<int>(i) + 1); !motivo.empty())
            return motivo;
    return {};
}

void RenombrarEstado(Hoja& hoja, int estado, const std::string& nombre)
{
    const std::string limpio = RecortarNombre(nombre);
    // NombresEstados fills in defaults for empty headers, so calling state 1 "e2" is refused while
    // state 2 still goes by its default.
    if (const std::string motivo = MotivoNombreNoValido(limpio, NombresEstados(hoja), estado); !motivo.empty())
        throw EEntradaNoValida(motivo);
    hoja.PonerCelda(0, estado, limpio);
    hoja.PonerCelda(estado, 0, limpio);
}

void RedimensionarConNombres(Hoja& hoja, int n)
{
    // Taken before the resize, because afterwards the old size is lost. Going from 2 to 4, states
    // 3 and 4 get "e3" and "e4".
    const int antes = hoja.Estados();
    hoja.Redimensionar(n);
    hoja.PonerCelda(0, 0, "");
    for (int i = 1; i <= n; ++i) {
        // A hidden header past the old size is a name of a state that no
        // longer existed: the new state starts afresh.
        const std::string nombre = i <= antes ? NombreEstado(hoja, i) : NombrePorOmision(i);
        hoja.PonerCelda(0, i, nombre);
        hoja.PonerCelda(i, 0, nombre);
    }
}

int LeerEstado(const std::string& texto, const std::vector<std::string>& nombres)
{
    const int m = static_cast<int>(nombres.size());
    std::optional<int> numero;
    std::optional<EConvertError> error;
    try {
        numero = StrToInt(texto);
    } catch (const EConvertError& e) {
        // Kept rather than thrown at once, since the text may still be a name.
        error = e;
    }
    // A number in range wins over a name: with three states, the first called "3", typing "3"
    // means state 3.
    if (numero && *numero >= 1 && *numero <= m)
        return *numero;
    const std::string buscado = RecortarNombre(texto);
    for (int i = 0; i < m; ++i)
        if (nombres[i] == buscado)
            return i + 1;
    if (numero)
        return *numero;
    if (SonPorOmision(nombres))
        throw *error;
    throw EEntradaNoValida("Ningún estado se llama " + Entrecomillado(texto) +
                           ": escriba su nombre o su número, de 1 a " + std::to_string(m));
}

} // namespace quenfor
