// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// quenfor-cli as a whole process: start, read the problem, compute, print.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

void Ejecutar(const std::vector<std::string>& args)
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
    if (codigo != 0 || waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error("quenfor-cli failed");
}

void BM_Cli(benchmark::State& state, const std::string& fichero, const std::vector<std::string>& orden)
{
    std::vector<std::string> args{"--separator", ".", std::string(QUENFOR_EXAMPLES) + "/" + fichero};
    args.insert(args.end(), orden.begin(), orden.end());
    for (auto _ : state)
        Ejecutar(args);
}

using V = std::vector<std::string>;
BENCHMARK_CAPTURE(BM_Cli, densa_classify, "densa100.pcm", V{"classify"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, densa_steady, "densa100.pcm", V{"steady"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, densa_mean_times, "densa100.pcm", V{"mean-times"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, densa_matrix_1000, "densa100.pcm", V{"matrix", "1000"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, densa_prob_1000, "densa100.pcm", V{"prob", "1", "2", "1000"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, densa_first_passage_200, "densa100.pcm", V{"first-passage", "1", "2", "200"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, dispersa_classify, "dispersa100.pcm", V{"classify"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, dispersa_mean_times, "dispersa100.pcm", V{"mean-times"})->Unit(benchmark::kMillisecond);

} // namespace
