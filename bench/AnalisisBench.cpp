// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "markov/Clasificacion.h"
#include "markov/LUUnit.h"
#include "markov/Producto.h"
#include "markov/Repeticion.h"
#include "markov/VarianzaPasada.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"
#include "report/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenfor {
namespace {

// The 100-state chains: the two of examples/ (written by the project) and
// the two that bench/generar-cadenas.py writes (entries down to 1e-4), each
// validated into its own analysis' MatrizP.
Analisis& Cadena(const std::string& nombre)
{
    static std::map<std::string, std::unique_ptr<Analisis>> cadenas;
    auto& a = cadenas[nombre];
    if (!a) {
        const std::map<std::string, std::string> ficheros = {
            {"densa", std::string(QUENFOR_EXAMPLES) + "/densa100.pcm"},
            {"dispersa", std::string(QUENFOR_EXAMPLES) + "/dispersa100.pcm"},
            {"generada_densa", std::string(QUENFOR_CADENAS) + "/generada-densa100.pcm"},
            {"generada_dispersa", std::string(QUENFOR_CADENAS) + "/generada-dispersa100.pcm"},
            {"cola", std::string(QUENFOR_EXAMPLES) + "/cola100.pcm"},
            {"generada_primos", std::string(QUENFOR_CADENAS) + "/generada-primos100.pcm"},
        };
        a = std::make_unique<Analisis>('.');
        Hoja hoja;
        LeerProblema(ficheros.at(nombre), hoja);
        std::string mensaje;
        if (!ValidarMatriz(hoja, a->MatrizP(), '.', mensaje))
            throw std::runtime_error(nombre + ": " + mensaje);
    }
    return *a;
}

constexpr int m = 100;

#define CUATRO_CADENAS(bm)                                                                                             \
    BENCHMARK_CAPTURE(bm, densa, std::string("densa"))->Unit(benchmark::kMillisecond);                                 \
    BENCHMARK_CAPTURE(bm, dispersa, std::string("dispersa"))->Unit(benchmark::kMillisecond);                           \
    BENCHMARK_CAPTURE(bm, generada_densa, std::string("generada_densa"))->Unit(benchmark::kMillisecond);               \
    BENCHMARK_CAPTURE(bm, generada_dispersa, std::string("generada_dispersa"))->Unit(benchmark::kMillisecond)

// This CPU's rate for the step every analysis is made of: s = double(s + a·b)
// with the product and the sum in extended precision. Eight independent
// sums keep the x87 unit as busy as it gets, which gives the floor the doc
// measures the analyses against (reported as ns per step).
void BM_TasaX87(benchmark::State& state)
{
    std::vector<double> a(1024), b(1024);
    std::mt19937_64 g(1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = std::uniform_real_distribution<double>(0, 1)(g);
        b[i] = std::uniform_real_distribution<double>(0, 1)(g);
    }
    for (auto _ : state) {
        double s[8] = {};
        for (int vuelta = 0; vuelta < 100; ++vuelta)
            for (std::size_t k = 0; k < a.size(); k += 8)
                for (int t = 0; t < 8; ++t)
                    s[t] = static_cast<double>(s[t] + static_cast<long double>(a[k + t]) * b[k + t]);
        benchmark::DoNotOptimize(s);
    }
    state.counters["ns_por_paso"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100 * 1024,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TasaX87)->Unit(benchmark::kMicrosecond);

void BM_ProductoLiteral(benchmark::State& state)
{
    Analisis& a = Cadena("densa");
    for (auto _ : state)
        ProductoLiteral(a.MatrizP(), a.MatrizP(), a.MatrizN(), m);
}
BENCHMARK(BM_ProductoLiteral)->Unit(benchmark::kMillisecond);

// The bare kernel, on one core and on two.
void BM_Producto(benchmark::State& state)
{
    Analisis& a = Cadena("densa");
    Ayudante ayudante;
    for (auto _ : state)
        Producto(a.MatrizP(), a.MatrizP(), a.MatrizN(), m, state.range(0) ? &ayudante : nullptr);
}
BENCHMARK(BM_Producto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Clasificacion(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Accesible(m));
}
CUATRO_CADENAS(BM_Clasificacion);

// The 100 products alone, as the classification took them before it had a
// shortcut for chains with small entries.
void BM_ClasificacionPorProductos(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(AccesibilidadPorProductos(a.MatrizP(), m, a.MatrizAux(), a.MatrizN(), nullptr));
}
BENCHMARK_CAPTURE(BM_ClasificacionPorProductos, generada_densa, std::string("generada_densa"))
    ->Unit(benchmark::kMillisecond);

void BM_EstadoEstable(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.EstadoEstable(m));
}
CUATRO_CADENAS(BM_EstadoEstable);

// Computation and report lines: the 100 solves and the 10,000 cells.
void BM_TiemposPrimeraPasada(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    for (auto _ : state) {
        a.TiemposPrimeraPasada(m);
        benchmark::DoNotOptimize(a.MatrizN());
    }
}
CUATRO_CADENAS(BM_TiemposPrimeraPasada);

// The means and variances of the first-passage times, the targets on both
// cores (the analysis's second core, as the command runs it).
void BM_VarianzaPasadaDosNucleos(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    const Estructura e = AnalizarEstructura(a.MatrizP(), m);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcularVarianzaPasada(a.MatrizP(), e, &a.ayudante()));
}
CUATRO_CADENAS(BM_VarianzaPasadaDosNucleos);

