// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/ProblemFile.h"

#include "base/Errors.h"
#include "problem/Hoja.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quenfor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Row r's texts in columns 1 … `columnas`.
std::vector<std::string> Fila(const Hoja& hoja, int r, int columnas)
{
    std::vector<std::string> textos;
    // The column is the first argument of Celda. `columnas` may exceed the sheet's size, which is
    // how the tests look at texts kept in hidden columns.
    for (int c = 1; c <= columnas; ++c)
        textos.push_back(hoja.Celda(c, r));
    return textos;
}

// Compares whole byte strings, so the count line, the TAB between cells and the CR LF after every
// row, the last included, are all fixed.
TEST(SerializarProblemaTest, BytesExactos)
{
    EXPECT_EQ(SerializarProblema(HojaDe({{"0.5", "0.5"}, {"1/3", "2/3"}})),
              "\x32\x0D\x0A\x30\x2E\x35\x09\x30\x2E\x35\x0D\x0A\x31\x2F\x33\x09\x32\x2F\x33\x0D\x0A");
    // Only the cells inside the size are written; texts go out as typed,
    // blanks and a TAB included, in Windows-1252.
    Hoja hoja = HojaDe({{" 1 ", "a\tb"}, {"\xC3\xB1", "\xE2\x82\xAC"}});
    // Column 3 lies outside a sheet of two states: the text stays in the sheet but must not reach
    // the bytes.
    hoja.PonerCelda(3, 1, "oculta");
    EXPECT_EQ(SerializarProblema(hoja), "2\r\n 1 \ta\tb\r\n\xF1\t\x80\r\n");
}

// Each case loads bytes over a sheet already full of "v", which separates a cell that was emptied
// from one that was not touched. An empty line still counts as one empty field, so it clears
// column 1 and leaves column 2 alone, just as a missing line does.
TEST(LeerProblemaTest, ReglasDeLineasYCampos)
{
    struct Caso {
        const char* nombre;
        std::string bytes;
        // The number of rows listed is also the size expected after the load.
        std::vector<std::vector<std::string>> filas; // rows 1 … n, columns 1 … 3
    };
    // The sheet before each load holds "v" everywhere, so kept texts show.
    const std::vector<Caso> casos = {
        {"CR LF", "2\r\n0.5\t0.5\r\n1\t0\r\n", {{"0.5", "0.5", "v"}, {"1", "0", "v"}}},
        {"LF only, no final line end", "2\n0.5\t0.5\n1\t0", {{"0.5", "0.5", "v"}, {"1", "0", "v"}}},
        {"a lone CR is dropped", "2\r\n0.\r5\t0.5\r\n1\t0\r\r\n", {{"0.5", "0.5", "v"}, {"1", "0", "v"}}},
        {"a TAB at the end fills the hidden column",
         "2\r\n0.5\t0.5\t\r\n1\t0\t\r\n",
         {{"0.5", "0.5", ""}, {"1", "0", ""}}},
        {"short row keeps the other texts", "2\r\n1\r\n1\t0\r\n", {{"1", "v", "v"}, {"1", "0", "v"}}},
        {"empty fields", "2\r\n\t\r\n\r\n", {{"", "", "v"}, {"", "v", "v"}}},
        {"missing line: column 1 emptied only", "2\r\n1\t0\r\n", {{"1", "0", "v"}, {"", "v", "v"}}},
        {"0x1A ends the file",
         "2\r\n1\t0\r\n\x1A"
         "0\t1\r\n",
         {{"1", "0", "v"}, {"", "v", "v"}}},
        {"lines after n + 1 are not read", "1\r\n1\r\n2\t3\r\n", {{"1", "v", "v"}}},
        {"leading blanks and a sign in line 1", "  +1\r\n1\r\n", {{"1", "v", "v"}}},
        {"fields as typed", "2\r\n 1/2 \t1 / 2\r\n0,5\t\xF1\r\n", {{" 1/2 ", "1 / 2", "v"}, {"0,5", "\xC3\xB1", "v"}}},
    };
    for (const Caso& c : casos) {
        // Built anew for each case, so no text from an earlier load can pass for a kept one. Its
        // three states leave a hidden third column once a file of two is read.
        Hoja hoja = HojaDe({{"v", "v", "v"}, {"v", "v", "v"}, {"v", "v", "v"}});
        LeerProblemaDeBytes(c.bytes, hoja);
        // Must stop the test on a mismatch, because the loop below indexes c.filas by the sheet's
        // own size.
        ASSERT_EQ(hoja.Estados(), static_cast<int>(c.filas.size())) << c.nombre;
        EXPECT_EQ(hoja.Celda(0, 0), "") << c.nombre;
        for (int r = 1; r <= hoja.Estados(); ++r) {
            EXPECT_EQ(hoja.Celda(0, r), "e" + std::to_string(r)) << c.nombre;
            EXPECT_EQ(hoja.Celda(r, 0), "e" + std::to_string(r)) << c.nombre;
            EXPECT_EQ(Fila(hoja, r, 3), c.filas[r - 1]) << c.nombre << ", row " << r;
        }
    }
}

