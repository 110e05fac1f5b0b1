// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaAnalisis.h"

#include "markov/ComandosCadena.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace quenfor {
namespace {

// Both programs look entries up by these names, so a repeated one would
// hide an analysis; the window's dialogs fill a fixed set of parameters.
TEST(TablaAnalisisTest, NombresUnicosYDialogosQueCasanConSusParametros)
{
    // insert(...).second is false for a name already in the set, which is how a repeat shows. The
    // two kinds of name are checked apart: an objeto may equal a palabra.
    std::set<std::string> objetos, palabras;
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        EXPECT_TRUE(objetos.insert(e.objeto).second) << e.objeto;
        EXPECT_TRUE(palabras.insert(e.palabra).second) << e.palabra;
        // Compares addresses: the search must give back this very entry of the table, not an equal
        // copy or an earlier one with the same word. The loop takes e by reference for that
        // reason.
        EXPECT_EQ(BuscarPorPalabra(e.palabra), &e);
        EXPECT_NE(e.ejecutar, nullptr) << e.objeto;
        // There is no default, so a new kind of dialog needs its own case here or its parameters
        // go unchecked.
        switch (e.dialogo) {
        case Dialogo::Ninguno:
            EXPECT_TRUE(e.parametros.empty()) << e.objeto;
            break;
        case Dialogo::CajaDeTexto:
            EXPECT_EQ(e.parametros.size(), 1u) << e.objeto;
            break;
        // Values are matched to parameters by position, so the comparison fixes the order as well
        // as the set: origin, destination, steps.
        case Dialogo::DeIaJ:
        case Dialogo::PrimeraPasada:
            EXPECT_EQ(e.parametros,
                      (std::vector<Parametro>{Parametro::EstadoOrigen, Parametro::EstadoDestino, Parametro::Pasos}))
                << e.objeto;
            break;
        case Dialogo::Distribucion:
            EXPECT_EQ(e.parametros, (std::vector<Parametro>{Parametro::DistribucionInicial, Parametro::Pasos}))
                << e.objeto;
            break;
        case Dialogo::Campos:
            EXPECT_FALSE(e.parametros.empty()) << e.objeto;
            break;
        // The same two parameters as the distribution's dialog; the three options after them are
        // the number of paths, the seed and whether to stop at an absorbing state.
        case Dialogo::Simulacion:
            EXPECT_EQ(e.parametros, (std::vector<Parametro>{Parametro::DistribucionInicial, Parametro::Pasos}))
                << e.objeto;
            EXPECT_EQ(e.opciones.size(), 3u) << e.objeto;
            break;
        }
        // Only the simulation's dialog asks options.
        if (e.dialogo != Dialogo::Simulacion) {
            EXPECT_TRUE(e.opciones.empty()) << e.objeto;
        }
    }
    // One letter short of "mean-times": the word must match whole, and an unknown or empty one
    // gives null instead of an error.
    EXPECT_EQ(BuscarPorPalabra("mean-time"), nullptr);
    EXPECT_EQ(BuscarPorPalabra(""), nullptr);
}

// Values that every analysis accepts on a two-state sheet, one per parameter.
std::vector<std::string> ValoresDe(const EntradaAnalisis& e)
{
    // The values go in the order of e.parametros. None has a decimal separator, so the same texts
    // serve an analysis with a comma and one with a point; that is why the discount is 1/2 and not
    // 0.5.
    std::vector<std::string> v;
    for (const Parametro p : e.parametros) {
        if (p == Parametro::Costes) {
            v.push_back("1 3");
            continue;
        }
        if (p == Parametro::Particion) {
            v.push_back("1 | 2");
            continue;
        }
        if (p == Parametro::Descuento) {
            v.push_back("1/2");
            continue;
        }
        // State numbers must stay within 1 and 2 on this sheet. An entry asking for origin,
        // destination and steps gets 2, 1, 3; a starting distribution of "2" means starting in
        // state 2.
        v.push_back(
            p == Parametro::EstadoOrigen || p == Parametro::DistribucionInicial || p == Parametro::ConjuntoEstados ? "2"
            : p == Parametro::EstadoDestino                                                                        ? "1"
                                            : "3");
    }
    return v;
}

