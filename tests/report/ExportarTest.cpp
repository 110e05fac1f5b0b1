// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "AyudasPrueba.h"
#include "LeerExportado.h"
#include "base/Errors.h"
#include "report/Exportar.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quenfor {
namespace {

// A piece written short: "T:line" for text, "H:corner|c1|c2" for a table with
// its own header, "P:|c1|c2" for rows that borrow one, then "/label|v1|v2"
// for each row.
std::string Resumen(const PiezaInforme& p)
{
    // Bars go between cells only, so an empty first cell shows as a leading bar: {"", "e1"} gives
    // "|e1".
    const auto unir = [](const std::vector<std::string>& v) {
        std::string s;
        for (std::size_t k = 0; k < v.size(); ++k)
            s += (k ? "|" : "") + v[k];
        return s;
    };
    if (!p.esTabla)
        return "T:" + p.texto;
    // Borrowed headers are printed as well, so a "P:" summary shows which columns the rows were
    // matched with.
    std::string s = (p.cabeceraPropia ? "H:" : "P:") + unir(p.cabecera);
    for (const auto& fila : p.filas)
        s += "/" + unir(fila);
    return s;
}

// Keeps the order of the pieces, so comparing the vectors checks the sequence of text and tables
// as well as their content.
std::vector<std::string> Resumenes(const std::string& texto)
{
    std::vector<std::string> r;
    for (const PiezaInforme& p : LeerPiezas(texto))
        r.push_back(Resumen(p));
    return r;
}

TEST(ExportarTest, ReconoceLasTablasEntreLasLineas)
{
    struct Caso {
        const char* que;
        std::string texto;
        std::vector<std::string> piezas;
    };
    // A line belongs to a table when it ends in a tab, and that tab closes the last cell without
    // adding another: "\te1\t" has two cells, "" and "e1". A change of width starts a new table.
    // After a line of text, a row of the same width borrows the previous header if its values are
    // numbers, as "0,3333" and "-0,6667" are; "Clase 1" or a lone "+" is not a number, so that row
    // becomes a header itself.
    const Caso casos[] = {
        {"nada", "", {}},
        {"solo texto, sin fin de línea al final", "uno\ndos", {"T:uno", "T:dos"}},
        {"líneas vacías", "a\n\nb\n", {"T:a", "T:", "T:b"}},
        {"una tabla entre líneas",
         "Matriz\n\te1\te2\t\ne1\t0.5\t0.5\t\ne2\t1\t0\t\nfin\n",
         {"T:Matriz", "H:|e1|e2/e1|0.5|0.5/e2|1|0", "T:fin"}},
        {"una línea con tabuladores que no acaba en uno es texto",
         "media\t= 2\nx\ty\tz\n",
         {"T:media\t= 2", "T:x\ty\tz"}},
        {"... y corta la tabla",
         "\te1\t\ne1\t1\t\nnota\tsuelta\ne1\t1\t\n",
         {"H:|e1/e1|1", "T:nota\tsuelta", "P:|e1/e1|1"}},
        {"otro ancho empieza otra tabla",
         "\ta\tb\t\nx\t1\t2\t\nPasos\te1\t\n0\t1\t\n",
         {"H:|a|b/x|1|2", "H:Pasos|e1/0|1"}},
        {"solo la cabecera", "\tClase 1\t\n", {"H:|Clase 1"}},
        {"un tabulador solo", "\t\n", {"H:"}},
        {"la tabla en fracciones repite la cabecera",
         "\te1\te2\t\ne1\t0.5\t0.5\t\nLa misma tabla en fracciones exactas:\n\te1\te2\t\ne1\t1/2\t1/2\t\n",
         {"H:|e1|e2/e1|0.5|0.5", "T:La misma tabla en fracciones exactas:", "H:|e1|e2/e1|1/2|1/2"}},
        {"filas de números tras una tabla siguen sus columnas",
         "Pasos\te1\te2\t\n0\t1\t0\t\nPara comparar:\nClase 1\t0,3333\t-0,6667\t\nA la larga\t1E-0005\t0\t\n",
         {"H:Pasos|e1|e2/0|1|0", "T:Para comparar:", "P:|e1|e2/Clase 1|0,3333|-0,6667/A la larga|1E-0005|0"}},
        {"otra tabla del mismo ancho con rótulos es otra tabla",
         "\te2\te3\t\ne2\t1\t0\t\ntexto\n\tClase 1\tClase 2\t\ne2\t1\t0\t\n",
         {"H:|e2|e3/e2|1|0", "T:texto", "H:|Clase 1|Clase 2/e2|1|0"}},
        {"sin tabla antes, una fila de números es cabecera", "x\t1\t2\t\n", {"H:x|1|2"}},
        {"los símbolos de la accesibilidad no son números",
         "\te1\te2\t\ne1\t+\t-\t\nt\ne1\t+\t-\t\n",
         {"H:|e1|e2/e1|+|-", "T:t", "H:e1|+|-"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Resumenes(c.texto), c.piezas) << c.que;
}

// What a name may hold (anything but tabs and line ends) goes out as it is
// written: quoted in CSV, escaped in LaTeX and Markdown.
const std::string kNombres =
    "\tA, \"B\"\t50% & #1_{x}~^\\\tC; |d|\t\n"
    "A, \"B\"\t1,5\t0,25\t-0,5\t\n"
    "--<<x>>\t0\t1\t2\t\n";

TEST(ExportarTest, CsvConComillasYSeparadorSegunElDecimal)
{
    const std::string texto = "Título, con coma\n\n" + kNombres + "Fin; punto y coma \"citado\"\n";
    // With a decimal comma the separator is ';', so the comma in the title needs no quotes while
    // "C; |d|" does. A cell with quotes is quoted and has them doubled, and an empty line goes out
    // as an empty quoted field.
    EXPECT_EQ(ExportarInforme(texto, FormatoInforme::Csv, ','),
              "Título, con coma\r\n"
              "\"\"\r\n"
              ";\"A, \"\"B\"\"\";50% & #1_{x}~^\\;\"C; |d|\"\r\n"
              "\"A, \"\"B\"\"\";1,5;0,25;-0,5\r\n"
              "--<<x>>;0;1;2\r\n"
              "\"Fin; punto y coma \"\"citado\"\"\"\r\n");
    // The round trip runs with both separators on the same text. With '.', the separator is a
    // comma, so cells such as "1,5" must be quoted to come back as one field.
    for (const char decimal : {'.', ','}) {
        const std::optional<Registros> leido =
            LeerCsv(ExportarInforme(texto, FormatoInforme::Csv, decimal), SeparadorCsv(decimal));
        // Fatal on failure, because the next line dereferences the optional.
        ASSERT_TRUE(leido.has_value());
        EXPECT_EQ(*leido, CeldasDelTexto(texto));
    }
    EXPECT_EQ(SeparadorCsv('.'), ',');
    EXPECT_EQ(SeparadorCsv(','), ';');
}

TEST(ExportarTest, LatexConReglasYEscapes)
{
    const std::string texto = "Costes en $ y 100% de #casos: a_b {c} ~ ^ \\ & -- `x' ¡!`\n" + kNombres;
    const std::string latex = ExportarInforme(texto, FormatoInforme::Latex, ',');
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(latex.rfind("\\documentclass{article}\n", 0), 0u);
    EXPECT_NE(latex.find("\\usepackage{booktabs}\n"), std::string::npos);
    EXPECT_NE(latex.find("\n\\begin{document}\n"), std::string::npos);
    // The closing command has 14 characters, and the line end makes 15.
    EXPECT_EQ(latex.substr(latex.size() - 15), "\\end{document}\n");
    // The {} after a command such as \textasciitilde ends its name, so TeX does not swallow the
    // space that follows. Between hyphens it keeps "--" from being joined into a dash, and the
    // grave accent becomes a command because "!`" would otherwise print as an inverted exclamation
    // mark.
    EXPECT_NE(latex.find("\nCostes en \\$ y 100\\% de \\#casos: a\\_b \\{c\\} \\textasciitilde{} "
                         "\\textasciicircum{} \\textbackslash{} \\& -{}- \\textasciigrave{}x\\textquotesingle{} "
                         "¡!\\textasciigrave{}\n"),
              std::string::npos)
        << latex;
    // One left-aligned column for the labels and a right-aligned one for each of the three values,
    // hence lrrr.
    EXPECT_NE(latex.find("\\begin{tabular}{lrrr}\n\\toprule\n"
                         " & A, \"B\" & 50\\% \\& \\#1\\_\\{x\\}\\textasciitilde{}\\textasciicircum{}\\textbackslash{} "
                         "& C; |d| \\\\\n\\midrule\n"
                         "A, \"B\" & 1,5 & 0,25 & -0,5 \\\\\n"
                         "-{}-<{}<x>{}> & 0 & 1 & 2 \\\\\n\\bottomrule\n\\end{tabular}\n"),
              std::string::npos)
        << latex;
    const auto tablas = LeerTablasLatex(latex);
    // This check and the size check below are fatal because front() needs a table to exist.
    ASSERT_TRUE(tablas.has_value());
    ASSERT_EQ(tablas->size(), 1u);
    const Registros celdas = CeldasDelTexto(kNombres);
    // Reading the cells back undoes the escapes, so the comparison is with the plain text of
    // kNombres.
    EXPECT_EQ(tablas->front().filas, celdas);
    // The rules at the top, under the header and at the bottom.
    EXPECT_EQ(tablas->front().reglas, 3);
}

TEST(ExportarTest, MarkdownConTablasDeBarras)
{
    // Each of the first three lines starts with a mark that Markdown would take for a heading or a
    // list. Those marks are escaped only where they open a line: the # in "#1" and the hyphens of
    // "--<<x>>" stay bare inside the table, while a bar in a cell must be escaped or it would
    // split the cell.
    const std::string texto = "# no es un título\n1. ni una lista\n- ni esta\n" + kNombres + "*fin*\n";
    EXPECT_EQ(ExportarInforme(texto, FormatoInforme::Markdown, '.'),
              "\\# no es un título\n\n"
              "1\\. ni una lista\n\n"
              "\\- ni esta\n\n"
              "|  | A, \"B\" | 50% \\& #1\\_{x}\\~^\\\\ | C; \\|d\\| |\n"
              "| :-- | --: | --: | --: |\n"
              "| A, \"B\" | 1,5 | 0,25 | -0,5 |\n"
              "| --\\<\\<x\\>\\> | 0 | 1 | 2 |\n\n"
              "\\*fin\\*\n");
}

TEST(ExportarTest, TextoTalCualYPalabrasDeLosFormatos)
{
    // Plain text gains a final line end only when it lacks one; the next case already has it and
    // comes out unchanged.
    EXPECT_EQ(ExportarInforme("a\tb\t\nc", FormatoInforme::Texto, '.'), "a\tb\t\nc\n");
    EXPECT_EQ(ExportarInforme("a\n", FormatoInforme::Texto, '.'), "a\n");
    EXPECT_EQ(ExportarInforme("", FormatoInforme::Csv, '.'), "");
    EXPECT_EQ(FormatoDePalabra("text"), FormatoInforme::Texto);
    EXPECT_EQ(FormatoDePalabra("csv"), FormatoInforme::Csv);
    EXPECT_EQ(FormatoDePalabra("latex"), FormatoInforme::Latex);
    EXPECT_EQ(FormatoDePalabra("markdown"), FormatoInforme::Markdown);
    // The words must match exactly, case included, and file extensions such as "tex" or "md" are
    // not accepted in their place.
    for (const char* mala : {"", "CSV", "tex", "md", "txt"})
        EXPECT_FALSE(FormatoDePalabra(mala).has_value()) << mala;
}

using GrabarExportadoTest = CarpetaTemporal;

// The file gets the export whole, in UTF-8; a failure says so in Spanish,
// naming the file, and leaves an earlier file as it was.
TEST_F(GrabarExportadoTest, EscribeEnteroONadaYLoDice)
{
    const std::string texto = "Transición\n\te1\t\ne1\t1\t\n";
    const std::string ruta = Ruta("informe.csv");
    GrabarInformeExportado(ruta, texto, FormatoInforme::Csv, ',');
    EXPECT_EQ(Leer(ruta), "Transición\r\n;e1\r\ne1;1\r\n");

    const std::string enNada = Ruta("no-hay/informe.md");
    // Caught by hand because the message is checked too; without ADD_FAILURE, a call that did not
    // throw would pass unnoticed.
    try {
        GrabarInformeExportado(enNada, texto, FormatoInforme::Markdown, '.');
        ADD_FAILURE() << "se grabó en una carpeta que no existe";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "No se pudo exportar el informe a \"" + enNada + "\": la carpeta no existe");
    }

    // Root is not held back by permission bits, so the write would succeed and the expectation
    // below would fail.
    if (geteuid() != 0) {
        Escribir(Ruta("viejo.tex"), "mío");
        chmod(Ruta("viejo.tex").c_str(), 0444);
        // The file's mode blocks writing in place, and the directory's blocks creating a new file
        // and renaming it over the old one, so the export must fail whichever way it writes.
        chmod(dir_.c_str(), 0555);
        EXPECT_THROW(GrabarInformeExportado(Ruta("viejo.tex"), texto, FormatoInforme::Latex, '.'), EInOutError);
        // Without write permission on the directory, its entries could not be deleted afterwards.
        chmod(dir_.c_str(), 0755);
        EXPECT_EQ(Leer(Ruta("viejo.tex")), "mío");
    }
    EXPECT_THROW(GrabarInformeExportado("", texto, FormatoInforme::Texto, '.'), EInOutError);
}

} // namespace
} // namespace quenfor
