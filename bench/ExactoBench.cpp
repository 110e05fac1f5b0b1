// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/AnalisisExacto.h"
#include "exacto/CadenaExacta.h"
#include "exacto/Sistema.h"
#include "exacto/TextoFraccion.h"
#include "problem/ProblemFile.h"

#include "CadenasPrueba.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quenfor {
namespace {

// Chains typed with four decimals: every entry positive ("densa"), or at
// most five entries a row ("dispersa").
const MatrizQ& Cuatro(int m, bool dispersa)
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so each chain is built once and kept for the life of the process. The key holds both
    // arguments, as the same m gives two chains. References into a std::map survive later
    // insertions, so a caller may keep the result while other chains are added.
    static std::map<std::pair<int, bool>, MatrizQ> hechas;
    auto& P = hechas[{m, dispersa}];
    // operator[] has just inserted an empty matrix if the key was new, and filas == 0 marks it as
    // still to be filled. If the reading throws, the entry stays empty and the next call tries
    // again. For m = 100 the generator gets 1334 as its second argument, so a given size gets the
    // same arguments in every run.
    if (P.filas == 0)
        P = LeerMatrizExacta(CadenaCuatroDecimales(m, 1234u + m, dispersa ? 5 : 0), '.');
    return P;
}

// Reads a chain of the examples directory, with '.' as decimal separator. The name must carry its
// extension, since it is joined to the directory as it stands.
const MatrizQ& Ejemplo(const std::string& nombre)
{
    static std::map<std::string, MatrizQ> hechas;
    auto& P = hechas[nombre];
    // Same convention as in Cuatro: zero rows means not read yet.
    if (P.filas == 0) {
        Hoja hoja;
        LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + nombre, hoja);
        P = LeerMatrizExacta(hoja, '.');
    }
    return P;
}

// The steady state's system of an m-state chain, for the two solvers.
void Sistema(const MatrizQ& P, MatrizQ& A, MatrizQ& b)
{
    const int m = P.filas;
    // Both outputs are replaced whole, so callers can pass default-constructed matrices.
    A = MatrizQ(m, m);
    b = MatrizQ(m, 1);
    // The balance equations pi = pi P become (I - P transposed) pi = 0, hence P(j, i) with the
    // indices swapped. As the rows of P sum to 1, these equations add up to 0 = 0 and one is
    // redundant; the last gives way to a row of ones, sum of pi = 1, without which the system
    // would be singular. With P = (0.9 0.1; 0.5 0.5), A = (0.1 -0.5; 1 1) and pi = (5/6, 1/6).
    // Both branches are wrapped in mpq_class because GMP's arithmetic yields expression types that
    // the conditional operator could not unify.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            A(i, j) = i == m - 1 ? mpq_class(1) : mpq_class((i == j ? 1 : 0) - P(j, i));
    // Only the row of ones has a nonzero right side; the balance rows count on the zeros the
    // matrix starts with.
    b(m - 1, 0) = 1;
}

// The system is built before the loop, so the time is that of the solve alone.
void BM_ResolverFlint(benchmark::State& state)
{
    MatrizQ A, b;
    Sistema(Cuatro(static_cast<int>(state.range(0)), false), A, b);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResolverExacto(A, b));
}
BENCHMARK(BM_ResolverFlint)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// Takes the same systems and sizes as BM_ResolverFlint, so the two can be compared size by size.
void BM_ResolverBareiss(benchmark::State& state)
{
    MatrizQ A, b;
    Sistema(Cuatro(static_cast<int>(state.range(0)), false), A, b);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResolverBareiss(A, b));
}
BENCHMARK(BM_ResolverBareiss)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The chain is fetched before the loop, which keeps its generation and parsing out of the time.
void BM_EstadoEstableExacto(benchmark::State& state, bool dispersa)
{
    const MatrizQ& P = Cuatro(100, dispersa);
    for (auto _ : state)
        benchmark::DoNotOptimize(EstadoEstableExacto(P));
}
BENCHMARK_CAPTURE(BM_EstadoEstableExacto, densa, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EstadoEstableExacto, dispersa, true)->Unit(benchmark::kMillisecond);

