// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CliPrueba.h"
#include "LeerExportado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quenfor {
namespace {

// Drives the simulate order of the batch tool on one example chain, from the command line to the
// printed result. Badly written options must end with status 2, a message and the usage text, and
// no report; well written ones must give the same report in any order and spelling. The last test
// sets the shortened text report against the full CSV. Nothing is kept between runs, so equal
// reports depend on passing the same seed.
const std::string kRuina = std::string(QUENFOR_EXAMPLES) + "/ruina.pcm";

// The simulation's options come after its D and N, in any order, each once;
// a mistake is a usage error that names it, never a crash or a report.
TEST(SimularCliTest, OpcionesMalEscritas)
{
    // The words after the problem file, and the reason expected between the program's prefix and
    // the usage text.
    struct Caso {
        std::vector<std::string> orden;
        std::string motivo;
    };
    // An option is never taken for a missing number or value: "3 --runs 5" lacks N, and "--runs
    // --seed 4" lacks R. An empty value counts as none, in either spelling. In the last case
    // classify has already closed simulate's options, so --seed is read as an order.
    const Caso casos[] = {
        {{"simulate", "3"}, "falta N (número de pasos) en la orden simulate"},
        {{"simulate", "3", "--runs", "5"}, "falta N (número de pasos) en la orden simulate"},
        {{"simulate", "3", "10", "--runs"}, "--runs necesita un valor (R)"},
        {{"simulate", "3", "10", "--runs", "--seed", "4"}, "--runs necesita un valor (R)"},
        {{"simulate", "3", "10", "--runs="}, "--runs necesita un valor (R)"},
        {{"simulate", "3", "10", "--seed", ""}, "--seed necesita un valor (S)"},
        {{"simulate", "3", "10", "--runs", "2", "--runs", "3"}, "--runs aparece dos veces en la orden simulate"},
        {{"simulate", "3", "10", "--stop-absorbed=1"}, "--stop-absorbed no lleva valor"},
        {{"simulate", "3", "10", "--steps", "4"}, "opción desconocida en la orden simulate: --steps"},
        // The options belong to the simulation alone.
        {{"classify", "--runs", "3"}, "orden desconocida: '--runs'"},
        {{"simulate", "3", "10", "--runs", "2", "classify", "--seed", "1"}, "orden desconocida: '--seed'"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args{kRuina};
        args.insert(args.end(), c.orden.begin(), c.orden.end());
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 2) << c.motivo;
        // Only the start is compared, so the usage text can grow without touching these cases.
        EXPECT_EQ(r.err.rfind("quenfor-cli: " + c.motivo + "\n\nUso: quenfor-cli", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << c.motivo;
    }
    // A value the command cannot take is the command's error, in words.
    const Resultado cero = Ejecutar({kRuina, "simulate", "3", "10", "--runs", "0"});
    // Zero is well formed as an option value, so it passes the command line check and is refused
    // by its range: status 1, not 2.
    EXPECT_EQ(cero.estado, 1);
    EXPECT_EQ(cero.err, "El número de trayectorias debe estar entre 1 y 1000000.\n");
}

TEST(SimularCliTest, OpcionesEnCualquierOrdenYLaAyuda)
{
    // The two runs differ in the order of the options and in using "=" or a space, with the same
    // seed and number of runs. If one spelling lost the seed or the count, the reports would
    // differ.
    const Resultado a =
        Ejecutar({kRuina, "simulate", "3", "20", "--seed", "7", "--runs=4", "--stop-absorbed", "classify"});
    const Resultado b =
        Ejecutar({kRuina, "simulate", "3", "20", "--stop-absorbed", "--runs", "4", "--seed=7", "classify"});
    ASSERT_EQ(a.estado, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("4 trayectorias de 20 pasos"), std::string::npos);
    EXPECT_NE(a.out.find("Generador: mt19937_64 con la semilla 7;"), std::string::npos);
    EXPECT_NE(a.out.find("Absorción de cada trayectoria"), std::string::npos);
    EXPECT_NE(a.out.find("Accesibilidad de estados"), std::string::npos) << "the order after the options runs too";

    // The block is one string, so the order and spacing of its lines count too. 5489 is the
    // default seed of std::mt19937_64 itself.
    const Resultado uso = Ejecutar({"--help"});
    EXPECT_NE(uso.out.find("  simulate D N [--runs R] [--seed S] [--stop-absorbed]\n"
                           "                         Trayectorias simuladas de N pasos desde D, con sus frecuencias "
                           "junto a las exactas\n"
                           "    --runs R             número de trayectorias (por omisión, 10)\n"
                           "    --seed S             semilla del generador mt19937_64 (por omisión, 5489)\n"
                           "    --stop-absorbed      para cada trayectoria al entrar en un estado absorbente\n"),
              std::string::npos)
        << uso.out;
}

// The text shows the first 50 steps and says so; the CSV has every one.
TEST(SimularCliTest, ElCsvDaTodosLosPasos)
{
    const Resultado texto = Ejecutar({kRuina, "simulate", "3", "120", "--runs", "2"});
    const Resultado csv = Ejecutar({"--format", "csv", kRuina, "simulate", "3", "120", "--runs", "2"});
    ASSERT_EQ(csv.estado, 0) << csv.err;
    // The notice belongs to the shortened text: of the 121 rows for steps 0 to 120, it announces 0
    // to 50. The CSV must not carry it.
    EXPECT_NE(texto.out.find("Se muestran los pasos 0 a 50"), std::string::npos);
    EXPECT_EQ(csv.out.find("Se muestran"), std::string::npos);
    const std::optional<Registros> leido = LeerCsv(csv.out, ',');
    ASSERT_TRUE(leido.has_value());
    // The table is found by its exact header, whatever records come before it; two runs give two
    // columns after the step.
    const auto cabecera =
        std::find(leido->begin(), leido->end(), std::vector<std::string>{"Paso", "Trayectoria 1", "Trayectoria 2"});
    ASSERT_NE(cabecera, leido->end());
    // Step 0 is the row after the header, so step k is at k + 1 and step 120 at 121. This must
    // stay an ASSERT: the next line reads that row, which would be past the end if the CSV were
    // cut short.
    ASSERT_GT(leido->end() - cabecera, 121);
    EXPECT_EQ((*(cabecera + 121))[0], "120");
}

} // namespace
} // namespace quenfor
