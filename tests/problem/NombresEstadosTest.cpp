// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/NombresEstados.h"

#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Nombres = std::vector<std::string>;

Hoja ConNombres(const Hoja& base, const Nombres& nombres)
{
    Hoja hoja = base;
    for (std::size_t i = 0; i < nombres.size(); ++i)
        RenombrarEstado(hoja, static_cast<int>(i) + 1, nombres[i]);
    return hoja;
}

// The matrix as a reader that knows only the count and the n rows takes it.
std::vector<std::vector<std::string>> LecturaLlana(const std::string& bytes)
{
    std::istringstream entrada(bytes);
    std::string linea;
    std::getline(entrada, linea);
    const int n = std::stoi(linea);
    std::vector<std::vector<std::string>> filas;
    for (int i = 0; i < n; ++i) {
        std::getline(entrada, linea);
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        std::vector<std::string> campos;
        std::istringstream partes(linea);
        for (std::string campo; std::getline(partes, campo, '\t');)
            campos.push_back(campo);
        filas.push_back(campos);
    }
    return filas;
}

TEST(NombresEstadosTest, ReglaDelNombre)
{
    const Nombres nombres = {"AAA", "AA", "e3"};
    struct Caso {
        std::string nombre;
        int estado;
        std::string motivo; // empty: valid
    };
    const std::vector<Caso> casos = {
        {"BBB", 1, ""},
        {"AAA", 1, ""},            // its own name again
        {"2 \xE2\x82\xAC", 2, ""}, // "2 €": the euro sign is in Windows-1252
        {"e2", 3, ""},
        {std::string(40, 'x'), 1, ""},
        {"", 2, "El nombre del estado 2 no puede quedar vacío"},
        {"a\tb", 1, "El nombre del estado 1 no puede llevar tabuladores ni saltos de línea"},
        {"a\nb", 1, "El nombre del estado 1 no puede llevar tabuladores ni saltos de línea"},
        {"a\rb", 1, "El nombre del estado 1 no puede llevar tabuladores ni saltos de línea"},
        {std::string(41, 'x'), 3, "El nombre del estado 3 tiene 41 caracteres, y un nombre admite 40 como mucho"},
        // Counted in characters, not bytes: 40 "ñ" are 80 bytes.
        {[] {
             std::string s;
             for (int i = 0; i < 40; ++i)
                 s += "\xC3\xB1";
             return s;
         }(),
         1, ""},
        {"\xE2\x86\x92", 1,
         "El nombre del estado 1, \"\xE2\x86\x92\", lleva caracteres que un archivo de problema no puede guardar"},
        {"AA", 1, "El nombre del estado 1, \"AA\", ya es el del estado 2: cada estado necesita un nombre distinto"},
        {"e3", 2, "El nombre del estado 2, \"e3\", ya es el del estado 3: cada estado necesita un nombre distinto"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MotivoNombreNoValido(c.nombre, nombres, c.estado), c.motivo) << c.nombre;
    EXPECT_EQ(MotivoNombresNoValidos({"a", "b", "a"}),
              "El nombre del estado 1, \"a\", ya es el del estado 3: cada estado necesita un nombre distinto");
    EXPECT_EQ(MotivoNombresNoValidos({"a", "b", "c"}), "");
}

TEST(NombresEstadosTest, RenombrarRecortaYNoTocaLaHojaSiNoVale)
{
    Hoja hoja = HojaDe({{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}});
    RenombrarEstado(hoja, 2, "  Bajo  ");
    EXPECT_EQ(hoja.Celda(0, 2), "Bajo");
    EXPECT_EQ(hoja.Celda(2, 0), "Bajo");
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"e1", "Bajo", "e3"}));
    EXPECT_EQ(ErrorDe([&] { RenombrarEstado(hoja, 1, " Bajo"); }),
              "El nombre del estado 1, \"Bajo\", ya es el del estado 2: cada estado necesita un nombre distinto");
    EXPECT_EQ(ErrorDe([&] { RenombrarEstado(hoja, 3, "   "); }), "El nombre del estado 3 no puede quedar vacío");
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"e1", "Bajo", "e3"}));
    EXPECT_EQ(hoja.Celda(3, 0), "e3");
    // An empty row header is the default name; the column headers are not read.
    hoja.PonerCelda(0, 3, "");
    hoja.PonerCelda(1, 0, "otro");
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"e1", "Bajo", "e3"}));
    EXPECT_TRUE(SonPorOmision({"e1", "e2"}));
    EXPECT_FALSE(SonPorOmision({"e2", "e1"}));
}

TEST(NombresEstadosTest, RedimensionarConservaLosNombres)
{
    Hoja hoja = ConNombres(HojaDe({{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}}), {"A", "B", "C"});
    RedimensionarConNombres(hoja, 2);
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"A", "B"}));
    // State 3 comes back new: its old name stayed hidden in the header, and
    // is not taken back.
    RedimensionarConNombres(hoja, 4);
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"A", "B", "e3", "e4"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(hoja.Celda(i, 0), hoja.Celda(0, i));
    EXPECT_EQ(ErrorDe([&] { PedirEstados(hoja, "101"); }),
              "Número de estados no válido: 101. Debe estar entre 1 y 100");
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"A", "B", "e3", "e4"}));
    PedirEstados(hoja, "1");
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"A"}));
    hoja.RotularMatriz();
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"e1"}));
}

