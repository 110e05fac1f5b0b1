// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The batch tool as a whole process, where the shell's streams are where a
// report goes: a journal opened by the shell, a pipe, a reader that stops
// early.
#include "CliPrueba.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quenfor {
namespace {

using ProcesoCliTest = CarpetaCli;

const char kInforme[] = "Probabilidad de ir de e1 a e2 en 1 pasos = 0.5\r\n";

// The tool as a user types it, in the test's folder; false when it did not
// end by itself with `salida`.
::testing::AssertionResult Termina(int estado, int salida)
{
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == salida)
        return ::testing::AssertionSuccess();
    if (WIFSIGNALED(estado))
        return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(estado);
    return ::testing::AssertionFailure() << "exit status " << (WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
}

TEST_F(ProcesoCliTest, MenosOAlaSalidaEstandarNoBorraLoQueEscribioLaShell)
{
    Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n");
    const int error = Crear("err.txt");
    ASSERT_GE(error, 0);
    struct Caso {
        std::string orden, archivo, queda;
    };
    const std::string informe = kInforme;
    const std::string quenfor = "\"$QUENFOR\" -o /dev/stdout p.pcm prob 1 2 1";
    const std::vector<Caso> casos = {
        {"{ echo cabecera; " + quenfor + "; echo cola; } >> diario.txt", "diario.txt",
         "antes\ncabecera\n" + informe + "cola\n"},
        {"{ echo cabecera; " + quenfor + "; echo cola; } > nuevo.txt", "nuevo.txt", "cabecera\n" + informe + "cola\n"},
        {quenfor + " | cat > tubo.txt", "tubo.txt", informe},
        {"\"$QUENFOR\" -o /proc/self/fd/3 p.pcm prob 1 2 1 3>> diario2.txt", "diario2.txt", "antes\n" + informe},
    };
    for (const Caso& c : casos) {
        Problema("antes\n", "diario.txt");
        Problema("antes\n", "diario2.txt");
        const int estado = Lanzar({"/bin/sh", "-c", "cd '" + dir_.string() + "' && " + c.orden}, error, error,
                                  {{"QUENFOR", QUENFOR_CLI}});
        EXPECT_TRUE(Termina(estado, 0)) << c.orden << "\n" << Leer(Ruta("err.txt"));
        EXPECT_EQ(Leer(Ruta(c.archivo)), c.queda) << c.orden;
    }
    close(error);
}

// `quenfor-cli … | head -1`: the reader goes before the report is written.
// The tool says so and fails, instead of vanishing by a signal.
TEST_F(ProcesoCliTest, UnLectorQueSeVaNoLoMataEnSilencio)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n");
    struct Caso {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string cerrado =
        "No se pudo escribir el informe: el programa que leía la salida estándar se cerró "
        "antes de recibirlo todo.\n";
    const std::vector<Caso> casos = {
        {{p, "classify", "steady"}, cerrado},
        {{"--help"}, cerrado},
        {{"-o", "/dev/stdout", p, "classify"},
         "El programa que leía \"/dev/stdout\" se cerró antes de recibirlo todo.\n"},
    };
    for (const Caso& c : casos) {
        int tubo[2];
        ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
        close(tubo[0]);
        const int error = Crear("err.txt");
        std::vector<std::string> argv{QUENFOR_CLI};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const int estado = Lanzar(argv, tubo[1], error);
        close(tubo[1]);
        close(error);
        EXPECT_TRUE(Termina(estado, 1)) << c.args[0];
        EXPECT_EQ(Leer(Ruta("err.txt")), c.err) << c.args[0];
    }
}

#ifdef QUENFOR_CON_FIGURAS
// Installed without the drawing program, the tool still helps and analyses,
// even with a picture word where it is no command; only a drawing fails,
// and says why.
TEST_F(ProcesoCliTest, SinElProgramaDeFiguras)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n");
    const std::string solo = Ruta("solo");
    std::filesystem::create_directory(solo);
    const std::string cli = solo + "/quenfor-cli";
    std::filesystem::copy_file(QUENFOR_CLI, cli);
    struct Caso {
        std::vector<std::string> args;
        int salida;
        std::string enSalida, enError;
    };
    const std::vector<Caso> casos = {
        {{"--help"}, 0, "  diagram FICHERO", ""},
        {{"--help"}, 0, "para dibujar hace falta quenfor-cli-figuras junto a quenfor-cli, y no está instalado", ""},
        {{"-o", Ruta("diagram"), p, "classify"}, 0, "", ""},
        {{p, "prob", "1", "2", "1"}, 0, "= 0.5", ""},
        {{p, "diagram", Ruta("x.svg")}, 1, "", "no se puede dibujar: falta quenfor-cli-figuras junto a quenfor-cli"},
    };
    for (const Caso& c : casos) {
        const int salida = Crear("out.txt"), error = Crear("err.txt");
        std::vector<std::string> argv{cli};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const int estado = Lanzar(argv, salida, error);
        close(salida);
        close(error);
        EXPECT_TRUE(Termina(estado, c.salida)) << c.args[0] << " " << Leer(Ruta("err.txt"));
        EXPECT_NE(Leer(Ruta("out.txt")).find(c.enSalida), std::string::npos) << c.args[0];
        EXPECT_NE(Leer(Ruta("err.txt")).find(c.enError), std::string::npos) << c.args[0];
    }
    EXPECT_NE(Leer(Ruta("diagram")).find("Cadena de Markov irreductible"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Ruta("x.svg")));
}
#endif

} // namespace
} // namespace quenfor
