// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The batch tool's command line. Input: one byte for the locale's decimal
// separator ("," or anything else for "."), then the arguments separated by
// LF. The argument P names a small irreducible problem, R a reducible one
// and M one with a cell that is not a number; they are written once into a
// temporary folder, which is also the working folder, so a report written
// with -o stays inside it. Every run must end with status 0, 1 or 2, and a
// failure must say why.
#include "cli/Cli.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path carpeta;

void Escribir(const fs::path& ruta, const std::string& bytes)
{
    std::ofstream f(ruta, std::ios::binary);
    f << bytes;
}

void Borrar()
{
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "fuzz_cli: %s\n", que);
    std::abort();
}

// Rejects inputs that could make one run long or large rather than wrong.
// The step commands keep a few tens of bytes per step, but first passage
// still does about N²/2 products on a chain whose f(k) never settle (on P,
// from e2 to e1, N = 9999 takes seconds under the sanitizers), so every run
// of hexadecimal digits (which covers decimal ones, "$" and "0x" numbers) is
// limited to three: N stays below 4096. The large N are covered by the
// first-passage tests, which compare them bit for bit with the plain sum. A
// "/" is refused so that no argument can name a file outside the working
// folder.
bool Aceptable(const std::uint8_t* datos, std::size_t tam)
{
    int seguidos = 0;
    for (std::size_t i = 0; i < tam; ++i) {
        const unsigned char c = datos[i];
        if (c == '/')
            return false;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        seguidos = hex ? seguidos + 1 : 0;
        if (seguidos > 3)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char plantilla[] = "/tmp/quenfor-fuzz-cli-XXXXXX";
    if (!mkdtemp(plantilla))
        Fallo("cannot create the temporary folder");
    carpeta = plantilla;
    std::atexit(Borrar);
    Escribir(carpeta / "p.pcm", "3\r\n1/2\t1/4\t1/4\r\n0,5\t0\t0.5\r\n1/3\t1/3\t1/3\r\n");
    Escribir(carpeta / "r.pcm", "3\r\n1\t0\t0\r\n0.5\t0.5\t0\r\n0\t0\t1\r\n");
    Escribir(carpeta / "m.pcm", "2\r\n0.5\tabc\r\n1/0\t1\r\n");
    fs::current_path(carpeta);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    if (tam < 1 || !Aceptable(datos, tam))
        return 0;
    const char separador = datos[0] == ',' ? ',' : '.';
    std::vector<std::string> args;
    const std::string resto(reinterpret_cast<const char*>(datos) + 1, tam - 1);
    std::size_t inicio = 0;
    while (inicio <= resto.size()) {
        const std::size_t fin = resto.find('\n', inicio);
        args.push_back(resto.substr(inicio, fin - inicio));
        if (fin == std::string::npos)
            break;
        inicio = fin + 1;
    }
    if (args.size() > 24)
        return 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string& a = args[i];
        if (a == "P" || a == "R" || a == "M")
            a = (carpeta / (a == "P" ? "p.pcm" : a == "R" ? "r.pcm" : "m.pcm")).string();
        else if (i > 0 && args[i - 1] == "-o")
            a = (carpeta / "salida.sol").string();
    }

    // An earlier report that a failed run must leave as it was.
    const std::string anterior = "Informe anterior\r\n";
    Escribir(carpeta / "salida.sol", anterior);

    std::ostringstream out, err;
    const int estado = quenfor::EjecutarCli(args, separador, out, err);
    if (estado != 0 && estado != 1 && estado != 2)
        Fallo("an exit status other than 0, 1 or 2");
    if (estado != 0 && err.str().empty())
        Fallo("a failure without a message");
    if (estado != 0) {
        std::ifstream f(carpeta / "salida.sol", std::ios::binary);
        const std::string ahora((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (ahora != anterior)
            Fallo("a failed run changed the report named with -o");
    }
    return 0;
}
