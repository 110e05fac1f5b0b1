// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The exact-fractions option of the analyses: off, the lines are those of
// every earlier version; on, each line only gains its fraction, tables are
// followed by their fractions, and a refusal is a note after the decimals.
#include "markov/Analisis.h"
#include "markov/ComandosCadena.h"
#include "markov/FraccionesInforme.h"
#include "markov/TablaAnalisis.h"
#include "problem/ProblemFile.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

Hoja Ejemplo(const std::string& nombre)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + nombre, hoja);
    return hoja;
}

struct Orden {
    std::string nombre;
    std::function<Salida(Analisis&, const Hoja&)> ejecutar;
    bool conFracciones = true; // the table says it has an exact form
};

// Every analysis, the table's and the chain's, with parameters that every
// example accepts.
std::vector<Orden> Ordenes()
{
    std::vector<Orden> ordenes;
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        Lineas valores;
        for (const Parametro p : e.parametros)
            valores.push_back(p == Parametro::Pasos || p == Parametro::Etapas ? "5" : "1");
        ordenes.push_back({e.palabra,
                           [&e, valores](Analisis& a, const Hoja& h) { return EjecutarEntrada(e, a, h, valores); },
                           e.exacta == FormaExacta::Fracciones});
    }
    return ordenes;
}

Salida Correr(const Orden& o, const Hoja& hoja, bool exacto, bool completas = false)
{
    Analisis a('.');
    a.setExacto(exacto, completas);
    return o.ejecutar(a, hoja);
}

// A line without its parenthesised asides, fractions among them.
std::string SinParentesis(const std::string& linea)
{
    static const std::regex aparte(" \\([^()]*\\)");
    return std::regex_replace(linea, aparte, "");
}

// Whether `despues` holds every line of `antes`, in order, either as it was
// or with fractions in parentheses after its values; `conFraccion` counts
// the latter.
bool SoloAnade(const Lineas& antes, const Lineas& despues, int* conFraccion = nullptr)
{
    std::size_t k = 0;
    for (const std::string& linea : despues) {
        if (k == antes.size())
            break;
        if (linea == antes[k]) {
            ++k;
        } else if (linea.size() > antes[k].size() && SinParentesis(linea) == SinParentesis(antes[k])) {
            ++k;
            if (conFraccion)
                ++*conFraccion;
        }
    }
    return k == antes.size();
}

// The option only adds: every decimal line is still there, in order, as it
// was or with its fraction; what else appears is a table of fractions under
// its heading, or a note. An analysis that fails without the option fails
// the same way with it.
TEST(FraccionesExactasTest, LaOpcionSoloAnadeYApagadaNoCambiaNada)
{
    const std::vector<Orden> ordenes = Ordenes();
    for (const char* ejemplo :
         {"marcas.pcm", "marcas3.pcm", "tiempo.pcm", "periodica.pcm", "ruina.pcm", "paseo10.pcm"}) {
        const Hoja hoja = Ejemplo(ejemplo);
        for (const Orden& o : ordenes) {
            const std::string donde = std::string(ejemplo) + " " + o.nombre;
            Salida antes, apagada, encendida;
            const std::string error = ErrorDe([&] {
                Analisis porOmision('.');
                antes = o.ejecutar(porOmision, hoja);
            });
            EXPECT_EQ(ErrorDe([&] { apagada = Correr(o, hoja, false); }), error) << donde;
            EXPECT_EQ(ErrorDe([&] { encendida = Correr(o, hoja, true); }), error) << donde;
            EXPECT_EQ(apagada.lineas, antes.lineas) << donde;
            ASSERT_EQ(encendida.estado, antes.estado) << donde;
            if (antes.estado != Salida::Estado::Hecho)
                continue;
            int conFraccion = 0;
            EXPECT_TRUE(SoloAnade(antes.lineas, encendida.lineas, &conFraccion)) << donde;
            const bool tabla = std::find(encendida.lineas.begin(), encendida.lineas.end(),
                                         "La misma tabla en fracciones exactas:") != encendida.lineas.end();
            // An analysis without an exact form (the classification, the
            // structure) has no value to give a fraction to, nor has a
            // report that only explains why there is nothing to compute
            // (absorption without transient states, variances of a chain
            // that is not irreducible).
            if (o.conFracciones && antes.lineas.size() > 2) {
                EXPECT_TRUE(conFraccion > 0 || tabla) << donde;
            }
        }
    }
}

