// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/TablaDatos.h"

#include "base/Errors.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace quenfor {
namespace {

using Filas = std::vector<std::vector<std::string>>;
using namespace std::string_literals;

// Collects the probability block only: indices start at 1 because column 0 and row 0 hold the
// names. Celda takes the column first, so Celda(2, 1) ends up at filas[0][1], and the result reads
// row by row like the file.
Filas Celdas(const Hoja& hoja)
{
    // One empty row per state has to exist beforehand, since the inner loop appends to filas[i -
    // 1].
    Filas filas(hoja.Estados());
    for (int i = 1; i <= hoja.Estados(); ++i)
        for (int j = 1; j <= hoja.Estados(); ++j)
            filas[i - 1].push_back(hoja.Celda(j, i));
    return filas;
}

// The names of column 0, after checking that row 0 holds the same.
std::vector<std::string> Nombres(const Hoja& hoja)
{
    std::vector<std::string> nombres;
    for (int i = 1; i <= hoja.Estados(); ++i) {
        // A mismatch is reported without stopping, so the caller still gets the names of row 0 and
        // can compare them too.
        EXPECT_EQ(hoja.Celda(i, 0), hoja.Celda(0, i)) << "estado " << i;
        nombres.push_back(hoja.Celda(0, i));
    }
    return nombres;
}

// One input and everything expected from it. Cells are compared as text, not as numbers, so a case
// also pins the decimal sign and the notation that the sheet keeps.
struct CasoLeido {
    const char* nombre;
    std::string bytes;
    std::vector<std::string> nombres;
    Filas celdas;
    // Off by default, so only the percentage cases need to spell it out.
    bool porcentajes = false;
};

TEST(TablaDatosTest, LeeCadaFormaDeTabla)
{
    const std::vector<std::string> e12{"e1", "e2"}, ab{"A", "B"};
    // Percentages are divided in their own notation: 100/2, which is 50, becomes 100/200, and 1E2
    // becomes 1E0. A line break inside a quoted name turns into one space, so "B\nb" in the header
    // and "B\r\nb" in the first column are the same name. The Windows-1252 literals are split
    // after \xF1 because the "a" that follows is a hexadecimal digit and would be taken into the
    // escape.
    const CasoLeido casos[] = {
        {"comas y punto decimal", "0.5,0.5\n0.25,0.75\n", e12, {{"0.5", "0.5"}, {"0.25", "0.75"}}},
        {"punto y coma, coma decimal, CR LF", "0,5;0,5\r\n0,25;0,75\r\n", e12, {{"0,5", "0,5"}, {"0,25", "0,75"}}},
        {"TAB con nombres y fracciones", "\tA\tB\nA\t1/2\t1/2\nB\t0\t1\n", ab, {{"1/2", "1/2"}, {"0", "1"}}},
        {"blancos", "  0.5   0.5\n0.25\t0.75  \n", e12, {{"0.5", "0.5"}, {"0.25", "0.75"}}},
        {"comillas con separador, salto de línea y comillas dentro",
         "\"\",\"A, \"\"x\"\"\",\"B\nb\"\n\"A, \"\"x\"\"\",\"0,5\",\"0,5\"\r\n\"B\r\nb\",0,1\n",
         {"A, \"x\"", "B b"},
         {{"0,5", "0,5"}, {"0", "1"}}},
        {"marca UTF-8 y CR solos", "\xEF\xBB\xBF;X;Y\rX;1;0\rY;0;1\r", {"X", "Y"}, {{"1", "0"}, {"0", "1"}}},
        {"Windows-1252",
         ";Pe\xF1"
         "a;B\nPe\xF1"
         "a;1;0\nB;0;1\n",
         {"Peña", "B"},
         {{"1", "0"}, {"0", "1"}}},
        {"cabecera sin esquina", "A;B\nA;0,5;0,5\nB;0,5;0,5\n", ab, {{"0,5", "0,5"}, {"0,5", "0,5"}}},
        {"solo cabecera", "A;B\n0,5;0,5\n0,5;0,5\n", ab, {{"0,5", "0,5"}, {"0,5", "0,5"}}},
        {"solo columna de nombres", "A;0,5;0,5\nB;0,5;0,5\n", ab, {{"0,5", "0,5"}, {"0,5", "0,5"}}},
        {"separador al final de cada fila", "0.5;0.5;\n1;0;\n", e12, {{"0.5", "0.5"}, {"1", "0"}}},
        {"líneas vacías y de separadores", "\n0.5,0.5\n,\n\n0.5,0.5\n\n", e12, {{"0.5", "0.5"}, {"0.5", "0.5"}}},
        {"un estado", "1\n", {"e1"}, {{"1"}}},
        {"porcentajes con coma decimal", "A;B\nA;44,97;55,03\nB;100;0\n", ab, {{"0,4497", "0,5503"}, {"1", "0"}}, true},
        {"porcentajes con fracción y exponente", "50 100/2\n1E2 0\n", e12, {{"0.5", "100/200"}, {"1E0", "0"}}, true},
    };
    for (const CasoLeido& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TablaDatos tabla = LeerTablaDatosDeBytes(c.bytes);
        EXPECT_EQ(Nombres(tabla.hoja), c.nombres);
        EXPECT_EQ(Celdas(tabla.hoja), c.celdas);
        // Checked in both directions: a missing note fails the percentage cases, and an unwanted
        // one fails the others.
        bool nota = false;
        for (const std::string& texto : tabla.notas)
            nota = nota || texto.find("porcentajes") != std::string::npos;
        EXPECT_EQ(nota, c.porcentajes);
        // What it reads, the analyses take: every example row sums to 1.
        Matriz100 P{};
        std::string mensaje;
        // The separator is '.' even for tables with decimal commas, because ValidarMatriz accepts
        // either sign: "0,4497" and "0,5503" still add up to 1.
        EXPECT_TRUE(ValidarMatriz(tabla.hoja, P, '.', mensaje)) << mensaje;
    }
}

TEST(TablaDatosTest, NotasDicenLoQueSeDecidio)
{
    // The byte \xF1 followed by "a" is not valid UTF-8, which leads to the first note. The rows
    // add up to 60 + 40 and 0 + 100, which leads to the last.
    const TablaDatos tabla = LeerTablaDatosDeBytes(
        ";Pe\xF1"
        "a;B\r\nPe\xF1"
        "a;60;40\r\nB;0;100\r\n");
    EXPECT_TRUE(tabla.rotulada);
    // Comparing the whole vector also fixes the order of the notes and rules out extra ones.
    EXPECT_EQ(tabla.notas, (std::vector<std::string>{
                               "El archivo no está en UTF-8: se ha leído como texto de Windows (Windows-1252).",
                               "Tabla de datos: 2 estados, separados por «;»; los nombres, de la primera fila y la "
                               "primera columna.",
                               "Las filas suman alrededor de 100: son porcentajes, y cada celda se ha dividido entre "
                               "100.",
                           }));
    // Names in the top row alone do not set rotulada; the table above has them on both sides.
    EXPECT_FALSE(LeerTablaDatosDeBytes("A;B\n1;0\n0;1\n").rotulada);
}

TEST(TablaDatosTest, RechazosDicenLineaYColumna)
{
    // A table of 101 by 101 zeros, one state over the limit. With one more row it has 102, more
    // than 100 states and a row of names could explain, so the same text serves two different
    // refusals.
    std::string grande;
    for (int i = 0; i < 101; ++i) {
        for (int j = 0; j < 101; ++j)
            grande += j ? ";0" : "0";
        grande += "\n";
    }
    const struct {
        // The UTF-16 case needs the s suffix on its literal: built from a plain char pointer, the
        // string would end before the zero byte.
        std::string bytes;
        std::string mensaje;
    } casos[] = {
        {"0,5;0,5\n0,5;abc\n", "Línea 2, columna 2: «abc» no es una probabilidad (un número como 0,25, 0.25 o 1/4)"},
        {"A;B\nA;;1\nB;0;1\n",
         "Línea 2, columna 2: la celda está vacía; escriba 0 donde no se pasa de un estado al otro"},
        {";A;B\nA;1;0\nC;0;1\n",
         "Línea 3, columna 1: el estado 2 se llama aquí «C» y en la fila de nombres «B»; los "
         "nombres de las filas y de las columnas deben coincidir"},
        {";A;A\nA;1;0\nA;0;1\n",
         "Línea 1, columna 3: el nombre «A» ya es el del estado 1; cada estado necesita un nombre distinto"},
        {"0,5;0,5;0\n0,5;0,5;0\n",
         "La tabla no es cuadrada: tiene 2 filas y 3 columnas de probabilidades; una matriz "
         "de transición tiene tantas filas como columnas"},
        {"A;B;C\n1;0;0\n0;1;0\n",
         "La tabla no es cuadrada: tiene 2 filas y 3 columnas de probabilidades (sin contar "
         "la fila de nombres); una matriz de transición tiene tantas filas como columnas"},
        {"1;0\n0;1\n0;1;0\n",
         "Línea 3: tiene 3 valores y la línea 2 tiene 2; todas las filas de la tabla deben tener los mismos"},
        {"\"0,5;0,5\n1;0\n", "Línea 1, columna 1: las comillas que abren este campo no se cierran"},
        {"\"0,5\"x;0,5\n1;0\n",
         "Línea 1, columna 1: tras las comillas que cierran el campo viene «x»; unas comillas "
         "dentro de un campo se escriben dobles (\"\")"},
        {grande, "La tabla tiene 101 estados, y el programa admite como mucho 100"},
        {grande + "0\n", "La tabla tiene más de 101 filas, y admite como mucho 100 estados y la fila de nombres"},
        {std::string(200, ';') + "\n",
         "Línea 1: tiene más de 102 valores, y una tabla admite como mucho 100 "
         "estados y sus nombres"},
        {"", "El archivo no tiene ninguna fila de datos"},
        {"\xFF\xFE"
         "1\0"s,
         "El archivo está en UTF-16: guárdelo como UTF-8 o como texto de Windows (CSV) y vuelva a abrirlo"},
        {"1/0\n", "Línea 1, columna 1: «1/0» no es una probabilidad (un número como 0,25, 0.25 o 1/4)"},
        // A name the states' rule refuses is refused where it stands.
        {";" + std::string(41, 'x') + ";B\n" + std::string(41, 'x') + ";1;0\nB;0;1\n",
         "Línea 1, columna 2: El nombre del estado 1 tiene 41 caracteres, y un nombre admite 40 como mucho"},
    };
    // The label is cut to 40 bytes because the large table takes 101 rows of 202 bytes, 20402 in
    // all.
    for (const auto& c : casos)
        EXPECT_EQ(ErrorDe([&] { LeerTablaDatosDeBytes(c.bytes); }), c.mensaje) << c.bytes.substr(0, 40);
}

TEST(TablaDatosTest, TextoEntreCienEsExacto)
{
    // The separator argument matters only when the text has no decimal sign and the result needs
    // one: "5" with '.' gives "0.05", while "44,97" keeps its comma. With an exponent the digits
    // stay and the exponent drops by 2, so "2,5e-1" becomes "2,5e-3". A fraction has its
    // denominator multiplied, 1/3 to 1/300, and so stays exact.
    const struct {
        const char* texto;
        char separador;
        const char* esperado;
    } casos[] = {
        {"44,97", '.', "0,4497"}, {"100", ',', "1"},           {"100,00", ',', "1"},      {"0,5", ',', "0,005"},
        {"5", '.', "0.05"},       {"-3.5", ',', "-0.035"},     {" 12.30 ", '.', "0.123"}, {"0", '.', "0"},
        {",5", ',', "0,005"},     {"1E2", '.', "1E0"},         {"2,5e-1", ',', "2,5e-3"}, {"1/3", '.', "1/300"},
        {"150", '.', "1.5"},      {"12345.6", '.', "123.456"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoEntreCien(c.texto, c.separador), c.esperado) << c.texto;
    // The new denominator would be 3,000,000,000, above 2147483647, the largest signed 32-bit
    // integer. The division is refused rather than rounded.
    EXPECT_EQ(ErrorDe([] { TextoEntreCien("1/30000000", '.'); }),
              "la fracción «1/30000000» no se puede dividir entre 100: su denominador no cabría en una celda");
}

TEST(TablaDatosTest, EsTablaDatosPorLaExtension)
{
    // Letter case is ignored, and a name that is nothing but the extension counts.
    for (const char* si : {"a.csv", "A.CSV", "dir/x.Tsv", "y.txt", ".csv"})
        EXPECT_TRUE(EsTablaDatos(si)) << si;
    // Only the last extension of the last path component decides, so "dir.csv/p" and "a.csv.pcm"
    // are out, as is "csv" without its dot.
    for (const char* no : {"p.pcm", "dir.csv/p", "csv", "a.csv.pcm", "a.xlsx"})
        EXPECT_FALSE(EsTablaDatos(no)) << no;
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F to share one suite name.
class TablaDatosArchivoTest : public CarpetaTemporal {};

TEST_F(TablaDatosArchivoTest, LeeElArchivoYRechazaLoQueNoEsUnArchivo)
{
    Escribir(Ruta("t.csv"), "A;B\nA;1;0\nB;0,5;0,5\n");
    const TablaDatos tabla = LeerTablaDatos(Ruta("t.csv"));
    EXPECT_EQ(Celdas(tabla.hoja), (Filas{{"1", "0"}, {"0,5", "0,5"}}));
    EXPECT_THROW(LeerTablaDatos(Ruta("falta.csv")), EInOutError);
    EXPECT_THROW(LeerTablaDatos(Ruta("")), EInOutError);
    // Opening a FIFO for reading normally blocks until a writer appears, so the refusal has to
    // come before any such open or this test would hang. Mode 0600 lets the owner read it, which
    // leaves the kind of file as the reason for the error.
    ASSERT_EQ(mkfifo(Ruta("tuberia.csv").c_str(), 0600), 0);
    EXPECT_EQ(ErrorDe([&] { LeerTablaDatos(Ruta("tuberia.csv")); }),
              "No es un archivo normal: una tabla de datos solo se abre desde un archivo");
}

TEST(TablaDatosTest, ElEjemploDeCalificaciones)
{
    // QUENFOR_EXAMPLES must expand to a string literal, since it is joined to the file name at
    // compile time.
    const TablaDatos tabla = LeerTablaDatos(QUENFOR_EXAMPLES "/calificaciones.csv");
    EXPECT_EQ(Nombres(tabla.hoja), (std::vector<std::string>{"AAA", "AA", "A", "BBB", "BB", "B", "CCC", "D"}));
    // The first and last cells of the diagonal, with the decimal comma kept as written in the
    // sheet.
    EXPECT_EQ(tabla.hoja.Celda(1, 1), "0,9123");
    EXPECT_EQ(tabla.hoja.Celda(8, 8), "1");
}

} // namespace
} // namespace quenfor
