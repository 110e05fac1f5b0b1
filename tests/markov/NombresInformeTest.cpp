// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The states' names from the sheet's headers in the report lines, and a
// state typed by its name or its number.
#include "markov/Cadena.h"
#include "problem/NombresEstados.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

// Takes the sheet by value and returns the changed copy, so one base matrix can serve several
// tests. States count from 1, hence the i + 1. A list shorter than the matrix leaves the remaining
// states as they were.
Hoja Nombrada(Hoja hoja, const std::vector<std::string>& nombres)
{
    for (std::size_t i = 0; i < nombres.size(); ++i)
        RenombrarEstado(hoja, static_cast<int>(i) + 1, nombres[i]);
    return hoja;
}

// The gambler's ruin with 0 to 3 euros: two absorbing ends.
Hoja Ruina()
{
    return Nombrada(
        HojaDe({{"1", "0", "0", "0"}, {"1/2", "0", "1/2", "0"}, {"0", "1/2", "0", "1/2"}, {"0", "0", "0", "1"}}),
        {"Ruina", "1 €", "2 €", "Meta"});
}

// A non-fatal EXPECT is used because a function that returns a value cannot hold an ASSERT. After
// a failure the caller still gets whatever lines there are, so callers index with at(), which
// throws on a missing line instead of reading past the end.
Lineas LineasDe(const std::string& palabra, const Hoja& hoja, const std::vector<std::string>& valores = {})
{
    const Salida s = Analizar('.', palabra, hoja, valores);
    EXPECT_EQ(s.estado, Salida::Estado::Hecho) << s.mensaje;
    return s.lineas;
}

// Matches a whole line exactly, wherever it stands in the report; order and repeats are not
// checked.
bool Tiene(const Lineas& lineas, const std::string& linea)
{
    return std::find(lineas.begin(), lineas.end(), linea) != lineas.end();
}

TEST(NombresInformeTest, LaCadenaTomaLosNombresDeLasFilas)
{
    Hoja hoja = Ruina();
    // The column headers disagree: the rows count.
    hoja.PonerCelda(2, 0, "otro");
    // With its row header emptied, state 4 falls back to "e" and its number, while state 2 below
    // keeps "1 €" in spite of the "otro" above its column.
    hoja.PonerCelda(0, 4, "");
    std::string mensaje;
    const std::optional<Cadena> c = Cadena::Leer(hoja, '.', Validacion::Estocastica, mensaje);
    ASSERT_TRUE(c.has_value()) << mensaje;
    EXPECT_EQ(c->Nombres(), (std::vector<std::string>{"Ruina", "1 €", "2 €", "e4"}));
}

TEST(NombresInformeTest, LineasYTablasNombranLosEstados)
{
    const Hoja hoja = Ruina();
    const Lineas clasificacion = LineasDe("classify", hoja);
    // The leading tab is the empty corner cell, and every cell ends in a tab, the last one
    // included.
    EXPECT_EQ(clasificacion.at(1), "\tRuina\t1 €\t2 €\tMeta\t");
    EXPECT_EQ(clasificacion.at(3), "1 €\t+\t+\t+\t+\t");

    const Lineas estructura = LineasDe("structure", hoja);
    // From 1 € the only way back is through 2 €, in 2, 4, 6... steps, which gives period 2.
    EXPECT_TRUE(Tiene(estructura, "Clase 3: 1 €, 2 €; abierta, transitoria, periodo 2"));
    EXPECT_TRUE(Tiene(estructura, "Estados absorbentes (los que no se abandonan nunca): Ruina, Meta"));

    const Lineas absorcion = LineasDe("absorption", hoja);
    EXPECT_TRUE(Tiene(absorcion,
                      "Estados transitorios: 1 €, 2 €. La cadena acaba dejándolos y entra en una clase "
                      "cerrada, de la que ya no sale."));
    // Each step leaves the transient pair with probability 1/2, so the time is geometric: mean
    // 1/(1/2) = 2, variance (1/2)/(1/4) = 2.
    EXPECT_TRUE(Tiene(absorcion, "Desde 2 €: media = 2, varianza = 2"));
    EXPECT_TRUE(Tiene(absorcion, "Clase 2: Meta"));
    // With a and b the chances of ruin from 1 € and 2 €, a = 1/2 + b/2 and b = a/2 give a = 2/3,
    // printed to four decimals.
    EXPECT_TRUE(Tiene(absorcion, "1 €\t0.6667\t0.3333\t"));

    // Only one path counts: 1 € to 2 €, to Meta, and a last step staying there, 1/2 · 1/2 · 1 =
    // 0.25.
    EXPECT_EQ(LineasDe("prob", hoja, {"1 €", "Meta", "3"}),
              Lineas{"Probabilidad de ir de 1 € a Meta en 3 pasos = 0.25"});
    // By number the line names the state all the same.
    EXPECT_EQ(LineasDe("first-passage", hoja, {"3", "4", "1"}),
              Lineas{"Probabilidad de que el tiempo de primera pasada de 2 € a Meta sean 1 pasos = 0.5"});
    EXPECT_TRUE(Tiene(LineasDe("distribution", hoja, {"1 €", "2"}),
                      "Probabilidad de estar en cada estado (columna) tras cada número de pasos (fila), partiendo "
                      "de 1 €"));

    const Hoja sol = Nombrada(HojaDe({{"0.5", "0.5"}, {"0.5", "0.5"}}), {"Sol", "Lluvia"});
    EXPECT_EQ(LineasDe("steady", sol),
              (Lineas{"Probabilidades de transición de estado estable", "p(Sol) = 0.5", "p(Lluvia) = 0.5"}));
    EXPECT_EQ(LineasDe("mean-times", sol).at(1), "\tSol\tLluvia\t");
}

