// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/ComandosCadena.h"

#include "exacto/CadenaExacta.h"
#include "markov/Absorcion.h"
#include "markov/Agregacion.h"
#include "markov/Alcanzar.h"
#include "markov/Autovalores.h"
#include "markov/Costes.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/FraccionesInforme.h"
#include "markov/Planteamiento.h"
#include "markov/Reversibilidad.h"
#include "markov/Simulacion.h"
#include "markov/TextosCadena.h"
#include "markov/VarianzaPasada.h"
#include "problem/Conversion.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace quenfor {

namespace {

// The exact fractions of an analysis when the option is on: `calculo` fills
// them from the chain's exact matrix. A refusal leaves its note in place of
// the fractions.
std::optional<FraccionesCadena> Fracciones(const Cadena& cadena, const OpcionExacta& exacta,
                                           const std::function<void(const MatrizQ&, FraccionesCadena&)>& calculo)
{
    // With the option off the result is an empty optional, which is not the same as an object that
    // holds only a note: Puntero turns the first into a null pointer, while Hecho prints the
    // second's note.
    if (!exacta.activa)
        return std::nullopt;
    FraccionesCadena q;
    // The calculation writes into q as it goes, so a refusal halfway can leave some fields filled,
    // for instance the vectors per class without the long-run table. Starting again from an empty
    // object keeps the report from mixing those with the note.
    const std::string nota = IntentarExacto([&] { calculo(cadena.Exacta(), q); }, cadena.Nombres());
    if (!nota.empty()) {
        q = FraccionesCadena();
        q.nota = nota;
    }
    return q;
}

// The report lines, with the fractions' note, if any, at the end.
Salida Hecho(std::vector<std::string> lineas, const std::optional<FraccionesCadena>& q)
{
    // The fractions themselves are already inside the lines, so only the note is left to add.
    // Callers append any other lines first, which keeps the note last.
    if (q && !q->nota.empty())
        lineas.push_back(q->nota);
    Salida salida;
    salida.lineas = std::move(lineas);
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

// The pointer looks into the caller's optional, so q has to stay alive until the text is built.
// Null stands for no fractions at all.
const FraccionesCadena* Puntero(const std::optional<FraccionesCadena>& q) { return q ? &*q : nullptr; }

// Where the chain starts, read once from the typed texts into its doubles and,
// when asked, its fractions.
struct Inicio {
    std::vector<std::string> partes; // one probability per state, or one state
    // True only when the text named a state. Typed probabilities of 0, 1 and 0 leave it false,
    // although `estado` still becomes 2.
    bool unEstado = false;
    int desde = 0;  // the one state typed, from 1
    int estado = 0; // counted from 1 when the report names the starting state
    std::vector<double> p;
};

// The last entry of `valores` is the number of steps and is not read here. Two entries mean one
// text and the steps; otherwise each entry before the last is the probability of one state, so a
// chain of 3 states comes with four entries.
Inicio LeerInicio(const std::vector<std::string>& valores, const std::vector<std::string>& nombres, char separador)
{
    const int m = static_cast<int>(nombres.size());
    Inicio inicio;
    if (valores.size() == 2) {
        // The script writer's one text: a state, or the probabilities.
        inicio.partes = PartesDistribucion(valores[0]);
        const std::optional<int> desde = EstadoDeInicio(valores[0], nombres);
        inicio.unEstado = desde.has_value();
        // States count from 1 here, so 0 stands for none and is not used as a state: the next line
        // looks at `desde` only when `unEstado` holds. Starting on state 2 of 3 gives p = 0, 1, 0,
        // and the loop below then sets `estado` to 2.
        inicio.desde = desde.value_or(0);
        inicio.p = inicio.unEstado ? DistribucionDesdeEstado(inicio.desde, m)
                                   : LeerDistribucion(inicio.partes, nombres, separador);
        // A start on one state is named as such in the report.
        for (int j = 0; j < m; ++j)
            if (inicio.p[j] == 1)
                inicio.estado = j + 1;
    } else {
        inicio.partes.assign(valores.begin(), valores.end() - 1);
        inicio.p = LeerDistribucion(inicio.partes, nombres, separador);
    }
    return inicio;
}

// Goes back to the typed texts instead of converting inicio.p: a double cannot hold 1/10 exactly,
// and its error would pass into every exact step. LeerInicio must have accepted the texts first,
// as partes is indexed by state.
VectorQ InicioExacto(const Inicio& inicio, int m, char separador)
{
    VectorQ v(m);
    if (inicio.unEstado) {
        // `desde` counts from 1 and the vector from 0. The other entries keep the zero that
        // mpq_class starts with.
        v[inicio.desde - 1] = 1;
        return v;
    }
    for (int j = 0; j < m; ++j)
        v[j] = LeerCeldaExacta(inicio.partes[j], separador);
    return v;
}

} // namespace

// Relies on the structure listing its closed classes before the rest, so the first `cerradas`
// entries are exactly those. Entry k of the result is class k, and results computed per closed
// class are matched to classes by that index.
std::vector<std::vector<int>> Cerradas(const Estructura& e)
{
    std::vector<std::vector<int>> c;
    for (int k = 0; k < e.cerradas; ++k)
        c.push_back(e.clases[k].estados);
    return c;
}

Salida ComandoEstructura(const Cadena& cadena, const Contexto&)
{
    return Hecho(TextoEstructura(cadena.Nombres(), cadena.estructura()), std::nullopt);
}

namespace {

// With the exact option on, which rows of P^n converge is settled with
// fractions instead of the doubles' tolerance. Only a transient state that
// reaches a periodic closed class needs numbers; the rest is the graph's. A
// refusal (the work budget) keeps the doubles' answer: the fractions' own
// note says what was not given.
Estructura ConvergenciaExacta(const Cadena& cadena, const OpcionExacta& exacta)
{
    // A copy, because the chain's own structure is shared with the other commands and must keep
    // the answer it got from the doubles.
    Estructura e = cadena.estructura();
    // When no transient state has a reachable period above 1, the copy goes back unchanged and no
    // exact work is done.
    const bool hayQueDecidir =
        std::any_of(e.transitorios.begin(), e.transitorios.end(), [&](int s) { return e.periodoAlcanzable[s] > 1; });
    if (!exacta.activa || !hayQueDecidir)
        return e;
    // Entry c is the period of closed class c, the same order as Cerradas(e) gives, since both
    // lists go to the exact calculation side by side.
    std::vector<int> periodos;
    for (int c = 0; c < e.cerradas; ++c)
        periodos.push_back(e.clases[c].periodo);
    IntentarExacto([&] {
        // If this call throws, the assignment does not happen and the lines after it do not run,
        // so the three convergence fields stay as the doubles left them and still agree with each
        // other. When it succeeds all three are renewed: row periods 1, 2, 1 give flags 1, 0, 1
        // and a chain that does not converge as a whole.
        e.periodoFila = PeriodosFilaExactos(cadena.Exacta(), Cerradas(e), periodos, e.transitorios, exacta.cancelar);
        for (int s = 0; s < e.m; ++s)
            e.filaConverge[s] = e.periodoFila[s] == 1;
        e.converge = std::all_of(e.filaConverge.begin(), e.filaConverge.end(), [](char c) { return c != 0; });
    });
    return e;
}

} // namespace

Salida ComandoEstacionarias(const Cadena& cadena, const Contexto& x)
{
    // The settled structure, not the chain's own, feeds both the numbers and the text, so that
    // what is said about convergence and what is computed rest on the same decision.
    const Estructura e = ConvergenciaExacta(cadena, x.exacta);
    const Estacionarias s = CalcularEstacionarias(cadena.P(), e);
    // The vectors are stored in the order of Cerradas(e), so entry k of porClase belongs to closed
    // class k. For an irreducible chain `limite` stays empty.
    const auto q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
        for (const VectorQ& v : EstacionariasExactas(P, Cerradas(e), x.exacta.cancelar))
            f.porClase.push_back(TextosQ(v, x.exacta));
        // An irreducible chain's long-run table is said in a sentence.
        if (!e.irreductible)
            f.limite = CeldasQ(LimiteCesaroExacto(P, Cerradas(e), e.transitorios, x.exacta.cancelar), x.exacta);
    });
    std::vector<std::string> lineas = TextoEstacionarias(cadena.Nombres(), e, s, x.separador, Puntero(q));
    // Added before Hecho runs, so a note about the fractions still comes after it.
    if (x.planteamiento)
        AnadirPlanteamiento(lineas, PlanteamientoEstacionaria(cadena, e, true));
    return Hecho(std::move(lineas), q);
}

