// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/Parametrico.h"

#include "AyudasPrueba.h"
#include "exacto/AnalisisExacto.h"
#include "exacto/CadenaExacta.h"
#include "problem/NombresEstados.h"

#include <gtest/gtest.h>

#include <random>

namespace quenfor {
namespace {

// A formula typed in a cell as the program writes it back: a two-state
// sheet whose first cell holds it (its row completed to 1), read back as P's
// entry.
Formula Canonica(const std::string& formula)
{
    // The complement puts the formula in parentheses so that the minus reaches all its terms:
    // 1-(1-p), not 1-1-p. The row then adds up to 1 whatever the formula, and the second row holds
    // plain numbers, so the letters come from the text under test.
    const Hoja hoja = HojaDe({{formula, "1-(" + formula + ")"}, {"1/2", "1/2"}});
    // Power 1 of the matrix is P itself, its cells listed row by row, so the first formula is the
    // cell of e1 to e1 in its reduced form.
    return FormulasParametricas(hoja, "matrix", {"1"}, {}).at(0).formula;
}

// Runs a command for its refusal: the answer is dropped and the text of EEntradaNoValida comes
// back, or "(sin error)" when nothing is thrown. Another kind of exception passes through and
// fails the test that called.
std::string Mensaje(const Hoja& hoja, const std::string& palabra = "matrix",
                    const std::vector<std::string>& valores = {"1"}, const std::string& set = {})
{
    OpcionesParametricas o;
    o.valores = set;
    try {
        AnalizarConParametros(hoja, palabra, valores, o);
    } catch (const EEntradaNoValida& e) {
        return e.what();
    }
    return "(sin error)";
}

TEST(LecturaParametricaTest, TextosBuenosEnNotacionLlanaYEnLatex)
{
    // The expected texts pin one spelling per value: decimals become fractions (1,5e-3 is 3/2000),
    // common factors go, and the denominator starts with a positive coefficient. So p/(4-2*p)
    // turns into -p/(2*p - 4), and 1/2-p/(1+p)/2 into 1/(2*p + 2), since (1+p-p)/(2(1+p)) loses
    // its p.
    const struct {
        const char* texto;
        const char* formula;
        const char* latex;
    } casos[] = {
        {"p", "p", "p"},
        {"p/2", "p/2", "\\frac{p}{2}"},
        {"1/3*a", "a/3", "\\frac{a}{3}"},
        {" 1 - p ", "-p + 1", "-p + 1"},
        {"(1-p)*q", "-p*q + q", "-p q + q"},
        {"0,5*p", "p/2", "\\frac{p}{2}"},
        {"0.25 + p^2/4", "(p^2 + 1)/4", "\\frac{p^{2} + 1}{4}"},
        {"p/(1+p)", "p/(p + 1)", "\\frac{p}{p + 1}"},
        {"2*p/(3*p+1)", "2*p/(3*p + 1)", "\\frac{2 p}{3 p + 1}"},
        {"-(-p)", "p", "p"},
        {"p^2*q^0", "p^2", "p^{2}"},
        {"p*(1-p)/(p^2-p+1)", "(-p^2 + p)/(p^2 - p + 1)", "\\frac{-p^{2} + p}{p^{2} - p + 1}"},
        {"lambda2/4", "lambda2/4", "\\frac{\\mathit{lambda2}}{4}"},
        {"1,5e-3*p", "3*p/2000", "\\frac{3 p}{2000}"},
        {"1/2-p/(1+p)/2", "1/(2*p + 2)", "\\frac{1}{2 p + 2}"},
        {"p/(4-2*p)", "-p/(2*p - 4)", "-\\frac{p}{2 p - 4}"},
    };
    for (const auto& c : casos) {
        const Formula f = Canonica(c.texto);
        EXPECT_EQ(f.Texto(), c.formula) << c.texto;
        EXPECT_EQ(f.Latex(), c.latex) << c.texto;
    }
}

TEST(LecturaParametricaTest, TextosMalosConMensajeQueNombraLaCelda)
{
    // Some refusals depend on the value and not on the spelling: p/(p-p) divides by a difference
    // that cancels to 0, and (p^30)^3 reaches degree 90 though neither exponent is refused as
    // written. The comma in 1,5e-400 comes back as a point in the message.
    const struct {
        std::string texto;
        const char* motivo;
    } casos[] = {
        {"2p", "falta un signo * antes de 'p'"},
        {"(1-p)(1-q)", "falta un signo *"},
        {"p+", "termina donde falta un número o un parámetro"},
        {"(p", "falta un paréntesis de cierre"},
        {"p)", "sobra un paréntesis de cierre"},
        {"p^q", "después de ^ va un exponente entero"},
        {"p^-1", "después de ^ va un exponente entero"},
        {"p/0", "divide entre 0"},
        {"p/(p-p)", "divide entre 0"},
        {"1..2*p", "dos separadores decimales"},
        {"p$", "sobra '$' al final"},
        {"p^99", "el exponente 99 es demasiado grande"},
        {"(p^30)^3", "demasiado grande"},
        {"0^0*p", "0^0 no tiene valor"},
        {std::string(50, '(') + "p" + std::string(50, ')'), "anidados"},
        {"p*,", "un separador decimal sin cifras"},
        {"1e400*p", "el número 1e400 es demasiado grande o demasiado pequeño"},
        {"1,5e-400*p", "el número 1.5e-400 es demasiado grande o demasiado pequeño"},
    };
    for (const auto& c : casos) {
        // The first row seldom adds up to 1 here, and that must not matter: the cell's own error
        // has to be reported before the sum of its row is looked at.
        const Hoja hoja = HojaDe({{c.texto, "1/2"}, {"1/2", "1/2"}});
        const std::string m = Mensaje(hoja);
        // Calling rfind from position 0 can match at the start alone, so this asks that the
        // message begin with the cell's name; the reason may stand anywhere after it.
        EXPECT_EQ(m.rfind("La celda de e1 a e1 ('", 0), 0u) << c.texto << ": " << m;
        EXPECT_NE(m.find(c.motivo), std::string::npos) << c.texto << ": " << m;
    }
    EXPECT_NE(Mensaje(HojaDe({{"abcdefghijklmnopqrstuvwxyz", "1"}, {"1", "0"}})).find("nombre demasiado largo"),
              std::string::npos);
    // Nine different letters, a to i, one more than the eight allowed.
    EXPECT_NE(Mensaje(HojaDe({{"a*b*c*d*e*f*g*h*i", "1"}, {"1", "0"}})).find("más de 8 parámetros"), std::string::npos);
}

TEST(LecturaParametricaTest, FilasQueNoSumanUnoYCeldasNegativas)
{
    // The sum is taken on the formulas, not at a point: p + p is 2*p, which equals 1 at p = 1/2,
    // yet the row is refused because it must hold for all values.
    EXPECT_EQ(Mensaje(HojaDe({{"p", "p"}, {"1/2", "1/2"}})),
              "La fila de e1 suma 2*p, no 1: cada fila debe sumar 1 para todos los valores de los parámetros");
    Hoja nombres = HojaDe({{"1/2", "1/2"}, {"q", "1-p"}});
    // The state gets its name before the command runs, and the message must then say Lluvia
    // instead of e2. Its row adds up to q + (1 - p), written with its terms in order as -p + q +
    // 1.
    RenombrarEstado(nombres, 2, "Lluvia");
    EXPECT_EQ(Mensaje(nombres).rfind("La fila de Lluvia suma -p + q + 1, no 1", 0), 0u) << Mensaje(nombres);
    // Positive nowhere in (0, 1): the note names the cell and its value.
    const std::string m = Mensaje(HojaDe({{"p-1", "2-p"}, {"1/2", "1/2"}}));
    EXPECT_NE(m.find("No se encontraron valores"), std::string::npos) << m;
    // p - 1 is below 0 on the whole of (0, 1). The test stops at the minus sign because the number
    // after it depends on the point the search happened to try.
    EXPECT_NE(m.find("la celda de e1 a e1 (p - 1) vale -"), std::string::npos) << m;
}

TEST(EstructuraParametricaTest, NombraDondeSeAnulaCadaCelda)
{
    OpcionesParametricas o;
    const std::vector<std::string> l =
        AnalizarConParametros(HojaDe({{"2*p", "1-2*p"}, {"1/2", "1/2"}}), "structure", {}, o).lineas;
    // Compares whole lines, the two leading spaces of the list of zeros included, so a line with
    // anything more or less does not count.
    const auto tiene = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
    EXPECT_TRUE(tiene("  p = 0: se anula la celda de e1 a e1")) << l.at(3);
    // 1-2*p is 0 at p = 1/2, inside (0, 1). The chain is still described as irreducible, since
    // away from that value both cells of e1 are positive.
    EXPECT_TRUE(tiene("  p = 1/2: se anula la celda de e1 a e2"));
    EXPECT_TRUE(tiene("{e1, e2}: cerrada, periodo 1"));
    EXPECT_TRUE(tiene("Cadena de Markov irreductible"));
    // An irrational zero is given to six decimals; a cell in two parameters
    // that changes sign inside the domain is named in words.
    const std::vector<std::string> r =
        AnalizarConParametros(HojaDe({{"p^2+p*q", "1-p^2-p*q"}, {"(p^2+p-1)^2", "1-(p^2+p-1)^2"}}), "structure", {}, o)
            .lineas;
    // Joins the answer into one text, so that the checks can look for a fragment of a line and a
    // failure prints the whole answer.
    const std::string todo = [&] {
        std::string s;
        for (const auto& x : r)
            s += x + "\n";
        return s;
    }();
    // p^2 + p - 1 is 0 at (√5 - 1)/2 = 0.618034. The cell holds its square, which touches 0 there
    // without turning negative on either side, so it remains a valid probability around the zero.
    EXPECT_NE(todo.find("p = 0.618034 (aproximadamente): se anula la celda de e2 a e1"), std::string::npos) << todo;
    // With two letters the zeros form a curve and not a point: 1 - p^2 - p*q is 1 at p = 0 and
    // -0.62 at p = q = 0.9. That is why the expected line gives the cell's formula and no value.
    EXPECT_NE(todo.find("Se anula la celda de e1 a e2 (-p^2 - p*q + 1) en algunos valores dentro del dominio"),
              std::string::npos)
        << todo;
    // A cell that stays away from 0 over the whole domain, its border too,
    // is not named: 3 - p - q is at least 1 for p and q in [0, 1], and
    // 2 - p^2*q at least 1.
    const std::vector<std::string> lejos =
        AnalizarConParametros(HojaDe({{"1-p/3-q/3", "p/3+q/3"}, {"1-p^2*q/2", "p^2*q/2"}}), "structure", {}, o).lineas;
    // Without this the loop below would pass on an empty answer, having no line to look at.
    EXPECT_GT(lejos.size(), 3u);
    for (const std::string& linea : lejos)
        EXPECT_EQ(linea.find("anularse"), std::string::npos) << linea;
}

// The gambler's ruin on 0 … n: win a bet with probability p.
Hoja Ruina(int n)
{
    // Row i is the capital i and is shown as e(i+1), which the tests have to allow for. Ruina(4)
    // has five states, and its row e2 reads 1-p, 0, p, 0, 0.
    std::vector<std::vector<std::string>> filas(n + 1, std::vector<std::string>(n + 1, "0"));
    filas[0][0] = filas[n][n] = "1";
    for (int i = 1; i < n; ++i) {
        filas[i][i - 1] = "1-p";
        filas[i][i + 1] = "p";
    }
    return HojaDeFilas(filas);
}

// A walk on m states in three parameters: a/3 up, b/3 down, c/3 to the far
// state 3i + 2 mod m, the rest stays; with `absorbente` its ends absorb.
// Its pivots are long enough for the eliminations to take a second thread.
Hoja CaminoConSaltos(int m, bool absorbente)
{
    // The cells start empty and grow as sums, because two moves may reach the same state. With m =
    // 7 and i = 3, the step up and the jump (3·3 + 2 mod 7) both go to 4, and that cell becomes
    // a/3+c/3.
    std::vector<std::vector<std::string>> filas(m, std::vector<std::string>(m));
    for (int i = 0; i < m; ++i) {
        if (absorbente && (i == 0 || i == m - 1)) {
            filas[i][i] = "1";
            continue;
        }
        // Each term is added with a plus in front, the first one too; the loop at the end takes
        // the leading one off.
        const auto anadir = [&](int j, const std::string& t) { filas[i][j] += "+" + t; };
        std::string resto = "1";
        for (const auto& [j, t] : {std::pair{i + 1, "a/3"}, {i - 1, "b/3"}, {(3 * i + 2) % m, "c/3"}})
            if (j >= 0 && j < m) {
                anadir(j, t);
                // What goes into a cell is also taken from the rest, and a move that falls off
                // either end does neither, so the row still adds up to 1. Row 0 has no step down
                // and keeps 1-a/3-c/3. With the letters in (0, 1) the rest stays above 0.
                resto += std::string("-") + t;
            }
        anadir(i, resto);
    }
    // Cells no move reached become 0, and the others lose their leading plus. The 1 of an
    // absorbing state was written without a plus, hence the test on the first character.
    for (auto& fila : filas)
        for (std::string& celda : fila)
            celda = celda.empty() ? "0" : celda.substr(celda[0] == '+' ? 1 : 0);
    return HojaDeFilas(filas);
}

TEST(RuinaParametricaTest, LaFormulaDeLosLibrosYElValorExacto)
{
    for (const int n : {5, 10}) {
        const std::vector<FormulaRotulada> f = FormulasParametricas(Ruina(n), "absorption", {}, {});
        // Rows: from e2 … e_n, the classes {e1} then {e_n+1}.
        for (int i = 1; i < n; ++i) {
            // Each transient state gives two probabilities in a row, losing and then winning, so
            // the winning one for capital i is at 2(i-1)+1: for i = 3, index 5.
            const Formula& ganar = f.at(static_cast<std::size_t>(2 * (i - 1) + 1)).formula;
            // The textbook form has no value at p = 1/2, where it is 0/0. Canonica cancels the
            // shared factor, so the comparison is between two reduced texts. For instance, with i
            // = 1 and n = 2 the form comes down to 1/(1+(1-p)/p) = p.
            const std::string libro = "(1-((1-p)/p)^" + std::to_string(i) + ")/(1-((1-p)/p)^" + std::to_string(n) + ")";
            EXPECT_EQ(ganar.Texto(), Canonica(libro).Texto()) << "n = " << n << ", i = " << i;
        }
        // At p = 2/5, the exact core's answer on the chain with 2/5 typed in.
        MatrizQ P(n + 1, n + 1);
        P(0, 0) = P(n, n) = 1;
        std::vector<int> transitorios;
        for (int i = 1; i < n; ++i) {
            P(i, i - 1) = mpq_class(3, 5);
            P(i, i + 1) = mpq_class(2, 5);
            transitorios.push_back(i);
        }
        // The classes are passed as {0} and then {n}, so column 1 below is the probability of
        // winning, the same order as in the formulas; row i-1 belongs to capital i.
        const AbsorcionQ exacta = AbsorcionExacta(P, {{0}, {n}}, transitorios);
        for (int i = 1; i < n; ++i) {
            const std::optional<mpq_class> v =
                f.at(static_cast<std::size_t>(2 * (i - 1) + 1)).formula.Valor({mpq_class(2, 5)});
            // The value must exist before it is read, as Valor may give none. The comparison after
            // it is between exact fractions, with no tolerance.
            ASSERT_TRUE(v);
            EXPECT_EQ(*v, exacta.probabilidades(i - 1, 1));
        }
    }
}

// A chain with letters, its closed classes and transient states as the
// exact core takes them.
struct Ejemplo {
    Hoja hoja;
    // States are counted from 0 here, while the commands and the labels count from 1. The lists
    // are written by hand and hold for letters strictly between 0 and 1, where no cell vanishes
    // unless it is written as 0.
    Clases cerradas;
    // An empty list marks an irreducible chain: the cross-check below relies on it to decide
    // whether to ask for absorption values or for mean times.
    std::vector<int> transitorios;
};

std::vector<Ejemplo> Ejemplos()
{
    return {
        {HojaDe({{"1-a", "a", "0"}, {"b/2", "1-b", "b/2"}, {"1/4", "1/4", "1/2"}}), {{0, 1, 2}}, {}},
        {HojaDe({{"1", "0", "0", "0"}, {"p*q", "0", "1-p", "p*(1-q)"}, {"0", "q", "1-q", "0"}, {"0", "0", "0", "1"}}),
         {{0}, {3}},
         {1, 2}},
        {Ruina(4), {{0}, {4}}, {1, 2, 3}},
        {HojaDe({{"0", "1", "0"}, {"p", "0", "1-p"}, {"0", "1", "0"}}), {{0, 1, 2}}, {}},
        // Six states: the mean times split the targets in halves more than
        // once, and each half takes out the other.
        {HojaDe({{"1-a", "a/2", "0", "a/2", "0", "0"},
                 {"b", "0", "1-b", "0", "0", "0"},
                 {"0", "0", "1/2", "a/2", "0", "(1-a)/2"},
                 {"0", "1/3", "0", "0", "2/3", "0"},
                 {"0", "0", "0", "b/2", "1-b", "b/2"},
                 {"a", "0", "0", "0", "0", "1-a"}}),
         {{0, 1, 2, 3, 4, 5}},
         {}},
        {Ruina(6), {{0}, {6}}, {1, 2, 3, 4, 5}},
        {CaminoConSaltos(7, false), {{0, 1, 2, 3, 4, 5, 6}}, {}},
        {CaminoConSaltos(7, true), {{0}, {6}}, {1, 2, 3, 4, 5}},
    };
}

// The values of a list of formulas at one point, in the same order, since the callers compare by
// position. A formula without a value throws with its label; leaving it out would shift the ones
// that follow.
std::vector<mpq_class> Valores(const std::vector<FormulaRotulada>& f, const std::vector<mpq_class>& punto)
{
    std::vector<mpq_class> v;
    for (const FormulaRotulada& x : f) {
        const std::optional<mpq_class> q = x.formula.Valor(punto);
        if (!q)
            throw std::logic_error("sin valor: " + x.rotulo);
        v.push_back(*q);
    }
    return v;
}

TEST(CruceParametricoTest, CadaFormulaEnVeintePuntosEsLaRespuestaExacta)
{
    // The fixed seed makes a failure come back at the same points on the next run.
    std::mt19937 azar(20);
    for (const Ejemplo& e : Ejemplos()) {
        // P's own cells as formulas: evaluating them at a point gives the numeric matrix that the
        // exact core works on, so both sides start from the same input.
        const std::vector<FormulaRotulada> celdas = FormulasParametricas(e.hoja, "matrix", {"1"}, {});
        const int m = e.hoja.Estados();
        const auto formulas = [&](const std::string& palabra, const std::vector<std::string>& valores = {}) {
            return FormulasParametricas(e.hoja, palabra, valores, {});
        };
        // The formulas are worked out once per chain and then evaluated at the twenty points. This
        // is what is being tested: one formula has to serve all of them.
        const auto estacionarias = formulas("stationary");
        const auto absorcion = formulas("absorption");
        const auto potencia = formulas("matrix", {"3"});
        const auto prob = formulas("prob", {"1", std::to_string(m), "4"});
        const auto primera = formulas("first-passage", {"2", "1", "3"});
        const bool irreductible = e.transitorios.empty();
        // Asked for only when the chain is irreducible, because the command refuses the others
        // with an exception, which would end the test.
        const auto tiempos = irreductible ? formulas("mean-times") : std::vector<FormulaRotulada>{};
        // This has to count the letters of the whole chain, not those of the cell it is read from:
        // the first cell of Ruina is a plain 1, and a value for p is still needed.
        const std::size_t k = celdas.front().formula.Parametros().size();
        for (int punto = 0; punto < 20; ++punto) {
            std::vector<mpq_class> x;
            for (std::size_t i = 0; i < k; ++i) {
                // The numerators run from 1 to 98, so the value is strictly inside (0, 1), where
                // the hand-written classes hold. GMP expects fractions in lowest terms: 33/99 has
                // to become 1/3 before it is used or compared.
                mpq_class q(static_cast<long>(1 + azar() % 98), 99);
                q.canonicalize();
                x.push_back(q);
            }
            MatrizQ P(m, m);
            const std::vector<mpq_class> p = Valores(celdas, x);
            // The matrix keeps its cells in one vector, row by row, the order in which the
            // formulas of the power are listed.
            P.v = p;
            SCOPED_TRACE("punto " + std::to_string(punto) + ", " + e.hoja.Celda(2, 2));

            VectorQ pis;
            // The expected list follows the order of the stationary answer: for each closed class
            // the weights of its own states, then, if there are transient states, the whole matrix
            // of long-run averages.
            const std::vector<VectorQ> exactas = EstacionariasExactas(P, e.cerradas);
            for (std::size_t c = 0; c < e.cerradas.size(); ++c)
                for (const int s : e.cerradas[c])
                    pis.push_back(exactas[c][s]);
            if (!e.transitorios.empty()) {
                const MatrizQ L = LimiteCesaroExacto(P, e.cerradas, e.transitorios);
                pis.insert(pis.end(), L.v.begin(), L.v.end());
            }
            EXPECT_EQ(Valores(estacionarias, x), pis);

            if (!e.transitorios.empty()) {
                const AbsorcionQ a = AbsorcionExacta(P, e.cerradas, e.transitorios);
                // Same order as the absorption answer: the probabilities by state and class, then
                // steps and variance side by side for each state, and the matrix N last.
                VectorQ esperado = a.probabilidades.v;
                for (std::size_t i = 0; i < a.pasos.size(); ++i) {
                    esperado.push_back(a.pasos[i]);
                    esperado.push_back(a.varianza[i]);
                }
                esperado.insert(esperado.end(), a.N.v.begin(), a.N.v.end());
                EXPECT_EQ(Valores(absorcion, x), esperado);
            }
            EXPECT_EQ(Valores(potencia, x), PotenciaExacta(P, 3).v);
            // From the first state to the last in 4 steps; as in the command's own arguments, the
            // states passed here count from 1.
            EXPECT_EQ(Valores(prob, x), VectorQ{ProbNPasosExacta(P, 1, m, 4)});
            EXPECT_EQ(Valores(primera, x), VectorQ{ProbPrimeraPasadaExacta(P, 2, 1, 3)});
            if (irreductible) {
                EXPECT_EQ(Valores(tiempos, x), TiemposPrimeraPasadaExactos(P).v);
            }
        }
    }
}

TEST(SustitucionParametricaTest, ValoresExactosOCadenaSustituida)
{
    OpcionesParametricas o;
    o.valores = "p=2/5";
    const RespuestaParametrica r = AnalizarConParametros(Ruina(4), "prob", {"2", "3", "1"}, o);
    // No replaced sheet means that the formulas held at this point and were evaluated there,
    // instead of the chain being analysed again with numbers.
    EXPECT_FALSE(r.sustituida);
    ASSERT_EQ(r.lineas.size(), 2u);
    EXPECT_EQ(r.lineas[0], "Cadena con parámetros p, con p = 2/5: valores exactos de las fórmulas.");
    EXPECT_EQ(r.lineas[1], "Probabilidad de ir de e2 a e3 en 1 pasos = 0.4 (2/5)");
    // Leaves out the opening line that tells the parameters and their values, so the result stands
    // alone.
    o.supuesto = false;
    EXPECT_EQ(AnalizarConParametros(Ruina(4), "prob", {"2", "3", "1"}, o).lineas,
              std::vector<std::string>{"Probabilidad de ir de e2 a e3 en 1 pasos = 0.4 (2/5)"});
    o.supuesto = true;
    o.valores = "p = 0,4";
    // The same value written with spaces and a decimal comma. Check by hand: the ratio (1-p)/p is
    // 3/2, winning from capital 1 of 4 is (1-3/2)/(1-81/16) = 8/65, and the rest, 57/65, is the
    // chance of ending in e1.
    EXPECT_EQ(AnalizarConParametros(Ruina(4), "absorption", {}, o).lineas.at(3),
              "Desde e2, acabar en {e1} = 0.876923 (57/65)");

    // p = 1 takes away the steps down: the chain's graph changes there.
    o.valores = "p=1";
    const RespuestaParametrica uno = AnalizarConParametros(Ruina(4), "absorption", {}, o);
    ASSERT_TRUE(uno.sustituida);
    EXPECT_EQ(uno.lineas.at(0),
              "Con p = 1, la celda de e2 a e1 (-p + 1) vale 0: la cadena cambia de estructura y "
              "las fórmulas no valen ahí.");
    // Celda takes the column first and then the row, so this is the step from e2 to e1, now 0, and
    // the next line is the step from e2 to e3, now 1.
    EXPECT_EQ(uno.sustituida->Celda(1, 2), "0");
    EXPECT_EQ(uno.sustituida->Celda(3, 2), "1");

    // Three kinds of value are told apart: one that makes a cell 0 or 1 gives a new chain, as
    // above, while a cell outside [0, 1] or one that divides by 0 is refused.
    EXPECT_EQ(Mensaje(Ruina(4), "absorption", {}, "p=3/2"),
              "Con p = 3/2, la celda de e2 a e1 (-p + 1) vale -1/2, que no es una probabilidad");
    EXPECT_EQ(Mensaje(HojaDe({{"p/(1+p)", "1/(1+p)"}, {"1/2", "1/2"}}), "matrix", {"1"}, "p=-1"),
              "Con p = -1, la celda de e1 a e1 (p/(p + 1)) no tiene valor: se dividiría entre 0");
    EXPECT_EQ(Mensaje(Ruina(4), "absorption", {}, "q=1/2").rfind("'q' no es un parámetro de la cadena", 0), 0u);
    EXPECT_EQ(Mensaje(Ruina(4), "absorption", {}, "p=1/2,p=1/3"), "El parámetro p tiene dos valores");
    // A value for p alone is not enough: the answer is either in formulas or in numbers, never
    // half of each.
    EXPECT_EQ(Mensaje(HojaDe({{"p", "1-p"}, {"q", "1-q"}}), "steady", {}, "p=1/2"),
              "Falta el valor del parámetro q (los valores se escriben como q=2/5)");
}

TEST(DominioParametricoTest, OtroIntervaloCambiaElSupuestoYDondeDejanDeValer)
{
    // A rate a between 0 and 10: a cell a/10 vanishes at a = 0 and its
    // complement at a = 10, which (0, 1) never reaches.
    const Hoja hoja = HojaDe({{"a/10", "1-a/10"}, {"1/2", "1/2"}});
    const auto supuesto = [&](const std::string& dominio) {
        OpcionesParametricas o;
        o.dominio = dominio;
        return AnalizarConParametros(hoja, "classify", {}, o).lineas;
    };
    const std::vector<std::string> habitual = supuesto("");
    EXPECT_EQ(habitual.at(1).rfind("Se supone 0 < a < 1, con cada celda", 0), 0u) << habitual.at(1);
    EXPECT_EQ(habitual.at(3), "  a = 0: se anula la celda de e1 a e1");
    // The length shows that a = 10 was not listed: it lies outside the usual interval, and a
    // second zero would add a line.
    EXPECT_EQ(habitual.size(), 4u + 1 + 2);

    const std::vector<std::string> diez = supuesto("a=0..10");
    EXPECT_EQ(diez.at(1).rfind("Se supone 0 < a < 10, con cada celda", 0), 0u) << diez.at(1);
    EXPECT_EQ(diez.at(3), "  a = 0: se anula la celda de e1 a e1");
    EXPECT_EQ(diez.at(4), "  a = 10: se anula la celda de e1 a e2");
    // The point where the graph was checked lies inside the interval, and
    // beyond 1 now.
    const std::vector<std::string> mitad = supuesto("a = 5..10");
    EXPECT_TRUE(mitad.at(1).find("comprobado en a = ") != std::string::npos);
    // Neither 0 nor any other zero below 5 belongs to this interval, so a = 10 moves up to be the
    // first one listed.
    EXPECT_EQ(mitad.at(3), "  a = 10: se anula la celda de e1 a e2");

    EXPECT_EQ(Mensaje(hoja, "classify", {}, {}), "(sin error)");
    // Mensaje can set the values but not the interval, so this test has its own version that fills
    // in the domain.
    const auto mensaje = [&](const std::string& dominio) {
        OpcionesParametricas o;
        o.dominio = dominio;
        try {
            AnalizarConParametros(hoja, "classify", {}, o);
        } catch (const EEntradaNoValida& e) {
            return std::string(e.what());
        }
        return std::string("(sin error)");
    };
    EXPECT_EQ(mensaje("a=10..0"), "El intervalo de a debe ir de un número a otro mayor, como a=0..10");
    EXPECT_EQ(mensaje("a=0-10"), "El intervalo de a se escribe como a=0..10 (de 0 a 10): falta '..' en '0-10'");
    EXPECT_EQ(mensaje("b=0..2").rfind("'b' no es un parámetro de la cadena", 0), 0u);
    EXPECT_EQ(mensaje("a=x..2").rfind("El principio del intervalo de a ('x') no se entiende", 0), 0u)
        << mensaje("a=x..2");
    // Beyond 10 the cell a/10 is more than 1 and its complement negative.
    EXPECT_EQ(mensaje("a=10..20").rfind("No se encontraron valores de los parámetros con 10 < a < 20 en los que", 0),
              0u)
        << mensaje("a=10..20");
}

TEST(PresupuestoParametricoTest, UnaRespuestaDemasiadoLargaEsUnaNota)
{
    OpcionesParametricas o;
    o.limite = 1000;
    const std::vector<std::string> l = AnalizarConParametros(Ruina(10), "absorption", {}, o).lineas;
    EXPECT_EQ(l.back(), kNotaDemasiadoLargo);
    // The two entry points report the same limit in different ways: the one for text ends with a
    // note, while the one that hands back formulas throws, having no place for a note.
    EXPECT_THROW(FormulasParametricas(Ruina(10), "absorption", {}, o), ENoExacto);
    // Where the chain ends fits, N and the variances do not: they are left
    // out with a note, the rest stays.
    o.limite = 3e5;
    const std::vector<std::string> parte = AnalizarConParametros(Ruina(10), "absorption", {}, o).lineas;
    EXPECT_EQ(parte.back(), "Las varianzas y la matriz N no se dan: sus fórmulas crecerían demasiado");
    // Ruina(10) has the transient states e2 to e10, so the line before the note is the last of the
    // expected steps: none of them was dropped along with the variances.
    EXPECT_EQ(parte.at(parte.size() - 2).rfind("Pasos esperados desde e10 = ", 0), 0u);
    // With more room the variances fit as well, and N is the one part left out. The three limits
    // follow the order in which parts are given up.
    o.limite = 5e5;
    EXPECT_EQ(AnalizarConParametros(Ruina(10), "absorption", {}, o).lineas.back(),
              "La matriz N no se da: sus fórmulas crecerían demasiado");
    // Values asked for need no formulas: the chain with them put in is
    // answered as an ordinary one.
    o.limite = 1000;
    o.valores = "p=2/5";
    const RespuestaParametrica conValores = AnalizarConParametros(Ruina(10), "absorption", {}, o);
    EXPECT_EQ(
        conValores.lineas,
        (std::vector<std::string>{kNotaDemasiadoLargo, "Con p = 2/5: se analiza la cadena con esos valores puestos:"}));
    ASSERT_TRUE(conValores.sustituida);
    EXPECT_EQ(conValores.sustituida->Celda(1, 2), "3/5");
    EXPECT_EQ(conValores.sustituida->Celda(3, 2), "2/5");
    std::atomic<bool> cancelar{true};
    // Clears the limit and the values set above, so that the flag alone can stop the work. The
    // flag is already raised when the call begins.
    o = {};
    o.cancelar = &cancelar;
    EXPECT_THROW(AnalizarConParametros(Ruina(10), "absorption", {}, o), ECancelado);
    // This chain is long enough to bring in the second thread, so the cancellation has to reach
    // the caller from that path too.
    EXPECT_THROW(AnalizarConParametros(CaminoConSaltos(7, false), "mean-times", {}, o), ECancelado);
}

// The eliminations share their work with a second thread, and the budget
// counts what both charge: whether a limit refuses must not depend on who
// charged first. Raising the limit step by step, each is refused or
// answered the same way twice, until it is answered.
TEST(PresupuestoParametricoTest, ElMismoVeredictoConDosHilos)
{
    for (const auto& [hoja, palabra] :
         {std::pair{CaminoConSaltos(7, false), "mean-times"}, {CaminoConSaltos(7, true), "absorption"}}) {
        SCOPED_TRACE(palabra);
        bool respondido = false;
        // Doubling from 1e5 tries at most 17 limits, the last about 6.6e9, and stops at the first
        // full answer. On the way it goes through the refusals in between, where a race over the
        // budget would show.
        for (double limite = 1e5; limite < 1e10 && !respondido; limite *= 2) {
            OpcionesParametricas o;
            o.limite = limite;
            const std::string una = AnalizarConParametros(hoja, palabra, {}, o).lineas.back();
            EXPECT_EQ(AnalizarConParametros(hoja, palabra, {}, o).lineas.back(), una) << limite;
            // The last line carries the note when something was left out, and this fragment
            // matches both "no se da" and "no se dan".
            respondido = una.find("no se d") == std::string::npos;
        }
        // The loop also ends by running out of limits, which must not pass as an answer.
        EXPECT_TRUE(respondido);
    }
}

TEST(OrdenesParametricasTest, SoloLasQueTienenFormula)
{
    for (const char* palabra : {"steady", "stationary", "absorption", "mean-times", "matrix", "prob", "first-passage",
                                "structure", "classify"})
        EXPECT_TRUE(TieneFormaParametrica(palabra)) << palabra;
    EXPECT_FALSE(TieneFormaParametrica("eigen"));
    EXPECT_EQ(Mensaje(Ruina(4), "eigen", {}),
              "La orden eigen no da respuestas con parámetros: quite los parámetros de las celdas o use otra orden");
    // The ruin has two absorbing ends, so mean times between all pairs of states do not exist;
    // steady refuses it in the same words.
    EXPECT_EQ(Mensaje(Ruina(4), "mean-times", {}).rfind("La cadena no es irreductible", 0), 0u);
    EXPECT_EQ(Mensaje(Ruina(4), "steady", {}), Mensaje(Ruina(4), "mean-times", {}));
    EXPECT_TRUE(HojaConParametros(Ruina(4)));
    // Exponents of numbers are no parameters, in a sheet of numbers or not.
    EXPECT_FALSE(HojaConParametros(HojaDe({{"1e-1", "0.9"}, {"1", "0"}})));
    // The E belongs to the number, so p is the one parameter: 0.5*p + 0.15 is p/2 + 3/20, over a
    // common denominator (10*p + 3)/20.
    EXPECT_EQ(Canonica("5E-1*p + 1,5e-1").Texto(), "(10*p + 3)/20");
}

} // namespace
} // namespace quenfor