TEST(LeerProblemaTest, CompletitudTrasCargar)
{
    // A short row over an empty sheet leaves the sheet incomplete.
    Hoja vacia;
    // With the cells emptied, the short second row has no older text to fall back on in column 3.
    vacia.VaciarDatos();
    LeerProblemaDeBytes("3\r\n1\t0\t0\r\n0\t1\r\n0\t0\t1\r\n", vacia);
    EXPECT_FALSE(vacia.MatrizCompleta());
    EXPECT_EQ(vacia.Celda(3, 2), "");

    // Trailing TABs leave the visible sheet complete, the hidden column empty.
    Hoja hoja;
    // Each line has three fields for two states; the empty third one goes to column 3, which does
    // not count towards completeness.
    LeerProblemaDeBytes("2\r\n0.5\t0.5\t\r\n1\t0\t\r\n", hoja);
    EXPECT_TRUE(hoja.MatrizCompleta());
}

using ProblemFileDisco = CarpetaTemporal;

TEST_F(ProblemFileDisco, EscribirYLeerDevuelveLaMismaHoja)
{
    const Hoja original = HojaDe({{" 0.25", "3/4 ", "0"}, {"1/3", "1/3", "1/3"}, {"0", "0", "1e0"}});
    const std::string ruta = Ruta("p.pcm");
    // Longer than the new problem, so a write that did not cut the old content would leave a tail
    // behind.
    Escribir(ruta, "viejo contenido, más largo que el nuevo problema escrito encima\r\n");
    EscribirProblema(ruta, original); // replaces without asking
    EXPECT_EQ(Leer(ruta), SerializarProblema(original));

    Hoja leida;
    // Starts larger than the saved problem, to show that loading also shrinks the sheet.
    leida.Redimensionar(7);
    LeerProblema(ruta, leida);
    ASSERT_EQ(leida.Estados(), 3);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Fila(leida, r, 3), Fila(original, r, 3));
    // The folder holds the saved file and nothing else, so no working file stays behind.
    EXPECT_EQ(Contenido(), std::vector<std::string>{"p.pcm"});
}

// Every problem that saves opens again: a row is saved only when its line
// fits the reader's bound, counted as the file holds it (Windows-1252, one
// byte per character, and the TABs), and a refused save leaves the file as
// it was.
TEST_F(ProblemFileDisco, FilaQueNoSeLeeriaNoSeGuarda)
{
    const std::string ruta = Ruta("p.pcm");
    const std::string mucho = "La fila e2 no cabe en un archivo de problema: tendría ";
    const std::string admite = " caracteres, y una fila admite " + std::to_string(kMaxBytesFila) + " como mucho";
    const std::string n = "\xC3\xB1"; // ñ: two bytes in UTF-8, one in the file
    // The length of a line is its texts plus one TAB. The first case gives (kMaxBytesFila - 2) + 1
    // + 1, exactly the bound; the two halves fill it by themselves, so the TAB puts them one over.
    // The "ñ" case takes 2 * kMaxBytesFila - 2 bytes in UTF-8 but just the bound in the file.
    const struct {
        const char* nombre;
        std::string celda1, celda2;
        std::size_t bytes; // of row 2's line; 0: it fits
    } casos[] = {
        {"just fits", std::string(kMaxBytesFila - 2, '1'), "0", 0},
        {"one byte over", std::string(kMaxBytesFila - 1, '1'), "0", kMaxBytesFila + 1},
        {"two cells over", std::string(kMaxBytesFila / 2, '1'), std::string(kMaxBytesFila / 2, '0'), kMaxBytesFila + 1},
        {"wide in UTF-8, fits in the file", "0",
         [&] {
             std::string t;
             for (std::size_t k = 0; k < kMaxBytesFila - 2; ++k)
                 t += n;
             return t;
         }(),
         0},
        {"5 MB pasted cell", std::string(5 << 20, '5'), "0", (5u << 20) + 2},
    };
    for (const auto& c : casos) {
        // Written again for each case, so that a refused save can be compared with known content.
        Escribir(ruta, "1\r\nantes\r\n");
        const Hoja hoja = HojaDe({{"1", "0"}, {c.celda1, c.celda2}});
        const std::string esperado = c.bytes ? mucho + std::to_string(c.bytes) + admite : "";
        EXPECT_EQ(FilaDemasiadoLarga(hoja, 2), esperado) << c.nombre;
        EXPECT_EQ(FilaDemasiadoLarga(hoja, 1), "") << c.nombre;
        if (c.bytes) {
            // The save fails with the same text that FilaDemasiadoLarga gives, plus the ending
            // that says nothing was saved.
            EXPECT_EQ(ErrorDe([&] { EscribirProblema(ruta, hoja); }), esperado + "; el problema no se ha guardado")
                << c.nombre;
            EXPECT_EQ(Leer(ruta), "1\r\nantes\r\n") << c.nombre;
            continue;
        }
        EscribirProblema(ruta, hoja);
        Hoja leida;
        LeerProblema(ruta, leida);
        EXPECT_EQ(Fila(leida, 2, 2), Fila(hoja, 2, 2)) << c.nombre;
    }
    // Texts beyond the size are not saved, so they do not count.
    Hoja oculta = HojaDe({{"1"}});
    // Column 2 of a one-state sheet is hidden, and its text alone is already over the bound.
    oculta.PonerCelda(2, 1, std::string(kMaxBytesFila + 1, '1'));
    EXPECT_EQ(FilaDemasiadoLarga(oculta, 1), "");
}