TEST(NombresInformeTest, ConLosNombresPorOmisionLasLineasDeSiempre)
{
    const Hoja hoja = HojaDe({{"0.5", "0.5"}, {"0.5", "0.5"}});
    // The typed text goes into the line as typed, as it always did.
    EXPECT_EQ(LineasDe("prob", hoja, {" 1", "+2", "1"}), Lineas{"Probabilidad de ir de e 1 a e+2 en 1 pasos = 0.5"});
    // A typed default name is taken whole, without a second "e" before it, while a bare number
    // gets one.
    EXPECT_EQ(LineasDe("prob", hoja, {"e1", "2", "1"}), Lineas{"Probabilidad de ir de e1 a e2 en 1 pasos = 0.5"});
    EXPECT_EQ(LineasDe("steady", hoja).at(1), "p1 = 0.5");
    // One state named, the other keeps its line.
    const Hoja medio = Nombrada(hoja, {"e1", "Lluvia"});
    // Naming a state "e1" explicitly is the same as leaving its default, so the line stays p1 and
    // not p(e1).
    EXPECT_EQ(LineasDe("steady", medio).at(1), "p1 = 0.5");
    EXPECT_EQ(LineasDe("steady", medio).at(2), "p(Lluvia) = 0.5");
}

TEST(NombresInformeTest, MensajesConNombres)
{
    const std::vector<std::string> nombres = {"Sol", "Lluvia"};
    struct Caso {
        const char* palabra;
        Hoja hoja;
        std::vector<std::string> valores;
        std::string mensaje;
    };
    // The first matrix fails on its sum, 0.5 + 0.4 = 0.9. In the second both rows add up to 1 (1.5
    // - 0.5), so only the sign can be at fault.
    const std::vector<Caso> casos = {
        {"classify",
         Nombrada(HojaDe({{"0.5", "0.4"}, {"0.5", "0.5"}}), nombres),
         {},
         "Las probabilidades de transición de 1 paso del estado Sol no suman 1"},
        {"structure",
         Nombrada(HojaDe({{"1.5", "-0.5"}, {"0.5", "0.5"}}), nombres),
         {},
         "La probabilidad de pasar de Sol a Lluvia es negativa (-0.5): este análisis necesita que todas las "
         "probabilidades sean 0 o mayores"},
    };
    for (const Caso& c : casos) {
        const Salida s = Analizar('.', c.palabra, c.hoja, c.valores);
        // A bad matrix comes back as a result with its state and message; the bad typed values
        // further down throw instead, so those are read through ErrorDe.
        EXPECT_EQ(s.estado, Salida::Estado::ValidacionFallida) << c.palabra;
        EXPECT_EQ(s.mensaje, c.mensaje) << c.palabra;
    }
    const Hoja sol = Nombrada(HojaDe({{"0.5", "0.5"}, {"0.5", "0.5"}}), nombres);
    // The whole initial distribution is one typed value, its entries split by spaces. It sums to
    // 1, which leaves the negative entry as the error.
    EXPECT_EQ(ErrorDe([&] {
                  Analizar('.', "distribution", sol, {"1.5 -0.5", "2"});
              }),
              "La probabilidad inicial de Lluvia es negativa (-0.5)");
    EXPECT_EQ(ErrorDe([&] {
                  Analizar('.', "prob", sol, {"Nieve", "1", "2"});
              }),
              "Ningún estado se llama \"Nieve\": escriba su nombre o su número, de 1 a 2");
    // A number out of range gets its own message, which tells the destination apart, unlike text
    // that matches no name.
    EXPECT_EQ(ErrorDe([&] {
                  Analizar('.', "prob", sol, {"1", "3", "2"});
              }),
              "El estado de destino 3 no existe: los estados van de 1 a 2");
    EXPECT_EQ(ErrorDe([&] {
                  Analizar('.', "distribution", sol, {"Nieve", "2"});
              }),
              "Ningún estado se llama \"Nieve\": escriba su nombre o su número, de 1 a 2");

    // With fractions, a row within the decimal tolerance of 1 but not exactly
    // 1 is named by its state in the note that takes the fractions' place.
    Analisis exacta('.');
    exacta.setExacto(true);
    // The first row is exactly 1 as fractions; the second is 0.3333333 + 0.6666666 = 0.9999999,
    // short by one ten-millionth, so the note must name Lluvia.
    const Hoja casi = Nombrada(HojaDe({{"1/3", "2/3"}, {"0.3333333", "0.6666666"}}), nombres);
    const Salida estacionaria = Analizar(exacta, "stationary", casi, {});
    ASSERT_EQ(estacionaria.estado, Salida::Estado::Hecho) << estacionaria.mensaje;
    EXPECT_TRUE(Tiene(estacionaria.lineas,
                      "Las fracciones exactas no se dan: la fila de Lluvia suma 9999999/10000000 y no exactamente 1"))
        << estacionaria.lineas.size() << " líneas";
}

} // namespace
} // namespace quenfor
