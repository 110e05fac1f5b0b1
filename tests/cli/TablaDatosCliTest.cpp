// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CliPrueba.h"

#include "problem/ProblemFile.h"
#include "problem/TablaDatos.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenfor {
namespace {

using TablaDatosCliTest = CarpetaCli;

// Percentages with names, the rows summing to exactly 100.
const char kTabla[] = "\xEF\xBB\xBF;Seco;Lluvia\r\nSeco;75;25\r\nLluvia;75;25\r\n";

// A table must give the very report its problem file gives. That is why the notes on how it was
// read go to standard error: on standard output they would break the comparison. Cells are divided
// by 100, so 75 becomes the 0.75 of the problem file.
TEST_F(TablaDatosCliTest, UnaTablaSeLeeComoSuProblemaConLasNotasEnErrores)
{
    // The same chain as a problem file with the same names.
    const std::string pcm = Problema("2\r\n0.75\t0.25\r\n0.75\t0.25\r\n#nombres\tSeco\tLluvia\r\n", "p.pcm");
    const Resultado esperado = Ejecutar({pcm, "classify", "steady"});
    ASSERT_EQ(esperado.estado, 0) << esperado.err;
    // The extension counts whatever its case. It does not fix the separator: the .tsv here still
    // holds semicolons, and the note must say so.
    for (const char* nombre : {"t.csv", "T.CSV", "t.tsv", "t.Txt"}) {
        const Resultado r = Ejecutar({Problema(kTabla, nombre), "classify", "steady"});
        EXPECT_EQ(r.estado, 0) << nombre << r.err;
        EXPECT_EQ(r.out, esperado.out) << nombre;
        // Both rows are 0.75 and 0.25, so the steady state is that same row: 0.75*0.75 + 0.25*0.75
        // = 0.75.
        EXPECT_NE(r.out.find("p(Seco) = 0.75"), std::string::npos) << r.out;
        EXPECT_EQ(r.err,
                  "quenfor-cli: Tabla de datos: 2 estados, separados por «;»; los nombres, de la primera "
                  "fila y la primera columna.\n"
                  "quenfor-cli: Las filas suman alrededor de 100: son porcentajes, y cada celda se ha "
                  "dividido entre 100.\n")
            << nombre;
    }
    // Any other name is a problem file, as before.
    const Resultado pcmMal = Ejecutar({Problema(kTabla, "t.dat"), "classify"});
    // The same bytes under another extension fail at once, since a problem file opens with its
    // number of states.
    EXPECT_EQ(pcmMal.estado, 1);
    EXPECT_NE(pcmMal.err.find("is not a valid integer value"), std::string::npos) << pcmMal.err;
}

TEST_F(TablaDatosCliTest, UnaTablaMalaDiceLineaYColumna)
{
    // The header has no corner cell, two fields against three in the rows, and is still accepted.
    // Line and column count from 1 and include the names, so "uno" is at 3, 3.
    const Resultado r = Ejecutar({Problema("A;B\nA;1;0\nB;0;uno\n", "t.csv"), "classify"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Línea 3, columna 3: «uno» no es una probabilidad (un número como 0,25, 0.25 o 1/4)\n");
}

TEST_F(TablaDatosCliTest, NormalizeHaceResolubleElEjemploYLoDice)
{
    const std::string ejemplo = QUENFOR_EXAMPLES "/calificaciones.csv";
    const Resultado sin = Ejecutar({ejemplo, "absorption"}, ',');
    EXPECT_EQ(sin.estado, 1);
    // Without the option the same file must fail; otherwise the run below would prove nothing
    // about --normalize.
    EXPECT_NE(sin.err.find("no suman 1"), std::string::npos) << sin.err;

    const Resultado con = Ejecutar({"--normalize", ejemplo, "absorption"}, ',');
    EXPECT_EQ(con.estado, 0) << con.err;
    EXPECT_NE(con.out.find("Análisis de absorción"), std::string::npos);
    EXPECT_NE(con.err.find("quenfor-cli: Normalizar filas: cada fila que suma entre 0,999 y 1,001"), std::string::npos)
        << con.err;
    // 0,9997 lies between 0,999 and 1,001, so the row is divided, and the note names it with its
    // sum.
    EXPECT_NE(con.err.find("quenfor-cli: Fila CCC: suma 0,9997, dividida entre su suma"), std::string::npos) << con.err;
    // The notes come before any line of the report reaches its stream, and a
    // problem file is normalised alike.
    const std::string pcm = Problema("2\r\n0.4997\t0.5\r\n0\t1\r\n");
    // 0.4997 + 0.5 = 0.9997. The sheet has no names, so the row is called e1, and the note uses
    // the decimal point because no comma was asked for.
    const Resultado p = Ejecutar({"--normalize", pcm, "classify"});
    EXPECT_EQ(p.estado, 0) << p.err;
    EXPECT_NE(p.err.find("Fila e1: suma 0.9997"), std::string::npos) << p.err;
}

TEST_F(TablaDatosCliTest, SaveEscribeLaHojaLeidaComoProblema)
{
    const std::string csv = Problema("A;B;C\nA;0,2;0,3;0,5\nB;1/3;1/3;1/3\nC;0;0;1\n", "t.csv");
    const Resultado r = Ejecutar({csv, "save", Ruta("t.pcm"), "classify"});
    ASSERT_EQ(r.estado, 0) << r.err;
    Hoja leida;
    LeerProblema(Ruta("t.pcm"), leida);
    const Hoja tabla = LeerTablaDatos(csv).hoja;
    // This has to stop the test on failure, because the loops read cells up to 3, 3.
    ASSERT_EQ(leida.Estados(), 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(leida.Celda(j, i), tabla.Celda(j, i)) << i << "," << j;
    EXPECT_EQ(Leer(Ruta("t.pcm")), SerializarProblema(tabla));

    // With --normalize, the normalised rows; the file then solves without it.
    const std::string casi = Problema("0,4997;0,5\n0;1\n", "casi.csv");
    ASSERT_EQ(Ejecutar({"--normalize", casi, "save", Ruta("n.pcm")}).estado, 0);
    Hoja normalizada;
    LeerProblema(Ruta("n.pcm"), normalizada);
    // 0.4997 / 0.9997 = 0.499849954986, to twelve decimals.
    EXPECT_EQ(normalizada.Celda(1, 1), "0.499849954986");
    EXPECT_EQ(Ejecutar({Ruta("n.pcm"), "classify"}).estado, 0);
}

TEST_F(TablaDatosCliTest, SaveNoEscribeNadaSiLaEjecucionFalla)
{
    // The file already exists, so the test can tell an untouched file from one emptied or
    // rewritten. The first row sums to 0.9 and the run fails; although save comes before classify,
    // the old content must remain.
    Escribir(Ruta("viejo.pcm"), "lo que había");
    const Resultado r = Ejecutar({Problema("0,5;0,4\n0;1\n", "t.csv"), "save", Ruta("viejo.pcm"), "classify"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Leer(Ruta("viejo.pcm")), "lo que había");
}

TEST_F(TablaDatosCliTest, SaveEnElUsoYEnLaAyuda)
{
    // The path is missing because save is the last word. That is a usage error, status 2, and the
    // message names the argument and the order.
    const Resultado falta = Ejecutar({"t.csv", "save"});
    EXPECT_EQ(falta.estado, 2);
    EXPECT_EQ(falta.err.rfind("quenfor-cli: falta PROBLEMA.pcm en la orden save\n\nUso: quenfor-cli", 0), 0u);
    const Resultado ayuda = Ejecutar({"--help"});
    for (const char* linea : {"  save PROBLEMA.pcm      guarda la hoja leída (con --normalize, normalizada) como "
                              "problema\n",
                              "  --normalize            divide entre su suma cada fila que suma entre 0,999 y\n"})
        EXPECT_NE(ayuda.out.find(linea), std::string::npos) << linea;
    // The word after save is its path and not an order. A diagram further on must still be
    // noticed, with an option before the table and a save in between.
    EXPECT_FALSE(PideDibujo({"t.csv", "save", "p.pcm", "classify"}));
    EXPECT_TRUE(PideDibujo({"--normalize", "t.csv", "save", "p.pcm", "diagram", "d.svg"}));
}

} // namespace
} // namespace quenfor
