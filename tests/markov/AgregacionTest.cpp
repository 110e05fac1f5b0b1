// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Agregacion.h"
#include "markov/Cadena.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

// The random walk on the cube's corners 000 … 111 (as numbers 1 … 8), each
// step flipping one of the three bits: grouped by the number of ones it is
// the Ehrenfest chain of three balls, with rows 0 1 0 0 / 1/3 0 2/3 0 / …
Hoja Cubo()
{
    // The cells are texts, not doubles, so the exact chain can read 1/3 as a true fraction. What
    // the loop below leaves alone stays "0".
    std::vector<std::vector<std::string>> filas(8, std::vector<std::string>(8, "0"));
    // XOR with 1 << b flips bit b. For i = 0 the columns are 1, 2 and 4, that is states 2, 3 and
    // 5, so each row gets three cells of 1/3 and sums to 1.
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 3; ++b)
            filas[i][i ^ (1 << b)] = "1/3";
    return HojaDeFilas(filas);
}

// State 1 is rain, 2 nice weather and 3 snow, as the partitions below use them. Several tests
// share this sheet, so changing a cell changes their expected sums and messages too.
const Hoja kLandOfOz = HojaDe({{"1/2", "1/4", "1/4"}, {"1/2", "0", "1/2"}, {"1/4", "1/4", "1/2"}});

// Textbook partitions, lumpable and not, judged with doubles and with
// fractions alike.
TEST(AgregacionTest, CasosDeLibro)
{
    // Groups and states count from 0 in these fields, while the partition text counts from 1. A
    // lumpable case leaves the four integers at 0 and they are not compared.
    struct Caso {
        const char* nombre;
        Hoja hoja;
        const char* particion;
        bool agregable;
        std::vector<std::vector<double>> agregada; // when lumpable
        int origen, destino, a, b;                 // when not
    };
    // With two groups the rows sum to 1, so both destinations differ by the same amount and the
    // lower one is expected. With snow apart, rain and nice weather stay in their group with 3/4
    // and 1/2, and reach snow with 1/4 and 1/2: a tie at 1/4, reported as destination 0.
    const std::vector<Caso> casos = {
        // Kemeny and Snell: rain and snow both turn nice with 1/4.
        {"Oz, buen tiempo aparte", kLandOfOz, "2 | 1 3", true, {{0, 1}, {0.25, 0.75}}, 0, 0, 0, 0},
        // Nice weather and snow turn to rain with 1/2 and 1/4.
        {"Oz, lluvia aparte", kLandOfOz, "1 | 2 3", false, {}, 1, 0, 1, 2},
        {"Oz, nieve aparte", kLandOfOz, "1 2 | 3", false, {}, 0, 0, 0, 1},
        {"cubo por unos",
         Cubo(),
         "1 | 2 3 5 | 4 6 7 | 8",
         true,
         {{0, 1, 0, 0}, {1.0 / 3, 0, 2.0 / 3, 0}, {0, 2.0 / 3, 0, 1.0 / 3}, {0, 0, 1, 0}},
         0,
         0,
         0,
         0},
        // 000 and 001 together: 000 goes into {010, 100} with 2/3, 001 never.
        // The pairs from {011, 101, 110} differ by 1/3 only.
        {"cubo mal partido", Cubo(), "1 2 | 3 5 | 4 6 7 | 8", false, {}, 0, 1, 0, 1},
        {"un solo grupo", kLandOfOz, "1 2 3", true, {{1}}, 0, 0, 0, 0},
        {"grupos de un estado",
         kLandOfOz,
         "3|2|1",
         true,
         {{0.5, 0.25, 0.25}, {0.5, 0, 0.5}, {0.25, 0.25, 0.5}},
         0,
         0,
         0,
         0},
    };
    for (const Caso& c : casos) {
        const Cadena cadena = CadenaDeHoja(c.hoja);
        const Grupos g = LeerParticion(c.particion, cadena.Nombres());
        const Agregacion a = CalcularAgregacion(cadena.P(), g);
        // The same groups go to both calculations, so a disagreement between the verdicts comes
        // from the arithmetic and not from the reading of the partition.
        const AgregacionQ q = AgregacionExacta(cadena.Exacta(), g);
        EXPECT_EQ(a.agregable, c.agregable) << c.nombre;
        EXPECT_EQ(q.agregable, c.agregable) << c.nombre;
        if (c.agregable) {
            // Fatal on purpose: the loops below index the result by the expected size.
            ASSERT_EQ(a.agregada.size(), c.agregada.size()) << c.nombre;
            for (std::size_t i = 0; i < c.agregada.size(); ++i)
                for (std::size_t j = 0; j < c.agregada.size(); ++j) {
                    // The double sums may carry a rounding, as in 1/3 + 1/3. The fraction is
                    // rounded just once, on conversion, so it is held to the tighter comparison of
                    // four units in the last place.
                    EXPECT_NEAR(a.agregada[i][j], c.agregada[i][j], 1e-15) << c.nombre;
                    EXPECT_DOUBLE_EQ(q.agregada[i][j].get_d(), c.agregada[i][j]) << c.nombre;
                }
        } else {
            EXPECT_EQ((std::vector<int>{a.origen, a.destino, a.estadoA, a.estadoB}),
                      (std::vector<int>{c.origen, c.destino, c.a, c.b}))
                << c.nombre;
            EXPECT_EQ((std::vector<int>{q.origen, q.destino, q.estadoA, q.estadoB}),
                      (std::vector<int>{c.origen, c.destino, c.a, c.b}))
                << c.nombre;
            // The reported pair must carry two different sums, or the message built from them
            // would contradict its own verdict.
            EXPECT_NE(a.valorA, a.valorB) << c.nombre;
        }
    }
}

