#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
"""Writes the chains for the structure, absorption and variance analyses into
this folder, with the same bytes and checks as scripts/generate-examples.py.
They join examples/ (and these functions its EJEMPLOS) once the CLI runs
those analyses, since examples/README.md shows every listing through it.

    python3 examples-next/generate.py
"""

import importlib.util
import pathlib

AQUI = pathlib.Path(__file__).resolve().parent
_spec = importlib.util.spec_from_file_location("generar", AQUI.parent / "scripts" / "generate-examples.py")
generar = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(generar)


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


NUEVOS = {
    "dosclases.pcm": dosclases,
    "carrera.pcm": carrera,
    "cola100.pcm": cola100,
}


def main():
    for nombre, hacer in NUEVOS.items():
        filas = hacer()
        generar.comprobar(nombre, filas)
        (AQUI / nombre).write_bytes(generar.pcm(filas))


if __name__ == "__main__":
    main()
