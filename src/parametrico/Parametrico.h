// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"
#include "report/Exportar.h"

#include <gmpxx.h>

#include <map>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// Chains whose cells hold parameters: "p", "1-p", "(1-p)*q", "1/3*a". Their
// answers are rational functions of the parameters, worked out exactly
// (numerator and denominator with no common factor), for the values of the
// parameters where every cell that is not identically 0 is positive, so that
// the chain's graph is the same for all of them; by default every parameter
// lies in (0, 1). The answers are the chain's: the graph is read from the
// cells that are not 0 as formulas.

// What the report says when the work budget refuses the formulas.
inline constexpr char kNotaDemasiadoLargo[] =
    "Las fórmulas no se dan: crecerían demasiado y tardarían más de un segundo en calcularse";

// The work the formulas of one analysis may take: about a second, in
// Trabajo's units (with the eliminations on two cores, 6e9 of them take 0.3
// to 1.2 s of wall time; docs/performance.md).
inline constexpr double kTrabajoParametrico = 6e9;

struct OpcionesParametricas {
    char separador = '.';
    // Values of the parameters, "p=2/5,q=1/3", to evaluate every answer at;
    // empty gives the formulas.
    std::string valores;
    // Each parameter's open interval where it is not (0, 1): "a=0..10".
    std::string dominio;
    const std::atomic<bool>* cancelar = nullptr;
    double limite = kTrabajoParametrico;
    // Whether the lines begin with the assumption the formulas rest on (or
    // the values they are given); a run of several commands says it once.
    bool supuesto = true;
};

// Whether the analysis of that command word (the table of analyses') has
// an answer in formulas.
bool TieneFormaParametrica(const std::string& palabra);

// Whether some data cell of the sheet holds a letter (and so is read as a
// formula, never as a number).
bool HojaConParametros(const Hoja& hoja);

struct RespuestaParametrica {
    std::vector<std::string> lineas;
    // With values that change the chain's graph (a cell that becomes 0), or
    // whose formulas the budget refuses: the chain with the values put in,
    // its cells as fractions, to analyse as an ordinary chain; `lineas` then
    // hold the note that says so.
    std::optional<Hoja> sustituida;
    // The lines that end in a formula, with it in LaTeX, for the report's
    // LaTeX form (values are plain numbers and have none).
    FormulasInforme formulas;
};

// The analysis of `palabra` over the sheet with its parameters, its
// parameters' texts (`valores`) as the table of analyses asks them. Bad
// cells, rows that do not sum to 1, bad values raise EEntradaNoValida with
// the message; an answer beyond the budget is a note among the lines.
RespuestaParametrica AnalizarConParametros(const Hoja& hoja, const std::string& palabra,
                                           const std::vector<std::string>& valores,
                                           const OpcionesParametricas& opciones);

// One answer as a function of the parameters, to evaluate or draw.
class Formula {
public:
    struct Datos;
    explicit Formula(std::shared_ptr<const Datos> d) : d_(std::move(d)) {}

    // The parameters, in the order Valor takes their values.
    const std::vector<std::string>& Parametros() const;
    // In plain notation, as the report writes it.
    std::string Texto() const;
    // As LaTeX math, as the report's LaTeX form writes it.
    std::string Latex() const;
    // The open interval of the parameter k where the formula holds: (0, 1),
    // or the one OpcionesParametricas::dominio gave it.
    const std::pair<mpq_class, mpq_class>& Intervalo(std::size_t k) const;
    // The value at a point, one per parameter; nothing where a denominator
    // vanishes.
    std::optional<mpq_class> Valor(const std::vector<mpq_class>& punto) const;

private:
    std::shared_ptr<const Datos> d_;
};

// The values of "q=1/3, r=0,5" (numbers or fractions, with a decimal point
// or comma) for some of the parameters `nombres`. A name not among them, a
// value given twice or one that is not a number raises EEntradaNoValida with
// the message.
std::map<std::string, mpq_class> LeerValoresDados(const std::string& texto, const std::vector<std::string>& nombres);

struct FormulaRotulada {
    std::string rotulo; // what it answers, as the report's line names it
    Formula formula;
};

// The answers of `palabra` as formulas, as AnalizarConParametros writes them
// (without values); raises as it does, and ENoExacto with the note beyond the
// budget.
std::vector<FormulaRotulada> FormulasParametricas(const Hoja& hoja, const std::string& palabra,
                                                  const std::vector<std::string>& valores,
                                                  const OpcionesParametricas& opciones);

} // namespace quenfor
