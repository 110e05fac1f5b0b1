// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The analyses as data: one entry per analysis holds everything the window
// and the batch tool need to offer it (menu item, command word, what it
// asks, when it may run) and the routine that runs it. Both programs build
// their menus, usage text, argument reading and dispatch from this table, so
// a new analysis is one entry here, its routine and its tests.

#include "markov/Analisis.h"
#include "markov/Cadena.h"
#include "problem/Hoja.h"

#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// What an analysis asks before it runs, in the order its routine takes it.
enum class Parametro {
    EstadoOrigen,  // a state i, typed as text
    EstadoDestino, // a state j, typed as text
    Pasos,         // a number of steps n, typed as text
    Etapas,        // a number of stages n, typed as text
    // Where the chain starts: one state number ("3"), or m probabilities
    // separated by blanks or ";" ("1/2 1/4 1/4"), as one text.
    DistribucionInicial,
    // A set of states ("1 3"), as one text.
    ConjuntoEstados,
    // One cost per state ("2 -1 1/2"), as one text.
    Costes,
    // Groups of states separated by "|" ("1 2 | 3 4 5"), as one text.
    Particion,
    // A discount factor, 0 < beta < 1, as one text; may be empty (none).
    Descuento,
};

// The batch tool's option that gives a parameter for every command that
// takes it ("--discount"), instead of a word after the command; null for
// the parameters written after their command.
const char* OpcionParametro(Parametro parametro);

// The CLI's placeholder for a parameter ("I", "J", "N") and the words that
// name it for a person, as an input box asks it ("Número de etapas").
const char* MarcadorParametro(Parametro parametro);
const char* NombreParametro(Parametro parametro);

// Which menu of the window holds the analysis.
enum class MenuAnalisis {
    Resolver,
    Analisis, // "&Análisis", after "Resolver"
};

// How the window asks the parameters. The batch tool reads them from its
// command line instead.
enum class Dialogo {
    Ninguno,       // asks nothing
    CajaDeTexto,   // an input box for the one parameter, titled as the menu item
    DeIaJ,         // the i, j, n dialog of "Probabilidad de ir de i a j en n pasos"
    PrimeraPasada, // the i, j, n dialog of the first-passage probability
    // The initial distribution's dialog: a starting state, or one cell per
    // state, then the steps. It answers with the state's text and the steps,
    // or with the m cells and the steps.
    Distribucion,
    // One labelled edit per parameter, titled as the menu item; they start
    // empty.
    Campos,
    // The simulation's dialog: the start (a state or the probabilities, as
    // one text), the steps, then the options (runs, seed, stopping). It
    // answers with five texts, the options' as OpcionAnalisis says.
    Simulacion,
};

// When an analysis may run, besides a sheet with no empty cell (which every
// analysis needs: the window's "Resolver" menu and the batch tool's loading
// check it).
enum class Requisito {
    Ninguno,
    // The last classification found the chain irreducible.
    CadenaIrreductible,
};

// What the requirements are judged against. `irreductible` is what the last
// classification found, or nothing when none has run on this problem.
struct EstadoCadena {
    std::optional<bool> irreductible;
};

// Whether an analysis with `requisito` may run now. Unknown counts as not
// met: the window keeps such items disabled until a classification says so.
bool Cumple(Requisito requisito, const EstadoCadena& estado);

// The text that explains why an analysis with `requisito` was refused.
std::string MotivoRechazo(Requisito requisito);

// Whether an analysis adds exact fractions when the option is on.
enum class FormaExacta {
    Ninguna,    // nothing it reports has a fraction to add (the classes, the signs of access)
    Fracciones, // its values and tables are followed by their fractions, or a note
};

// An optional parameter of an analysis: the batch tool's "--runs R", or a
// flag like "--stop-absorbed" when it has no placeholder. In the command's
// values its text follows the parameters', in the table's order: the text
// given, empty when it was not given, "1" for a flag given.
struct OpcionAnalisis {
    const char* palabra;  // "--runs"
    const char* marcador; // "R", or null for a flag
    const char* ayuda;    // the batch tool's one-line description
};

struct EntradaAnalisis {
    const char* objeto; // the action's objectName
    const char* texto;  // the menu item's text, with its & accelerator
    MenuAnalisis menu;
    const char* palabra; // the batch tool's command word
    const char* ayuda;   // the batch tool's one-line description
    std::vector<Parametro> parametros;
    std::vector<OpcionAnalisis> opciones = {};
    Dialogo dialogo;
    Requisito requisito;
    // How the sheet is checked into the chain the routine takes.
    Validacion validacion;
    FormaExacta exacta;
    // True when the dialog was answered with nothing to do (an empty number
    // of stages, say): the command then ends silently, before the sheet is
    // even checked. Null when every answer is run.
    bool (*sinRespuesta)(const std::vector<std::string>& valores) = nullptr;
    // Runs the analysis on the checked chain; the context holds the
    // parameters' texts, one per parameter in order.
    Salida (*ejecutar)(const Cadena& cadena, const Contexto& contexto) = nullptr;
};

// One command of the table, end to end, as the window and the batch tool run
// it: the empty answer, the sheet checked into its chain (a failing row ends
// in ValidacionFallida), then the routine with the run's options from
// `analisis`. `irreductible` is what the last classification found.
Salida EjecutarEntrada(const EntradaAnalisis& entrada, Analisis& analisis, const Hoja& hoja,
                       const std::vector<std::string>& valores, std::optional<bool> irreductible = std::nullopt);

// A sheet's chain, read at most once for each check and handed to every
// command after it, so that a run of several commands over one sheet that
// does not change converts its cells once.
class CadenasDeHoja {
public:
    // `hoja` must outlive the object and stay as it is.
    CadenasDeHoja(const Hoja& hoja, char separador) : hoja_(hoja), separador_(separador) {}

    // The chain checked with `validacion`, or null with the failing row's
    // message; a cell that does not convert raises its error each time.
    Cadena* Leer(Validacion validacion, std::string& mensaje);

private:
    struct Lectura {
        bool hecha = false;
        std::optional<Cadena> cadena;
        std::string mensaje;
    };
    const Hoja& hoja_;
    char separador_;
    Lectura sumaFilas_, estocastica_;
};

// EjecutarEntrada on the chain `cadenas` reads, which must have been made
// with `analisis`'s separator.
Salida EjecutarEntrada(const EntradaAnalisis& entrada, Analisis& analisis, CadenasDeHoja& cadenas,
                       const std::vector<std::string>& valores, std::optional<bool> irreductible = std::nullopt);

// Every analysis, in menu order.
const std::vector<EntradaAnalisis>& TablaAnalisis();

// The entry with this command word, or null.
const EntradaAnalisis* BuscarPorPalabra(const std::string& palabra);

} // namespace quenfor
