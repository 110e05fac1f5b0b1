// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// quenfor-cli as a whole process: start, read the problem, compute, print.
// Each iteration is timed by the wall clock from the spawn to the child's
// exit (this process's own CPU time says nothing of the child's); the
// counter cpu_hijo_ms is the child's own CPU time, user and system.
#include <benchmark/benchmark.h>

#include <chrono>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs quenfor-cli with `args` and returns the child's CPU time (user and
// system, in seconds), which a loaded machine does not stretch as it
// stretches the wall time.
double Ejecutar(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string programa = QUENFOR_CLI;
    argv.push_back(programa.data());
    std::vector<std::string> copia = args;
    for (std::string& a : copia)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int codigo = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    int estado = 0;
    rusage uso{};
    if (codigo != 0 || wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error("quenfor-cli failed");
    const auto segundos = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

void BM_Cli(benchmark::State& state, const std::string& fichero, const std::vector<std::string>& orden)
{
    std::vector<std::string> args{"--separator", ".", fichero};
    args.insert(args.end(), orden.begin(), orden.end());
    double cpuHijo = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        cpuHijo += Ejecutar(args);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    state.counters["cpu_hijo_ms"] = benchmark::Counter(cpuHijo * 1e3, benchmark::Counter::kAvgIterations);
}

using V = std::vector<std::string>;
const std::string kDensa = std::string(QUENFOR_EXAMPLES) + "/densa100.pcm";
const std::string kDispersa = std::string(QUENFOR_EXAMPLES) + "/dispersa100.pcm";
const std::string kGeneradaDensa = std::string(QUENFOR_CADENAS) + "/generada-densa100.pcm";
const std::string kGeneradaDispersa = std::string(QUENFOR_CADENAS) + "/generada-dispersa100.pcm";

#define CLI(nombre, fichero, ...)                                                                                      \
    BENCHMARK_CAPTURE(BM_Cli, nombre, fichero, V{__VA_ARGS__})->UseManualTime()->Unit(benchmark::kMillisecond)

CLI(densa_classify, kDensa, "classify");
CLI(densa_steady, kDensa, "steady");
CLI(densa_mean_times, kDensa, "mean-times");
CLI(densa_matrix_1000, kDensa, "matrix", "1000");
CLI(densa_prob_1000, kDensa, "prob", "1", "2", "1000");
CLI(densa_first_passage_200, kDensa, "first-passage", "1", "2", "200");
CLI(dispersa_classify, kDispersa, "classify");
CLI(dispersa_steady, kDispersa, "steady");
CLI(dispersa_mean_times, kDispersa, "mean-times");
CLI(generada_densa_classify, kGeneradaDensa, "classify");
CLI(generada_densa_steady, kGeneradaDensa, "steady");
CLI(generada_densa_mean_times, kGeneradaDensa, "mean-times");
CLI(generada_dispersa_classify, kGeneradaDispersa, "classify");
CLI(generada_dispersa_steady, kGeneradaDispersa, "steady");
CLI(generada_dispersa_mean_times, kGeneradaDispersa, "mean-times");

} // namespace
