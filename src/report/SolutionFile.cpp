// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/SolutionFile.h"

#include "base/CodePage.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "report/Tabla.h"

#include <cerrno>
#include <cstring>

namespace quenfor {

namespace {

[[noreturn]] void NoSePuedeCrear(const std::string& nombre, int codigo)
{
    throw ECreateError("Cannot create file \"" + RutaCompleta(nombre) + "\". " +
                       (codigo == kCarpetaSinTemporal ? TextoCarpetaSinTemporal(nombre) : std::strerror(codigo)));
}

// A full disk reads as it does when a problem is saved, whether the file
// could not be made or its bytes did not fit; a pipe nobody reads, a reader
// gone in the middle and a descriptor that cannot be written are not files
// that cannot be created, and are told in their own words.
[[noreturn]] void NoSePuedeGrabar(const std::string& nombre, int codigo)
{
    if (codigo == ENOSPC || codigo == EDQUOT)
        throw EInOutError(codigo);
    if (codigo != kCarpetaSinTemporal) {
        if (std::string texto = TextoFalloEscritura(nombre, codigo); !texto.empty())
            throw EInOutError(codigo, texto);
    }
    NoSePuedeCrear(nombre, codigo);
}

} // namespace

std::string NombreSolucionPropuesto(const std::string& nombreProblema)
{
    const std::size_t punto = nombreProblema.find('.');
    if (punto == std::string::npos)
        return "sol";
    return nombreProblema.substr(0, punto + 1) + "sol";
}

std::string BytesSolucion(const std::string& textoPanel)
{
    // Convert first: "\r" and "\n" are the same byte in both encodings.
    return ConFinesCRLF(Utf8ACp1252(textoPanel));
}

void GrabarSolucion(const std::string& nombreSolucion, const std::string& textoPanel)
{
    EscrituraPreparada escritura;
    PrepararSolucion(escritura, nombreSolucion, textoPanel);
    ConfirmarSolucion(escritura, nombreSolucion);
}

void PrepararSolucion(EscrituraPreparada& escritura, const std::string& nombreSolucion, const std::string& textoPanel)
{
    // No file of an empty name can be opened: the system's answer is ENOENT.
    if (nombreSolucion.empty())
        NoSePuedeCrear(nombreSolucion, ENOENT);
    if (const int codigo = escritura.Preparar(nombreSolucion, BytesSolucion(textoPanel)))
        NoSePuedeGrabar(nombreSolucion, codigo);
}

void ConfirmarSolucion(EscrituraPreparada& escritura, const std::string& nombreSolucion)
{
    if (const int codigo = escritura.Confirmar())
        NoSePuedeGrabar(nombreSolucion, codigo);
}

} // namespace quenfor
