// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/Cli.h"
#ifdef QUENFOR_FIGURAS
#include "cli/OrdenesFigura.h"
#endif
#ifdef QUENFOR_CLI_FIGURAS
#include "cli/PalabrasFigura.h"

#include <algorithm>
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
// Runs the same command line in quenfor-cli-figuras, the tool with the
// picture commands, which sits beside this one. Returns only on failure.
int PasarAFiguras(char** argv)
{
    std::error_code error;
    const std::filesystem::path propio = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path figuras = propio.parent_path() / QUENFOR_CLI_FIGURAS;
    if (!error)
        ::execv(figuras.c_str(), argv);
    std::cerr << "quenfor-cli: no se puede dibujar: falta " << QUENFOR_CLI_FIGURAS << " junto a quenfor-cli ("
              << (error ? error.message() : std::strerror(errno)) << ")\n";
    return 1;
}

bool PideFiguras(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" ||
               std::find(std::begin(quenfor::kPalabrasFigura), std::end(quenfor::kPalabrasFigura), a) !=
                   std::end(quenfor::kPalabrasFigura);
    });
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
    if (PideFiguras(args))
        return PasarAFiguras(argv);
#endif

    // The locale's decimal separator is read once, here; the core never
    // consults the locale itself.
    std::setlocale(LC_NUMERIC, "");
    const char* punto = std::localeconv()->decimal_point;
    const char separador = punto && *punto == ',' ? ',' : '.';
    std::setlocale(LC_NUMERIC, "C");

#ifdef QUENFOR_FIGURAS
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr, quenfor::OrdenesFigura());
#else
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr);
#endif
}
