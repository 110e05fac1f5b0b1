// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/Cli.h"
#ifdef QUENFOR_FIGURAS
#include "cli/OrdenesFigura.h"
#endif

#include <clocale>
#include <iostream>

int main(int argc, char** argv)
{
    // The locale's decimal separator is read once, here; the core never
    // consults the locale itself.
    std::setlocale(LC_NUMERIC, "");
    const char* punto = std::localeconv()->decimal_point;
    const char separador = punto && *punto == ',' ? ',' : '.';
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QUENFOR_FIGURAS
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr, quenfor::OrdenesFigura());
#else
    return quenfor::EjecutarCli(args, separador, std::cout, std::cerr);
#endif
}
