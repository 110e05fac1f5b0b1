// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CliPrueba.h"

#include <gtest/gtest.h>

namespace quenfor {
namespace {

// Runs the batch tool on one example sheet whose cells hold formulas in p, such as 1-p, and
// compares exit status, standard output and standard error with fixed text. The same sheet is
// refused without options, answered with formulas under --parameters, and answered with numbers
// under --set. Each check is a run of its own, so the tests share only this path and can run in
// any order. A second argument of ',' to Ejecutar goes with the reports that print a decimal
// comma.
const std::string kRuinaP = std::string(QUENFOR_EXAMPLES) + "/parametros/ruina-p.pcm";

// A plain substring test: where a piece must start a line or appear once, the caller puts a line
// break in it or searches by position.
bool Contiene(const std::string& texto, const std::string& trozo) { return texto.find(trozo) != std::string::npos; }

TEST(ParametrosCliTest, SinLaOpcionLasLetrasSeRechazanComoSiempre)
{
    const Resultado r = Ejecutar({kRuinaP, "absorption"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "'1-p' is not a valid floating point value.\n");
    // A sheet of numbers is answered as ever with the option on.
    const std::string ruina = std::string(QUENFOR_EXAMPLES) + "/ruina.pcm";
    // Two runs are compared instead of a fixed text, so rewording the report does not break this
    // check, but any trace of the option in it does.
    EXPECT_EQ(Ejecutar({"--parameters", ruina, "absorption", "prob", "2", "1", "3"}).out,
              Ejecutar({ruina, "absorption", "prob", "2", "1", "3"}).out);
}

TEST(ParametrosCliTest, FormulasValoresYCadenaSustituida)
{
    const Resultado f = Ejecutar({"--parameters", kRuinaP, "absorption", "prob", "2", "3", "2"});
    ASSERT_EQ(f.estado, 0) << f.err;
    // The assumption once a run, before the first answer.
    EXPECT_EQ(f.out.rfind("Cadena con parámetros p: las respuestas son fórmulas en ellos.\n", 0), 0u) << f.out;
    // The search starts at 1 to step over the match just found at 0, so a repeat before the second
    // order's answer fails here.
    EXPECT_EQ(f.out.find("Cadena con parámetros", 1), std::string::npos) << f.out;
    EXPECT_TRUE(Contiene(f.out,
                         "  p = 0: se anula la celda de e2 a e3, la celda de e3 a e4, la celda de e4 a e5 y "
                         "la celda de e5 a e6\n"))
        << f.out;
    // The formula can be checked by hand: p = 1 gives 1/1 = 1, p = 0 gives 0, and p = 1/2 gives
    // 0.25/0.3125 = 4/5.
    EXPECT_TRUE(Contiene(f.out, "Desde e5, acabar en {e6} = (2*p^3 - 2*p^2 + p)/(p^4 - 2*p^3 + 4*p^2 - 3*p + 1)\n"))
        << f.out;
    EXPECT_TRUE(Contiene(f.out, "Probabilidad de ir de e2 a e3 en 2 pasos = 0\n")) << f.out;

    // --set is enough to have the letters accepted, without --parameters. The answer carries both
    // forms: 195/211 is the exact value, 0,924171 its rounding.
    const Resultado v = Ejecutar({"--set", "p=2/5", kRuinaP, "absorption"}, ',');
    ASSERT_EQ(v.estado, 0) << v.err;
    EXPECT_TRUE(Contiene(v.out, "Desde e2, acabar en {e1} = 0,924171 (195/211)\n")) << v.out;

    // p = 1: every bet is won, the formulas do not hold; the chain with 1
    // put in is answered with its fractions.
    const Resultado uno = Ejecutar({"--set", "p=1", kRuinaP, "absorption"});
    ASSERT_EQ(uno.estado, 0) << uno.err;
    // Searching backwards from position 0 can match only at 0, so this demands that the warning
    // opens the report. The exit status stays 0: a change of structure is still answered.
    EXPECT_EQ(uno.out.rfind("Con p = 1, la celda de e2 a e1 (-p + 1) vale 0: la cadena cambia de estructura y las "
                            "fórmulas no valen ahí.\nSe analiza la cadena con esos valores puestos:\n",
                            0),
              0u)
        << uno.out;
    EXPECT_TRUE(Contiene(uno.out,
                         "Probabilidad de acabar en cada clase cerrada (columna) según el estado de "
                         "partida (fila)\n"))
        << uno.out;
}

TEST(ParametrosCliTest, LatexEscribeLasFormulasComoMatematicas)
{
    const Resultado f = Ejecutar({"--parameters", "--format", "latex", kRuinaP, "absorption"});
    ASSERT_EQ(f.estado, 0) << f.err;
    // The words as text, the formula displayed as math.
    EXPECT_TRUE(Contiene(f.out,
                         "Desde e5, acabar en \\{e6\\} =\n\\[ \\frac{2 p^{3} - 2 p^{2} + p}{p^{4} - 2 "
                         "p^{3} + 4 p^{2} - 3 p + 1} \\]\n"))
        << f.out;
    // LaTeX output writes the power as p^{3}, which does not contain "p^3", so one formula left in
    // plain notation anywhere in the report is caught.
    EXPECT_FALSE(Contiene(f.out, "p^3")) << f.out;
    // Values are numbers: they stay text, and so does a report without
    // formulas.
    const Resultado v = Ejecutar({"--set", "p=2/5", "--format", "latex", kRuinaP, "absorption"});
    ASSERT_EQ(v.estado, 0) << v.err;
    EXPECT_FALSE(Contiene(v.out, "\\[")) << v.out;
    EXPECT_TRUE(Contiene(v.out, "Desde e2, acabar en \\{e1\\} = 0.924171 (195/211)\n")) << v.out;
}

TEST(ParametrosCliTest, MensajesClaros)
{
    // An order that cannot work with letters ends with status 1, as a failed analysis; status 2 is
    // for a badly written command line, as with the bare --set below.
    const Resultado eigen = Ejecutar({"--parameters", kRuinaP, "eigen"});
    EXPECT_EQ(eigen.estado, 1);
    EXPECT_EQ(eigen.err,
              "La orden eigen no da respuestas con parámetros: quite los parámetros de las celdas o use "
              "otra orden.\n");
    // Values for a sheet without letters are an error, not silently ignored, so a user who picked
    // the wrong file finds out.
    const Resultado sin = Ejecutar({"--set", "p=1/2", std::string(QUENFOR_EXAMPLES) + "/ruina.pcm", "absorption"});
    EXPECT_EQ(sin.estado, 1);
    EXPECT_EQ(sin.err, "--set da valores a los parámetros, pero las celdas del problema no tienen ninguno.\n");
    EXPECT_EQ(Ejecutar({"--domain", "p=0..2", std::string(QUENFOR_EXAMPLES) + "/ruina.pcm", "absorption"}).err,
              "--domain da intervalos a los parámetros, pero las celdas del problema no tienen ninguno.\n");
    const Resultado uso = Ejecutar({"--set"});
    EXPECT_EQ(uso.estado, 2);
    EXPECT_EQ(uso.err.rfind("quenfor-cli: --set necesita un valor\n", 0), 0u);
    // The leading line break ties the option to the start of a help line; a mention inside a
    // sentence would not pass.
    EXPECT_TRUE(Contiene(Ejecutar({"--help"}).out, "\n  --parameters           celdas con parámetros"));
}

} // namespace
} // namespace quenfor
