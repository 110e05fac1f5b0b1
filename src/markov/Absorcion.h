// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Estructura.h"

#include <vector>

namespace quenfor {

// A dense table of doubles, row-major, rows × columnas.
struct Tabla2D {
    int filas = 0, columnas = 0;
    std::vector<double> v;
    Tabla2D() = default;
    Tabla2D(int f, int c) : filas(f), columnas(c), v(static_cast<std::size_t>(f) * c, 0.0) {}
    double& operator()(int f, int c) { return v[static_cast<std::size_t>(f) * columnas + c]; }
    double operator()(int f, int c) const { return v[static_cast<std::size_t>(f) * columnas + c]; }
};

// Raises EOverflow when a result left the double range or came out NaN: a
// chain that almost never moves on has times beyond it.
void ComprobarFinitos(const std::vector<double>& v);

// The weights, mean and weighted spread (sum of weight × (value - mean)^2)
// of the values that `recorrer(f)` hands to f(weight, value), weights not
// negative. The mean is a sum of non-negative terms over their total; values
// that are all equal give exactly that value and a spread of exactly 0, so
// no second moment minus a squared mean ever cancels.
// Summed in T (extended precision by default), whatever the values' type.
template <typename T = long double>
struct Mezcla {
    T peso = 0, media = 0, cuadrados = 0;
};

template <typename T = long double, typename Recorrer>
Mezcla<T> MezclaDe(const Recorrer& recorrer)
{
    Mezcla<T> r;
    T suma = 0, primero = 0;
    bool iguales = true, alguno = false;
    recorrer([&](T p, T v) {
        r.peso += p;
        suma += p * v;
        iguales = iguales && (!alguno || v == primero);
        if (!alguno)
            primero = v;
        alguno = true;
    });
    if (iguales) {
        r.media = primero;
        return r;
    }
    r.media = suma / r.peso;
    recorrer([&](T p, T v) { r.cuadrados += p * (v - r.media) * (v - r.media); });
    return r;
}

// For every state outside `destino`, the number of steps its first visit to
// `destino` takes when every walk along positive entries gives the same
// number, and -1 when it varies (a cycle on the way, or branches of different
// lengths). These are the times of variance exactly 0, told from the graph
// alone; states in `destino` get 0.
std::vector<int> PasosFijos(const Matriz100& P, int m, const std::vector<char>& destino);

// The mean and variance of the number of steps to reach `destino` from
// every other state (0 on `destino`), every state outside it able to reach
// it. Slower than an elimination with one right-hand side (each entry of
// the reduced chain carries a mean and a variance), but every quantity is
// built from non-negative terms and from differences of means of single
// jumps only, so it holds its accuracy where times are huge and close
// together (entries of 1e-13 in series). It works in extended precision:
// the means of the jumps mix times of very different sizes, and doubles
// lost up to seven digits on a chain with three entries of 1e-13 in series.
// Raises EZeroDivide if a pivot underflows.
struct TiemposHasta {
    std::vector<long double> media, varianza;
};
TiemposHasta TiemposHastaDestino(const Matriz100& P, int m, const std::vector<char>& destino);

// Solves (I - Q) X = B, Q the block of P on the transient states (in the
// order of e.transitorios), B's rows in that order and not negative. The
// elimination keeps every quantity a sum of non-negative terms (each pivot is
// what its row leaves to the closed classes and to the states not yet
// eliminated, never 1 - Q(i, i)), so X is never negative and keeps its
// relative accuracy however close to 1 the chain stays among its transient
// states. Raises EZeroDivide if a pivot underflows to zero.
Tabla2D ResolverTransitorios(const Matriz100& P, const Estructura& e, Tabla2D B);

// The same elimination for any sub-stochastic chain: q holds its jumps between
// its states (the diagonal is not read), salida what each state sends out of
// them, and (I - q) X = B is solved with the pivots each row's outgoing mass.
Tabla2D ResolverSalidas(Tabla2D q, std::vector<double> salida, Tabla2D B);

// The probability of ending in each closed class, for every state (m ×
// e.cerradas): 1 or 0 for states in closed classes.
Tabla2D ProbabilidadesFinales(const Matriz100& P, const Estructura& e);

// Everything about the time spent among the transient states. Rows and
// columns follow e.transitorios.
struct Absorcion {
    std::vector<int> transitorios;
    Tabla2D N;                    // the fundamental matrix (I - Q)^-1: expected visits
    std::vector<double> pasos;    // expected steps before entering a closed class
    std::vector<double> varianza; // the variance of that number of steps
    Tabla2D probabilidad;         // transitorios × e.cerradas: where the chain ends
};

// For a chain without transient states every table is empty.
Absorcion CalcularAbsorcion(const Matriz100& P, const Estructura& e);

} // namespace quenfor
