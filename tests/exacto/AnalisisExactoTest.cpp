// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/AnalisisExacto.h"
#include "exacto/Sistema.h"
#include "exacto/TextoFraccion.h"
#include "markov/Analisis.h"
#include "markov/LUUnit.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"
#include "report/NumberFormat.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"
#include "CadenasPrueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace quenfor {
namespace {

Hoja Ejemplo(const std::string& nombre)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + nombre, hoja);
    return hoja;
}

struct Cadena {
    std::string nombre;
    Hoja hoja;
    bool sinNegativas = true;
};

// The irreducible chains of examples/ and some typed with four decimals,
// dense and sparse, small and large, and one with a negative entry.
std::vector<Cadena> CadenasIrreducibles()
{
    std::vector<Cadena> cadenas;
    for (const char* f :
         {"tiempo.pcm", "marcas.pcm", "marcas3.pcm", "periodica.pcm", "paseo10.pcm", "densa100.pcm", "dispersa100.pcm"})
        cadenas.push_back({f, Ejemplo(f)});
    for (const auto& [m, porFila] : {std::pair{5, 0}, {20, 0}, {20, 3}, {60, 5}})
        cadenas.push_back({"cuatro decimales " + std::to_string(m) + "/" + std::to_string(porFila),
                           CadenaCuatroDecimales(m, 7u * m + porFila, porFila)});
    // A negative entry: the "Resolver" analyses accept it when its row sums to 1.
    cadenas.push_back({"negativa", HojaDe({{"1.5", "-0.5"}, {"1/3", "2/3"}}), false});
    return cadenas;
}

void CercaRelativo(double flotante, const mpq_class& exacto, const std::string& donde)
{
    const double e = exacto.get_d();
    EXPECT_LE(std::fabs(flotante - e), 1e-12 * std::fabs(e)) << donde << ": " << flotante << " vs " << exacto.get_str();
}

// The floating-point answers of the program agree with the exact ones to a
// relative 1e-12: where they do not, the floating-point routine is at fault.
TEST(CruceExactoTest, EstadoEstableYTiemposDePrimeraPasada)
{
    for (const Cadena& c : CadenasIrreducibles()) {
        const int m = c.hoja.Estados();
        const MatrizQ P = LeerMatrizExacta(c.hoja, '.');
        Analisis a('.');
        std::string mensaje;
        ASSERT_TRUE(ValidarMatriz(c.hoja, a.MatrizP(), '.', mensaje)) << c.nombre;

        // The steady state's own system, solved by the program's solver.
        const VectorQ pi = EstadoEstableExacto(P);
        Matriz100 A{};
        Vector100 b{};
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                A[i][j] = i == m - 1 ? 1 : (i == j ? 1 - a.MatrizP()[j][i] : -a.MatrizP()[j][i]);
        b[m - 1] = 1;
        ResolverLU(m, A, b);
        mpq_class suma = 0;
        for (int j = 0; j < m; ++j) {
            CercaRelativo(b[j], pi[j], c.nombre + " p" + std::to_string(j + 1));
            if (c.sinNegativas) {
                EXPECT_GT(pi[j], 0) << c.nombre;
            }
            suma += pi[j];
        }
        EXPECT_EQ(suma, 1) << c.nombre;

        // The report's lines are the exact values, rounded.
        const std::vector<std::string> lineas = Analizar(a, "steady", c.hoja).lineas;
        for (int j = 0; j < m; ++j)
            EXPECT_EQ(lineas[j + 1], "p" + std::to_string(j + 1) + " = " + FormatoValor(pi[j].get_d(), '.'))
                << c.nombre;

        const MatrizQ M = TiemposPrimeraPasadaExactos(P);
        a.TiemposPrimeraPasada(m);
        for (int r = 0; r < m; ++r) {
            EXPECT_EQ(M(r, r) * pi[r], 1) << c.nombre;
            for (int t = 0; t < m; ++t)
                CercaRelativo(a.MatrizN()[r][t], M(r, t),
                              c.nombre + " m" + std::to_string(r + 1) + "," + std::to_string(t + 1));
        }
    }
}

// Two transitions of 1e-5 make the equations ill-conditioned: rounding the
// entries to doubles moves the answers a hundred thousand times more than
// rounding an answer does, so here the program can only promise about 1e-11.
TEST(CruceExactoTest, TransicionesRarasDentroDeSuCondicion)
{
    const Hoja hoja = HojaDe({{"0.99999", "0.00001", "0"}, {"0", "0.9", "0.1"}, {"0.00002", "0.5", "0.49998"}});
    const MatrizQ M = TiemposPrimeraPasadaExactos(LeerMatrizExacta(hoja, '.'));
    Analisis a('.');
    std::string mensaje;
    ASSERT_TRUE(ValidarMatriz(hoja, a.MatrizP(), '.', mensaje));
    a.TiemposPrimeraPasada(3);
    EXPECT_EQ(M(0, 1), 100000);
    for (int r = 0; r < 3; ++r)
        for (int t = 0; t < 3; ++t) {
            const double e = M(r, t).get_d();
            EXPECT_LE(std::fabs(a.MatrizN()[r][t] - e), 1e-10 * e) << r << " " << t;
        }
}