// The report's share of it: the 10,000 cells of a mean-times table.
void BM_FormatoCeldas(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    a.TiemposPrimeraPasada(m);
    for (auto _ : state)
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c)
                benchmark::DoNotOptimize(FormatoCelda(a.MatrizN()[r][c], '.'));
}
BENCHMARK_CAPTURE(BM_FormatoCeldas, densa, std::string("densa"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatoCeldas, generada_dispersa, std::string("generada_dispersa"))->Unit(benchmark::kMillisecond);

// Where the chain's powers repeat, found as the analysis finds it: the
// power at which it sees the repeat, and the period (1: a fixed point).
Repeticion DondeSeRepite(Analisis& a)
{
    static std::map<const Analisis*, Repeticion> hechas;
    if (const auto h = hechas.find(&a); h != hechas.end())
        return h->second;
    struct Potencias {
        explicit Potencias(const Matriz100& p) : p(p), actual(p) {}
        const Matriz100& p;
        Ayudante ayudante;
        Matriz100 actual, anterior{}, marca{};
        void Avanzar()
        {
            anterior = actual;
            Producto(anterior, p, actual, m, &ayudante);
        }
        bool IgualAnterior() const { return std::memcmp(&actual, &anterior, sizeof actual) == 0; }
        void Marcar() { marca = actual; }
        bool IgualMarca() const { return std::memcmp(&actual, &marca, sizeof actual) == 0; }
    };
    auto potencias = std::make_unique<Potencias>(a.MatrizP());
    return hechas[&a] = RecorrerHastaRepetir(*potencias, 1000000000);
}

// The counters say where the powers repeat, so that the time can be set
// against as many bare products.
void BM_MatrizNEtapas(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        a.PotenciaMatriz(m, n);
    const Repeticion r = DondeSeRepite(a);
    state.counters["repite_en"] = static_cast<double>(r.paso);
    state.counters["periodo"] = static_cast<double>(r.periodo);
}
BENCHMARK_CAPTURE(BM_MatrizNEtapas, densa, std::string("densa"))
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(1000000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatrizNEtapas, dispersa, std::string("dispersa"))
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(1000000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatrizNEtapas, generada_densa, std::string("generada_densa"))
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatrizNEtapas, generada_dispersa, std::string("generada_dispersa"))
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_PrimeraPasada(benchmark::State& state, const std::string& cadena)
{
    Analisis& a = Cadena(cadena);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.ProbPrimeraPasada(m, 1, 2, n));
}
BENCHMARK_CAPTURE(BM_PrimeraPasada, densa, std::string("densa"))
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeraPasada, dispersa, std::string("dispersa"))
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeraPasada, generada_densa, std::string("generada_densa"))
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimeraPasada, generada_dispersa, std::string("generada_dispersa"))
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);
// Large N.
BENCHMARK_CAPTURE(BM_PrimeraPasada, densa_grande, std::string("densa"))
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeraPasada, dispersa_grande, std::string("dispersa"))
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The chains whose f(k) never settle: from e100 to e1 of the queue they
// fall among the subnormals and wander there; from e1 to e2 of the chain
// with a prime denominator per row they decay slowly. The sum repeats its
// first terms per residue class once the sequences repeat (after about
// 1,000 and 60 steps), so the time grows as n, not n².
void BM_PrimeraPasadaDe(benchmark::State& state, const std::string& cadena, int i, int j)
{
    Analisis& a = Cadena(cadena);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.ProbPrimeraPasada(m, i, j, n));
}
BENCHMARK_CAPTURE(BM_PrimeraPasadaDe, cola_100_a_1, std::string("cola"), 100, 1)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PrimeraPasadaDe, primos_1_a_2, std::string("generada_primos"), 1, 2)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace quenfor

BENCHMARK_MAIN();
