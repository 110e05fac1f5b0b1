// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <functional>
#include <vector>

namespace quenfor {

// f(n) of the first-passage recursion from its two sequences (index 0
// unused, k = 1 … n): f(k) = p_ij(k) − Σ_{l=1}^{k−1} f(l)·p_jj(k−l), each
// product and difference in extended precision and the running value rounded
// to double after every term, in ascending l. Throws EOverflow when an f(k)
// leaves the double range.
//
// PrimeraPasadaLiteral is that loop as written. PrimeraPasada gives the same
// doubles much faster: terms whose f(l) is exactly zero are skipped (they
// change nothing but the sign of a zero, which is minded), the f(l), and
// p_jj where it has a subnormal, are held in extended precision so that no
// multiply takes a subnormal double, several k advance together (over two cores with an Ayudante), and once
// the sequences repeat with period `periodo` (a hint: 0 when unknown; it is
// checked), the first terms of the sums of all k in one residue class are
// summed once for them all, so the work grows as n times the length of the
// sequences' prefix and period, not as n². `comprobar` is called now and
// then (it may throw to cancel); `estimar`, once before the sum, with the
// seconds SegundosPrimeraPasada expects it to take.
double PrimeraPasadaLiteral(const std::vector<double>& pij, const std::vector<double>& pjj, long n);
// Every f(1) … f(n) of that loop (index 0 unused).
std::vector<double> PrimerasPasadasLiterales(const std::vector<double>& pij, const std::vector<double>& pjj, long n);
class Ayudante;
double PrimeraPasada(const std::vector<double>& pij, const std::vector<double>& pjj, long n, long periodo,
                     const std::function<void()>& comprobar, Ayudante* ayudante = nullptr,
                     const std::function<void(double)>& estimar = nullptr);

// About how long the sum of n steps takes when the sequences repeat with
// `periodo` from `inicio` on (beyond n: they do not repeat in time): up to
// the repeat it grows as n², past it as n times the repeat's start.
double SegundosPrimeraPasada(long n, long inicio, long periodo, bool dosNucleos);

// Throws EEntradaNoValida, before anything is computed, when n steps need
// more memory than this machine can sensibly give (the two sequences and the
// f(k) take a few tens of bytes per step).
void ComprobarMemoriaPrimeraPasada(long n);

// The bytes ComprobarMemoriaPrimeraPasada allows: half of the machine's
// memory, or of the process's address-space limit when lower.
unsigned long long MemoriaDisponible();

} // namespace quenfor