TEST(EstadoEstableExactoTest, FraccionesConocidas)
{
    const auto textos = [](const VectorQ& v) {
        std::vector<std::string> t;
        for (const mpq_class& q : v)
            t.push_back(TextoFraccion(q));
        return t;
    };
    using T = std::vector<std::string>;
    EXPECT_EQ(textos(EstadoEstableExacto(LeerMatrizExacta(Ejemplo("marcas3.pcm"), '.'))), (T{"4/9", "1/3", "2/9"}));
    EXPECT_EQ(textos(EstadoEstableExacto(LeerMatrizExacta(Ejemplo("tiempo.pcm"), ','))), (T{"3/4", "1/4"}));
    EXPECT_EQ(textos(EstadoEstableExacto(LeerMatrizExacta(Ejemplo("periodica.pcm"), '.'))),
              (T{"5/14", "3/14", "1/7", "2/7"}));
    const VectorQ paseo = EstadoEstableExacto(LeerMatrizExacta(Ejemplo("paseo10.pcm"), '.'));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(paseo[i], mpq_class(1 << i, 1023));
    EXPECT_EQ(textos(EstadoEstableExacto(LeerMatrizExacta(HojaDe({{"1"}}), '.'))), (T{"1"}));
    // Two absorbing states: no single answer, so no fractions.
    const MatrizQ ruina = LeerMatrizExacta(Ejemplo("ruina.pcm"), '.');
    EXPECT_THROW(EstadoEstableExacto(ruina), ENoExacto);
    EXPECT_THROW(TiemposPrimeraPasadaExactos(ruina), ENoExacto);
}

// Rows that pass the validation without summing to exactly 1 take the
// literal systems, one per target, and still agree with the program.
TEST(TiemposPrimeraPasadaExactosTest, FilasQueNoSumanUnoExactamente)
{
    const Hoja hoja =
        HojaDe({{"0.333333", "0.333333", "0.333334"}, {"0.5", "0.2499995", "0.25"}, {"1/3", "1/3", "1/3"}});
    const MatrizQ P = LeerMatrizExacta(hoja, '.');
    ASSERT_EQ(FilaQueNoSumaUno(P), 1);
    Analisis a('.');
    std::string mensaje;
    ASSERT_TRUE(ValidarMatriz(hoja, a.MatrizP(), '.', mensaje));
    a.TiemposPrimeraPasada(3);
    const MatrizQ M = TiemposPrimeraPasadaExactos(P);
    for (int r = 0; r < 3; ++r)
        for (int t = 0; t < 3; ++t)
            CercaRelativo(a.MatrizN()[r][t], M(r, t), "m" + std::to_string(r + 1) + std::to_string(t + 1));
}

MatrizQ ProductoLiteral(const MatrizQ& A, const MatrizQ& B)
{
    MatrizQ C(A.filas, B.columnas);
    for (int i = 0; i < A.filas; ++i)
        for (int j = 0; j < B.columnas; ++j)
            for (int k = 0; k < A.columnas; ++k)
                C(i, j) += A(i, k) * B(k, j);
    return C;
}

// f_ij(n) by its definition: p_ij(n) minus the earlier first visits followed
// by a return to j in the remaining steps.
mpq_class PrimeraPasadaPorDefinicion(const std::vector<MatrizQ>& potencias, int i, int j, int n)
{
    std::vector<mpq_class> f(n + 1);
    for (int k = 1; k <= n; ++k) {
        f[k] = potencias[k](i, j);
        for (int l = 1; l < k; ++l)
            f[k] -= f[l] * potencias[k - l](j, j);
    }
    return f[n];
}

TEST(PotenciaExactaTest, PotenciasYProbabilidadesDePasos)
{
    // A negative entry too: the "Resolver" analyses accept it.
    for (const Hoja& hoja : {Ejemplo("marcas3.pcm"), Ejemplo("periodica.pcm"), Ejemplo("ruina.pcm"),
                             HojaDe({{"1.5", "-0.5"}, {"1/3", "2/3"}}), CadenaCuatroDecimales(6, 3)}) {
        const MatrizQ P = LeerMatrizExacta(hoja, '.');
        const int m = P.filas;
        std::vector<MatrizQ> potencias{MatrizQ(), P};
        for (int n = 2; n <= 40; ++n)
            potencias.push_back(ProductoLiteral(potencias.back(), P));
        for (const int n : {-3, 0, 1, 2, 3, 7, 40}) {
            const MatrizQ& esperada = potencias[std::max(n, 1)];
            EXPECT_EQ(PotenciaExacta(P, n), esperada) << n;
            for (int i = 1; i <= m; ++i)
                for (int j = 1; j <= m; ++j) {
                    EXPECT_EQ(ProbNPasosExacta(P, i, j, n), esperada(i - 1, j - 1)) << n;
                    EXPECT_EQ(ProbPrimeraPasadaExacta(P, i, j, n),
                              PrimeraPasadaPorDefinicion(potencias, i - 1, j - 1, std::max(n, 1)))
                        << n << " " << i << " " << j;
                }
        }
    }
}

