// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Absorcion.h"
#include "markov/Agregacion.h"
#include "markov/Alcanzar.h"
#include "markov/Autovalores.h"
#include "markov/Costes.h"
#include "markov/Simulacion.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/Reversibilidad.h"
#include "markov/VarianzaPasada.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace quenfor {
namespace {

constexpr int m = 100;

// The 100-state chains of examples/ (irreducible, dense and sparse) and two
// with transient states: the dense one with e1 and e100 made absorbing (98
// dense transient states) and a fair gambler's ruin from 0 to 99 euros.
const Matriz100& Cadena(const std::string& nombre)
{
    static std::map<std::string, std::unique_ptr<Matriz100>> cadenas;
    if (cadenas.empty()) {
        for (const char* fichero : {"densa100", "dispersa100"}) {
            Hoja hoja;
            LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + fichero + ".pcm", hoja);
            auto p = std::make_unique<Matriz100>();
            std::string mensaje;
            if (!ValidarEstocastica(hoja, *p, '.', mensaje))
                throw std::runtime_error(std::string(fichero) + ": " + mensaje);
            cadenas[fichero] = std::move(p);
        }
        auto absorbente = std::make_unique<Matriz100>(*cadenas["densa100"]);
        for (const int s : {0, m - 1}) {
            (*absorbente)[s].fill(0);
            (*absorbente)[s][s] = 1;
        }
        cadenas["densa-absorbente"] = std::move(absorbente);
        auto ruina = std::make_unique<Matriz100>();
        (*ruina)[0][0] = (*ruina)[m - 1][m - 1] = 1;
        for (int i = 1; i < m - 1; ++i)
            (*ruina)[i][i - 1] = (*ruina)[i][i + 1] = 0.5;
        cadenas["ruina"] = std::move(ruina);
    }
    return *cadenas.at(nombre);
}

// The sheet read into its checked doubles: the 10⁴ cells of the peers'
// dense chain, 17 significant digits each.
void BM_LeerHoja(benchmark::State& state)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_CADENAS) + "/generada-densa100.pcm", hoja);
    Matriz100 p{};
    std::string mensaje;
    for (auto _ : state) {
        if (!ValidarEstocastica(hoja, p, '.', mensaje))
            state.SkipWithError(mensaje.c_str());
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_LeerHoja)->Unit(benchmark::kMicrosecond);

void BM_Estructura(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalizarEstructura(p, m));
}
BENCHMARK_CAPTURE(BM_Estructura, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Estructura, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Estructura, ruina, std::string("ruina"))->Unit(benchmark::kMicrosecond);

// Each of the following includes the structure it needs.
void BM_Estacionarias(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularEstacionarias(p, AnalizarEstructura(p, m)));
}
BENCHMARK_CAPTURE(BM_Estacionarias, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Estacionarias, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Estacionarias, densa_absorbente, std::string("densa-absorbente"))->Unit(benchmark::kMicrosecond);

void BM_Absorcion(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularAbsorcion(p, AnalizarEstructura(p, m)));
}
BENCHMARK_CAPTURE(BM_Absorcion, densa_absorbente, std::string("densa-absorbente"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Absorcion, ruina, std::string("ruina"))->Unit(benchmark::kMicrosecond);

void BM_VarianzaPasada(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularVarianzaPasada(p, AnalizarEstructura(p, m)));
}
BENCHMARK_CAPTURE(BM_VarianzaPasada, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VarianzaPasada, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);

void BM_Evolucion(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    const std::vector<double> inicial = DistribucionDesdeEstado(1, m);
    for (auto _ : state)
        benchmark::DoNotOptimize(Evolucion(p, m, inicial, 1000));
}
BENCHMARK_CAPTURE(BM_Evolucion, densa_1000_pasos, std::string("densa100"))->Unit(benchmark::kMillisecond);

// Reaching e100 (the dense chain: certain from everywhere) and either end
// of the ruin (certain, the probabilities and times both solved).
void BM_Alcanzar(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    const std::vector<int> conjunto = cadena == "ruina" ? std::vector<int>{0, m - 1} : std::vector<int>{m - 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularAlcance(p, m, conjunto));
}
BENCHMARK_CAPTURE(BM_Alcanzar, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Alcanzar, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Alcanzar, ruina, std::string("ruina"))->Unit(benchmark::kMicrosecond);

void BM_Reversibilidad(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularReversibilidad(p, AnalizarEstructura(p, m)));
}
BENCHMARK_CAPTURE(BM_Reversibilidad, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reversibilidad, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);

void BM_Autovalores(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularAutovalores(p, AnalizarEstructura(p, m)));
}
BENCHMARK_CAPTURE(BM_Autovalores, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Autovalores, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Autovalores, ruina, std::string("ruina"))->Unit(benchmark::kMicrosecond);

// State j costs j.
std::vector<double> CostesCrecientes()
{
    std::vector<double> c(m);
    for (int j = 0; j < m; ++j)
        c[j] = j + 1;
    return c;
}

// A cost of j for state j: the long-run averages and, for the chains with
// transient states, the totals until absorption.
void BM_Costes(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    const std::vector<double> c = CostesCrecientes();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularCostes(p, AnalizarEstructura(p, m), c));
}
BENCHMARK_CAPTURE(BM_Costes, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Costes, densa_absorbente, std::string("densa-absorbente"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Costes, ruina, std::string("ruina"))->Unit(benchmark::kMicrosecond);

// The discounted totals with beta = 9/10: one solve of I − beta P.
void BM_CosteDescontado(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    const std::vector<double> c = CostesCrecientes();
    for (auto _ : state)
        benchmark::DoNotOptimize(CosteDescontado(p, m, c, 0.9));
}
BENCHMARK_CAPTURE(BM_CosteDescontado, densa, std::string("densa100"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CosteDescontado, dispersa, std::string("dispersa100"))->Unit(benchmark::kMicrosecond);

// Ten groups of ten consecutive states, read from the typed text: every
// pair of groups compared, the answer no on these chains (found at the
// first pair, but every pair is still summed), yes on the single group.
void BM_Agregacion(benchmark::State& state, const std::string& cadena, bool unGrupo)
{
    const Matriz100& p = Cadena(cadena);
    std::string texto;
    for (int j = 1; j <= m; ++j)
        texto += std::to_string(j) + (j % 10 == 0 && j < m && !unGrupo ? " | " : " ");
    std::vector<std::string> nombres;
    for (int j = 1; j <= m; ++j)
        nombres.push_back("e" + std::to_string(j));
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularAgregacion(p, LeerParticion(texto, nombres)));
}
BENCHMARK_CAPTURE(BM_Agregacion, densa_10_grupos, std::string("densa100"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Agregacion, dispersa_10_grupos, std::string("dispersa100"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Agregacion, densa_un_grupo, std::string("densa100"), true)->Unit(benchmark::kMicrosecond);
// One path of 10^6 steps from e1, as `simulate 1 1000000 --runs 1` draws it
// (the report aside): the draws and the kept path.
void BM_Simular(benchmark::State& state, const std::string& cadena)
{
    const Matriz100& p = Cadena(cadena);
    std::vector<double> inicial(m, 0.0);
    inicial[0] = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(Simular(p, m, inicial, 1'000'000, 1, kSemillaPorOmision));
}
BENCHMARK_CAPTURE(BM_Simular, densa_1e6_pasos, std::string("densa100"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Simular, dispersa_1e6_pasos, std::string("dispersa100"))->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quenfor