Salida ComandoAbsorcion(const Cadena& cadena, const Contexto& x)
{
    const Estructura& e = cadena.estructura();
    const Absorcion a = CalcularAbsorcion(cadena.P(), e);
    std::optional<FraccionesCadena> q;
    // Without transient states there is nothing to add fractions to.
    if (!a.transitorios.empty())
        q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
            // Takes the transient states from the doubles' result, so that row i of the fractions
            // and row i of the doubles speak of the same state.
            const AbsorcionQ r = AbsorcionExacta(P, Cerradas(e), a.transitorios, x.exacta.cancelar);
            f.N = CeldasQ(r.N, x.exacta);
            f.pasos = TextosQ(r.pasos, x.exacta);
            f.varianzaPasos = TextosQ(r.varianza, x.exacta);
            f.absorcion = CeldasQ(r.probabilidades, x.exacta);
        });
    std::vector<std::string> lineas = TextoAbsorcion(cadena.Nombres(), e, a, x.separador, Puntero(q));
    if (x.planteamiento)
        AnadirPlanteamiento(lineas, PlanteamientoAbsorcion(cadena, e, x));
    return Hecho(std::move(lineas), q);
}

Salida ComandoVarianzaPasada(const Cadena& cadena, const Contexto& x)
{
    const Estructura& e = cadena.estructura();
    // A context without an analysis has no helper to lend, and the calculation then receives a
    // null pointer.
    const std::optional<VarianzaPasada> v =
        CalcularVarianzaPasada(cadena.P(), e, x.analisis ? &x.analisis->ayudante() : nullptr);
    // Stays empty when the doubles gave no result, so no exact work is spent on a table that will
    // not be shown.
    std::optional<FraccionesCadena> q;
    if (v)
        q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
            f.varianza = CeldasQ(VarianzaPasadaExacta(P, x.exacta.cancelar).varianza, x.exacta);
        });
    return Hecho(TextoVarianzaPasada(cadena.Nombres(), v, x.separador, Puntero(q)), q);
}

