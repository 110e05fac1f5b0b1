// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/CadenaExacta.h"
#include "exacto/AnalisisExacto.h"
#include "exacto/Sistema.h"
#include "problem/ProblemFile.h"

#include "AyudasPrueba.h"
#include "CadenasPrueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace quenfor {
namespace {

MatrizQ Matriz(std::initializer_list<std::initializer_list<std::string>> filas)
{
    return LeerMatrizExacta(HojaDe(filas), '.');
}

MatrizQ Ruina()
{
    return Matriz({{"1", "0", "0", "0", "0"},
                   {"0.6", "0", "0.4", "0", "0"},
                   {"0", "0.6", "0", "0.4", "0"},
                   {"0", "0", "0.6", "0", "0.4"},
                   {"0", "0", "0", "0", "1"}});
}

// Gambler's ruin from 1, 2 or 3 euros of 4, winning each bet with 2/5: the
// textbook answers, by the formulas for a walk with r = q/p = 3/2.
TEST(AbsorcionExactaTest, RuinaDelJugador)
{
    const AbsorcionQ r = AbsorcionExacta(Ruina(), {{0}, {4}}, {1, 2, 3});
    // P(reach 4 from k) = (1 − r^k) / (1 − r^4) with r = 3/2.
    const mpq_class ra(3, 2);
    const auto gana = [&](int k) {
        mpq_class rk = 1, r4 = 1;
        for (int i = 0; i < k; ++i)
            rk *= ra;
        for (int i = 0; i < 4; ++i)
            r4 *= ra;
        return mpq_class((1 - rk) / (1 - r4));
    };
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(r.probabilidades(k - 1, 1), gana(k)) << k;
        EXPECT_EQ(r.probabilidades(k - 1, 0) + r.probabilidades(k - 1, 1), 1) << k;
        // Expected duration: k/(q−p) − 4/(q−p) · P(reach 4).
        EXPECT_EQ(r.pasos[k - 1], mpq_class(k) * 5 - 20 * gana(k)) << k;
    }
    // (I − Q)·N = I, Q the moves among the transient states e2 … e4.
    const MatrizQ P = Ruina();
    MatrizQ IQ(3, 3), I(3, 3);
    for (int i = 0; i < 3; ++i) {
        I(i, i) = 1;
        for (int j = 0; j < 3; ++j)
            IQ(i, j) = (i == j ? 1 : 0) - P(i + 1, j + 1);
    }
    EXPECT_EQ(ProductoExacto(IQ, r.N), I);
    // Second moments from their own equations, s = 1 + Q·(2·pasos + s), that
    // is (I − Q)·s = 1 + 2·Q·pasos, solved by the other method.
    MatrizQ b(3, 1);
    for (int i = 0; i < 3; ++i) {
        b(i, 0) = 1;
        for (int k = 0; k < 3; ++k)
            b(i, 0) += 2 * P(i + 1, k + 1) * r.pasos[k];
    }
    const MatrizQ s = *ResolverBareiss(IQ, b);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.varianza[i], s(i, 0) - r.pasos[i] * r.pasos[i]) << i;
    EXPECT_GT(r.varianza[1], 0);
}

// The variance of the time to absorption from its definition on a chain
// where it is known: one transient state left with probability 1/4 each step
// takes a geometric time, variance (1 − p)/p² = 12.
TEST(AbsorcionExactaTest, TiempoGeometricoYSinTransitorios)
{
    const AbsorcionQ r = AbsorcionExacta(Matriz({{"3/4", "1/4"}, {"0", "1"}}), {{1}}, {0});
    EXPECT_EQ(r.pasos, (VectorQ{4}));
    EXPECT_EQ(r.varianza, (VectorQ{12}));
    EXPECT_EQ(r.N(0, 0), 4);
    const AbsorcionQ nada = AbsorcionExacta(Matriz({{"0", "1"}, {"1", "0"}}), {{0, 1}}, {});
    EXPECT_TRUE(nada.pasos.empty());
    EXPECT_EQ(nada.N.filas, 0);
}

// Two closed classes, {e1, e2} of period 2 and {e3, e4, e5} of period 3,
// and a transient e6 that goes to each with 1/3 or stays.
MatrizQ DosClases()
{
    return Matriz({{"0", "1", "0", "0", "0", "0"},
                   {"1", "0", "0", "0", "0", "0"},
                   {"0", "0", "0", "1", "0", "0"},
                   {"0", "0", "0", "0", "1", "0"},
                   {"0", "0", "1", "0", "0", "0"},
                   {"1/6", "1/6", "1/3", "0", "0", "1/3"}});
}

TEST(EstacionariasExactasTest, UnaPorClaseCerradaYElLimiteDeCesaro)
{
    const Clases cerradas{{0, 1}, {2, 3, 4}};
    const std::vector<VectorQ> pis = EstacionariasExactas(DosClases(), cerradas);
    ASSERT_EQ(pis.size(), 2u);
    const mpq_class t(1, 3), h(1, 2);
    EXPECT_EQ(pis[0], (VectorQ{h, h, 0, 0, 0, 0}));
    EXPECT_EQ(pis[1], (VectorQ{0, 0, t, t, t, 0}));

    const MatrizQ L = LimiteCesaroExacto(DosClases(), cerradas, {5});
    // From e6: half the time ends in each class.
    EXPECT_EQ(L(5, 0), mpq_class(1, 4));
    EXPECT_EQ(L(5, 2), mpq_class(1, 6));
    EXPECT_EQ(L(5, 5), 0);
    EXPECT_EQ(L(0, 1), h);
    EXPECT_EQ(L(3, 4), t);
    EXPECT_EQ(L(0, 2), 0);
    // The Cesàro limit is a fixed point: L·P = L.
    EXPECT_EQ(ProductoExacto(L, DosClases()), L);
}

