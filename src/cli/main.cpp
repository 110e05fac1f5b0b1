// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/Cli.h"
#ifdef QUENFOR_FIGURAS
#include "cli/OrdenesFigura.h"
#endif
#ifdef QUENFOR_CLI_FIGURAS
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#endif

#include <clocale>
#include <csignal>
#include <iostream>

namespace {

#ifdef QUENFOR_CLI_FIGURAS
// quenfor-cli-figuras, the tool with the picture commands, beside this one.
std::filesystem::path ProgramaFiguras(std::error_code& error)
{
    const std::filesystem::path propio = std::filesystem::read_symlink("/proc/self/exe", error);
    return propio.parent_path() / QUENFOR_CLI_FIGURAS;
}

// Runs the same command line in the drawing program. Returns only on failure.
int PasarAFiguras(char** argv)
{
    std::error_code error;
    const std::filesystem::path figuras = ProgramaFiguras(error);
    if (!error)
        ::execv(figuras.c_str(), argv);
    std::cerr << "quenfor-cli: no se puede dibujar: falta " << QUENFOR_CLI_FIGURAS << " junto a quenfor-cli ("
              << (error ? error.message() : std::strerror(errno)) << ")\n";
    return 1;
}

// What the help says of the picture commands when they cannot run here.
std::string NotaFiguras()
{
    std::error_code error;
    const std::filesystem::path figuras = ProgramaFiguras(error);
    if (!error && ::access(figuras.c_str(), X_OK) == 0)
        return {};
    return std::string("para dibujar hace falta ") + QUENFOR_CLI_FIGURAS + " junto a quenfor-cli, y no está instalado";
}
#endif

} // namespace

int main(int argc, char** argv)
{
    // A reader that stops early (… | head) would otherwise end the tool
    // without a word: the failed write says it instead. The picture tool
    // inherits this across exec.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QUENFOR_CLI_FIGURAS
    // Only a command that draws needs Qt and Graphviz, which the drawing
    // program loads; everything else, --help included, runs here.
    if (quenfor::PideDibujo(args))
        return PasarAFiguras(argv);
#endif

    // The locale's decimal separator is read once, here; the core never
    // consults the locale itself.
    std::setlocale(LC_NUMERIC, "");
    const char* punto = std::localeconv()->decimal_point;
    const char separador = punto && *punto == ',' ? ',' : '.';
    std::setlocale(LC_NUMERIC, "C");

#if defined(QUENFOR_FIGURAS)
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr, quenfor::OrdenesFigura());
#elif defined(QUENFOR_CLI_FIGURAS)
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr, quenfor::OrdenesDeFiguras(), NotaFiguras());
#else
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr);
#endif
}
