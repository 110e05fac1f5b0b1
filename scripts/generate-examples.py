#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
"""Writes the example problems of examples/ byte for byte as the program saves them.

    python3 scripts/generate-examples.py [FOLDER]

FOLDER defaults to examples/ beside this script. The output depends on
nothing but this file, so running it again gives the same bytes; the
examples test compares the committed files with a fresh run.
"""

import pathlib
import sys
from fractions import Fraction


def pcm(filas):
    """The .pcm bytes: n, then one TAB-separated line per row, CR LF after every line."""
    n = len(filas)
    assert all(len(fila) == n for fila in filas), "the sheet must be square"
    lineas = [str(n)] + ["\t".join(fila) for fila in filas]
    return "".join(linea + "\r\n" for linea in lineas).encode("cp1252")


def comprobar(nombre, filas):
    """Every cell converts the way the program reads it and every row sums to 1."""
    for i, fila in enumerate(filas, 1):
        suma = Fraction(0)
        for texto in fila:
            if "/" in texto:
                a, b = texto.split("/", 1)
                suma += Fraction(int(a), int(b))
            else:
                suma += Fraction(texto.replace(",", "."))
        # The fractions and decimals used here are exact, so the sum must be
        # exactly 1 before the program's rounding, well inside its tolerance.
        assert suma == 1, f"{nombre}: row e{i} sums to {suma}"


class Lcg:
    """A fixed pseudo-random sequence (Knuth's MMIX constants), independent
    of the Python version."""

    def __init__(self, semilla):
        self.x = semilla

    def siguiente(self, tope):
        self.x = (6364136223846793005 * self.x + 1442695040888963407) % 2**64
        return (self.x >> 33) % tope


def fila_de_pesos(pesos):
    """A row of fractions w/S with S the row's total: exact, as typed by hand."""
    total = sum(pesos)
    return [f"{w}/{total}" if w else "0" for w in pesos]


def tiempo():
    # Tomorrow's weather from today's: e1 dry, e2 rainy. Typed with decimal
    # commas, as on a Spanish desktop.
    return [["0,8", "0,2"],
            ["0,6", "0,4"]]


def marcas3():
    # Brand switching between three brands, as fractions of the customers.
    return [["3/4", "1/8", "1/8"],
            ["1/6", "2/3", "1/6"],
            ["1/4", "1/4", "1/2"]]


def periodica():
    # Odd states lead only to even ones and back: irreducible with period 2.
    return [["0", "1/2", "0", "1/2"],
            ["1/3", "0", "2/3", "0"],
            ["0", "1/4", "0", "3/4"],
            ["1", "0", "0", "0"]]


def ruina():
    # A gambler with 0 to 4 euros bets 1 euro at a time and wins with
    # probability 0.4; 0 and 4 euros (e1 and e5) end the game.
    filas = [["0"] * 5 for _ in range(5)]
    filas[0][0] = filas[4][4] = "1"
    for i in range(1, 4):
        filas[i][i - 1] = "0.6"
        filas[i][i + 1] = "0.4"
    return filas


def paseo10():
    # A lazy walk on ten positions that leans to the right: a quarter to the
    # left, a quarter staying, a half to the right; the ends keep what would
    # leave the line.
    filas = [["0"] * 10 for _ in range(10)]
    for i in range(10):
        izquierda, quieto, derecha = "0.25", "0.25", "0.5"
        if i == 0:
            quieto, izquierda = "0.5", None
        if i == 9:
            quieto, derecha = "0.75", None
        if izquierda:
            filas[i][i - 1] = izquierda
        filas[i][i] = quieto
        if derecha:
            filas[i][i + 1] = derecha
    return filas


def densa100():
    # Every entry positive and at least 10/3000, well above the smallest
    # entry that still lets the classification search the graph.
    azar = Lcg(100)
    return [fila_de_pesos([10 + azar.siguiente(21) for _ in range(100)]) for _ in range(100)]


def dispersa100():
    # Four entries a row: staying, the next state (a cycle through all 100,
    # so the chain is irreducible) and two others chosen at random.
    azar = Lcg(200)
    filas = []
    for i in range(100):
        pesos = [0] * 100
        pesos[i] += 1 + azar.siguiente(4)
        pesos[(i + 1) % 100] += 1 + azar.siguiente(4)
        for _ in range(2):
            pesos[azar.siguiente(100)] += 1 + azar.siguiente(4)
        filas.append(fila_de_pesos(pesos))
    return filas


def dosclases():
    # Two closed classes that take turns: e1 and e2 swap every step (period
    # 2), e3 -> e4 -> e5 -> e3 (period 3). e6 stays half the time and
    # otherwise falls into either class; e7 never comes back.
    return [["0", "1", "0", "0", "0", "0", "0"],
            ["1", "0", "0", "0", "0", "0", "0"],
            ["0", "0", "0", "1", "0", "0", "0"],
            ["0", "0", "0", "0", "1", "0", "0"],
            ["0", "0", "1", "0", "0", "0", "0"],
            ["1/4", "0", "1/4", "0", "0", "1/2", "0"],
            ["0", "1/2", "0", "0", "0", "1/2", "0"]]


def carrera():
    # A degree of two years: e1 first year, e2 second year, then e3 working
    # and e4 looking for work (a closed class of two states the graduate
    # moves between), or e5 dropped out (absorbing).
    return [["1/5", "3/5", "0", "0", "1/5"],
            ["0", "1/10", "1/2", "1/4", "3/20"],
            ["0", "0", "9/10", "1/10", "0"],
            ["0", "0", "1/2", "1/2", "0"],
            ["0", "0", "0", "0", "1"]]


def cola100():
    # A queue of 0 to 99 customers: one more arrives with probability 1/3,
    # one leaves with probability 2/3, the ends keep what would leave the
    # line. The long-run probability of i customers is 2^-i/(2 - 2^-99):
    # down to about 1.6e-30, where subtracting methods give noise.
    filas = [["0"] * 100 for _ in range(100)]
    for i in range(100):
        filas[i][max(i - 1, 0)] = "2/3"
        filas[i][min(i + 1, 99)] = "1/3"
    return filas


EJEMPLOS = {
    "tiempo.pcm": tiempo,
    "marcas3.pcm": marcas3,
    "periodica.pcm": periodica,
    "ruina.pcm": ruina,
    "paseo10.pcm": paseo10,
    "densa100.pcm": densa100,
    "dispersa100.pcm": dispersa100,
    "dosclases.pcm": dosclases,
    "carrera.pcm": carrera,
    "cola100.pcm": cola100,
}


def main():
    carpeta = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "examples"
    carpeta.mkdir(parents=True, exist_ok=True)
    for nombre, hacer in EJEMPLOS.items():
        filas = hacer()
        comprobar(nombre, filas)
        (carpeta / nombre).write_bytes(pcm(filas))


if __name__ == "__main__":
    main()