Salida ComandoEvolucion(const Cadena& cadena, const Contexto& x)
{
    const int m = cadena.Estados();
    const Inicio inicio = LeerInicio(x.valores, cadena.Nombres(), x.separador);
    // The steps are the last entry whatever the form of the start, with two entries or one more
    // than the states, so they have no fixed index.
    const int n = StrToInt(x.valores.back());
    const Tabla2D evolucion = Evolucion(cadena.P(), m, inicio.p, n);
    const Estructura& e = cadena.estructura();
    const auto q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
        const EvolucionQ r = EvolucionExacta(P, InicioExacto(inicio, m, x.separador), n, x.exacta.cancelar);
        for (const VectorQ& fila : r.filas)
            f.evolucion.push_back(TextosQ(fila, x.exacta));
        // Separate from q.nota, which is set on a refusal and wipes the fractions: this note
        // travels together with the rows that were computed.
        f.notaEvolucion = r.nota;
    });
    return Hecho(TextoEvolucion(cadena.Nombres(), e, CalcularEstacionarias(cadena.P(), e), inicio.p, inicio.estado,
                                evolucion, x.separador, Puntero(q)),
                 q);
}

Salida ComandoAlcanzar(const Cadena& cadena, const Contexto& x)
{
    // at() throws when the set is missing, before anything is computed.
    const std::vector<int> conjunto = LeerConjuntoEstados(x.valores.at(0), cadena.Nombres());
    const Alcance a = CalcularAlcance(cadena.P(), cadena.Estados(), conjunto);
    const auto q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
        // The exact calculation builds on the doubles' result `a`, so that one has to come first.
        const AlcanceQ r = AlcanceExacto(P, a, x.exacta.cancelar);
        f.alcanzar = TextosQ(r.probabilidad, x.exacta);
        f.pasosAlcanzar = TextosQ(r.pasos, x.exacta);
    });
    return Hecho(TextoAlcanzar(cadena.Nombres(), a, x.separador, Puntero(q)), q);
}

