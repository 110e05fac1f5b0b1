// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CliPrueba.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenfor {
namespace {

using AjusteCliTest = CarpetaCli;

// Runs the fit word of the batch tool inside the test process and compares its exit status, report
// and error text with results that can be worked out by hand. Observations come from the example
// sheet named here or from small sheets that Problema writes to the test's temporary folder. The
// tests go from the estimated fractions and the saved chain, through absorbing states and rows
// without data, to refused arguments, where status 2 marks a bad command line and 1 bad data.
const std::string kTiempo = QUENFOR_EXAMPLES "/tiempo.csv";

TEST_F(AjusteCliTest, ElInformeYElProblemaConNombres)
{
    const Resultado solo = Ejecutar({"fit", kTiempo});
    ASSERT_EQ(solo.estado, 0) << solo.err;
    // With position 0, rfind can match only at the very start, so nothing may come before the
    // title.
    EXPECT_EQ(solo.out.rfind("Estimación de la matriz de transición a partir de observaciones\n", 0), 0u);
    // The fractions are reduced one by one: 7/80 is 14/160, and 117 + 29 + 14 = 160.
    EXPECT_NE(solo.out.find("Sol\t117/160\t29/160\t7/80\t\n"), std::string::npos) << solo.out;
    EXPECT_NE(solo.out.find("Sol\t0.6577 – 0.7939\t"), std::string::npos) << solo.out;
    // Status 0 does not mean a silent error stream: how the observations were read is told there,
    // apart from the report.
    EXPECT_NE(solo.err.find("quenfor-cli: Observaciones: una secuencia en una columna"), std::string::npos);

    // Options before and after the word; -o with .pcm writes the chain and
    // still prints the report.
    const std::string pcm = Ruta("estimado.pcm");
    const Resultado r = Ejecutar({"--separator", ",", "fit", kTiempo, "--level", "0.9", "-o", pcm});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_NE(r.out.find("Wilson al 90 % para cada p_ij (z = 1,64485)"), std::string::npos) << r.out;
    EXPECT_EQ(Leer(pcm),
              "3\r\n117/160\t29/160\t7/80\r\n7/27\t43/108\t37/108\r\n5/32\t3/8\t15/32\r\n"
              "#nombres\tSol\tNubes\tLluvia\r\n");

    // The chain written is one the analyses take.
    const Resultado steady = Ejecutar({pcm, "classify"});
    EXPECT_EQ(steady.estado, 0) << steady.err;
}

TEST_F(AjusteCliTest, AbsorbentesFilasVaciasYFormas)
{
    const std::string obs = Problema("A,B,A,C\nA,B,B\n", "obs.csv");
    const Resultado r = Ejecutar({"fit", obs, "--absorbing", "B", "--empty-rows", "uniform", "--format", "csv"});
    ASSERT_EQ(r.estado, 0) << r.err;
    // The two sequences leave A three times, twice to B and once to C. B was seen going to A and
    // to B, yet --absorbing replaces those counts with 0,1,0. C is never left, so uniform gives it
    // 1/3 per state.
    EXPECT_NE(r.out.find("A,0,2/3,1/3\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("B,0,1,0\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("C,1/3,1/3,1/3\r\n"), std::string::npos) << r.out;

    // A row left empty cannot be saved: nothing is written.
    const std::string pcm = Ruta("vacia.pcm");
    const Resultado vacia = Ejecutar({"fit", obs, "--empty-rows", "empty", "-o", pcm});
    EXPECT_EQ(vacia.estado, 1);
    EXPECT_NE(vacia.err.find("--empty-rows absorbing o uniform"), std::string::npos) << vacia.err;
    EXPECT_FALSE(std::filesystem::exists(pcm));

    // Forced to rows, "A B 2" is a sequence of three states.
    const std::string pares = Problema("A,B,2\nB,A,1\n", "pares.csv");
    EXPECT_NE(Ejecutar({"fit", pares}).out.find("\tA\tB\tTotal\t\n"), std::string::npos);
    EXPECT_NE(Ejecutar({"fit", pares, "--shape", "rows"}).out.find("\tA\tB\t2\t1\tTotal\t\n"), std::string::npos);
}

TEST_F(AjusteCliTest, ErroresDeUsoYDeDatos)
{
    const std::string obs = Problema("A,B,A\n", "obs.csv");
    struct Caso {
        std::vector<std::string> args;
        int estado;
        std::string err; // the start of the error stream
    };
    // Z gets status 1, not 2, because only the observations can tell that it is no state, whereas
    // a missing value or an unknown shape shows in the arguments alone.
    const Caso casos[] = {
        {{"fit"}, 2, "quenfor-cli: falta el archivo de observaciones en la orden fit\n"},
        {{"fit", obs, "--level", "100"}, 2, "quenfor-cli: el nivel de confianza va entre 0 y 1"},
        {{"fit", obs, "--absorbing"}, 2, "quenfor-cli: --absorbing necesita al menos un estado\n"},
        {{"fit", obs, "--empty-rows", "nada"}, 2, "quenfor-cli: una fila sin datos se rellena con"},
        {{"fit", obs, "--shape", "x"}, 2, "quenfor-cli: la forma de las observaciones debe ser"},
        {{"fit", obs, obs}, 2, "quenfor-cli: fit lee un solo archivo de observaciones"},
        {{"fit", obs, "--absorbing", "Z"}, 1, "quenfor-cli: Observaciones"},
        {{"fit", Ruta("no-existe.csv")}, 1, ""},
    };
    for (const Caso& c : casos) {
        const Resultado r = Ejecutar(c.args);
        EXPECT_EQ(r.estado, c.estado) << c.args.back() << r.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    EXPECT_NE(
        Ejecutar({"fit", obs, "--absorbing", "Z"}).err.find("«Z» no es ninguno de los estados observados (A y B)"),
        std::string::npos);
    // "fit" is a word only where the problem's name would be.
    EXPECT_NE(Ejecutar({"--help"}).out.find("quenfor-cli [--separator C] [--format F] fit OBSERVACIONES"),
              std::string::npos);
}

} // namespace
} // namespace quenfor
