// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// Bad input through the batch tool: problem files that cannot be read or
// converted, cell texts and typed numbers that fail, and command lines that
// make no sense. Each ends with its exit status and one clear message, and a
// report file named with -o survives a run that failed anywhere.
#include "CliPrueba.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quenfor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using EntradaMalaCli = CarpetaCli;

const char kBueno[] = "3\r\n1/2\t1/4\t1/4\r\n0,5\t0\t0.5\r\n1/3\t1/3\t1/3\r\n";

TEST_F(EntradaMalaCli, ProblemasQueNoSeCargan)
{
    const std::string fuera = ". Debe estar entre 1 y 100.\n";
    struct Caso {
        std::string bytes;
        std::string err;
    };
    const Caso casos[] = {
        {"", "'''' is not a valid integer value.\n"},
        {"101\r\n", "Número de estados no válido: 101" + fuera},
        {"0\r\n", "Número de estados no válido: 0" + fuera},
        {"-1\r\n", "Número de estados no válido: -1" + fuera},
        {"2147483648\r\n", "''2147483648'' is not a valid integer value.\n"},
        {"$7FFFFFFF\r\n", "Número de estados no válido: 2147483647" + fuera},
        {"3 \r\n", "''3 '' is not a valid integer value.\n"},
        {"2\r\n0.5\r\n1\t0\r\n", "El problema tiene celdas vacías: hay que rellenarlas todas antes de resolver.\n"},
    };
    for (const Caso& c : casos) {
        const Resultado r = Ejecutar({Problema(c.bytes), "classify"});
        EXPECT_EQ(r.estado, 1) << c.bytes;
        EXPECT_EQ(r.err, c.err) << c.bytes;
        EXPECT_EQ(r.out, "") << c.bytes;
    }

    // Binary garbage and a line 1 of 1 MB: the conversion error, no output.
    for (const std::string& bytes : {Basura(4096, 7), std::string(1 << 20, '9') + "\r\n", "\0\0\0"s}) {
        const Resultado r = Ejecutar({Problema(bytes), "classify"});
        EXPECT_EQ(r.estado, 1);
        EXPECT_EQ(r.err.substr(0, 2), "''");
        EXPECT_EQ(r.out, "");
    }

    // Nothing to read at all.
    EXPECT_EQ(Ejecutar({(dir_ / "no-existe.pcm").string(), "classify"}).err, "File not found.\n");
    const Resultado carpeta = Ejecutar({dir_.string(), "classify"});
    EXPECT_EQ(carpeta.estado, 1);
    EXPECT_FALSE(carpeta.err.empty());
}

TEST_F(EntradaMalaCli, ProblemasRarosQueSiSeResuelven)
{
    // 10 MB after the last row line and rows ending in TABs are read as the
    // plain problem.
    const std::string esperado = Ejecutar({Problema(kBueno), "matrix", "2"}).out;
    ASSERT_FALSE(esperado.empty());
    const Resultado grande = Ejecutar({Problema(kBueno + Basura(10 << 20, 7), "g.pcm"), "matrix", "2"});
    EXPECT_EQ(grande.estado, 0) << grande.err;
    EXPECT_EQ(grande.out, esperado);
    const Resultado tabs =
        Ejecutar({Problema("3\n1/2\t1/4\t1/4\t\n0,5\t0\t0.5\t\xFF\n1/3\t1/3\t1/3\t\0\n"s, "t.pcm"), "matrix", "2"});
    EXPECT_EQ(tabs.estado, 0) << tabs.err;
    EXPECT_EQ(tabs.out, esperado);
}

TEST_F(EntradaMalaCli, CeldasYNumerosTecleadosQueFallan)
{
    const std::string bueno = Problema(kBueno);
    const std::string largo(1 << 20, '7');
    const std::string noExiste = " no existe: los estados van de 1 a 3.\n";
    struct Caso {
        std::string problema; // the file's bytes; empty: the good problem
        std::vector<std::string> orden;
        std::string err;
    };
    const Caso casos[] = {
        {"1\r\n" + largo + "\r\n",
         {"classify"},
         "'" + largo.substr(0, 60) + "…' is not a valid floating point value.\n"},
        {"1\r\n1e309\r\n", {"steady"}, "'1e309' is not a valid floating point value.\n"},
        {"2\r\n1/0\t0\r\n0\t1\r\n", {"classify"}, "Floating point division by zero.\n"},
        {"3\r\n1e300\t-1e300\t1\r\n0\t1\t0\r\n0\t0\t1\r\n", {"matrix", "2"}, "Floating point overflow.\n"},
        {"3\r\n1e300\t-1e300\t1\r\n0\t1\t0\r\n0\t0\t1\r\n", {"prob", "1", "1", "3"}, "Floating point overflow.\n"},
        {"", {"prob", "0", "1", "2"}, "El estado de origen 0" + noExiste},
        {"", {"prob", "1", "4", "2"}, "El estado de destino 4" + noExiste},
        {"", {"first-passage", "-1", "1", "2"}, "El estado de origen -1" + noExiste},
        {"", {"first-passage", "$7FFFFFFF", "1", "2"}, "El estado de origen 2147483647" + noExiste},
        {"", {"prob", "x", "1", "2"}, "''x'' is not a valid integer value.\n"},
        {"", {"prob", "1", "1 ", "2"}, "''1 '' is not a valid integer value.\n"},
        {"", {"matrix", "2147483648"}, "''2147483648'' is not a valid integer value.\n"},
        {"", {"first-passage", "1", "2", "1e3"}, "''1e3'' is not a valid integer value.\n"},
        {"3\r\n0.3\t0.3\t0.3\r\n1\t0\t0\r\n0\t0\t1\r\n",
         {"classify"},
         "Las probabilidades de transición de 1 paso del estado e1 no suman 1\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args{c.problema.empty() ? bueno : Problema(c.problema, "c.pcm")};
        args.insert(args.end(), c.orden.begin(), c.orden.end());
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 1) << c.orden[0] << " " << c.problema.substr(0, 30);
        EXPECT_EQ(r.err, c.err) << c.orden[0] << " " << c.problema.substr(0, 30);
        EXPECT_EQ(r.out, "") << c.orden[0];
    }
}