TEST(NombresEstadosTest, EstadoPorNumeroOPorNombre)
{
    const Nombres nombres = {"AAA", "2", "9", "D efault"};
    struct Caso {
        std::string texto;
        int estado;
    };
    const std::vector<Caso> casos = {
        {"1", 1},   {" 4", 4},    {"$2", 2}, // numbers as the integer conversion reads them
        {"AAA", 1}, {" AAA ", 1}, {"D efault", 4},
        {"2", 2}, // a number in range is that state, even if another state is called so
        {"9", 3}, // out of range: the name counts
        {"7", 7}, // out of range and no name: left to the caller's range check
        {"0", 0},   {"-1", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeerEstado(c.texto, nombres), c.estado) << c.texto;
    EXPECT_EQ(ErrorDe([&] { LeerEstado("aaa", nombres); }),
              "Ningún estado se llama \"aaa\": escriba su nombre o su número, de 1 a 4");
    // While every name is the default, a text that is no number fails as it always did.
    EXPECT_EQ(LeerEstado("e2", {"e1", "e2"}), 2);
    EXPECT_EQ(ErrorDe([&] { LeerEstado("x", {"e1", "e2"}); }), "''x'' is not a valid integer value");
}

TEST(NombresEstadosArchivoTest, SinNombresPropiosLosBytesDeSiempre)
{
    const std::string siempre = "2\r\n0.5\t0.5\r\n1/3\t2/3\r\n";
    Hoja hoja = HojaDe({{"0.5", "0.5"}, {"1/3", "2/3"}});
    EXPECT_EQ(SerializarProblema(hoja), siempre);
    // Named back to the defaults, or with empty headers: the same bytes.
    RenombrarEstado(hoja, 1, "X");
    RenombrarEstado(hoja, 1, "e1");
    EXPECT_EQ(SerializarProblema(hoja), siempre);
    hoja.PonerCelda(0, 2, "");
    EXPECT_EQ(SerializarProblema(hoja), siempre);
}

TEST(NombresEstadosArchivoTest, IdaYVueltaConNombres)
{
    const Hoja hoja =
        ConNombres(HojaDe({{"0.5", "0.5", "0"}, {"1/3", "2/3", "0"}, {"0", "0", "1"}}), {"AAA", "2 \xE2\x82\xAC", "D"});
    const std::string bytes = SerializarProblema(hoja);
    EXPECT_EQ(bytes, "3\r\n0.5\t0.5\t0\r\n1/3\t2/3\t0\r\n0\t0\t1\r\n#nombres\tAAA\t2 \x80\tD\r\n");
    // A reader that knows nothing of names reads the same matrix.
    EXPECT_EQ(LecturaLlana(bytes),
              (std::vector<std::vector<std::string>>{{"0.5", "0.5", "0"}, {"1/3", "2/3", "0"}, {"0", "0", "1"}}));
    Hoja leida;
    LeerProblemaDeBytes(bytes, leida);
    EXPECT_EQ(NombresEstados(leida), (Nombres{"AAA", "2 \xE2\x82\xAC", "D"}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(leida.Celda(i, 0), leida.Celda(0, i));
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(leida.Celda(j, i), hoja.Celda(j, i));
    }
    EXPECT_EQ(SerializarProblema(leida), bytes);
    // A file of the old kind read after it resets the names.
    LeerProblemaDeBytes("1\r\n1\r\n", leida);
    EXPECT_EQ(NombresEstados(leida), (Nombres{"e1"}));
}

TEST(NombresEstadosArchivoTest, UnaLineaDeNombresMalaSeIgnora)
{
    const std::string matriz = "2\r\n0.5\t0.5\r\n1\t0\r\n";
    const std::vector<std::string> colas = {
        "#nombres\tA\r\n",       // short
        "#nombres\tA\tB\tC\r\n", // long
        "#nombres\tA\tA\r\n",    // repeated
        "#nombres\tA\t\r\n",     // empty
        "#nombres\t" + std::string(41, 'x') + "\tB\r\n",
        "#nombres A B\r\n", // no TAB after the marker
        "#Nombres\tA\tB\r\n",
        "otra cosa\tA\tB\r\n",
        "",
        "\x1A#nombres\tA\tB\r\n",                 // after the end of the text
        "#nombres\t" + std::string(5 << 20, 'x'), // longer than any line the reader takes
    };
    for (const std::string& cola : colas) {
        Hoja hoja;
        LeerProblemaDeBytes(matriz + cola, hoja);
        EXPECT_EQ(NombresEstados(hoja), (Nombres{"e1", "e2"})) << cola.substr(0, 30);
        EXPECT_EQ(hoja.Celda(1, 0), "e1");
        EXPECT_EQ(hoja.Celda(1, 1), "0.5");
        EXPECT_EQ(hoja.Celda(2, 2), "0");
    }
    // Blanks around a name are not part of it.
    Hoja hoja;
    LeerProblemaDeBytes(matriz + "#nombres\t A \tB", hoja);
    EXPECT_EQ(NombresEstados(hoja), (Nombres{"A", "B"}));
}

TEST(NombresEstadosArchivoTest, NoSeGuardanNombresQueNoValen)
{
    Hoja hoja = HojaDe({{"1", "0"}, {"0", "1"}});
    hoja.PonerCelda(0, 1, "X");
    hoja.PonerCelda(0, 2, "X");
    EXPECT_EQ(ErrorDe([&] { SerializarProblema(hoja); }),
              "El nombre del estado 1, \"X\", ya es el del estado 2: cada estado necesita un nombre distinto; el "
              "problema no se ha guardado");
}

} // namespace
} // namespace quenfor
