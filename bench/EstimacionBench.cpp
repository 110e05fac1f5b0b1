// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Estimacion.h"
#include "problem/Observaciones.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace quenfor {
namespace {

// 10^6 transitions of a walk over `estados` states, written as a file would
// hold them: one observation per line (a column), or 1000 per row.
std::string Observado(int estados, bool columna)
{
    std::mt19937_64 azar(20261216);
    std::uniform_int_distribution<int> paso(-2, 2);
    std::string texto;
    int s = 0;
    for (int k = 0; k <= 1'000'000; ++k) {
        texto += "s" + std::to_string(s + 1);
        texto += columna || k % 1001 == 1000 ? '\n' : ',';
        s = ((s + paso(azar)) % estados + estados) % estados;
    }
    return texto;
}

// Reading the file, counting and estimating: the whole of "fit".
void BM_EstimarDeTexto(benchmark::State& state)
{
    const bool columna = state.range(1) == 1;
    const std::string texto = Observado(static_cast<int>(state.range(0)), columna);
    for (auto _ : state) {
        const Observaciones o = LeerObservacionesDeBytes(texto);
        const Estimacion e = Estimar(o.estados, o.conteos, {});
        benchmark::DoNotOptimize(e.p.data());
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_EstimarDeTexto)
    ->ArgNames({"estados", "columna"})
    ->Args({3, 1})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

// The estimate alone, from the counts of 10^6 transitions over 100 states.
void BM_EstimarConteos(benchmark::State& state)
{
    const Observaciones o = LeerObservacionesDeBytes(Observado(100, true));
    for (auto _ : state) {
        const Estimacion e = Estimar(o.estados, o.conteos, {});
        benchmark::DoNotOptimize(e.intervalos.data());
    }
}
BENCHMARK(BM_EstimarConteos)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quenfor