TEST_F(EntradaMalaCli, LineasDeOrdenesSinSentido)
{
    // Each is a usage error: exit 2, nothing on the standard output, the
    // reason (when given here) and then the usage text on the error stream.
    const std::string bueno = Problema(kBueno);
    struct Caso {
        std::vector<std::string> args;
        std::string motivo;
    };
    const Caso casos[] = {
        {{}, "falta el fichero del problema"},
        {{bueno}, "falta al menos una orden"},
        {{bueno, "matrix"}, "falta N (número de etapas) en la orden matrix"},
        {{bueno, "matrix", ""}, "falta N (número de etapas) en la orden matrix"},
        {{bueno, "prob", "1", "2"}, "falta N (número de pasos) en la orden prob"},
        {{bueno, "first-passage", "1", "", "2"}, "falta J (estado de destino) en la orden first-passage"},
        {{bueno, "prob", "", "1", "2"}, "falta I (estado de origen) en la orden prob"},
        {{bueno, "borrar"}, "orden desconocida: 'borrar'"},
        {{bueno, ""}, "orden desconocida: ''"},
        // A word that names no analysis is never taken as one, even after
        // good orders.
        {{bueno, "classify", "mean-time"}, "orden desconocida: 'mean-time'"},
        {{"--separator"}, "--separator necesita un valor"},
        {{"--separator", ";", bueno, "classify"}, "el separador decimal debe ser '.' o ','"},
        {{"--separator", "", bueno, "classify"}, "--separator necesita un valor"},
        {{"-o"}, "-o necesita un valor"},
        {{"-o", "", bueno, "classify"}, "-o necesita un valor"},
        {{"--nada", bueno, "classify"}, "opción desconocida: --nada"},
        {{"-x", bueno, "classify"}, "opción desconocida: -x"},
        // A pasted megabyte is quoted short, as every message quotes input.
        {{bueno, std::string(1 << 20, 'x')}, "orden desconocida: '" + Citar(std::string(1 << 20, 'x')) + "'"},
        {{"--" + std::string(1 << 20, 'y'), bueno, "classify"},
         "opción desconocida: " + Citar("--" + std::string(1 << 20, 'y'))},
    };
    for (const Caso& c : casos) {
        const Resultado r = Ejecutar(c.args);
        const std::string donde = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.estado, 2) << donde;
        EXPECT_EQ(r.err.rfind("quenfor-cli: " + c.motivo + "\n\nUso: quenfor-cli", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << donde;
    }
}

TEST_F(EntradaMalaCli, ElInformeConOSoloSeEscribeSiTodoTerminaBien)
{
    // A run that fails anywhere leaves the report named with -o as it was:
    // it may be the user's earlier work.
    const std::string sol = Problema("Informe anterior\r\n", "anterior.sol");
    const std::string reducible = Problema("2\r\n1\t0\r\n0\t1\r\n", "reducible.pcm");
    const std::vector<std::vector<std::string>> fallan = {
        {Problema("101\r\n", "malo.pcm"), "classify"},
        {(dir_ / "no-existe.pcm").string(), "classify"},
        {Problema(kBueno), "classify", "matrix", "x"},
        {Problema(kBueno), "matrix", "2", "prob", "1", "9", "2"},
        {reducible, "classify", "steady"},
    };
    for (const auto& ordenes : fallan) {
        std::vector<std::string> args{"-o", sol};
        args.insert(args.end(), ordenes.begin(), ordenes.end());
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 1) << ordenes.back();
        EXPECT_FALSE(r.err.empty()) << ordenes.back();
        EXPECT_EQ(r.out, "") << ordenes.back();
        EXPECT_EQ(Leer(sol), "Informe anterior\r\n") << ordenes.back();
    }
    // When every order succeeds the report replaces the earlier one.
    const Resultado bien = Ejecutar({"-o", sol, reducible, "classify", "matrix", "2"});
    EXPECT_EQ(bien.estado, 0) << bien.err;
    EXPECT_EQ(Leer(sol).rfind("Accesibilidad de estados", 0), 0u);
    EXPECT_NE(Leer(sol).find("Matriz de probabilidades de transici\xF3n de 2 etapas\r\n"), std::string::npos);

    // A report that cannot be written: a message, and no file appears.
    const std::string sinCarpeta = (dir_ / "falta" / "x.sol").string();
    const Resultado r = Ejecutar({"-o", sinCarpeta, Problema(kBueno), "classify"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(sinCarpeta));
}

} // namespace
} // namespace quenfor
