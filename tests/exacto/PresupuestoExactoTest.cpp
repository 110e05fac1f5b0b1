// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The work budget of the exact analyses: a chain whose fractions would take
// minutes is refused at once with the note, and the examples keep theirs.
// Nothing here is timed (the times are in bench/ExactoBench.cpp); a budget
// that let the big chains through would show as a test that never ends.
#include "exacto/AnalisisExacto.h"
#include "exacto/CadenaExacta.h"
#include "exacto/Sistema.h"
#include "markov/Estructura.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"
#include "CadenasPrueba.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace quenfor {
namespace {

// The note, or "" when the analysis gave its fractions.
template <typename Calculo>
std::string Nota(Calculo&& calculo)
{
    try {
        calculo();
    } catch (const ENoExacto& e) {
        return e.what();
    }
    return {};
}

// Every exact analysis the batch tool would run on the chain, by its
// command word, with its note: the ones a chain of this shape gets (steady,
// mean-times and fpt-variance need it irreducible; absorption, transient
// states), the powers for 5 steps from e1 to e2, the distribution from e1.
std::vector<std::pair<std::string, std::string>> Notas(const Hoja& hoja)
{
    const int m = hoja.Estados();
    auto p = std::make_unique<Matriz100>();
    LeerMatriz(hoja, *p, '.');
    const Estructura e = AnalizarEstructura(*p, m);
    Clases cerradas;
    for (int k = 0; k < e.cerradas; ++k)
        cerradas.push_back(e.clases[k].estados);
    const MatrizQ P = LeerMatrizExacta(hoja, '.');
    std::vector<std::pair<std::string, std::string>> notas;
    if (e.irreductible) {
        notas.emplace_back("steady", Nota([&] { EstadoEstableExacto(P); }));
        notas.emplace_back("mean-times", Nota([&] { TiemposPrimeraPasadaExactos(P); }));
        notas.emplace_back("fpt-variance", Nota([&] { VarianzaPasadaExacta(P); }));
    }
    notas.emplace_back("stationary", Nota([&] {
                           EstacionariasExactas(P, cerradas);
                           if (!e.irreductible)
                               LimiteCesaroExacto(P, cerradas, e.transitorios);
                       }));
    if (!e.transitorios.empty())
        notas.emplace_back("absorption", Nota([&] { AbsorcionExacta(P, cerradas, e.transitorios); }));
    notas.emplace_back("matrix 5", Nota([&] { PotenciaExacta(P, 5); }));
    notas.emplace_back("prob 1 2 5", Nota([&] { ProbNPasosExacta(P, 1, 2, 5); }));
    notas.emplace_back("first-passage 1 2 5", Nota([&] { ProbPrimeraPasadaExacta(P, 1, 2, 5); }));
    VectorQ uno(m);
    uno[0] = 1;
    notas.emplace_back("distribution 1 5", EvolucionExacta(P, uno, 5).nota);
    return notas;
}

const std::regex kNotaSistema(
    "Las fracciones exactas no se dan: tendrían hasta unas [1-9][0-9]* cifras y se "
    "tardaría demasiado en calcularlas");
const std::regex kNotaPotencia(
    "Las fracciones exactas no se dan para 5 pasos: tendrían unas [1-9][0-9]* cifras y "
    "se tardaría demasiado en calcularlas; con menos pasos sí se dan");

TEST(PresupuestoExactoTest, LosEjemplosDanTodasSusFracciones)
{
    int ejemplos = 0;
    for (const auto& entrada : std::filesystem::directory_iterator(QUENFOR_EXAMPLES)) {
        if (entrada.path().extension() != ".pcm")
            continue;
        ++ejemplos;
        Hoja hoja;
        LeerProblema(entrada.path().string(), hoja);
        for (const auto& [analisis, nota] : Notas(hoja))
            EXPECT_EQ(nota, "") << entrada.path().filename() << " " << analisis;
    }
    EXPECT_GE(ejemplos, 11);
}

// 100 states, 50 distinct primes of 25 bits in every row: the mean times
// alone took 387 s and 945 MB before the budget; every row its own primes,
// or the same primes in every row.
TEST(PresupuestoExactoTest, CincuentaPrimosPorFilaDanLaNota)
{
    for (const bool compartidos : {false, true}) {
        const Hoja hoja = CadenaPrimos(100, 50, 7, compartidos);
        for (const auto& [analisis, nota] : Notas(hoja)) {
            const std::string donde = (compartidos ? "compartidos " : "propios ") + analisis + ": " + nota;
            if (analisis == "matrix 5" || analisis == "prob 1 2 5" || analisis == "first-passage 1 2 5") {
                // With shared primes p_ij(5) and f_ij(5) are small enough.
                if (!compartidos || analisis == "matrix 5") {
                    EXPECT_TRUE(std::regex_match(nota, kNotaPotencia)) << donde;
                }
            } else if (analisis == "distribution 1 5") {
                // P over one denominator would itself be 150 MB: only the
                // starting row.
                if (!compartidos) {
                    EXPECT_EQ(nota,
                              "Las fracciones exactas se dan hasta el paso 0: después crecen demasiado para "
                              "calcularlas a tiempo");
                }
            } else {
                EXPECT_TRUE(std::regex_match(nota, kNotaSistema)) << donde;
            }
        }
    }
    // Two absorbing states: the inverse of I − Q on the other 98 is refused
    // too, for the absorption and the long-run table.
    Hoja hoja = CadenaPrimos(100, 50, 8);
    for (const int r : {1, 2})
        for (int c = 1; c <= 100; ++c)
            hoja.PonerCelda(c, r, c == r ? "1" : "0");
    int vistas = 0;
    for (const auto& [analisis, nota] : Notas(hoja))
        if (analisis == "absorption" || analisis == "stationary") {
            ++vistas;
            EXPECT_TRUE(std::regex_match(nota, kNotaSistema)) << analisis << ": " << nota;
        }
    EXPECT_EQ(vistas, 2);
}

// The budget is charged step by step from the numbers each step starts
// from: on this chain the mean times fit, and the variances, which go on
// from the same inverse to its square and fractions three times as long,
// are refused at that later step.
TEST(PresupuestoExactoTest, CadaPasoSeJuzgaPorLoQueDejoElAnterior)
{
    const MatrizQ P = LeerMatrizExacta(CadenaPrimos(30, 15, 5), '.');
    EXPECT_EQ(Nota([&] { TiemposPrimeraPasadaExactos(P); }), "");
    EXPECT_TRUE(std::regex_match(Nota([&] { VarianzaPasadaExacta(P); }), kNotaSistema));
}

// A chain whose rows do not sum to exactly 1 (one cell retyped with 12
// decimals, which the validation's tolerance lets through) gets the mean
// times from one system per target: all of them are charged before the
// first is solved, where one alone (the steady state's) fits.
TEST(PresupuestoExactoTest, LosSistemasDeTodosLosDestinosSeCobranAntes)
{
    Hoja hoja = CadenaPrimos(60, 5, 5);
    for (int c = 1; c <= 60; ++c)
        if (hoja.Celda(c, 1) != "0") {
            char texto[32];
            std::snprintf(texto, sizeof texto, "%.12f", LeerCeldaExacta(hoja.Celda(c, 1), '.').get_d());
            hoja.PonerCelda(c, 1, texto);
            break;
        }
    const MatrizQ P = LeerMatrizExacta(hoja, '.');
    ASSERT_EQ(FilaQueNoSumaUno(P), 0);
    EXPECT_EQ(Nota([&] { EstadoEstableExacto(P); }), "");
    EXPECT_TRUE(std::regex_match(Nota([&] { TiemposPrimeraPasadaExactos(P); }), kNotaSistema));
}

// Once the common denominator passed 2^1024 its logarithm came out infinite:
// every power from 2 steps was refused, with "tendrían unas
// -9223372036854775808 cifras".
TEST(PresupuestoExactoTest, DenominadorComunDeMasDe1024Bits)
{
    const MatrizQ P = LeerMatrizExacta(CadenaPrimos(50, 1, 3), '.');
    mpz_class D = 1;
    for (const mpq_class& q : P.v)
        mpz_lcm(D.get_mpz_t(), D.get_mpz_t(), q.get_den_mpz_t());
    ASSERT_GT(mpz_sizeinbase(D.get_mpz_t(), 2), 1024u);

    const MatrizQ P2 = ProductoExacto(P, P);
    EXPECT_EQ(PotenciaExacta(P, 2), P2);
    EXPECT_EQ(ProbNPasosExacta(P, 1, 7, 2), P2(0, 6));

    // The refusal names about n·log10(D) digits (each row of |P| sums to 1).
    const long n = 100000;
    const std::string nota = ErrorDe([&] { PotenciaExacta(P, n); });
    const std::regex forma(
        "Las fracciones exactas no se dan para 100000 pasos: tendrían unas ([0-9]+) cifras y se "
        "tardaría demasiado en calcularlas; con menos pasos sí se dan");
    std::smatch cifras;
    ASSERT_TRUE(std::regex_match(nota, cifras, forma)) << nota;
    const double esperadas = double(n) * double(mpz_sizeinbase(D.get_mpz_t(), 2)) * 0.30103;
    EXPECT_NEAR(std::stod(cifras[1].str()), esperadas, 0.002 * esperadas);
}

} // namespace
} // namespace quenfor
