// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/Parametrico.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quenfor {
namespace {

// Where the third parameter's c/3 goes from state i: far on, to state
// (7i + 3) mod m, which couples far states and makes the formulas grow
// fastest; or back to the first state (a walk that may restart, as a queue
// that empties at once).
enum class SaltoC {
    Lejos,
    AlPrincipio
};

// A walk on m states with k = 1 … 3 parameters a, b, c: a/3 to the next
// state, b/3 (or 1/3) to the one before, c/3 as `salto` says, the rest
// stays. With `absorbente`, the first and last states are absorbing; with
// `saltos`, a*b/3 goes to state (7i + 3) mod m as well.
Hoja Camino(int m, int k, bool absorbente = false, bool saltos = false, SaltoC salto = SaltoC::Lejos)
{
    Hoja hoja;
    hoja.Redimensionar(m);
    hoja.RotularMatriz();
    for (int i = 0; i < m; ++i) {
        std::vector<std::string> fila(m);
        if (absorbente && (i == 0 || i == m - 1)) {
            fila[i].push_back('1');
        } else {
            const auto anadir = [&](int j, const std::string& t) { fila[j] += fila[j].empty() ? t : "+" + t; };
            std::string resto = "1";
            if (i + 1 < m) {
                anadir(i + 1, "a/3");
                resto += "-a/3";
            }
            const std::string atras = k >= 2 ? "b/3" : "1/3";
            if (i > 0) {
                anadir(i - 1, atras);
                resto += "-" + atras;
            }
            if (saltos) {
                anadir((7 * i + 3) % m, "a*b/3");
                resto += "-a*b/3";
            }
            if (k >= 3) {
                anadir(salto == SaltoC::Lejos ? (7 * i + 3) % m : 0, "c/3");
                resto += "-c/3";
            }
            anadir(i, resto);
        }
        for (int j = 0; j < m; ++j)
            hoja.PonerCelda(j + 1, i + 1, fila[j].empty() ? "0" : fila[j]);
    }
    return hoja;
}

void Analisis(benchmark::State& estado, const char* palabra, std::vector<std::string> valores, bool absorbente,
              bool saltos = false, double limite = kTrabajoParametrico, SaltoC salto = SaltoC::Lejos)
{
    const int m = static_cast<int>(estado.range(0)), k = static_cast<int>(estado.range(1));
    const Hoja hoja = Camino(m, k, absorbente, saltos, salto);
    if (valores.size() == 3)
        valores[1] = std::to_string(m);
    for (auto _ : estado) {
        OpcionesParametricas opciones;
        opciones.limite = limite;
        const RespuestaParametrica r = AnalizarConParametros(hoja, palabra, valores, opciones);
        benchmark::DoNotOptimize(r.lineas.data());
        if (r.lineas.back().rfind("Las fórmulas no se dan", 0) == 0)
            estado.SkipWithError("refused by the budget");
        double texto = 0;
        for (const std::string& l : r.lineas)
            texto += static_cast<double>(l.size());
        estado.counters["report_bytes"] = texto;
    }
}

void Tamanos(benchmark::internal::Benchmark* b)
{
    for (const int m : {10, 20, 30})
        for (const int k : {1, 2, 3})
            b->Args({m, k});
    b->Unit(benchmark::kMillisecond);
}

void BM_ParametricoSteady(benchmark::State& s) { Analisis(s, "steady", {}, false); }
void BM_ParametricoMeanTimes(benchmark::State& s) { Analisis(s, "mean-times", {}, false); }
void BM_ParametricoAbsorption(benchmark::State& s) { Analisis(s, "absorption", {}, true); }
void BM_ParametricoMatrix4(benchmark::State& s) { Analisis(s, "matrix", {"4"}, false); }
void BM_ParametricoProb10(benchmark::State& s) { Analisis(s, "prob", {"1", "M", "10"}, false); }
void BM_ParametricoFirstPassage5(benchmark::State& s) { Analisis(s, "first-passage", {"1", "M", "5"}, false); }
BENCHMARK(BM_ParametricoSteady)->Apply(Tamanos);
BENCHMARK(BM_ParametricoMeanTimes)->Apply(Tamanos);
BENCHMARK(BM_ParametricoAbsorption)->Apply(Tamanos);
BENCHMARK(BM_ParametricoMatrix4)->Apply(Tamanos);
BENCHMARK(BM_ParametricoProb10)->Apply(Tamanos);
BENCHMARK(BM_ParametricoFirstPassage5)->Apply(Tamanos);

// Three parameters where c restarts the walk at its first state, every
// analysis on 10, 20 and 30 states (BM_Reinicio/<analysis>/m/3).
void BM_Reinicio(benchmark::State& s, const char* palabra, std::vector<std::string> valores, bool absorbente)
{
    Analisis(s, palabra, std::move(valores), absorbente, false, kTrabajoParametrico, SaltoC::AlPrincipio);
}
void TresParametros(benchmark::internal::Benchmark* b)
{
    for (const int m : {10, 20, 30})
        b->Args({m, 3});
    b->Unit(benchmark::kMillisecond);
}
using Valores = std::vector<std::string>;
BENCHMARK_CAPTURE(BM_Reinicio, steady, "steady", Valores{}, false)->Apply(TresParametros);
BENCHMARK_CAPTURE(BM_Reinicio, mean_times, "mean-times", Valores{}, false)->Apply(TresParametros);
BENCHMARK_CAPTURE(BM_Reinicio, absorption, "absorption", Valores{}, true)->Apply(TresParametros);
BENCHMARK_CAPTURE(BM_Reinicio, matrix4, "matrix", Valores{"4"}, false)->Apply(TresParametros);
BENCHMARK_CAPTURE(BM_Reinicio, prob10, "prob", Valores{"1", "M", "10"}, false)->Apply(TresParametros);
BENCHMARK_CAPTURE(BM_Reinicio, first_passage5, "first-passage", Valores{"1", "M", "5"}, false)->Apply(TresParametros);

// The 40-state chains in two parameters that bench/sympy-estacionaria.py
// builds the same way: the walk, and the walk with jumps, whose formulas
// hold about 30,000 characters each, past the budget, which it lifts.
void BM_ParametricoSteady40(benchmark::State& s) { Analisis(s, "steady", {}, false); }
BENCHMARK(BM_ParametricoSteady40)->Args({40, 2})->Unit(benchmark::kMillisecond);
void BM_ParametricoSaltos40(benchmark::State& s) { Analisis(s, "steady", {}, false, true, 1e13); }
BENCHMARK(BM_ParametricoSaltos40)->Args({40, 2})->Unit(benchmark::kMillisecond)->Iterations(1);

// Three parameters with the budget lifted: what the analyses cost where the
// formulas are largest (a report of megabytes, `report_bytes`).
void BM_ParametricoSteadyLibre(benchmark::State& s) { Analisis(s, "steady", {}, false, false, 1e15); }
void BM_ParametricoMeanTimesLibre(benchmark::State& s) { Analisis(s, "mean-times", {}, false, false, 1e15); }
void BM_ParametricoAbsorptionLibre(benchmark::State& s) { Analisis(s, "absorption", {}, true, false, 1e15); }
BENCHMARK(BM_ParametricoSteadyLibre)->Args({30, 3})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParametricoMeanTimesLibre)->Args({20, 3})->Args({30, 3})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParametricoAbsorptionLibre)->Args({20, 3})->Args({30, 3})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quenfor
