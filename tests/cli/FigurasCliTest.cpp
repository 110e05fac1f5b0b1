// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The batch tool's picture commands: the file's ending picks the format,
// they mix with the report's commands, and what cannot be drawn or written
// ends the run with a message and no file.
#include "CliPrueba.h"
#include "cli/OrdenesFigura.h"
#include "cli/PalabrasFigura.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenfor {
namespace {

using FigurasCliTest = CarpetaCli;

Resultado ConFiguras(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int estado = EjecutarCli(args, '.', out, err, OrdenesFigura());
    return {estado, out.str(), err.str()};
}

const char kCadena[] = "3\r\n1/2\t1/4\t1/4\r\n0\t1\t0\r\n1/3\t1/3\t1/3\r\n";

TEST_F(FigurasCliTest, CadaFiguraEnElFormatoDeSuNombre)
{
    const std::string p = Problema(kCadena);
    struct Caso {
        std::vector<std::string> orden;
        std::string fichero, comienzo;
    };
    const std::vector<Caso> casos = {
        {{"diagram"}, "diagrama.svg", "<?xml"},
        {{"diagram"}, "DIAGRAMA.PNG", "\x89PNG"},
        {{"plot-distribution", "1/2 0 1/2"}, "d.pdf", "%PDF"},
        {{"plot-distribution", "3"}, "d.svg", "<?xml"},
        {{"plot-prob", "1", "2"}, "p.png", "\x89PNG"},
        {{"plot-first-passage", "3", "2"}, "f.svg", "<?xml"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {p};
        args.insert(args.end(), c.orden.begin(), c.orden.end());
        if (c.orden[0] != "diagram")
            args.push_back("25");
        args.push_back(Ruta(c.fichero));
        const Resultado r = ConFiguras(args);
        EXPECT_EQ(r.estado, 0) << c.fichero << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.fichero;
        EXPECT_EQ(Leer(Ruta(c.fichero)).rfind(c.comienzo, 0), 0u) << c.fichero;
    }
    // The diagram writes the probabilities as typed.
    EXPECT_NE(Leer(Ruta("diagrama.svg")).find("1/4"), std::string::npos);
}

TEST_F(FigurasCliTest, ConLasOrdenesDelInforme)
{
    const std::string p = Problema(kCadena);
    const Resultado r = ConFiguras({p, "prob", "1", "2", "1", "diagram", Ruta("d.svg"), "prob", "3", "1", "1"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out,
              "Probabilidad de ir de e1 a e2 en 1 pasos = 0.25\n"
              "Probabilidad de ir de e3 a e1 en 1 pasos = 0.333333\n");
    EXPECT_TRUE(std::filesystem::exists(Ruta("d.svg")));
}

TEST_F(FigurasCliTest, LoQueNoSeDibujaNoEscribeNada)
{
    const std::string buena = Problema(kCadena);
    const std::string mala = Problema("2\r\n1/2\t1/4\r\n1\t0\r\n", "mala.pcm");
    struct Caso {
        std::vector<std::string> args;
        int estado;
        std::string err; // how the message starts
    };
    const std::vector<Caso> casos = {
        {{buena, "diagram", Ruta("x.gif")}, 1, ""},
        {{mala, "diagram", Ruta("x.svg")}, 1, ""},
        {{buena, "plot-prob", "1", "4", "5", Ruta("x.svg")}, 1, "El estado de destino 4 no existe"},
        {{buena, "plot-distribution", "1", "0", Ruta("x.svg")}, 1, "El número de pasos debe estar entre 1 y 10000"},
        {{buena, "plot-first-passage", "1", "2", "5"}, 2, "quenfor-cli: falta FICHERO en la orden plot-first-passage"},
        {{buena, "diagram", ""}, 2, "quenfor-cli: falta FICHERO en la orden diagram"},
    };
    for (const Caso& c : casos) {
        const Resultado r = ConFiguras(c.args);
        EXPECT_EQ(r.estado, c.estado) << c.args[1];
        EXPECT_FALSE(r.err.empty()) << c.args[1];
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    for (const char* nombre : {"x.gif", "x.svg"})
        EXPECT_FALSE(std::filesystem::exists(Ruta(nombre))) << nombre;
}

TEST_F(FigurasCliTest, AyudaConLasFiguras)
{
    const Resultado ayuda = ConFiguras({"--help"});
    for (const char* linea :
         {"  diagram FICHERO        Diagrama de transiciones, en FICHERO (.svg, .png o .pdf)\n",
          "  plot-prob I J N FICHERO\n                         Probabilidad de ir de eI a eJ en 1 … N pasos",
          "  plot-distribution INICIO N FICHERO\n", "  plot-first-passage I J N FICHERO\n"})
        EXPECT_NE(ayuda.out.find(linea), std::string::npos) << linea;
    // Without the pictures, the words are unknown.
    EXPECT_EQ(Ejecutar({"p.pcm", "diagram", "x.svg"}).estado, 2);
}

// The plain tool hands a command line to the one that draws by these words:
// a picture command missing from them would be an unknown command there.
TEST_F(FigurasCliTest, ElLanzadorConoceCadaOrdenDeFigura)
{
    std::vector<std::string_view> palabras;
    for (const OrdenArchivo& orden : OrdenesFigura())
        palabras.emplace_back(orden.palabra);
    EXPECT_EQ(palabras, std::vector<std::string_view>(std::begin(kPalabrasFigura), std::end(kPalabrasFigura)));
}

} // namespace
} // namespace quenfor