// The six analyses of "Resolver" come first, in the order of the menu, and
// every analysis writes its numbers with the separator it was given.
TEST(TablaAnalisisTest, ResolverPrimeroYElSeparadorDado)
{
    std::vector<std::string> resolver;
    // Turns true at the first entry of another menu; a "Resolver" entry after that is out of its
    // block and fails.
    bool resolverTerminado = false;
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        if (e.menu == MenuAnalisis::Resolver) {
            EXPECT_FALSE(resolverTerminado) << e.palabra;
            resolver.push_back(e.palabra);
        } else {
            resolverTerminado = true;
        }
    }
    EXPECT_EQ(resolver,
              (std::vector<std::string>{"classify", "steady", "prob", "matrix", "first-passage", "mean-times"}));

    Hoja hoja;
    hoja.Redimensionar(2);
    // Cells mix a decimal comma with fractions, and both analyses below must read them: the
    // separator given rules what is written, not what is accepted here. PonerCelda takes the
    // column first, hence j + 1 before i + 1.
    const char* celdas[2][2] = {{"0,5", "0,5"}, {"1/4", "3/4"}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            hoja.PonerCelda(j + 1, i + 1, celdas[i][j]);
    // A comma counts as decimal only between two digits, so the one in a list such as "e1, e2" is
    // left alone.
    const std::regex decimalConPunto("[0-9][.][0-9]"), decimalConComa("([0-9]),([0-9])");
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        Analisis coma(','), punto('.');
        const Salida conComa = EjecutarEntrada(e, coma, hoja, ValoresDe(e), true);
        const Salida conPunto = EjecutarEntrada(e, punto, hoja, ValoresDe(e), true);
        ASSERT_EQ(conComa.estado, Salida::Estado::Hecho) << e.palabra << conComa.mensaje;
        // Must stop here on a mismatch, since the loop indexes both reports with the same k.
        ASSERT_EQ(conComa.lineas.size(), conPunto.lineas.size()) << e.palabra;
        for (std::size_t k = 0; k < conComa.lineas.size(); ++k) {
            EXPECT_FALSE(std::regex_search(conComa.lineas[k], decimalConPunto))
                << e.palabra << ": " << conComa.lineas[k];
            // Turning 0,25 into 0.25 must give the other report exactly, so the separator is the
            // one thing allowed to differ.
            EXPECT_EQ(std::regex_replace(conComa.lineas[k], decimalConComa, "$1.$2"), conPunto.lineas[k]) << e.palabra;
        }
    }
}

// The distribution's entry takes one text and the steps (the batch tool, or
// the dialog's starting state), or one cell per state and the steps.
TEST(TablaAnalisisTest, EvolucionDesdeUnTextoODesdeLasCeldas)
{
    Hoja hoja;
    hoja.Redimensionar(3);
    // A cycle 1 → 2 → 3 → 1: i % 3 + 1 is the next state, and row 3 wraps to column 1.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            hoja.PonerCelda(j, i, j == i % 3 + 1 ? "1" : "0");
    Analisis punto('.');
    const EntradaAnalisis& e = *BuscarPorPalabra("distribution");
    const auto lineas = [&](const std::vector<std::string>& valores) {
        return EjecutarEntrada(e, punto, hoja, valores).lineas;
    };
    // Blanks and semicolons both part the text, giving the three probabilities 1/2, 1/4, 1/4. Two
    // steps round the cycle turn them into 1/4, 1/4, 1/2.
    EXPECT_EQ(lineas({"1/2 1/4;1/4", "2"}), Analizar('.', "distribution", hoja, {"1/2", "1/4", "1/4", "2"}).lineas);
    // Four values for an entry of two parameters: the last is the steps and those before it are
    // the cells.
    EXPECT_EQ(lineas({"1/2", "1/4", "1/4", "2"}), lineas({"1/2 1/4;1/4", "2"}));
    EXPECT_EQ(lineas({"3", "2"}), Analizar('.', "distribution", hoja, {"3", "2"}).lineas);
    EXPECT_NE(lineas({"3", "2"}), lineas({"0", "0", "1", "2"})) << "a start on one state is named as such";
    // An empty start, or no values at all, ends in Nada and throws nothing.
    EXPECT_EQ(EjecutarEntrada(e, punto, hoja, {"", "2"}).estado, Salida::Estado::Nada);
    EXPECT_EQ(EjecutarEntrada(e, punto, hoja, {}).estado, Salida::Estado::Nada);
}

