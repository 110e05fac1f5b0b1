#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
"""Times SymPy's DiscreteMarkovChain.stationary_distribution() on the ring
walk of ParametricoBench.cpp (Camino): m states, parameters a and b, a/3
to the next state, b/3 to the one before, the rest stays; with --saltos,
also a*b/3 to state (7i + 3) mod m, as BM_ParametricoSaltos40. The program never uses
SymPy; this is the yardstick docs/performance.md compares with.

    python3 bench/sympy-estacionaria.py [m] [--saltos]   (m = 40 by default)
"""
import sys
import time

import sympy
from sympy.stats import DiscreteMarkovChain


def camino(m, a, b, saltos):
    P = sympy.zeros(m, m)
    for i in range(m):
        P[i, i] += 1
        if i + 1 < m:
            P[i, i + 1] = a / 3
            P[i, i] -= a / 3
        if i > 0:
            P[i, i - 1] = b / 3
            P[i, i] -= b / 3
        if saltos:
            P[i, (7 * i + 3) % m] += a * b / 3
            P[i, i] -= a * b / 3
    return P


def main():
    numeros = [x for x in sys.argv[1:] if x != "--saltos"]
    m = int(numeros[0]) if numeros else 40
    saltos = "--saltos" in sys.argv[1:]
    a, b = sympy.symbols("a b", positive=True)
    cadena = DiscreteMarkovChain("X", list(range(m)), camino(m, a, b, saltos))
    inicio = time.perf_counter()
    pi = cadena.stationary_distribution()
    medio = time.perf_counter()
    # Reduced as quenfor gives its formulas (numerator and denominator
    # without a common factor).
    pi = [sympy.cancel(x) for x in pi]
    fin = time.perf_counter()
    print(f"SymPy {sympy.__version__}: {m} states{' with jumps' if saltos else ''}, stationary_distribution() {medio - inicio:.2f} s, "
          f"reduced {fin - medio:.2f} s more")
    print(f"p(e1) = {pi[0]}")


if __name__ == "__main__":
    main()