TEST(FraccionesExactasTest, MarcasEscritasEnFracciones)
{
    const Hoja hoja = Ejemplo("marcas3.pcm");
    Analisis a('.');
    a.setExacto(true);
    EXPECT_EQ(Analizar(a, "steady", hoja).lineas,
              (Lineas{"Probabilidades de transición de estado estable", "p1 = 0.444444 (4/9)", "p2 = 0.333333 (1/3)",
                      "p3 = 0.222222 (2/9)"}));
    EXPECT_EQ(Analizar(a, "mean-times", hoja).lineas,
              (Lineas{"Tiempos esperados de primera pasada", "\te1\te2\te3\t", "e1\t2.25\t6.667\t7.333\t",
                      "e2\t5.333\t3\t6.667\t", "e3\t4.667\t5.333\t4.5\t", "La misma tabla en fracciones exactas:",
                      "\te1\te2\te3\t", "e1\t9/4\t20/3\t22/3\t", "e2\t16/3\t3\t20/3\t", "e3\t14/3\t16/3\t9/2\t"}));
    EXPECT_EQ(Analizar(a, "first-passage", hoja, {"1", "2", "3"}).lineas.back(),
              "Probabilidad de que el tiempo de primera pasada de e1 a e2 sean 3 pasos = 0.113281 (29/256)");
    const Lineas estacionarias = Analizar(a, "stationary", hoja).lineas;
    EXPECT_EQ(Lineas(estacionarias.begin() + 3, estacionarias.begin() + 6),
              (Lineas{"p1 = 0.444444 (4/9)", "p2 = 0.333333 (1/3)", "p3 = 0.222222 (2/9)"}));

    // The gambler's ruin: expected steps and where the chain ends, exactly.
    const Lineas ruina = Analizar(a, "absorption", Ejemplo("ruina.pcm")).lineas;
    EXPECT_EQ(std::count(ruina.begin(), ruina.end(), "La misma tabla en fracciones exactas:"), 2) << ruina.back();
    for (const std::string& l : ruina)
        if (l.rfind("Desde e", 0) == 0) {
            EXPECT_NE(l.find(" ("), std::string::npos) << l;
            EXPECT_EQ(l.back(), ')') << l;
        }
}

// Where the fractions cannot be given, a note follows the decimal answer,
// which is kept whole.
TEST(FraccionesExactasTest, SinFraccionesUnaNotaYLosDecimalesIntactos)
{
    struct Caso {
        std::string nombre;
        Hoja hoja;
        Orden orden;
        std::string nota; // how the note starts
    };
    const Hoja cuatroDecimales = HojaDe({{"0.1234", "0.8766"}, {"0.5071", "0.4929"}});
    const Hoja casi = HojaDe({{"0.3333333", "0.6666666"}, {"0.5", "0.5"}});
    const std::vector<Caso> casos = {
        {"potencia enorme",
         cuatroDecimales,
         {"matrix", [](Analisis& a, const Hoja& h) { return Analizar(a, "matrix", h, {"100000"}); }},
         "Las fracciones exactas no se dan para 100000 pasos"},
        {"p_ij enorme",
         cuatroDecimales,
         {"prob",
          [](Analisis& a, const Hoja& h) {
              return Analizar(a, "prob", h, {"1", "2", "1000000"});
          }},
         "Las fracciones exactas no se dan para 1000000 pasos"},
        {"fila que no suma 1",
         casi,
         {"estacionarias", [](Analisis& a, const Hoja& h) { return Analizar(a, "stationary", h); }},
         "Las fracciones exactas no se dan: la fila de e1 suma"},
        {"evolución larga",
         cuatroDecimales,
         {"evolucion",
          [](Analisis& a, const Hoja& h) {
              return Analizar(a, "distribution", h, {"1", "10000"});
          }},
         "Las fracciones exactas se dan hasta el paso "},
    };
    for (const Caso& c : casos) {
        const Salida apagada = Correr(c.orden, c.hoja, false);
        const Salida encendida = Correr(c.orden, c.hoja, true);
        ASSERT_EQ(encendida.estado, Salida::Estado::Hecho) << c.nombre;
        EXPECT_EQ(std::count_if(encendida.lineas.begin(), encendida.lineas.end(),
                                [&](const std::string& l) { return l.rfind(c.nota, 0) == 0; }),
                  1)
            << c.nombre;
        EXPECT_TRUE(SoloAnade(apagada.lineas, encendida.lineas)) << c.nombre;
    }
}