// Means and variances by two linear systems per target, from their
// definitions: m_ij = 1 + Σ_{k≠j} p_ik m_kj, s_ij = 1 + Σ_{k≠j} p_ik (2 m_kj + s_kj).
PasadaQ PasadaPorSistemas(const MatrizQ& P)
{
    const int m = P.filas;
    PasadaQ r{MatrizQ(m, m), MatrizQ(m, m)};
    for (int j = 0; j < m; ++j) {
        MatrizQ A(m, m), uno(m, 1);
        for (int i = 0; i < m; ++i) {
            uno(i, 0) = 1;
            for (int k = 0; k < m; ++k)
                A(i, k) = (i == k ? 1 : 0) - (k == j ? 0 : P(i, k));
        }
        const MatrizQ medias = *ResolverBareiss(A, uno);
        MatrizQ b(m, 1);
        for (int i = 0; i < m; ++i) {
            b(i, 0) = 1;
            for (int k = 0; k < m; ++k)
                if (k != j)
                    b(i, 0) += 2 * P(i, k) * medias(k, 0);
        }
        const MatrizQ s = *ResolverBareiss(A, b);
        for (int i = 0; i < m; ++i) {
            r.media(i, j) = medias(i, 0);
            r.varianza(i, j) = s(i, 0) - medias(i, 0) * medias(i, 0);
        }
    }
    return r;
}

TEST(VarianzaPasadaExactaTest, IgualAlSistemaDeCadaDestino)
{
    for (const MatrizQ& P :
         {Matriz({{"0.8", "0.2"}, {"0.6", "0.4"}}), LeerMatrizExacta(CadenaCuatroDecimales(6, 2), '.'),
          LeerMatrizExacta(CadenaCuatroDecimales(9, 4, 3), '.'),
          Matriz(
              {{"0", "1/2", "0", "1/2"}, {"1/3", "0", "2/3", "0"}, {"0", "1/4", "0", "3/4"}, {"1", "0", "0", "0"}})}) {
        const PasadaQ r = VarianzaPasadaExacta(P), esperada = PasadaPorSistemas(P);
        EXPECT_EQ(r.media, esperada.media);
        EXPECT_EQ(TiemposPrimeraPasadaExactos(P), esperada.media);
        EXPECT_EQ(r.varianza, esperada.varianza);
    }
    // Leaving e1 with probability 1/5 a step: geometric, variance (1 − p)/p².
    EXPECT_EQ(VarianzaPasadaExacta(Matriz({{"0.8", "0.2"}, {"0.6", "0.4"}})).varianza(0, 1), 20);
    // Not irreducible, or rows not summing to exactly 1: no fractions.
    EXPECT_THROW(VarianzaPasadaExacta(Ruina()), ENoExacto);
    EXPECT_THROW(VarianzaPasadaExacta(Matriz({{"1", "0"}, {"0.5", "0.5"}})), ENoExacto);
    const MatrizQ casi = Matriz({{"0.333333", "0.666666"}, {"1/3", "2/3"}});
    const std::string nota = "Las fracciones exactas no se dan: la fila de e1 suma 999999/1000000 y no exactamente 1";
    EXPECT_EQ(ErrorDe([&] { VarianzaPasadaExacta(casi); }), nota);
    EXPECT_EQ(ErrorDe([&] { EstacionariasExactas(casi, {{0, 1}}); }), nota);
    EXPECT_EQ(ErrorDe([&] { AbsorcionExacta(casi, {}, {0, 1}); }), nota);
    EXPECT_NO_THROW(ExigirFilasQueSumanUno(Matriz({{"0.3", "0.7"}, {"1/3", "2/3"}})));
}

TEST(EvolucionExactaTest, FilasDeLasPotenciasYPresupuesto)
{
    const MatrizQ P = LeerMatrizExacta(CadenaCuatroDecimales(4, 9), '.');
    const VectorQ inicial{mpq_class(1, 3), 0, mpq_class(2, 3), 0};
    const EvolucionQ r = EvolucionExacta(P, inicial, 12);
    ASSERT_EQ(r.filas.size(), 13u);
    EXPECT_TRUE(r.nota.empty());
    EXPECT_EQ(r.filas[0], inicial);
    const MatrizQ P12 = PotenciaExacta(P, 12);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(r.filas[12][j], inicial[0] * P12(0, j) + inicial[2] * P12(2, j));

    // Fractions that grow without end stop short of n with the note.
    const MatrizQ grande = LeerMatrizExacta(CadenaCuatroDecimales(30, 3), '.');
    VectorQ uno(30);
    uno[0] = 1;
    const EvolucionQ corta = EvolucionExacta(grande, uno, 100000);
    EXPECT_LT(corta.filas.size(), 100001u);
    EXPECT_EQ(corta.nota, "Las fracciones exactas se dan hasta el paso " + std::to_string(corta.filas.size() - 1) +
                              ": después crecen demasiado para calcularlas a tiempo");
    std::atomic<bool> cancelar{true};
    EXPECT_THROW(EvolucionExacta(P, inicial, 5, &cancelar), ECancelado);
    EXPECT_THROW(EvolucionExacta(P, VectorQ{1, 0}, 5), EEntradaNoValida);
}

} // namespace
} // namespace quenfor
