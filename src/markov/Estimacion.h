// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"
#include "report/Tabla.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// The transition matrix estimated from counted transitions: the maximum-
// likelihood fractions n_ij / n_i, and a Wilson score interval per entry.

// How a row with no observed transition is filled.
enum class FilaSinDatos {
    Absorbente, // the state stays where it is
    Uniforme,   // 1/n to every state
    Vacia,      // left empty, for the user to fill
};

struct OpcionesEstimacion {
    // The intervals' confidence level, strictly between 0 and 1.
    double nivel = 0.95;
    FilaSinDatos sinDatos = FilaSinDatos::Absorbente;
    // States (from 0) declared absorbing: their rows stay 1 on the diagonal
    // whatever was observed.
    std::vector<int> absorbentes;
    // Laplace's pseudo-count, added to every cell of a row with data.
    std::uint64_t pseudocuenta = 0;
};

// An exact probability a/b in lowest terms; b == 0 means no value (a row left
// empty).
struct Fraccion {
    std::uint64_t num = 0, den = 1;
};

struct Intervalo {
    double inferior = 0, superior = 1;
};

// Why a row reads as it does.
enum class OrigenFila {
    Datos,      // estimated from its counts
    SinDatos,   // no transition left the state: filled as asked, interval [0, 1]
    Absorbente, // declared absorbing
};

struct Estimacion {
    std::vector<std::string> estados;
    std::vector<std::vector<std::uint64_t>> conteos; // n_ij as observed
    std::vector<std::uint64_t> totales;              // n_i
    std::vector<OrigenFila> origen;
    std::vector<std::vector<Fraccion>> p;
    std::vector<std::vector<Intervalo>> intervalos;
    OpcionesEstimacion opciones;
    double z = 0; // the normal quantile of the level
};

// The standard normal quantile: Φ(z) = p, for 0 < p < 1, to about 1e-15.
double CuantilNormal(double p);

// The Wilson score interval of x successes in n trials at quantile z, in
// forms without cancellation: upper = (2x + z² + z s) / (2(n + z²)) and
// lower = 2x² / (n (2x + z² + z s)), s = √(z² + 4x(n − x)/n). [0, 1] when
// n = 0.
Intervalo IntervaloWilson(std::uint64_t x, std::uint64_t n, double z);

// Estimates the chain from conteos[i][j] (n × n) with the states' names.
// Throws EEntradaNoValida for a level outside (0, 1) or a state out of range.
Estimacion Estimar(const std::vector<std::string>& estados, const std::vector<std::vector<std::uint64_t>>& conteos,
                   const OpcionesEstimacion& opciones);

// The states `textos` mean among `estados` (from 0): a name, or a number
// 1 … n. Throws EEntradaNoValida naming a text that is neither.
std::vector<int> EstadosNombrados(const std::vector<std::string>& textos, const std::vector<std::string>& estados);

// A confidence level as typed: 0.95 or 0,95, or a percentage (95, 99,5 %);
// nothing unless it lies strictly between 0 and 1.
std::optional<double> LeerNivelConfianza(std::string texto);

// Laplace's pseudo-count as typed: a whole number from 0 to
// kMaxPseudocuenta, blanks around it allowed; nothing otherwise.
inline constexpr std::uint64_t kMaxPseudocuenta = 1'000'000;
std::optional<std::uint64_t> LeerPseudocuenta(const std::string& texto);

// "a/b", "0" or "1"; empty for no value.
std::string TextoFraccion(const Fraccion& f);

// The sheet of the estimate: its states' names, and each cell its fraction
// (empty cells in a row left empty).
Hoja HojaEstimada(const Estimacion& e);

// The report's tables: counts with their row totals, the matrix in
// fractions, in decimals, and the intervals; labelled with the states.
TablaInforme TablaConteos(const Estimacion& e);
TablaInforme TablaFracciones(const Estimacion& e);
TablaInforme TablaDecimales(const Estimacion& e, char separador);
TablaInforme TablaIntervalos(const Estimacion& e, char separador);

// The report for a student: what was estimated and how, the tables, and a
// note for every row without data or declared absorbing.
std::vector<std::string> InformeEstimacion(const Estimacion& e, char separador);

} // namespace quenfor
