// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "report/SolutionFile.h"

#include "base/Errors.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace quenfor {
namespace {

namespace fs = std::filesystem;

TEST(SolutionFileTest, NombrePropuesto)
{
    // The proposal is the text up to and including the first point, plus "sol". Without a point
    // nothing of the name is kept, so "sin_punto" gives "sol" and not "sin_punto.sol".
    const std::pair<std::string, std::string> casos[] = {
        {"C:\\datos\\cadena.pcm", "C:\\datos\\cadena.sol"},
        // The first "." of the whole name counts, even inside a folder name.
        {"C:\\mis.datos\\cadena.pcm", "C:\\mis.sol"},
        {"/home/ana/cadena.pcm", "/home/ana/cadena.sol"},
        {"cadena.tar.pcm", "cadena.sol"},
        {"cadena.", "cadena.sol"},
        {".pcm", ".sol"},
        {"", "sol"},
        {"sin_punto", "sol"},
    };
    for (const auto& [problema, propuesto] : casos)
        EXPECT_EQ(NombreSolucionPropuesto(problema), propuesto) << problema;
}

TEST(SolutionFileTest, Bytes)
{
    // Input is UTF-8 and output is one Windows-1252 byte per character, with each \n turned into
    // \r\n. The three bytes of 中 therefore become a single "?". A \x escape takes every hex digit
    // after it; \xF3 ends correctly here because "n" is not one.
    const std::pair<std::string, std::string> casos[] = {
        {"", ""},
        // Lines appended by analyses: every line ends with a line end.
        {"Matriz\n\te1\te2\t\ne1\t0,5\t0,5\t\n", "Matriz\r\n\te1\te2\t\r\ne1\t0,5\t0,5\t\r\n"},
        // A last line typed by the user without a line end gets none.
        {"uno\ndos", "uno\r\ndos"},
        {"\n\n", "\r\n\r\n"},
        {"Clasificación", "Clasificaci\xF3n"},
        {"Solución\n", "Soluci\xF3n\r\n"},
        {"€ ½", "\x80 \xBD"},
        // Outside Windows-1252: replaced, the rest of the line kept.
        {"x中y\nz", "x?y\r\nz"},
    };
    for (const auto& [texto, bytes] : casos)
        EXPECT_EQ(BytesSolucion(texto), bytes) << texto;
}

class GrabarSolucionTest : public CarpetaTemporal {
protected:
    // Runs f and turns its outcome into one string, so a test can compare the message directly.
    // The other two outcomes give texts that no expected message equals: a prefix for a different
    // exception and "(sin error)" when nothing is thrown. Handlers are tried in order, so the
    // specific type stands before std::exception.
    template <class F>
    static std::string ErrorDe(F f)
    {
        try {
            f();
        } catch (const ECreateError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("other error: ") + e.what();
        }
        return "(sin error)";
    }
};

TEST_F(GrabarSolucionTest, GrabaYReemplaza)
{
    const std::string ruta = Ruta("cadena.sol");
    // The old text is longer than the new one, so a save that overwrote without truncating would
    // leave its tail behind and fail the comparison.
    Escribir(ruta, "contenido anterior, más largo que el nuevo\r\n");
    GrabarSolucion(ruta, "Solución\ne1\t1\t\n");
    EXPECT_EQ(Leer(ruta), "Soluci\xF3n\r\ne1\t1\t\r\n");

    // An empty pane empties the file.
    GrabarSolucion(ruta, "");
    EXPECT_EQ(Leer(ruta), "");
    EXPECT_EQ(Contenido(), std::vector<std::string>{"cadena.sol"});
}

TEST_F(GrabarSolucionTest, Errores)
{
    // A save before any save-as has no name.
    EXPECT_EQ(ErrorDe([] { GrabarSolucion("", "Solución\n"); }), "Cannot create file \"\". No such file or directory");

    const std::string enCarpetaQueFalta = Ruta("no-existe/cadena.sol");
    EXPECT_EQ(ErrorDe([&] { GrabarSolucion(enCarpetaQueFalta, "x\n"); }),
              "Cannot create file \"" + enCarpetaQueFalta + "\". No such file or directory");
    // The failed save must not create the missing folder either, so the directory stays empty.
    EXPECT_EQ(Contenido(), std::vector<std::string>{});
}

TEST_F(GrabarSolucionTest, ErrorNombraLaRutaCompleta)
{
    // A relative path is given, and the message must show it completed with the current directory.
    // That directory belongs to the whole process, so it is put back before the check; ErrorDe
    // catches standard exceptions, so a failed save still reaches that line.
    const fs::path antes = fs::current_path();
    fs::current_path(dir_);
    const std::string error = ErrorDe([] { GrabarSolucion("falta/cadena.sol", "x\n"); });
    fs::current_path(antes);
    EXPECT_EQ(error, "Cannot create file \"" + (dir_ / "falta/cadena.sol").string() + "\". No such file or directory");
}

TEST_F(GrabarSolucionTest, GrabacionInterrumpidaConservaElFicheroAnterior)
{
    const std::string ruta = Ruta("cadena.sol");
    const std::string previo = "Solucion anterior\r\n\te1\te2\t\r\n";
    Escribir(ruta, previo);
    std::string grande;
    // Each line is 18 bytes, 19 once it ends in \r\n, so 2000 lines make 38000 bytes, far over the
    // 4096 allowed below. The write has to fail partway.
    for (int i = 0; i < 2000; ++i)
        grande += "e1\t0,3333\t0,6667\t\n";

    std::string error;
    {
        // The block confines the limit to the save; the checks after it run once the object is
        // gone. The assertion stops the test if the limit is not in force, as the save would then
        // prove nothing about an interruption.
        const LimiteDeEscritura limite(4096);
        ASSERT_TRUE(limite.Activo());
        error = ErrorDe([&] { GrabarSolucion(ruta, grande); });
    }

    EXPECT_EQ(error, "Cannot create file \"" + ruta + "\". File too large");
    // The earlier content must survive byte for byte: the failed save may neither truncate the
    // file nor leave part of the new text in it.
    EXPECT_EQ(Leer(ruta), previo);
    EXPECT_EQ(Contenido(), std::vector<std::string>{"cadena.sol"}); // no temporary file left
}

} // namespace
} // namespace quenfor