// Staying inside {1, 2} already differs, 0.4 against 0.7, but by 0.3. Group {4} differs by 0.4, so
// stopping at the first mismatch would give destination 0 instead of 2. The groups of one state
// cannot fail.
TEST(AgregacionTest, ElParQueMasDifiere)
{
    // From {1, 2}: into {3} 0.1 against 0.2, into {4} 0.5 against 0.1.
    const Hoja h =
        HojaDe({{"0.4", "0", "0.1", "0.5"}, {"0.7", "0", "0.2", "0.1"}, {"0", "0", "1", "0"}, {"0", "0", "0", "1"}});
    const Cadena c = CadenaDeHoja(h);
    const Agregacion a = CalcularAgregacion(c.P(), LeerParticion("1 2 | 3 | 4", c.Nombres()));
    EXPECT_FALSE(a.agregable);
    EXPECT_EQ(a.destino, 2);
    EXPECT_EQ(a.estadoA, 0);
    EXPECT_EQ(a.estadoB, 1);
    // Each value belongs to the state of the same letter: 0.5 is the first state's sum and 0.1 the
    // second's. Swapping one pair without the other would break the report.
    EXPECT_DOUBLE_EQ(a.valorA, 0.5);
    EXPECT_DOUBLE_EQ(a.valorB, 0.1);
}

// Sums a rounding apart pass with doubles, within the tolerance the report
// names; with fractions only true equality does.
TEST(AgregacionTest, ToleranciaConDecimalesIgualdadConFracciones)
{
    // Into {1, 2} the doubles give 0.1 + 0.2 = 0.30000000000000004 against 0.3, while the
    // fractions give 3/10 on both sides.
    const Hoja h = HojaDe({{"0.1", "0.2", "0.7"}, {"0.3", "0", "0.7"}, {"0.2", "0.2", "0.6"}});
    const Cadena c = CadenaDeHoja(h);
    const Grupos g = LeerParticion("1 2 | 3", c.Nombres());
    EXPECT_TRUE(CalcularAgregacion(c.P(), g).agregable);
    EXPECT_TRUE(AgregacionExacta(c.Exacta(), g).agregable);
    // 1/3 typed as decimals is not 1/3: the doubles forgive what the
    // fractions of the typed digits do not.
    const Hoja casi = HojaDe(
        {{"1/3", "1/3", "1/3"}, {"0.3333333333333333", "0.3333333333333334", "0.3333333333333333"}, {"0", "0", "1"}});
    const Cadena d = CadenaDeHoja(casi);
    const Grupos g2 = LeerParticion("1 2 | 3", d.Nombres());
    EXPECT_TRUE(CalcularAgregacion(d.P(), g2).agregable);
    EXPECT_FALSE(AgregacionExacta(d.Exacta(), g2).agregable);
}