void BM_EstadoEstableExactoEjemplo(benchmark::State& state, const std::string& nombre)
{
    const MatrizQ& P = Ejemplo(nombre);
    for (auto _ : state)
        benchmark::DoNotOptimize(EstadoEstableExacto(P));
}
BENCHMARK_CAPTURE(BM_EstadoEstableExactoEjemplo, densa100, std::string("densa100.pcm"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EstadoEstableExactoEjemplo, dispersa100, std::string("dispersa100.pcm"))
    ->Unit(benchmark::kMillisecond);

void BM_TiemposExactos(benchmark::State& state, bool dispersa)
{
    const MatrizQ& P = Cuatro(static_cast<int>(state.range(0)), dispersa);
    for (auto _ : state)
        benchmark::DoNotOptimize(TiemposPrimeraPasadaExactos(P));
}
BENCHMARK_CAPTURE(BM_TiemposExactos, densa, false)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TiemposExactos, dispersa, true)->Arg(100)->Unit(benchmark::kMillisecond);

// The table's fractions as the report would write them.
void BM_TextoTiemposExactos(benchmark::State& state)
{
    // Computed once, outside the loop: only the conversion of the fractions to text is timed.
    const MatrizQ M = TiemposPrimeraPasadaExactos(Cuatro(100, false));
    for (auto _ : state)
        for (const mpq_class& q : M.v)
            benchmark::DoNotOptimize(TextoFraccion(q));
}
BENCHMARK(BM_TextoTiemposExactos)->Unit(benchmark::kMillisecond);

