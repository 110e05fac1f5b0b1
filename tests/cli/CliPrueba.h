// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "AyudasPrueba.h"
#include "cli/Cli.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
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

// Runs the program `argv[0]` as a process of its own, its standard output
// and error on the descriptors given, with the environment's variables
// changed as `entorno` says (an empty value removes one). Returns the wait
// status.
inline int Lanzar(const std::vector<std::string>& argv, int salida, int error,
                  const std::vector<std::pair<std::string, std::string>>& entorno = {})
{
    const pid_t hijo = fork();
    if (hijo == 0) {
        if (dup2(salida, 1) < 0 || dup2(error, 2) < 0)
            _exit(127);
        // As a shell starts a program, whatever the test runner ignores.
        signal(SIGPIPE, SIG_DFL);
        for (const auto& [nombre, valor] : entorno) {
            if (valor.empty())
                unsetenv(nombre.c_str());
            else
                setenv(nombre.c_str(), valor.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int estado = -1;
    if (hijo > 0)
        waitpid(hijo, &estado, 0);
    return estado;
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
    // A new file of the folder open for writing, for a process's stream.
    int Crear(const std::string& nombre) const
    {
        return open(Ruta(nombre).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
};

} // namespace quenfor
