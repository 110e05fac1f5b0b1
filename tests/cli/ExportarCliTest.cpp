// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CliPrueba.h"
#include "LeerExportado.h"
#include "markov/TablaAnalisis.h"
#include "report/Exportar.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quenfor {
namespace {

namespace fs = std::filesystem;

using ExportarCliTest = CarpetaCli;

// Parameters every example takes, by marker.
std::vector<std::string> ValoresDe(const EntradaAnalisis& entrada)
{
    std::vector<std::string> v;
    for (Parametro p : entrada.parametros) {
        const std::string marcador = MarcadorParametro(p);
        v.push_back(marcador == "J" ? "2" : marcador == "N" ? "3" : "1");
    }
    return v;
}

// The text report's tables only: each table line's cells.
Registros SoloTablas(const Registros& celdas, const std::string& texto)
{
    Registros r;
    const std::vector<std::string> lineas = LineasDe(texto);
    for (std::size_t k = 0; k < lineas.size(); ++k)
        if (!lineas[k].empty() && lineas[k].back() == '\t')
            r.push_back(celdas[k]);
    return r;
}

// Every analysis on every example, with both separators and the exact option
// off and on: the CSV reads back to the text report's lines and cells, and
// the LaTeX of the same report holds the same tables, closed, with as many
// cells a row as its columns say and every special character escaped.
TEST_F(ExportarCliTest, CadaAnalisisDeCadaEjemploSeLeeIgual)
{
    int tablas = 0, prestadas = 0;
    for (const auto& archivo : fs::directory_iterator(QUENFOR_EXAMPLES)) {
        if (archivo.path().extension() != ".pcm")
            continue;
        for (const EntradaAnalisis& entrada : TablaAnalisis()) {
            for (const char separador : {'.', ','}) {
                for (const bool exacto : {false, true}) {
                    // The exact tables of the 100-state chains take seconds;
                    // one separator shows them.
                    if (exacto && separador == '.' && archivo.path().stem().string().find("100") != std::string::npos)
                        continue;
                    std::vector<std::string> args{"--separator", std::string(1, separador)};
                    if (exacto)
                        args.push_back("--exact");
                    args.push_back(archivo.path().string());
                    args.push_back(entrada.palabra);
                    for (const std::string& v : ValoresDe(entrada))
                        args.push_back(v);
                    const std::string caso = archivo.path().filename().string() + " " + entrada.palabra + " " +
                                             separador + (exacto ? " exacto" : "");
                    const Resultado texto = Ejecutar(args);
                    std::vector<std::string> conFormato = args;
                    conFormato.insert(conFormato.begin(), {"--format", "csv"});
                    const Resultado csv = Ejecutar(conFormato);
                    EXPECT_EQ(csv.estado, texto.estado) << caso;
                    EXPECT_EQ(csv.err, texto.err) << caso;
                    const std::optional<Registros> leido = LeerCsv(csv.out, SeparadorCsv(separador));
                    ASSERT_TRUE(leido.has_value()) << caso << "\n" << csv.out;
                    const Registros celdas = CeldasDelTexto(texto.out);
                    EXPECT_EQ(*leido, celdas) << caso;

                    // The run is the same: only its report is read again.
                    const std::string latex = ExportarInforme(texto.out, FormatoInforme::Latex, separador);
                    const auto tablasLatex = LeerTablasLatex(latex);
                    ASSERT_TRUE(tablasLatex.has_value()) << caso << "\n" << latex;
                    // The tabulars' rows are the text's table lines, in
                    // order; rows that go on with the table before them
                    // show its header again.
                    const Registros lineasTabla = SoloTablas(celdas, texto.out);
                    std::size_t k = 0;
                    for (const TablaLatex& t : *tablasLatex) {
                        EXPECT_EQ(t.reglas, 3) << caso;
                        EXPECT_EQ(t.columnas, "l" + std::string(t.filas.front().size() - 1, 'r')) << caso;
                        const bool prestada = k < lineasTabla.size() && t.filas.front() != lineasTabla[k];
                        prestadas += prestada;
                        for (std::size_t f = prestada ? 1 : 0; f < t.filas.size(); ++f, ++k) {
                            ASSERT_LT(k, lineasTabla.size()) << caso;
                            EXPECT_EQ(t.filas[f], lineasTabla[k]) << caso;
                        }
                        ++tablas;
                    }
                    EXPECT_EQ(k, lineasTabla.size()) << caso;
                }
            }
        }
    }
    EXPECT_GT(tablas, 100);
    // The reference rows after each distribution over time.
    EXPECT_GT(prestadas, 10);
}

// -o writes the chosen form in UTF-8, and without --format the .sol as
// always; a run that fails writes no file and gives on the standard output
// what the commands before the failure answered.
TEST_F(ExportarCliTest, FicheroYSalidaEnLaFormaPedida)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n", "dos.pcm");
    const std::string csv = Ruta("dos.csv");
    Resultado r = Ejecutar({"--separator", ",", "--format", "csv", "-o", csv, p, "matrix", "1"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Leer(csv),
              "Matriz de probabilidades de transición de 1 etapas\r\n;e1;e2\r\ne1;0,5;0,5\r\ne2;0,25;0,75\r\n");

    r = Ejecutar({"--format=markdown", p, "prob", "1", "2", "1"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, "Probabilidad de ir de e1 a e2 en 1 pasos = 0.5\n");

    r = Ejecutar({"--format", "text", "-o", Ruta("dos.sol"), p, "steady"});
    EXPECT_EQ(Leer(Ruta("dos.sol")),
              "Probabilidades de transici\xF3n de estado estable\r\np1 = 0.333333\r\np2 = "
              "0.666667\r\n");

    const std::string ruina = std::string(QUENFOR_EXAMPLES) + "/ruina.pcm";
    r = Ejecutar({"--format", "latex", "-o", Ruta("ruina.tex"), ruina, "classify", "steady"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_FALSE(fs::exists(Ruta("ruina.tex")));
    r = Ejecutar({"--format", "latex", ruina, "classify", "steady"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.out.find("Cadena de Markov NO irreductible\n\n\\end{document}\n"), std::string::npos) << r.out;

    r = Ejecutar({"--format", "latex", "-o", Ruta("no-hay/x.tex"), p, "classify"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err.rfind("No se pudo exportar el informe a \"" + Ruta("no-hay/x.tex") + "\": la carpeta no existe", 0),
              0u)
        << r.err;
}

TEST_F(ExportarCliTest, FormaDesconocidaEsErrorDeUso)
{
    const std::string p = Problema("1\r\n1\r\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--format", "pdf", p, "classify"}, {"--format", p, "classify"}, {"--format=", p, "classify"}}) {
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "");
    }
    const std::string ayuda = Ejecutar({"--help"}).out;
    EXPECT_NE(ayuda.find("[--format F]"), std::string::npos);
    EXPECT_NE(ayuda.find("\n  --format F "), std::string::npos);
}

} // namespace
} // namespace quenfor