TEST(AgregacionTest, ParticionesMalEscritas)
{
    const std::vector<std::string> nombres{"Sol", "Nube", "Lluvia", "Nieve"};
    // Names and numbers mix freely, and a comma separates like a space. The result holds indices
    // from 0.
    EXPECT_EQ(LeerParticion("Sol Nube | 3,4", nombres), (Grupos{{0, 1}, {2, 3}}));
    // Groups keep the order in which they were written, but inside a group the states come out
    // sorted and a repeated one counts once: 2 1 2 gives {0, 1}.
    EXPECT_EQ(LeerParticion("4 | 2 1 2 | 3", nombres), (Grupos{{3}, {0, 1}, {2}}));
    // Messages count groups from 1 and call known states by name. A trailing | opens an empty last
    // group, and the wording changes between one state left out and several.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"1 2 | | 3 4",
         "El grupo 2 está vacío: escriba los estados de cada grupo separados por espacios, y los "
         "grupos separados por |, como en 1 2 | 3 4 5"},
        {"1 2 3 4 |",
         "El grupo 2 está vacío: escriba los estados de cada grupo separados por espacios, y los "
         "grupos separados por |, como en 1 2 | 3 4 5"},
        {"1 2 | 2 3 4", "El estado Nube está en los grupos 1 y 2: cada estado debe estar en un solo grupo"},
        {"1 2 | 4", "El estado Lluvia no está en ningún grupo: cada estado debe estar en un grupo"},
        {"2", "Los estados Sol, Lluvia, Nieve no están en ningún grupo: cada estado debe estar en un grupo"},
        {"1 2 | 3 5", "El estado 5 no existe: los estados van de 1 a 4"},
    };
    for (const auto& [texto, mensaje] : casos)
        EXPECT_EQ(ErrorDe([&] { LeerParticion(texto, nombres); }), mensaje) << texto;
}

// The report end to end: the labelled lumped chain and its fractions, or
// the failing pair with both sums.
TEST(AgregacionTest, Informe)
{
    Analisis a('.');
    a.setExacto(true);
    const Lineas intro{"Agregación de estados", "Grupos: {e2}, {e1,e3}.",
                       "Los grupos se pueden agregar (en sentido fuerte) cuando todos los estados de un mismo grupo "
                       "tienen la misma probabilidad de pasar en un paso a cada grupo: entonces la cadena vista por "
                       "grupos es también una cadena de Markov."};
    Lineas si = intro;
    for (const char* l : {"Los grupos se pueden agregar (se ha comprobado con fracciones exactas).",
                          "Cadena agregada (probabilidad de pasar en un paso del grupo de la fila al de la "
                          "columna):"})
        si.push_back(l);
    // The first five lines are fixed text and are compared whole; what follows is the table.
    const Lineas l = Analizar(a, "lump", kLandOfOz, {"2 | 1 3"}).lineas;
    ASSERT_GT(l.size(), si.size());
    EXPECT_EQ(Lineas(l.begin(), l.begin() + static_cast<long>(si.size())), si);
    // Joining the remaining lines lets the searches below find labels and fractions without fixing
    // the layout of the table.
    const std::string resto = [&] {
        std::string s;
        for (std::size_t k = si.size(); k < l.size(); ++k)
            s += l[k] + "\n";
        return s;
    }();
    EXPECT_NE(resto.find("{e1,e3}"), std::string::npos) << resto;
    // From {e1,e3} one step leads to {e2} with 1/4 and stays in the group with 3/4.
    EXPECT_NE(resto.find("1/4"), std::string::npos) << resto;
    EXPECT_NE(resto.find("3/4"), std::string::npos) << resto;

    // From e1 the sum into {e1,e2} is 1/2 + 1/4 = 3/4, from e2 it is 1/2 + 0.
    const Lineas no = Analizar(a, "lump", kLandOfOz, {"1 2 | 3"}).lineas;
    EXPECT_EQ(no.back(), "Es el par de grupos con la mayor diferencia.");
    EXPECT_EQ(no[no.size() - 2],
              "Los grupos no se pueden agregar (se ha comprobado con fracciones exactas): del "
              "grupo {e1,e2} al grupo {e1,e2}, desde e1 la probabilidad de pasar es 0.75 (3/4) "
              "y desde e2 es 0.5 (1/2).");
    // Exact mode is not switched on here, so the same verdict names the tolerance and gives no
    // fractions.
    Analisis d('.');
    const Lineas sinQ = Analizar(d, "lump", kLandOfOz, {"1 2 | 3"}).lineas;
    EXPECT_EQ(sinQ[sinQ.size() - 2],
              "Los grupos no se pueden agregar (se ha comprobado con una tolerancia relativa "
              "de 1e-12): del grupo {e1,e2} al grupo {e1,e2}, desde e1 la probabilidad de "
              "pasar es 0.75 y desde e2 es 0.5.");
    // State 3 is in neither group, so the partition is rejected before a report exists.
    EXPECT_THROW(Analizar(d, "lump", kLandOfOz, {"1 | 2"}), EEntradaNoValida);
}

} // namespace
} // namespace quenfor
