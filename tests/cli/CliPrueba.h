// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "AyudasPrueba.h"
#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace quenfor {

// One run of the batch tool: its exit status and both streams.
struct Resultado {
    int estado;
    std::string out;
    std::string err;
};

inline Resultado Ejecutar(const std::vector<std::string>& args, char separador = '.')
{
    std::ostringstream out, err;
    const int estado = EjecutarCli(args, separador, out, err);
    return {estado, out.str(), err.str()};
}

// A temporary folder for the problem files and reports of a test.
class CarpetaCli : public CarpetaTemporal {
protected:
    std::string Problema(const std::string& bytes, const std::string& nombre = "p.pcm") const
    {
        const std::string ruta = Ruta(nombre);
        Escribir(ruta, bytes);
        return ruta;
    }
};

} // namespace quenfor
