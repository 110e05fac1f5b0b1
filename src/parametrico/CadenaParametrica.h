// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// For the folder's own sources only.

#include "parametrico/Funcion.h"
#include "problem/Hoja.h"

#include <memory>
#include <string>
#include <vector>

namespace quenfor::parametrico {

using Clases = std::vector<std::vector<int>>;

// The sheet read as formulas: P(i, j) from 0, the states' names, the
// parameters. The functions refer to `variables`, which they must not
// outlive.
struct CadenaP {
    std::shared_ptr<const Variables> variables;
    int m = 0;
    std::vector<Funcion> celdas;
    std::vector<std::string> nombres;
    // Each parameter's open interval, (0, 1) unless the user gives another.
    std::vector<std::pair<mpq_class, mpq_class>> dominio;

    const Funcion& operator()(int i, int j) const { return celdas[static_cast<std::size_t>(i) * m + j]; }
};

// A point in words: "p = 2/5, q = 1/3".
std::string TextoPunto(const Variables& v, const std::vector<mpq_class>& punto);

// The domain in words: "0 < p < 1 y 0 < q < 1".
std::string TextoDominio(const CadenaP& c);

// "La celda de e1 a e2", for the messages.
std::string NombreCelda(const std::vector<std::string>& nombres, int i, int j);

// Every data cell as a formula; then each row must sum to 1 identically,
// else EEntradaNoValida names the row and shows what it sums to.
CadenaP LeerCadenaP(const Hoja& hoja);

// The chain's graph for parameter values where every cell that is not 0 is
// positive, with the point where that was seen.
struct EstructuraP {
    Clases clases;                 // every communicating class
    Clases cerradas;               // the closed ones, in `clases`' order
    std::vector<int> periodos;     // of the closed classes
    std::vector<int> transitorios; // every state outside them, in order
    std::vector<mpq_class> punto;  // one value per parameter
};

// Tries a few points of the domain, drawn with a fixed seed;
// EEntradaNoValida when at none of them every cell that is not 0 is
// positive (and every denominator non-zero), naming a cell that fails.
EstructuraP EstructuraDe(const CadenaP& c);

// Where the formulas stop holding: for each cell's numerator and
// denominator, its zeros in the closed domain for one parameter (exactly when rational,
// else to six decimals), or for several a note on whether it can vanish
// inside the domain. One line each, in plain words.
std::vector<std::string> DondeDejaDeValer(const CadenaP& c);

// The stationary distribution of each closed class (zero outside it), by
// Grassmann–Taksar–Heyman elimination: only sums of products, and divisions
// by the mass a state sends on.
std::vector<std::vector<Funcion>> EstacionariasP(const CadenaP& c, const Clases& cerradas, Trabajo& t);

struct AbsorcionP {
    std::vector<std::vector<Funcion>> N;              // transient × transient
    std::vector<Funcion> pasos;                       // expected steps
    std::vector<Funcion> varianza;                    // their variance
    std::vector<std::vector<Funcion>> probabilidades; // transient × closed class
    // When the budget left the variances or N out (they are then empty).
    std::string nota;
};

// Where the chain ends and the expected steps, then (when `completa`) the
// variances and N while they fit in the budget (past it, `nota` says which
// were left out).
AbsorcionP AbsorcionDe(const CadenaP& c, const EstructuraP& e, Trabajo& t, bool completa = true);

// Expected first-passage times (row to column; the diagonal, the mean
// return times) of an irreducible chain.
std::vector<std::vector<Funcion>> TiemposMediosP(const CadenaP& c, Trabajo& t);

// Pⁿ by repeated squaring.
std::vector<std::vector<Funcion>> PotenciaP(const CadenaP& c, long n, Trabajo& t);

// Row i of Pⁿ (from 0).
std::vector<Funcion> FilaPotenciaP(const CadenaP& c, int i, long n, Trabajo& t);

// f_ij(n): the first visit to j from i takes exactly n steps (n ≥ 1).
Funcion PrimeraPasadaP(const CadenaP& c, int i, int j, long n, Trabajo& t);

} // namespace quenfor::parametrico
