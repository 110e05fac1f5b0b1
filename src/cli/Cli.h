// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/TablaFiguras.h"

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

// What the pictures' files are asked to measure: their size in centimetres
// (--size) and the size of their letters in points (--font-size); zero keeps
// the picture's own. The values of --set and the intervals of --domain go
// with them, for the plot of an answer over one parameter, which holds the
// others at those values and runs over its interval.
struct MedidasFigura {
    double anchoCm = 0, altoCm = 0;
    double puntosLetra = 0;
    std::string valoresParametros = {};
    std::string dominioParametros = {}; // --domain: the parameters' intervals
};

// What a command that writes a file runs: it gets one text per marker,
// returns the file to write and throws Error when it cannot make it.
using DibujoArchivo = ArchivoPendiente (*)(const Hoja& hoja, char separador, const std::vector<std::string>& valores,
                                           const MedidasFigura& tamano);

// A command that writes a file instead of report lines: the pictures, which
// need Qt and so come from outside this library. `marcadores` name its
// parameters in the usage text ("I", "J", "N", "FICHERO"). The file is
// written only once every command of the run has succeeded, as the report
// of -o is.
struct OrdenArchivo {
    const char* palabra;
    std::vector<const char*> marcadores;
    const char* ayuda;
    DibujoArchivo ejecutar;
};

// The pictures of TablaFiguras as commands, in its order: word, parameters
// and help from the table, and the drawing `dibujo` gives each picture's
// kind. Without `dibujo` they have none, as the plain tool knows them: it
// lists them in its help and hands over a command line that draws. The
// drawing program, which links Qt, gives the drawings (OrdenesFigura).
std::vector<OrdenArchivo> OrdenesDeFiguras(DibujoArchivo (*dibujo)(TipoFigura tipo) = nullptr);

// Whether the commands after the problem file, read as EjecutarCli reads
// them with the picture commands of OrdenesDeFiguras, include one that draws.
// Options, the problem's name and the analyses' parameters never count, so
// "-o diagram p.pcm classify" does not draw; a command line that cannot be
// read does not either (the plain tool then says what is wrong with it).
bool PideDibujo(const std::vector<std::string>& args);

// quenfor-cli without its process: `args` are the arguments after the
// program's name, `separadorLocal` the locale's decimal separator (used when
// --separator is not given). Returns the exit status: 0 done, 1 a command or
// the problem failed (message on `err`), 2 a usage error. `archivos` adds
// commands after those of the table of analyses;
// `notaArchivos`, when not empty, follows their lines in the help (say,
// that the program that draws them is missing). A command of `archivos`
// without `ejecutar` cannot run: the run fails with `notaArchivos`.
int EjecutarCli(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err,
                const std::vector<OrdenArchivo>& archivos = {}, const std::string& notaArchivos = {});

} // namespace quenfor
