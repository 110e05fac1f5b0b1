// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string>

namespace quenfor {

class EscrituraPreparada;

// The name the save-as dialog proposes for a problem's solution: the problem's
// name up to and including its first "." (directories included), then "sol";
// just "sol" when the name is empty or has no ".".
std::string NombreSolucionPropuesto(const std::string& nombreProblema);

// The report pane's plain text (UTF-8, lines separated by "\n") as the bytes
// of a .sol file: CR LF line ends, Windows-1252, no byte-order mark. A final
// line end is written only when the text has one.
std::string BytesSolucion(const std::string& textoPanel);

// Writes the pane's text to `nombreSolucion` without ever destroying an
// earlier file of that name. An empty name or a failure throws ECreateError
// ("Cannot create file "<absolute path>". <reason>") and writes nothing; a
// full disk throws EInOutError ("Disk full"), and a pipe nobody reads, a
// reader gone in the middle or a descriptor link that cannot take the bytes
// (see EscribirArchivoSeguro) EInOutError with words of its own.
void GrabarSolucion(const std::string& nombreSolucion, const std::string& textoPanel);

// GrabarSolucion in the two steps of EscrituraPreparada, for a run that
// writes other files with the report; each throws as GrabarSolucion does.
void PrepararSolucion(EscrituraPreparada& escritura, const std::string& nombreSolucion, const std::string& textoPanel);
void ConfirmarSolucion(EscrituraPreparada& escritura, const std::string& nombreSolucion);

} // namespace quenfor