// Every exact analysis on m states (20 for the target, 100 for the progress
// dialog's sake); the powers for 20 steps.
void BM_Exacto(benchmark::State& state, int cual)
{
    const int m = static_cast<int>(state.range(0));
    const MatrizQ& P = Cuatro(m, false);
    // The same chain with its first and last states made absorbing, for the
    // absorption.
    MatrizQ absorbente = P;
    // The rows are overwritten in a copy because P refers to the cached chain, which other
    // benchmarks share. With m = 20, rows 0 and 19 become unit rows with their 1 on the diagonal.
    for (const int r : {0, m - 1})
        for (int j = 0; j < m; ++j)
            absorbente(r, j) = r == j ? 1 : 0;
    std::vector<int> todos, transitorios;
    for (int i = 0; i < m; ++i) {
        todos.push_back(i);
        if (i != 0 && i != m - 1)
            transitorios.push_back(i);
    }
    // The start is certain: probability 1 on the first state.
    VectorQ inicial(m);
    inicial[0] = 1;
    for (auto _ : state) {
        // The case numbers must agree with those in the registrations below; a number without a
        // case would time an empty loop and report no error.
        switch (cual) {
        case 0:
            benchmark::DoNotOptimize(EstadoEstableExacto(P));
            break;
        case 1:
            benchmark::DoNotOptimize(TiemposPrimeraPasadaExactos(P));
            break;
        case 2:
            benchmark::DoNotOptimize(PotenciaExacta(P, 20));
            break;
        case 3:
            benchmark::DoNotOptimize(ProbNPasosExacta(P, 1, 2, 20));
            break;
        case 4:
            benchmark::DoNotOptimize(ProbPrimeraPasadaExacta(P, 1, 2, 20));
            break;
        case 5:
            // The closed classes are the two absorbing states, each on its own. They go with
            // absorbente, not with P, where every entry is positive and no state is transient.
            benchmark::DoNotOptimize(LimiteCesaroExacto(absorbente, {{0}, {m - 1}}, transitorios));
            break;
        case 6:
            benchmark::DoNotOptimize(AbsorcionExacta(absorbente, {{0}, {m - 1}}, transitorios));
            break;
        case 7:
            benchmark::DoNotOptimize(VarianzaPasadaExacta(P));
            break;
        case 8:
            benchmark::DoNotOptimize(EvolucionExacta(P, inicial, 20));
            break;
        case 9:
            // One class with all the states, which holds because every entry of the dense chain is
            // positive.
            benchmark::DoNotOptimize(EstacionariasExactas(P, {todos}));
            break;
        }
    }
}
// The steady state and the mean times run here only with 20 states; BM_EstadoEstableExacto and
// BM_TiemposExactos time them with 100.
BENCHMARK_CAPTURE(BM_Exacto, estado_estable, 0)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, tiempos, 1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, potencia_20, 2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, prob_20_pasos, 3)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, primera_pasada_20, 4)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, estacionarias, 9)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, limite_cesaro, 5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, absorcion, 6)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, varianza_pasada, 7)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Exacto, evolucion_20, 8)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// Powers up to the budget: the time the largest accepted power takes.
void BM_PotenciaExacta(benchmark::State& state)
{
    const MatrizQ& P = Cuatro(static_cast<int>(state.range(0)), false);
    // The second argument is the exponent: {100, 10} is the tenth power of the 100-state chain.
    const long n = state.range(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(PotenciaExacta(P, n));
}
BENCHMARK(BM_PotenciaExacta)
    ->Args({20, 100})
    ->Args({20, 1000})
    ->Args({100, 10})
    ->Args({100, 100})
    ->Unit(benchmark::kMillisecond);

void BM_PrimeraPasadaExacta(benchmark::State& state)
{
    const MatrizQ& P = Cuatro(static_cast<int>(state.range(0)), false);
    const long n = state.range(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProbPrimeraPasadaExacta(P, 1, 2, n));
}
BENCHMARK(BM_PrimeraPasadaExacta)->Args({20, 200})->Args({20, 2000})->Args({100, 200})->Unit(benchmark::kMillisecond);

// The 100-state chain with 50 distinct primes of 25 bits in every row (its
// own primes, or the same in every row): each exact analysis until its
// note, which the budget gives before the work starts. Before the budget
// the mean times took 387 s.
const MatrizQ& Primos(bool compartidos)
{
    static std::map<bool, MatrizQ> hechas;
    auto& P = hechas[compartidos];
    if (P.filas == 0)
        P = LeerMatrizExacta(CadenaPrimos(100, 50, 7, compartidos), '.');
    return P;
}

// The numbering of cual is this function's own: 2 is the variances here, but the power in
// BM_Exacto.
void BM_PrimosCincuenta(benchmark::State& state, int cual)
{
    const bool compartidos = state.range(0) != 0;
    const MatrizQ& P = Primos(compartidos);
    std::vector<int> todos(100);
    for (int i = 0; i < 100; ++i)
        todos[i] = i;
    VectorQ inicial(100);
    inicial[0] = 1;
    for (auto _ : state) {
        // The try sits inside the loop so that a refusal ends one iteration, not the benchmark:
        // the time is then that of reaching the refusal. Around the loop, the first exception
        // would leave it before the library had finished its iterations. An analysis that is not
        // refused is timed whole, and the results do not tell the two apart.
        try {
            switch (cual) {
            case 0:
                benchmark::DoNotOptimize(EstadoEstableExacto(P));
                break;
            case 1:
                benchmark::DoNotOptimize(TiemposPrimeraPasadaExactos(P));
                break;
            case 2:
                benchmark::DoNotOptimize(VarianzaPasadaExacta(P));
                break;
            case 3:
                benchmark::DoNotOptimize(EstacionariasExactas(P, {todos}));
                break;
            case 4:
                benchmark::DoNotOptimize(PotenciaExacta(P, 5));
                break;
            case 5:
                benchmark::DoNotOptimize(EvolucionExacta(P, inicial, 5));
                break;
            }
        } catch (const ENoExacto&) {
        }
    }
}
// Arg(0) gives every row its own primes, Arg(1) the same primes in every row.
BENCHMARK_CAPTURE(BM_PrimosCincuenta, estado_estable, 0)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimosCincuenta, tiempos, 1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimosCincuenta, varianza_pasada, 2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimosCincuenta, estacionarias, 3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimosCincuenta, potencia_5, 4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimosCincuenta, evolucion_5, 5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Near the budget's edge, where the work is done: the mean times and the
// variances of 30 states with 15 primes a row (the variances are refused
// after the inverse, at their second step).
void BM_PrimosBorde(benchmark::State& state, bool varianza)
{
    // Built on the first call and shared by both registrations, so only that call pays for it,
    // before its loop starts.
    static const MatrizQ P = LeerMatrizExacta(CadenaPrimos(30, 15, 5), '.');
    for (auto _ : state) {
        // As in BM_PrimosCincuenta, a refusal counts as a finished iteration; any other exception
        // still gets out.
        try {
            if (varianza)
                benchmark::DoNotOptimize(VarianzaPasadaExacta(P));
            else
                benchmark::DoNotOptimize(TiemposPrimeraPasadaExactos(P));
        } catch (const ENoExacto&) {
        }
    }
}
BENCHMARK_CAPTURE(BM_PrimosBorde, tiempos, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimosBorde, varianza_pasada, true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quenfor
