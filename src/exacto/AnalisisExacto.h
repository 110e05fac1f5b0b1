// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "exacto/Racional.h"

#include <atomic>

namespace quenfor {

// The analyses of the "Resolver" menu in exact rationals, on the matrix of
// LeerMatrizExacta. Each solves the same equations as its floating-point
// routine in Analisis, so the decimals are these fractions rounded. Where no
// exact answer can be given, or it would take more than about a second's
// work by an estimate from the numbers' lengths (Presupuesto.h), they raise
// ENoExacto with a note for the report; long work polls `cancelar` (may be
// null) and raises ECancelado.

// p1 … pm of EstadoEstable: π(I − P) = 0 with its last equation replaced by
// π1 + … + πm = 1.
VectorQ EstadoEstableExacto(const MatrizQ& P);

// TiemposPrimeraPasada's table: entry (r, t) is the expected number of steps
// from state r to first reach t, counted from 0; the diagonal holds the mean
// return times.
MatrizQ TiemposPrimeraPasadaExactos(const MatrizQ& P, const std::atomic<bool>* cancelar = nullptr);

// Pⁿ (P itself for n ≤ 1). The fractions of Pⁿ grow with n; beyond a budget
// of work and size the answer is refused with ENoExacto, never stalled on.
MatrizQ PotenciaExacta(const MatrizQ& P, long n, const std::atomic<bool>* cancelar = nullptr);

// p_ij(n), states numbered from 1 like ProbNPasos; P's entry for n ≤ 1.
mpq_class ProbNPasosExacta(const MatrizQ& P, int i, int j, long n, const std::atomic<bool>* cancelar = nullptr);

// f_ij(n), the probability that the first visit to j from i takes exactly n
// steps; states from 1 like ProbPrimeraPasada, P's entry for n ≤ 1.
mpq_class ProbPrimeraPasadaExacta(const MatrizQ& P, int i, int j, long n, const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