Salida ComandoReversibilidad(const Cadena& cadena, const Contexto& x)
{
    const Estructura& e = cadena.estructura();
    const std::vector<ReversibilidadClase> r = CalcularReversibilidad(cadena.P(), e);
    const auto q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
        f.violacion = TextosQ(ViolacionExacta(P, Cerradas(e), x.exacta.cancelar), x.exacta);
    });
    return Hecho(TextoReversibilidad(cadena.Nombres(), e, r, x.separador, Puntero(q)), q);
}

Salida ComandoAutovalores(const Cadena& cadena, const Contexto& x)
{
    const Estructura& e = cadena.estructura();
    return Hecho(TextoAutovalores(e, CalcularAutovalores(cadena.P(), e), x.separador), std::nullopt);
}

Salida ComandoCostes(const Cadena& cadena, const Contexto& x)
{
    const Estructura& e = cadena.estructura();
    // The costs are kept as texts because they are read twice, as doubles now and as fractions
    // below.
    const std::vector<std::string> partes = PartesCostes(x.valores.at(0), cadena.Estados());
    const std::vector<double> c = LeerCostes(partes, x.separador);
    // The discount is optional: an empty one leaves the report as without it.
    const bool descontar = x.valores.size() > 1 && x.valores[1].find_first_not_of(" \t") != std::string::npos;
    // Read before any calculation, so a bad factor stops the command at once. The 0 is only a
    // filler: each use of beta is guarded by `descontar`.
    const double beta = descontar ? LeerDescuento(x.valores[1], x.separador) : 0;
    const Costes r = CalcularCostes(cadena.P(), e, c);
    const auto q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
        VectorQ cq;
        for (const std::string& p : partes)
            cq.push_back(LeerCeldaExacta(p, x.separador));
        const CostesQ rq = CostesExactos(P, e, cq, x.exacta.cancelar);
        f.costeClase = TextosQ(rq.porClase, x.exacta);
        f.costeEstado = TextosQ(rq.porEstado, x.exacta);
        f.costeTotal = TextosQ(rq.total, x.exacta);
        if (descontar) {
            // Hides the double of the same name on purpose of exactness: 9/10 is read again as a
            // fraction, since the double is only near it.
            const mpq_class beta = LeerCeldaExacta(x.valores[1], x.separador);
            f.costeDescontado = TextosQ(CosteDescontadoExacto(P, cq, beta, x.exacta.cancelar), x.exacta);
            f.descuento = TextoQ(beta, x.exacta);
        }
    });
    std::vector<std::string> lineas = TextoCostes(cadena.Nombres(), e, r, x.separador, Puntero(q));
    if (descontar) {
        // The discounted lines are a separate block, solved on its own and placed after the
        // undiscounted report, which is the same with or without a factor.
        const std::vector<double> v = CosteDescontado(cadena.P(), cadena.Estados(), c, beta);
        const std::vector<std::string> mas = TextoCosteDescontado(cadena.Nombres(), beta, v, x.separador, Puntero(q));
        lineas.insert(lineas.end(), mas.begin(), mas.end());
    }
    return Hecho(std::move(lineas), q);
}

