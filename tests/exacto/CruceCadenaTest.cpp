// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The chain's floating-point analyses against their exact fractions: they
// agree to a relative 1e-12 on every chain of the table, or the floating-point
// routine is at fault.
#include "exacto/CadenaExacta.h"
#include "markov/Absorcion.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/VarianzaPasada.h"
#include "problem/ProblemFile.h"

#include "AyudasPrueba.h"
#include "CadenasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quenfor {
namespace {

// Builds a table of Markov chains and runs each one through two routes, the floating-point
// analyses and the exact rational ones, comparing the results number by number. Both routes start
// from the same sheet: one as validated doubles, the other as fractions. The classes and transient
// states found in the doubles are passed to the exact routines too, so rows and columns line up on
// both sides. The chain's name travels into every failure message, followed by the quantity and
// its 1-based position.
struct Cadena {
    std::string nombre;
    Hoja hoja;
};

// Examples of every shape (irreducible, periodic, absorbing, 100 states) and
// chains typed with four decimals, some with absorbing states added so that
// absorption and the long-run table have transient states to work on.
std::vector<Cadena> Cadenas()
{
    std::vector<Cadena> cadenas;
    for (const char* f :
         {"tiempo.pcm", "marcas.pcm", "marcas3.pcm", "periodica.pcm", "paseo10.pcm", "ruina.pcm", "dispersa100.pcm"}) {
        Hoja hoja;
        LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + f, hoja);
        cadenas.push_back({f, hoja});
    }
    // Closed classes {e1, e2} of period 2 and {e3, e4, e5} of period 3, plus a transient e6 that
    // stays with 1/3. From e6 the time to absorption is geometric with p = 2/3: mean 3/2, variance
    // (1/3)/(4/9) = 3/4.
    cadenas.push_back({"dos clases", HojaDe({{"0", "1", "0", "0", "0", "0"},
                                             {"1", "0", "0", "0", "0", "0"},
                                             {"0", "0", "0", "1", "0", "0"},
                                             {"0", "0", "0", "0", "1", "0"},
                                             {"0", "0", "1", "0", "0", "0"},
                                             {"1/6", "1/6", "1/3", "0", "0", "1/3"}})});
    for (const auto& [m, porFila, absorbentes] : {std::tuple{6, 0, 0}, {20, 3, 0}, {12, 3, 2}, {30, 5, 3}}) {
        Hoja hoja = CadenaCuatroDecimales(m, 11u * m + porFila, porFila);
        // Overwrites the whole of the first rows, zeros included, so that each still sums to 1.
        // With {12, 3, 2}, e1 and e2 become absorbing and e3 … e12 transient: each generated row
        // keeps its step to the next state, and e12 steps to e1.
        for (int r = 1; r <= absorbentes; ++r)
            for (int c = 1; c <= m; ++c)
                hoja.PonerCelda(c, r, c == r ? "1" : "0");
        cadenas.push_back({"cuatro decimales " + std::to_string(m) + "/" + std::to_string(porFila) + "/" +
                               std::to_string(absorbentes),
                           hoja});
    }
    return cadenas;
}

void Cerca(double flotante, const mpq_class& exacto, const std::string& donde)
{
    const double e = exacto.get_d();
    // The bound scales with the exact value, so an exact 0 demands a floating-point 0, with no
    // absolute slack. A NaN fails as well, since its comparison is false.
    EXPECT_LE(std::fabs(flotante - e), 1e-12 * std::fabs(e)) << donde << ": " << flotante << " vs " << exacto.get_str();
}

void Cerca(const Tabla2D& flotante, const MatrizQ& exacto, const std::string& donde)
{
    // The sizes must match before any element is indexed. A failed ASSERT here leaves only this
    // helper; the test that called it goes on.
    ASSERT_EQ(flotante.filas, exacto.filas) << donde;
    ASSERT_EQ(flotante.columnas, exacto.columnas) << donde;
    for (int i = 0; i < exacto.filas; ++i)
        for (int j = 0; j < exacto.columnas; ++j)
            Cerca(flotante(i, j), exacto(i, j),
                  donde + " (" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")");
}

void Cerca(const std::vector<double>& flotante, const VectorQ& exacto, const std::string& donde)
{
    ASSERT_EQ(flotante.size(), exacto.size()) << donde;
    for (std::size_t i = 0; i < exacto.size(); ++i)
        Cerca(flotante[i], exacto[i], donde + " " + std::to_string(i + 1));
}

