// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// States named in the problem file: the batch tool's report names them, and
// its state parameters take a name or a number.
#include "CliPrueba.h"

#include <gtest/gtest.h>

namespace quenfor {
namespace {

using NombresCliTest = CarpetaCli;

// Two weather states whose names are also numbers out of range, and one a
// number in range ("1" is state 2's name).
const char kTiempo[] = "3\r\n0.5\t0.5\t0\r\n0.25\t0.5\t0.25\r\n0\t0.5\t0.5\r\n#nombres\tSol\t1\t2024\r\n";

TEST_F(NombresCliTest, EstadoPorNombreOPorNumero)
{
    const std::string p = Problema(kTiempo);
    struct Caso {
        std::vector<std::string> orden;
        std::string salida;
    };
    const std::vector<Caso> casos = {
        {{"prob", "Sol", "2024", "2"}, "Probabilidad de ir de Sol a 2024 en 2 pasos = 0.125\n"},
        {{"prob", "1", "3", "1"}, "Probabilidad de ir de Sol a 2024 en 1 pasos = 0\n"},
        // "1" is state 1 by number, though state 2 is called so; "2024" is
        // out of range, so the name counts.
        {{"prob", "1", "1", "1"}, "Probabilidad de ir de Sol a Sol en 1 pasos = 0.5\n"},
        {{"first-passage", " Sol ", "2024", "2"},
         "Probabilidad de que el tiempo de primera pasada de Sol a 2024 sean 2 pasos = 0.125\n"},
        {{"classify"},
         "Accesibilidad de estados (+ accesible) (- no accesible)\n\tSol\t1\t2024\t\nSol\t+\t+\t+\t\n1\t+\t+\t+\t\n"
         "2024\t+\t+\t+\t\nCadena de Markov irreductible\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {p};
        args.insert(args.end(), c.orden.begin(), c.orden.end());
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 0) << c.orden[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.salida) << c.orden[0];
    }
    const Resultado d = Ejecutar({p, "distribution", "2024", "1"});
    EXPECT_EQ(d.estado, 0) << d.err;
    EXPECT_NE(d.out.find("partiendo de 2024\n"), std::string::npos) << d.out;
    EXPECT_NE(d.out.find("\n0\t0\t0\t1\t\n"), std::string::npos) << d.out;

    const Resultado mal = Ejecutar({p, "prob", "Nieve", "Sol", "1"});
    EXPECT_EQ(mal.estado, 1);
    EXPECT_EQ(mal.err, "Ningún estado se llama \"Nieve\": escriba su nombre o su número, de 1 a 3.\n");
    const Resultado fuera = Ejecutar({p, "prob", "Sol", "4", "1"});
    EXPECT_EQ(fuera.err, "El estado de destino 4 no existe: los estados van de 1 a 3.\n");
}

TEST_F(NombresCliTest, InformeSolConNombresEnWindows1252)
{
    const std::string p = Problema("2\r\n1\t0\r\n0.5\t0.5\r\n#nombres\tA\xF1o\t2 \x80\r\n");
    const Resultado r = Ejecutar({"-o", Ruta("i.sol"), p, "prob", "2 €", "Año", "1"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Leer(Ruta("i.sol")), "Probabilidad de ir de 2 \x80 a A\xF1o en 1 pasos = 0.5\r\n");
}

} // namespace
} // namespace quenfor