// The cell's TAB goes out as typed and the reader takes it for a separator. Row 1 comes back as
// three fields, which pushes "x" into hidden column 3 while the size stays 2.
TEST_F(ProblemFileDisco, TabuladorEnUnaCeldaSeLeeEnDosCeldas)
{
    const std::string ruta = Ruta("tab.pcm");
    EscribirProblema(ruta, HojaDe({{"0.5\t0.5", "x"}, {"1", "0"}}));
    Hoja leida;
    LeerProblema(ruta, leida);
    EXPECT_EQ(Fila(leida, 1, 3), (std::vector<std::string>{"0.5", "0.5", "x"}));
}

TEST_F(ProblemFileDisco, FallosDeEscrituraDejanElFicheroAnterior)
{
    const Hoja hoja = HojaDe({{"1"}});
    // Only EInOutError is turned into text; an exception of another type leaves the lambda and
    // fails the test.
    const auto error = [&](const std::string& ruta) -> std::string {
        try {
            EscribirProblema(ruta, hoja);
        } catch (const EInOutError& e) {
            return e.what();
        }
        return "(sin error)";
    };
    EXPECT_EQ(error(Ruta("no/existe.pcm")), "File not found");
    EXPECT_EQ(error(""), "File not found");
    EXPECT_EQ(error(dir_.string()), "I/O error 21: es una carpeta, no un archivo");
    // Linux file systems commonly limit a name to 255 bytes, so 256 is the first length refused.
    EXPECT_EQ(error(Ruta(std::string(256, 'n'))), "I/O error 36: el nombre del archivo es demasiado largo");

    // A read-only file is refused even for root, and kept as it was.
    const std::string soloLectura = Ruta("ro.pcm");
    Escribir(soloLectura, "1\r\nantes\r\n");
    // Root can open a file for writing whatever its mode bits say, so the refusal cannot rest on
    // the open call failing.
    chmod(soloLectura.c_str(), 0444);
    EXPECT_EQ(error(soloLectura), "File access denied");
    EXPECT_EQ(Leer(soloLectura), "1\r\nantes\r\n");
    // None of the failed saves above may leave a file of its own in the folder.
    EXPECT_EQ(Contenido(), std::vector<std::string>{"ro.pcm"});
}

TEST_F(ProblemFileDisco, GuardarConservaPermisosYSigueEnlaces)
{
    const std::string real = Ruta("real.pcm");
    Escribir(real, "viejo");
    // A mode other than the usual one for new files, so that a save that lost the old permissions
    // would show.
    chmod(real.c_str(), 0640);
    const std::string enlace = Ruta("enlace.pcm");
    fs::create_symlink(real, enlace);

    EscribirProblema(enlace, HojaDe({{"1"}}));
    // Replacing the path given, instead of the file it points to, would turn the link into a plain
    // file and leave real.pcm with its old content.
    EXPECT_TRUE(fs::is_symlink(enlace));
    EXPECT_EQ(Leer(real), "1\r\n1\r\n");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Contenido(), (std::vector<std::string>{"enlace.pcm", "real.pcm"}));
}

} // namespace
} // namespace quenfor
