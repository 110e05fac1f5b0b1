// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The pictures of the sheet's chain, as the window's docks and the batch
// tool draw them: the sheet is checked and its texts read as the analyses
// do, then the analyses' numbers fill the plain data the pictures take.

#include "graficos/Diagrama.h"
#include "graficos/Disco.h"
#include "graficos/Grafica.h"
#include "markov/Estructura.h"
#include "parametrico/Parametrico.h"
#include "problem/Hoja.h"

#include <memory>
#include <string>
#include <vector>

namespace quenfor {

// The classes, their periods and the absorbing states the classification
// found, in the diagram's terms.
void PonerEstructura(DatosDiagrama& datos, const Estructura& estructura);

// Each throws Error with a Spanish sentence for a sheet that cannot be drawn
// (an empty cell, a text that is not a number, a row that does not add up to
// 1, a state outside the sheet, too many steps); nothing is drawn then.
std::unique_ptr<Diagrama> DiagramaDeHoja(const Hoja& hoja, char separador, const OpcionesDiagrama& opciones = {});
// The chain seen by its communicating classes, for chains too large to read
// state by state: one circle per class, labelled with its number and its
// count of states, boxed or coloured as closed or open with its period; an
// arrow from class a to class b when some state of a leads to one of b, with
// the mean probability that a state of a moves into b in one step.
std::unique_ptr<Diagrama> DiagramaDeClasesDeHoja(const Hoja& hoja, char separador,
                                                 const OpcionesDiagrama& opciones = {});
// Above this many states the window opens the diagram by classes.
constexpr int kEstadosVistaClases = 30;

// The plots' data; a Grafica draws it.
// The distribution after 0 … `pasos` steps from `inicial`: one state number
// (by number or name) or m probabilities, as the batch tool takes them
// ("1/2 1/4 1/4").
DatosGrafica GraficaDistribucionDeHoja(const Hoja& hoja, char separador, const std::string& inicial,
                                       const std::string& pasos);
// p_ij(n) and f_ij(n) for n = 1 … `pasos`, states counted from 1 as typed,
// or named.
DatosGrafica GraficaPasoNDeHoja(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                                const std::string& pasos);
DatosGrafica GraficaPrimeraPasadaDeHoja(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                                        const std::string& pasos);
// The eigenvalues of P, as "Autovalores y mezcla" finds them, in the unit disc.
DatosDisco DiscoAutovaloresDeHoja(const Hoja& hoja, char separador);

// One answer of a chain with parameters in its cells (p, 1-p) drawn as one
// parameter runs over its interval ((0, 1) unless `dominio` gives another,
// "a=0..10"), the others held at given values.
// The analyses it may draw: those with formulas for their numbers that ask
// nothing, as the table of analyses' command words, in its order.
std::vector<std::string> AnalisisConFormulas();
// The answers of `palabra` over the sheet, as the report gives them in
// formulas; throws Error with a Spanish sentence for a sheet without
// parameters, an analysis that gives none, a formula too long to work out.
// `limite` is the work they may take, `dominio` the parameters' intervals
// (Parametrico.h).
std::vector<FormulaRotulada> FormulasDeHoja(const Hoja& hoja, const std::string& palabra,
                                            double limite = kTrabajoParametrico, const std::string& dominio = {});
// The points of a parameter's interval a curve is worked out at, exactly: of
// (0, 1), 1/201 … 200/201.
constexpr int kMuestrasParametro = 200;
// The answer `respuesta` of `formulas` (its number from 1, or its label) as
// `parametro` runs over its interval, every other parameter at its value in
// `otros` ("q=1/3,r=1/2", inside its interval; a value for `parametro` itself
// is not used), with a gap where the formula has no value. Throws Error as FormulasDeHoja does.
DatosGrafica GraficaParametro(const std::vector<FormulaRotulada>& formulas, const std::string& respuesta,
                              const std::string& parametro, const std::string& otros, char separador);
DatosGrafica GraficaParametroDeHoja(const Hoja& hoja, char separador, const std::string& palabra,
                                    const std::string& respuesta, const std::string& parametro,
                                    const std::string& otros, const std::string& dominio = {});

} // namespace quenfor