TEST(FraccionesExactasTest, FraccionesLargasResumidasOCompletas)
{
    const Hoja hoja = HojaDe({{"0.1234", "0.8766"}, {"0.5071", "0.4929"}});
    Analisis a('.');
    a.setExacto(true);
    const std::string corta = Analizar(a, "prob", hoja, {"1", "2", "20"}).lineas.back();
    EXPECT_NE(corta.find(" (fracción larga: "), std::string::npos) << corta;
    EXPECT_EQ(corta.find("(("), std::string::npos) << corta;
    a.setExacto(true, true);
    const std::string larga = Analizar(a, "prob", hoja, {"1", "2", "20"}).lineas.back();
    // 10000^20 as denominator at most: the full fraction, digits and all.
    EXPECT_EQ(larga.find("fracción larga"), std::string::npos);
    EXPECT_GT(larga.size(), corta.size() + 40) << larga;
    EXPECT_NE(larga.find('/', larga.find(" (")), std::string::npos) << larga;
}

// The exact part polls the run's Cancel flag: the chain's variances do no
// decimal work that polls it, so the cancel comes from the fractions.
TEST(FraccionesExactasTest, CancelarLlegaALasFracciones)
{
    const Hoja hoja = Ejemplo("marcas3.pcm");
    std::atomic<bool> cancelar{true};
    Analisis a('.');
    a.setCancelar(&cancelar);
    EXPECT_NO_THROW(Analizar(a, "fpt-variance", hoja));
    a.setExacto(true);
    EXPECT_THROW(Analizar(a, "fpt-variance", hoja), ECancelado);
}

// A table of fractions marks a long one in its cell and says its length
// once after the table; mostly long, the table is one line.
TEST(FraccionesExactasTest, TablaConFraccionesLargas)
{
    const TablaInforme decimales{.esquina = "", .columnas = {"e1", "e2"}, .filas = {"e1", "e2"}, .celdas = {}};
    const std::string larga = "(fracción larga: 12 cifras / 31 cifras)";
    const std::string entero = "(entero largo: 40 cifras)";
    const std::string cola = " \"Fracciones largas completas\" (--exact=full) las escribe enteras.";
    EXPECT_EQ(LineasTablaFracciones(decimales, {{"1/3", larga}, {"0", "1"}}),
              (std::vector<std::string>{
                  kTituloFracciones, "\te1\te2\t", "e1\t1/3\t(larga)\t", "e2\t0\t1\t",
                  "(larga): fracción de más de 24 caracteres, de hasta 31 cifras arriba o abajo;" + cola}));
    EXPECT_EQ(LineasTablaFracciones(decimales, {{"1/3", larga}, {entero, larga}}),
              (std::vector<std::string>{std::string(kTituloFracciones) +
                                        " no se escribe, porque la mayoría son fracciones largas, de hasta 40 "
                                        "cifras arriba o abajo;" +
                                        cola}));
    // Half is not most; short fractions only, the table as it always was.
    EXPECT_EQ(LineasTablaFracciones(decimales, {{"1/3", larga}, {entero, "1"}}).size(), 5u);
    EXPECT_EQ(LineasTablaFracciones(decimales, {{"1/3", "2/3"}, {"0", "1"}}),
              (std::vector<std::string>{kTituloFracciones, "\te1\te2\t", "e1\t1/3\t2/3\t", "e2\t0\t1\t"}));
}

} // namespace
} // namespace quenfor