TEST(CruceCadenaTest, EstacionariasAbsorcionVarianzasYEvolucion)
{
    for (const Cadena& c : Cadenas()) {
        const int m = c.hoja.Estados();
        auto p = std::make_unique<Matriz100>();
        std::string mensaje;
        ASSERT_TRUE(ValidarEstocastica(c.hoja, *p, '.', mensaje)) << c.nombre << ": " << mensaje;
        const MatrizQ P = LeerMatrizExacta(c.hoja, '.');
        // The exact routines refuse rows that do not sum to exactly 1, so a chain typed with
        // rounded decimals would throw further down; -1 means no such row.
        ASSERT_EQ(FilaQueNoSumaUno(P), -1) << c.nombre;
        const Estructura e = AnalizarEstructura(*p, m);
        Clases cerradas;
        // Relies on the closed classes coming first in e.clases. Their order matters: stationary
        // vectors and absorption columns are matched by position.
        for (int k = 0; k < e.cerradas; ++k)
            cerradas.push_back(e.clases[k].estados);

        const Estacionarias s = CalcularEstacionarias(*p, e);
        const std::vector<VectorQ> pis = EstacionariasExactas(P, cerradas);
        ASSERT_EQ(s.porClase.size(), pis.size()) << c.nombre;
        for (std::size_t k = 0; k < pis.size(); ++k)
            Cerca(s.porClase[k], pis[k], c.nombre + " estacionaria " + std::to_string(k + 1));
        Cerca(s.limite, LimiteCesaroExacto(P, cerradas, e.transitorios), c.nombre + " a la larga");

        const Absorcion a = CalcularAbsorcion(*p, e);
        if (!e.transitorios.empty()) {
            const AbsorcionQ q = AbsorcionExacta(P, cerradas, e.transitorios);
            Cerca(a.N, q.N, c.nombre + " N");
            Cerca(a.pasos, q.pasos, c.nombre + " pasos");
            Cerca(a.varianza, q.varianza, c.nombre + " varianza de los pasos");
            Cerca(a.probabilidad, q.probabilidades, c.nombre + " absorción");
        }

        // An empty optional skips the chain. The exact call has to stay inside the condition,
        // because it throws ENoExacto when the chain is not irreducible.
        if (const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(*p, e))
            Cerca(v->media, VarianzaPasadaExacta(P).media, c.nombre + " media de primera pasada");

        VectorQ inicialQ(m);
        std::vector<double> inicial(m);
        // All the mass starts in the last state, so row k of the evolution is the last row of P^k.
        // In "dos clases" that is e6, and row 1 reads 1/6, 1/6, 1/3, 0, 0, 1/3.
        inicialQ[m - 1] = 1;
        inicial[m - 1] = 1;
        const Tabla2D evolucion = Evolucion(*p, m, inicial, 20);
        const EvolucionQ r = EvolucionExacta(P, inicialQ, 20);
        // The start plus 20 steps. The exact evolution can stop early when its fractions grow too
        // much, so the count is checked before the rows are indexed.
        ASSERT_EQ(r.filas.size(), 21u) << c.nombre;
        for (int k = 0; k <= 20; ++k)
            for (int j = 0; j < m; ++j)
                Cerca(evolucion(k, j), r.filas[k][j],
                      c.nombre + " evolución " + std::to_string(k) + "," + std::to_string(j + 1));
    }
}

// The variances, which this once caught: on paseo10.pcm, whose stationary
// probabilities spread over a factor of 512, they were off by up to 1.6e-10
// relative, and on periodica.pcm a variance of exactly 0 came out as 1.1e-16.
TEST(CruceCadenaTest, VarianzasDePrimeraPasada)
{
    for (const Cadena& c : Cadenas()) {
        auto p = std::make_unique<Matriz100>();
        std::string mensaje;
        ASSERT_TRUE(ValidarEstocastica(c.hoja, *p, '.', mensaje)) << c.nombre;
        const Estructura e = AnalizarEstructura(*p, c.hoja.Estados());
        if (const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(*p, e))
            Cerca(v->varianza, VarianzaPasadaExacta(LeerMatrizExacta(c.hoja, '.')).varianza,
                  c.nombre + " varianza de primera pasada");
    }
}

} // namespace
} // namespace quenfor