TEST(TablaAnalisisTest, RequisitosSegunLaUltimaClasificacion)
{
    struct Caso {
        Requisito requisito;
        // Empty until the chain has been classified; not knowing counts as not meeting the
        // requirement, as the third case shows.
        std::optional<bool> irreductible;
        bool cumple;
    };
    const Caso casos[] = {
        {Requisito::Ninguno, std::nullopt, true},
        {Requisito::Ninguno, false, true},
        {Requisito::CadenaIrreductible, std::nullopt, false},
        {Requisito::CadenaIrreductible, false, false},
        {Requisito::CadenaIrreductible, true, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cumple(c.requisito, {c.irreductible}), c.cumple)
            << static_cast<int>(c.requisito) << " " << c.irreductible.has_value();
    EXPECT_FALSE(MotivoRechazo(Requisito::CadenaIrreductible).empty());
}

// A run of commands reads the sheet once for each check: the same chain
// comes back, with what it found kept (its structure), and a failing check
// gives its message every time it is asked.
TEST(TablaAnalisisTest, CadenasDeHojaLeeUnaVezPorComprobacion)
{
    const Hoja buena = HojaDeFilas({{"0.5", "0.5"}, {"1", "0"}});
    CadenasDeHoja cadenas(buena, '.');
    std::string mensaje;
    Cadena* primera = cadenas.Leer(Validacion::SumaFilas, mensaje);
    ASSERT_NE(primera, nullptr);
    // The structure's address is kept to show below that a second reading neither rebuilds the
    // chain nor works out its structure again.
    const Estructura* estructura = &primera->estructura();
    EXPECT_EQ(cadenas.Leer(Validacion::SumaFilas, mensaje), primera);
    EXPECT_EQ(&cadenas.Leer(Validacion::SumaFilas, mensaje)->estructura(), estructura);
    EXPECT_NE(cadenas.Leer(Validacion::Estocastica, mensaje), nullptr);

    // The first row sums 1.5 − 0.5 = 1, so it passes the check of sums and fails the stochastic
    // one for its negative entry. One result must not stand in for the other.
    const Hoja negativa = HojaDeFilas({{"1.5", "-0.5"}, {"1", "0"}});
    CadenasDeHoja otra(negativa, '.');
    EXPECT_NE(otra.Leer(Validacion::SumaFilas, mensaje), nullptr);
    for (int vez = 0; vez < 2; ++vez) {
        // Cleared on each turn, so the second message cannot be the first one left over.
        mensaje.clear();
        EXPECT_EQ(otra.Leer(Validacion::Estocastica, mensaje), nullptr);
        EXPECT_FALSE(mensaje.empty()) << vez;
    }

    // Several commands on one sheet through it give what each gives alone.
    Analisis analisis('.');
    const EntradaAnalisis& estable = *BuscarPorPalabra("steady");
    const EntradaAnalisis& tiempos = *BuscarPorPalabra("mean-times");
    const Hoja tres = HojaDeFilas({{"0.2", "0.8", "0"}, {"0.1", "0.3", "0.6"}, {"0.5", "0", "0.5"}});
    CadenasDeHoja compartidas(tres, '.');
    // "steady" runs before and after "mean-times" on the same shared chain, so anything a command
    // left changed in it would show against the report from a fresh reading.
    for (const EntradaAnalisis* e : {&estable, &tiempos, &estable})
        EXPECT_EQ(EjecutarEntrada(*e, analisis, compartidas, {}, true).lineas,
                  EjecutarEntrada(*e, analisis, tres, {}, true).lineas)
            << e->palabra;
}

} // namespace
} // namespace quenfor
