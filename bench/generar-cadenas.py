#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
"""Writes the benchmarks' generated chains: 100 states, entries as a user's
data often are (decimals with many digits, the smallest near 1e-4).

    python3 bench/generar-cadenas.py [FOLDER]

FOLDER defaults to bench/cadenas/. The chains come from a fixed seed, so a
second run gives the same bytes:
- generada-densa100.pcm: every entry positive, log-uniform weights over
  three decades, each row normalised;
- generada-dispersa100.pcm: five to eight entries a row, log-uniform over
  four decades, plus a step to the next state so that the chain is
  irreducible (the steady state and the mean times need that);
- generada-primos100.pcm: every entry positive, written as a fraction whose
  denominator is the row's own prime (the 100 primes after 1000); from e1 to
  e2 its first-passage probabilities decay slowly and are never zero, which
  once made that sum grow as the square of the number of steps.
Each row is written with 12 decimals and closed on its largest entry so that
it sums to exactly 1.
"""

import pathlib
import random
import sys
from decimal import Decimal

N = 100
CUANTO = Decimal("0.000000000001")


def fila(pesos):
    total = sum(pesos)
    valores = [Decimal(w / total).quantize(CUANTO) if w else Decimal(0) for w in pesos]
    mayor = max(range(len(valores)), key=lambda j: valores[j])
    valores[mayor] += Decimal(1) - sum(valores)
    assert sum(valores) == 1 and all(v >= 0 for v in valores)
    return ["0" if v == 0 else format(v.normalize(), "f") for v in valores]


def densa(azar):
    return [fila([10 ** azar.uniform(-3, 0) for _ in range(N)]) for _ in range(N)]


def dispersa(azar):
    filas = []
    for i in range(N):
        pesos = [0.0] * N
        for j in azar.sample(range(N), azar.randint(5, 8)):
            pesos[j] = 10 ** azar.uniform(-4, 0)
        pesos[(i + 1) % N] = 10 ** azar.uniform(-4, 0)
        filas.append(fila(pesos))
    return filas


def es_primo(x):
    return x > 1 and all(x % d for d in range(2, int(x**0.5) + 1))


def primos(azar):
    denominadores = [x for x in range(1001, 2000) if es_primo(x)][:N]
    filas = []
    for p in denominadores:
        # N positive numerators that add up to p: N − 1 cuts of 1 … p − 1.
        cortes = sorted(azar.sample(range(1, p), N - 1))
        numeradores = [b - a for a, b in zip([0] + cortes, cortes + [p])]
        filas.append([f"{a}/{p}" for a in numeradores])
    return filas


def pcm(filas):
    lineas = [str(len(filas))] + ["\t".join(f) for f in filas]
    return "".join(linea + "\r\n" for linea in lineas).encode("cp1252")


def main():
    carpeta = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "cadenas"
    carpeta.mkdir(parents=True, exist_ok=True)
    (carpeta / "generada-densa100.pcm").write_bytes(pcm(densa(random.Random(20261216))))
    (carpeta / "generada-dispersa100.pcm").write_bytes(pcm(dispersa(random.Random(20261217))))
    (carpeta / "generada-primos100.pcm").write_bytes(pcm(primos(random.Random(20261218))))


if __name__ == "__main__":
    main()
