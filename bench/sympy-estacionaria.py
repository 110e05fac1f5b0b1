#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
"""Times SymPy's DiscreteMarkovChain.stationary_distribution() on the ring
walk of ParametricoBench.cpp (Camino): m states, parameters a and b, a/3
to the next state, b/3 to the one before, the rest stays. The program never uses
SymPy; this is the yardstick docs/performance.md compares with.

    python3 bench/sympy-estacionaria.py [m]   (40 by default)
"""
import sys
import time

import sympy
from sympy.stats import DiscreteMarkovChain


def camino(m, a, b):
    P = sympy.zeros(m, m)
    for i in range(m):
        P[i, i] = 1
        if i + 1 < m:
            P[i, i + 1] = a / 3
            P[i, i] -= a / 3
        if i > 0:
            P[i, i - 1] = b / 3
            P[i, i] -= b / 3
    return P


def main():
    m = int(sys.argv[1]) if len(sys.argv) > 1 else 40
    a, b = sympy.symbols("a b", positive=True)
    cadena = DiscreteMarkovChain("X", range(m), camino(m, a, b))
    inicio = time.perf_counter()
    pi = cadena.stationary_distribution()
    pi = [sympy.factor(x) for x in pi]
    fin = time.perf_counter()
    print(f"SymPy {sympy.__version__}: {m} states, stationary distribution in {fin - inicio:.2f} s")
    print(f"p(e1) = {pi[0]}")


if __name__ == "__main__":
    main()
