// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// For the folder's own sources only, like Flint.h.

#include "exacto/Flint.h"

#include <string>

namespace quenfor {

// The exact work an analysis may do: about a second, in the units of the
// estimates below (about 4 ns each on the reference machine,
// docs/performance.md). The estimates come from the bit lengths of the
// numbers and the operation counts, never from the clock, so a chain gets
// the same answer, fractions or note, on every machine and every run. The
// heaviest analysis of examples/, the first-passage variances of
// densa100.pcm (0.9 s), is estimated at 1.7e8; the mean times of the
// benchmarks' 100-state chain typed with 12 decimals (2.3 s) at 5.9e8.
inline constexpr double kTrabajoMaximo = 3e8;

// A number of digits as the notes write it; never overflows.
std::string TextoCifras(double cifras);

// Work counted as an analysis goes: each heavy step states its estimated
// cost before it runs, from the sizes of the numbers it starts from (so a
// later step is judged by what the earlier ones really produced), and the
// step that would take the total past the limit raises ENoExacto with a
// note instead.
class Presupuesto {
public:
    explicit Presupuesto(double limite = kTrabajoMaximo) : limite_(limite) {}
    // `bits`: about the longest number the step would give, for the note.
    void Gastar(double trabajo, double bits);
    // The same without the note: false, and nothing spent, when it would
    // not fit.
    bool Cabe(double trabajo);
    double gastado() const { return gastado_; }

private:
    double limite_;
    double gastado_ = 0;
};

// The sizes that decide a system's cost: the longest entry, in bits, once
// FLINT has cleared each row of denominators (what its elimination works
// on), and a bound on the bits of the numerators and denominators of the
// solution and of the inverse (Hadamard's bound on the determinant,
// whichever way of clearing gives the smaller).
struct TamanoSistema {
    double bitsEntrada = 0;
    double bitsSolucion = 0;
};
TamanoSistema Tamano(const MatrizF& a);

// Estimated work of FLINT's steps on m × m systems.
double TrabajoInversa(int m, const TamanoSistema& t);
double TrabajoSolucion(int m, int columnas, const TamanoSistema& t);
// An integer product (f × i)·(i × c) of entries of the given bits.
double TrabajoProducto(int f, int i, int c, double bitsA, double bitsB);
// Reducing `cuantas` fractions whose parts have about `bits` bits.
double TrabajoReducir(double cuantas, double bits);

// The longest entry of a matrix, in bits.
double BitsMaximos(const MatrizZ& a);
double BitsMaximos(const MatrizF& a);

} // namespace quenfor
