// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quenfor {

class Hoja;

// A file a command makes: its name and its whole content.
struct ArchivoPendiente {
    std::string ruta;
    std::string bytes;
};

// A command that writes a file instead of report lines: the pictures, which
// need Qt and so come from outside this library. `marcadores` name its
// parameters in the usage text ("I", "J", "N", "FICHERO"); `ejecutar` gets
// one text per marker, returns the file to write and throws Error when it
// cannot make it. The file is written only once every command of the run has
// succeeded, as the report of -o is.
struct OrdenArchivo {
    const char* palabra;
    std::vector<const char*> marcadores;
    const char* ayuda;
    ArchivoPendiente (*ejecutar)(const Hoja& hoja, char separador, const std::vector<std::string>& valores);
};

// quenfor-cli without its process: `args` are the arguments after the
// program's name, `separadorLocal` the locale's decimal separator (used when
// --separator is not given). Returns the exit status: 0 done, 1 a command or
// the problem failed (message on `err`), 2 a usage error. `archivos` adds
// commands after those of the table of analyses.
int EjecutarCli(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err,
                const std::vector<OrdenArchivo>& archivos = {});

} // namespace quenfor