Salida ComandoAgregacion(const Cadena& cadena, const Contexto& x)
{
    const Grupos grupos = LeerParticion(x.valores.at(0), cadena.Nombres());
    // Not const: the exact calculation below replaces it through the lambda's reference.
    // Fracciones runs that lambda before returning, so the text further down sees the final value,
    // and a refusal inside AgregacionExacta leaves this one standing.
    Agregacion a = CalcularAgregacion(cadena.P(), grupos);
    const auto q = Fracciones(cadena, x.exacta, [&](const MatrizQ& P, FraccionesCadena& f) {
        const AgregacionQ r = AgregacionExacta(P, grupos, x.exacta.cancelar);
        // Typed fractions settle what the doubles' tolerance could only judge.
        a = Agregacion{r.agregable, r.origen, r.destino, r.estadoA, r.estadoB, r.valorA.get_d(), r.valorB.get_d(), {}};
        if (r.agregable) {
            // Each entry is kept twice, as a fraction for the report's exact cells and as the
            // nearest double range for the ordinary table: 1/3 goes whole into m and as about
            // 0.3333 into a.agregada. Three groups give a 3 × 3 matrix.
            MatrizQ m(static_cast<int>(grupos.size()), static_cast<int>(grupos.size()));
            for (std::size_t i = 0; i < grupos.size(); ++i) {
                a.agregada.emplace_back();
                for (std::size_t j = 0; j < grupos.size(); ++j) {
                    m(static_cast<int>(i), static_cast<int>(j)) = r.agregada[i][j];
                    a.agregada.back().push_back(r.agregada[i][j].get_d());
                }
            }
            f.agregada = CeldasQ(m, x.exacta);
        } else {
            // Without a valid grouping there is no reduced matrix, so a.agregada stays empty and
            // only the two sums are given.
            f.sumasAgregacion = {TextoQ(r.valorA, x.exacta), TextoQ(r.valorB, x.exacta)};
        }
    });
    return Hecho(TextoAgregacion(cadena.Nombres(), grupos, a, x.separador, Puntero(q)), q);
}

Salida ComandoSimulacion(const Cadena& cadena, const Contexto& x)
{
    const int m = cadena.Estados();
    // The options after the steps may be left out: a missing one reads as an empty text, the same
    // as one left blank.
    const auto opcion = [&](std::size_t k) { return k < x.valores.size() ? x.valores[k] : std::string(); };
    // Exactly two texts are passed, so LeerInicio takes its one-text branch. The at() calls also
    // check that the steps exist before the next line indexes them directly.
    const Inicio inicio = LeerInicio({x.valores.at(0), x.valores.at(1)}, cadena.Nombres(), x.separador);
    const int n = StrToInt(x.valores[1]);
    const int trayectorias = LeerTrayectorias(opcion(2));
    const std::uint64_t semilla = LeerSemilla(opcion(3));
    // Any text that is not empty turns the stop on, even "0".
    const bool parar = !opcion(4).empty();
    const Estructura& e = cadena.estructura();
    // One flag per state instead of a list, so that membership is a single lookup: absorbing
    // states 0 and 3 of 4 give 1, 0, 0, 1.
    std::vector<char> absorbente(m, 0);
    for (const int s : e.absorbentes)
        absorbente[s] = 1;
    const Simulacion sim = Simular(cadena.P(), m, inicio.p, n, trayectorias, semilla, parar, absorbente);

    DatosSimulacion d;
    d.estadoInicial = inicio.estado;
    d.semilla = semilla;
    d.parar = parar;
    d.completo = x.completo;
    // Uses the same start and number of steps as the runs, so the drawn frequencies can be set
    // beside the distribution they estimate. Despite the field's name it is computed in doubles,
    // not in fractions.
    d.exacta = DistribucionTrasPasos(cadena.P(), m, inicio.p, n);
    d.aLaLarga = FraccionALaLarga(CalcularEstacionarias(cadena.P(), e), inicio.p);
    return Hecho(TextoSimulacion(cadena.Nombres(), e, sim, d, x.separador), std::nullopt);
}

} // namespace quenfor
