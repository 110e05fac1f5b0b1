// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Observaciones.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Conteos = std::vector<std::vector<std::uint64_t>>;

std::string Mensaje(const std::string& bytes, FormaObservaciones forma = FormaObservaciones::Automatica)
{
    try {
        LeerObservacionesDeBytes(bytes, forma);
    } catch (const EEntradaNoValida& e) {
        return e.what();
    }
    return "(sin error)";
}

// Every shape the reader takes, each read into the same counts.
TEST(ObservacionesTest, CadaFormaDaLosConteos)
{
    struct Caso {
        const char* que;
        std::string bytes;
        FormaObservaciones forma;
    };
    // A B B A, then A C: A→B 1, B→B 1, B→A 1, A→C 1.
    const Caso casos[] = {
        {"filas con coma", "A,B,B,A\nA,C\n", FormaObservaciones::Filas},
        {"filas con blancos", "A B B A\nA C\n", FormaObservaciones::Filas},
        {"filas con ; y final vacío", "A;B;B;A;\nA;C;\n", FormaObservaciones::Filas},
        {"columna con hueco", "A\nB\nB\nA\n\nA\nC\n", FormaObservaciones::Columna},
        {"columna con NA", "A\nB\nB\nA\nNA\nA\nC\n", FormaObservaciones::Columna},
        {"columna con título y numeración", "día,estado\n1,A\n2,B\n3,B\n4,A\n5,na\n6,A\n7,C\n",
         FormaObservaciones::Columna},
        {"pares con título", "desde;hasta\nA;B\nB;B\nB;A\nA;C\n", FormaObservaciones::Pares},
        {"pares con veces", "A\tB\t1\nB\tB\t1\nB\tA\t1\nA\tC\t1\nC\tA\t0\n", FormaObservaciones::Pares},
        {"comillas y CR LF", "\"A\",\"B\",B,A\r\n\"A\",C\r\n", FormaObservaciones::Filas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const Observaciones o = LeerObservacionesDeBytes(c.bytes);
        EXPECT_EQ(o.forma, c.forma);
        ASSERT_EQ(o.estados.size(), 3u);
        // Pairs with "C A 0" meet C as a target first, so the order is the
        // one first seen in every case: A, B, C.
        EXPECT_EQ(o.estados, (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(o.conteos, (Conteos{{0, 1, 1}, {1, 1, 0}, {0, 0, 0}}));
        EXPECT_EQ(o.transiciones, 4u);
    }
}

TEST(ObservacionesTest, LasVecesSeSuman)
{
    const Observaciones o = LeerObservacionesDeBytes("desde,hasta,veces\nSol,Sol,7\nSol,Lluvia,3\nSol,Sol,2\n");
    EXPECT_EQ(o.forma, FormaObservaciones::Pares);
    EXPECT_EQ(o.conteos, (Conteos{{9, 3}, {0, 0}}));
    EXPECT_EQ(o.transiciones, 12u);
}

// Labels that are exactly 1 … n are the states 1 … n, in numeric order;
// any other set keeps the order first seen.
TEST(ObservacionesTest, NumerosEnOrdenNumerico)
{
    const Observaciones o = LeerObservacionesDeBytes("3 1 2 10 4 5 6 7 8 9 3\n");
    EXPECT_EQ(o.estados, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(o.conteos[2][0], 1u); // 3 → 1
    EXPECT_EQ(o.conteos[9][3], 1u); // 10 → 4
    EXPECT_EQ(o.conteos[8][2], 1u); // 9 → 3

    // Consecutive numbers that are states too are pairs, not the rows' numbers.
    const Observaciones pares = LeerObservacionesDeBytes("1,2\n2,3\n3,1\n");
    EXPECT_EQ(pares.forma, FormaObservaciones::Pares);
    EXPECT_EQ(pares.conteos, (Conteos{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));

    EXPECT_EQ(LeerObservacionesDeBytes("3 1 4 3\n").estados, (std::vector<std::string>{"3", "1", "4"}));
    EXPECT_EQ(LeerObservacionesDeBytes("2 01 1 2\n").estados, (std::vector<std::string>{"2", "01", "1"}));
}

TEST(ObservacionesTest, LosQueFaltanCortanLaSecuencia)
{
    const Observaciones o = LeerObservacionesDeBytes("A,B,,B,N/A,A,NaN\nB,A\n");
    // A→B, then B alone, then A alone; B→A on the second row.
    EXPECT_EQ(o.conteos, (Conteos{{0, 1}, {1, 0}}));
    EXPECT_EQ(o.faltan, 3u);
    EXPECT_EQ(o.valores, 6u);
    bool nota = false;
    for (const std::string& n : o.notas)
        nota = nota || n.rfind("3 valores faltan", 0) == 0;
    EXPECT_TRUE(nota);
}

TEST(ObservacionesTest, LaFormaSePuedeImponer)
{
    // Three values a row with a whole third: pairs with times on their own,
    // sequences when asked.
    const std::string bytes = "A,B,2\nB,A,1\n";
    EXPECT_EQ(LeerObservacionesDeBytes(bytes).conteos, (Conteos{{0, 2}, {1, 0}}));
    const Observaciones filas = LeerObservacionesDeBytes(bytes, FormaObservaciones::Filas);
    EXPECT_EQ(filas.estados, (std::vector<std::string>{"A", "B", "2", "1"}));
    EXPECT_EQ(filas.transiciones, 4u);
    EXPECT_EQ(FormaDePalabra("pairs"), FormaObservaciones::Pares);
    EXPECT_EQ(FormaDePalabra("filas"), std::nullopt);
}

TEST(ObservacionesTest, MensajesConLaLinea)
{
    struct Caso {
        std::string bytes;
        FormaObservaciones forma;
        std::string mensaje;
    };
    // s1 twice, so that the first line is no title.
    std::string muchos = "s1\n";
    for (int k = 1; k <= 101; ++k)
        muchos += "s" + std::to_string(k) + "\n";
    const Caso casos[] = {
        {"", FormaObservaciones::Automatica, "El archivo no tiene ninguna observación"},
        {"\n \n", FormaObservaciones::Automatica, "El archivo no tiene ninguna observación"},
        {"A\n", FormaObservaciones::Automatica,
         "Las observaciones no tienen ninguna transición: hacen falta al menos dos estados seguidos, sin un valor "
         "que falte entre ellos"},
        {"desde,hasta,veces\nA,B,3\nB,A,x\n", FormaObservaciones::Automatica,
         "Línea 3, columna 3: «x» no es un número de veces (un entero como 3)"},
        {"A,B\nB,A,\n", FormaObservaciones::Pares, "Línea 2, columna 3: falta el número de veces"},
        {"A,B\nB,A,C,D\n", FormaObservaciones::Pares,
         "Línea 2: tiene 4 valores; cada par lleva el estado de partida, el de llegada y, si acaso, el número de "
         "veces"},
        {"A\nB\nA,B\n", FormaObservaciones::Columna,
         "Línea 3: tiene 2 valores, y en una columna cada línea lleva una observación"},
        {"A,\"B\nC,A\n", FormaObservaciones::Automatica,
         "Línea 1, columna 2: las comillas que abren este campo no se cierran"},
        {muchos, FormaObservaciones::Automatica,
         "Línea 102: «s101» sería el estado 101, y una cadena admite como mucho 100 estados; si una columna numera "
         "o fecha las observaciones, bórrela"},
        {"A\n" + std::string(41, 'x') + "\n", FormaObservaciones::Automatica,
         "Línea 2, columna 1: El nombre del estado 2 tiene 41 caracteres, y un nombre admite 40 como mucho"},
        {"\xFF\xFE"
         "A\n",
         FormaObservaciones::Automatica,
         "El archivo está en UTF-16: guárdelo como UTF-8 o como texto de Windows (CSV) y vuelva a abrirlo"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Mensaje(c.bytes, c.forma), c.mensaje) << c.bytes;
}

TEST(ObservacionesTest, Windows1252YTitulo)
{
    // "Día" and "Sequía" in Windows-1252; the title line holds texts never seen again.
    const Observaciones o = LeerObservacionesDeBytes(
        "D\xED"
        "a\nSequ\xED"
        "a\nSol\nSequ\xED"
        "a\n");
    EXPECT_EQ(o.estados, (std::vector<std::string>{"Sequía", "Sol"}));
    EXPECT_EQ(o.conteos, (Conteos{{0, 1}, {1, 0}}));
    ASSERT_GE(o.notas.size(), 3u);
    EXPECT_EQ(o.notas[0], "El archivo no está en UTF-8: se ha leído como texto de Windows (Windows-1252).");
    EXPECT_EQ(o.notas[2], "Línea 1 («Día») es la fila de títulos: no se ha tomado como observación.");
}

// The weather diary against a count made here, line by line.
TEST(ObservacionesTest, DiarioDelTiempo)
{
    std::ifstream archivo(QUENFOR_EXAMPLES "/tiempo.csv");
    ASSERT_TRUE(archivo);
    std::string linea;
    std::getline(archivo, linea); // the title
    std::vector<std::string> dias;
    while (std::getline(archivo, linea))
        dias.push_back(linea.substr(linea.find(',') + 1));
    ASSERT_EQ(dias.size(), 365u);
    std::map<std::pair<std::string, std::string>, std::uint64_t> mano;
    for (std::size_t d = 1; d < dias.size(); ++d)
        ++mano[{dias[d - 1], dias[d]}];

    const Observaciones o = LeerObservaciones(QUENFOR_EXAMPLES "/tiempo.csv");
    EXPECT_EQ(o.forma, FormaObservaciones::Columna);
    EXPECT_EQ(o.estados, (std::vector<std::string>{"Sol", "Nubes", "Lluvia"}));
    EXPECT_EQ(o.transiciones, 364u);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_EQ(o.conteos[i][j], (mano[{o.estados[i], o.estados[j]}])) << o.estados[i] << "→" << o.estados[j];
}

} // namespace
} // namespace quenfor