// p_ij(n) and f_ij(n) take vector products for few steps and repeated
// squaring for many; both paths give the same fraction.
TEST(PotenciaExactaTest, LosDosCaminosCoinciden)
{
    const MatrizQ P = LeerMatrizExacta(CadenaCuatroDecimales(3, 11), '.');
    const int n = 200; // vector products for 3 states below about 2·3·log2(n) steps
    const MatrizQ Pn = PotenciaExacta(P, n);
    EXPECT_EQ(ProbNPasosExacta(P, 1, 3, n), Pn(0, 2));
    EXPECT_EQ(ProbNPasosExacta(P, 2, 2, 5),
              ProductoLiteral(ProductoLiteral(P, P), ProductoLiteral(ProductoLiteral(P, P), P))(1, 1));
    // f(n) = Σ_k p_ik f_kj(n−1) over k ≠ j links two sizes of n.
    for (const int pasos : {5, 300}) {
        mpq_class suma = 0;
        for (int k = 1; k <= 3; ++k)
            if (k != 3)
                suma += P(0, k - 1) * ProbPrimeraPasadaExacta(P, k, 3, pasos - 1);
        EXPECT_EQ(ProbPrimeraPasadaExacta(P, 1, 3, pasos), suma) << pasos;
    }
}

TEST(PotenciaExactaTest, PresupuestoCancelarYSinCrecimiento)
{
    const MatrizQ P = LeerMatrizExacta(CadenaCuatroDecimales(20, 5), '.');
    // Fractions of millions of digits are refused at once, with the note.
    EXPECT_EQ(
        ErrorDe([&] { PotenciaExacta(P, 1000000); }).rfind("Las fracciones exactas no se dan para 1000000 pasos", 0),
        0u);
    EXPECT_THROW(ProbNPasosExacta(P, 1, 2, 100000000), ENoExacto);
    EXPECT_THROW(ProbPrimeraPasadaExacta(P, 1, 2, 100000000), ENoExacto);
    // A set flag ends the work.
    std::atomic<bool> cancelar{true};
    EXPECT_THROW(PotenciaExacta(P, 50, &cancelar), ECancelado);
    EXPECT_THROW(ProbNPasosExacta(P, 1, 2, 50, &cancelar), ECancelado);
    EXPECT_THROW(TiemposPrimeraPasadaExactos(P, &cancelar), ECancelado);
    // A 0/1 chain's fractions never grow: any number of steps is fine.
    const MatrizQ ciclo = LeerMatrizExacta(HojaDe({{"0", "1", "0"}, {"0", "0", "1"}, {"1", "0", "0"}}), '.');
    EXPECT_EQ(ProbNPasosExacta(ciclo, 1, 2, 2147483647), 1); // 2^31 − 1 ≡ 1 (mod 3)
    EXPECT_EQ(ProbPrimeraPasadaExacta(ciclo, 1, 1, 2147483647), 0);
    EXPECT_EQ(ProbPrimeraPasadaExacta(ciclo, 1, 1, 3), 1);
    EXPECT_EQ(PotenciaExacta(ciclo, 2147483646)(0, 0), 1);
    // States outside the chain.
    EXPECT_THROW(ProbNPasosExacta(ciclo, 0, 1, 2), EEntradaNoValida);
    EXPECT_THROW(ProbPrimeraPasadaExacta(ciclo, 1, 4, 2), EEntradaNoValida);
}

TEST(SistemaExactoTest, FlintYBareissDanLaMismaSolucion)
{
    for (const int m : {1, 2, 7, 30}) {
        const MatrizQ P = LeerMatrizExacta(CadenaCuatroDecimales(m, 17u + m), '.');
        MatrizQ A(m, m), B(m, 2);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j)
                A(i, j) = (i == j ? 1 : 0) - P(i, j) / 2;
            B(i, 0) = 1;
            B(i, 1) = mpq_class(i, 7);
            B(i, 1).canonicalize();
        }
        const auto flint = ResolverExacto(A, B);
        const auto bareiss = ResolverBareiss(A, B);
        ASSERT_TRUE(flint && bareiss) << m;
        EXPECT_EQ(*flint, *bareiss) << m;
        EXPECT_EQ(ProductoExacto(A, *flint), B) << m;
        const auto inversa = InversaExacta(A);
        ASSERT_TRUE(inversa);
        EXPECT_EQ(ProductoLiteral(*inversa, A), ProductoExacto(A, *inversa));
    }
    // Singular: two equal rows.
    MatrizQ S(3, 3), b(3, 1);
    for (int j = 0; j < 3; ++j) {
        S(0, j) = S(1, j) = mpq_class(j + 1, 3);
        S(2, j) = j;
    }
    EXPECT_FALSE(ResolverExacto(S, b));
    EXPECT_FALSE(ResolverBareiss(S, b));
    EXPECT_FALSE(InversaExacta(S));
}

} // namespace
} // namespace quenfor
