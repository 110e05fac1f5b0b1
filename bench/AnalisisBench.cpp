// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "markov/Producto.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace quenfor {
namespace {

// The 100-state chains of examples/, validated into an analysis' MatrizP.
Analisis& Cadena(const std::string& nombre)
{
    static Analisis densa('.'), dispersa('.');
    static bool cargadas = false;
    if (!cargadas) {
        for (auto [fichero, analisis] : {std::pair{"densa100.pcm", &densa}, std::pair{"dispersa100.pcm", &dispersa}}) {
            Hoja hoja;
            LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + fichero, hoja);
            std::string mensaje;
            if (!ValidarMatriz(hoja, analisis->MatrizP(), '.', mensaje))
                throw std::runtime_error(std::string(fichero) + ": " + mensaje);
        }
        cargadas = true;
    }
    return nombre == "densa" ? densa : dispersa;
}

constexpr int m = 100;

void BM_ProductoLiteral(benchmark::State& state)
{
    Analisis& a = Cadena("densa");
    for (auto _ : state)
        ProductoLiteral(a.MatrizP(), a.MatrizP(), a.MatrizN(), m);
}
BENCHMARK(BM_ProductoLiteral)->Unit(benchmark::kMillisecond);

void BM_Producto(benchmark::State& state)
{
    Analisis& a = Cadena("densa");
    for (auto _ : state)
        Producto(a.MatrizP(), a.MatrizP(), a.MatrizN(), m);
}
BENCHMARK(BM_Producto)->Unit(benchmark::kMillisecond);

void BM_Clasificacion(benchmark::State& state, const std::string& cadena, bool porProductos)
{
    Analisis& a = Cadena(cadena);
    // One entry below the graph search's bound sends the classification
    // through its 100 products.
    const double guardado = a.MatrizP()[0][0];
    if (porProductos)
        a.MatrizP()[0][0] = 1e-5;
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Accesible(m));
    a.MatrizP()[0][0] = guardado;
}
BENCHMARK_CAPTURE(BM_Clasificacion, densa_grafo, std::string("densa"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clasificacion, dispersa_grafo, std::string("dispersa"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clasificacion, densa_productos, std::string("densa"), true)->Unit(benchmark::kMillisecond);

void BM_EstadoEstable(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.EstadoEstable(m));
}
BENCHMARK_CAPTURE(BM_EstadoEstable, densa, std::string("densa"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EstadoEstable, dispersa, std::string("dispersa"))->Unit(benchmark::kMillisecond);

void BM_TiemposPrimeraPasada(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    for (auto _ : state) {
        a.TiemposPrimeraPasada(m);
        benchmark::DoNotOptimize(a.MatrizN());
    }
}
BENCHMARK_CAPTURE(BM_TiemposPrimeraPasada, densa, std::string("densa"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TiemposPrimeraPasada, dispersa, std::string("dispersa"))->Unit(benchmark::kMillisecond);

void BM_MatrizNEtapas(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        a.PotenciaMatriz(m, n);
}
BENCHMARK_CAPTURE(BM_MatrizNEtapas, densa, std::string("densa"))
    ->Arg(1000)->Arg(1000000)->Arg(1000000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatrizNEtapas, dispersa, std::string("dispersa"))
    ->Arg(1000)->Arg(1000000)->Arg(1000000000)->Unit(benchmark::kMillisecond);

void BM_PrimeraPasada(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.ProbPrimeraPasada(m, 1, 2, n));
}
BENCHMARK_CAPTURE(BM_PrimeraPasada, densa, std::string("densa"))
    ->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeraPasada, dispersa, std::string("dispersa"))
    ->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quenfor

BENCHMARK_MAIN();
