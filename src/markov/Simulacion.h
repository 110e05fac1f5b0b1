// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quenfor {

// Paths of the chain drawn at random. The generator is std::mt19937_64,
// whose output the C++ standard fixes for each seed, and each draw in [0, 1)
// is made here from its top 53 bits (the library's distributions differ from
// one standard library to another), so a seed gives the same paths with any
// compiler.
constexpr std::uint64_t kSemillaPorOmision = std::mt19937_64::default_seed; // 5489
constexpr int kTrayectoriasPorOmision = 10;
// The paths are kept for the report: at most this many steps in all runs.
constexpr long long kMaxPasosSimulados = 10'000'000;

// A number in [0, 1) from the generator's next output: its top 53 bits.
inline double Uniforme(std::mt19937_64& generador) { return static_cast<double>(generador() >> 11) * 0x1.0p-53; }

// Running sums of probabilities, in the form the draws read: acumulada[j] is
// p_0 + … + p_j as added here, and the draws compare against these very sums.
std::vector<double> SumasAcumuladas(const double* p, int m);

// The state (from 0) that u in [0, 1) picks from running sums: u is scaled by
// the total, so a row accepted a little off 1 keeps its proportions, and the
// first state whose sum exceeds it wins. That state always has a positive
// probability; when rounding leaves u at the very top, the last state that
// added to the total takes it, never an index past the row.
int ElegirEstado(const std::vector<double>& acumulada, double u);

struct Simulacion {
    int pasos = 0;        // N, the steps of each path
    int trayectorias = 0; // R
    int m = 0;
    // Path r's state (from 0) at step k is estados[r * (pasos + 1) + k], for
    // k up to fin[r]; past it the path stopped in an absorbing state.
    std::vector<std::uint8_t> estados;
    std::vector<int> fin;
    // The step each path entered an absorbing state, -1 when it did not or
    // when the paths were not to stop.
    std::vector<int> absorcion;
    // Over all paths: the steps 0 … N spent in each state (a stopped path
    // counts as staying where it stopped, as the chain does), and the paths
    // in each state at step N.
    std::vector<long long> visitas;
    std::vector<int> alFinal;

    int Estado(int r, int k) const { return estados[static_cast<std::size_t>(r) * (pasos + 1) + k]; }
};

// R paths of n steps of the m × m block of P, each started at a state drawn
// from `inicial`, all from one generator seeded with `semilla`, path after
// path. With `parar`, a path stops at the first step it is in a state marked
// absorbing (`absorbente`, one mark per state). Raises EEntradaNoValida for
// n < 0, R < 1 or R·n above kMaxPasosSimulados.
Simulacion Simular(const Matriz100& P, int m, const std::vector<double>& inicial, int n, int trayectorias,
                   std::uint64_t semilla, bool parar = false, const std::vector<char>& absorbente = {});

// The typed options: the runs (empty for the default; 1 … 1 000 000) and the
// seed (empty for the default; a whole number 0 … 2^64 − 1). Raise
// EEntradaNoValida with the reason.
int LeerTrayectorias(const std::string& texto);
std::uint64_t LeerSemilla(const std::string& texto);

} // namespace quenfor
