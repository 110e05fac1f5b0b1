// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Absorcion.h"
#include "markov/Agregacion.h"
#include "markov/Alcanzar.h"
#include "markov/Autovalores.h"
#include "markov/Costes.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Reversibilidad.h"
#include "markov/Simulacion.h"
#include "markov/VarianzaPasada.h"

#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// The exact fractions of a chain analysis as report texts, laid out like its
// numbers; each text goes after its decimal, and each table is followed by
// the same table in fractions. Only the parts the analysis reports are set.
struct FraccionesCadena {
    // When set, the fractions could not be given: this note is shown instead.
    std::string nota;
    std::vector<std::vector<std::string>> porClase;   // stationary distributions: [class][state]
    std::vector<std::vector<std::string>> limite;     // long-run fractions: [from][to]
    std::vector<std::vector<std::string>> N;          // absorption: [transient][transient]
    std::vector<std::string> pasos, varianzaPasos;    // absorption: [transient]
    std::vector<std::vector<std::string>> absorcion;  // [transient][closed class]
    std::vector<std::vector<std::string>> varianza;   // first-passage variances: [from][to]
    std::vector<std::vector<std::string>> evolucion;  // [step][state], may stop short
    std::string notaEvolucion;                        // why the exact steps stop short
    std::vector<std::string> alcanzar, pasosAlcanzar; // reaching a set: [state]
    std::vector<std::string> violacion;               // reversibility: [closed class]
    std::vector<std::string> costeClase, costeEstado; // costs: [closed class], [state]
    std::vector<std::string> costeTotal;              // costs: [transient]
    std::vector<std::string> costeDescontado;         // discounted costs: [state]
    std::string descuento;                            // the discount factor
    // Lumping, decided with fractions when set: the two sums that differ, or
    // the lumped chain [group][group].
    std::vector<std::string> sumasAgregacion;
    std::vector<std::vector<std::string>> agregada;
};

// The report lines of the chain's analyses, each starting with its title.
// States are named with `nombres` (Cadena::Nombres()) in tables and lists.
// Single values use the report's value format, table cells its cell format;
// with `q` (the exact option on) the fractions follow;
// every text stays within Windows-1252, as solution files are written.

std::vector<std::string> TextoEstructura(const std::vector<std::string>& nombres, const Estructura& e);

std::vector<std::string> TextoEstacionarias(const std::vector<std::string>& nombres, const Estructura& e,
                                            const Estacionarias& s, char separador,
                                            const FraccionesCadena* q = nullptr);

std::vector<std::string> TextoAbsorcion(const std::vector<std::string>& nombres, const Estructura& e,
                                        const Absorcion& a, char separador, const FraccionesCadena* q = nullptr);

std::vector<std::string> TextoVarianzaPasada(const std::vector<std::string>& nombres,
                                             const std::optional<VarianzaPasada>& v, char separador,
                                             const FraccionesCadena* q = nullptr);

// `estadoInicial` counted from 1 when the chain starts from one state, 0 when
// the initial distribution was typed; `evolucion` as Evolucion returns it.
std::vector<std::string> TextoEvolucion(const std::vector<std::string>& nombres, const Estructura& e,
                                        const Estacionarias& s, const std::vector<double>& inicial, int estadoInicial,
                                        const Tabla2D& evolucion, char separador, const FraccionesCadena* q = nullptr);

// `exacta` says whether the reversibility was decided with fractions (then
// `q->violacion` holds each class's largest difference).
std::vector<std::string> TextoAlcanzar(const std::vector<std::string>& nombres, const Alcance& a, char separador,
                                       const FraccionesCadena* q = nullptr);
std::vector<std::string> TextoReversibilidad(const std::vector<std::string>& nombres, const Estructura& e,
                                             const std::vector<ReversibilidadClase>& r, char separador,
                                             const FraccionesCadena* q = nullptr);
std::vector<std::string> TextoCostes(const std::vector<std::string>& nombres, const Estructura& e, const Costes& c,
                                     char separador, const FraccionesCadena* q = nullptr);
std::vector<std::string> TextoAutovalores(const Estructura& e, const Autovalores& a, char separador);
// The expected discounted total cost from each state, added after
// TextoCostes' lines when a discount factor was given.
std::vector<std::string> TextoCosteDescontado(const std::vector<std::string>& nombres, double beta,
                                              const std::vector<double>& v, char separador,
                                              const FraccionesCadena* q = nullptr);
// With `q` (its fractions set), the decision was taken with fractions.
std::vector<std::string> TextoAgregacion(const std::vector<std::string>& nombres, const Grupos& grupos,
                                         const Agregacion& a, char separador, const FraccionesCadena* q = nullptr);

// The longest listing of paths the text report shows: the first runs, and
// their first steps. With `completo`, every step of every run.
constexpr int kTrayectoriasMostradas = 10;
constexpr int kPasosMostrados = 50;

// What the simulation's report shows beside the paths it drew.
struct DatosSimulacion {
    int estadoInicial = 0; // from 1 when every path starts on that state, 0 for a typed distribution
    std::uint64_t semilla = 0;
    bool parar = false;           // the paths stop at an absorbing state
    std::vector<double> exacta;   // p0·P^N
    std::vector<double> aLaLarga; // the long-run fraction of time in each state from this start
    bool completo = false;        // every path and step in the listing
};
std::vector<std::string> TextoSimulacion(const std::vector<std::string>& nombres, const Estructura& e,
                                         const Simulacion& s, const DatosSimulacion& d, char separador);

} // namespace quenfor
