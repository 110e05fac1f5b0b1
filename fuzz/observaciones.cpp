// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The reader of observations over any bytes, and the estimate after it. A
// read either fails with one of the program's errors, with a text, or gives
// 1 … 100 distinct states with names on one line, counts that add up to
// its transitions (at least one), and an estimate whose every row with data
// sums to exactly 1 and whose intervals lie in [0, 1] around the estimate.
#include "base/Errors.h"
#include "markov/Estimacion.h"
#include "problem/Hoja.h"
#include "problem/Observaciones.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "fuzz_observaciones: %s\n", que);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tam);
    quenfor::Observaciones obs;
    try {
        obs = quenfor::LeerObservacionesDeBytes(bytes);
    } catch (const quenfor::Error& e) {
        if (std::string(e.what()).empty())
            Fallo("an error without a text");
        return 0;
    }
    const std::size_t n = obs.estados.size();
    if (n < 1 || n > static_cast<std::size_t>(quenfor::Hoja::MaxEstados) || obs.conteos.size() != n)
        Fallo("the number of states is outside 1 ... 100 or the counts are not n x n");
    std::set<std::string> nombres;
    for (const std::string& e : obs.estados) {
        if (e.empty() || !nombres.insert(e).second)
            Fallo("a state's name is empty or repeated");
        for (char c : e)
            if (static_cast<unsigned char>(c) < 0x20)
                Fallo("a name holds a control character");
    }
    std::uint64_t suma = 0;
    for (const auto& fila : obs.conteos) {
        if (fila.size() != n)
            Fallo("a row of counts is not n long");
        for (std::uint64_t c : fila)
            suma += c;
    }
    if (suma != obs.transiciones || suma == 0)
        Fallo("the counts do not add up to the transitions, or there are none");
    const quenfor::Estimacion e = quenfor::Estimar(obs.estados, obs.conteos, {});
    for (std::size_t i = 0; i < n; ++i) {
        // Every fraction of a row shares the row's total as its denominator
        // before reduction, so the numerators scaled back sum to it.
        unsigned __int128 total = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const quenfor::Fraccion& f = e.p[i][j];
            if (f.den == 0 || f.num > f.den)
                Fallo("an entry is no probability");
            const std::uint64_t ni = e.totales[i] == 0 ? 1 : e.totales[i];
            if (e.totales[i] > 0 && ni % f.den != 0)
                Fallo("an entry's denominator does not divide its row's total");
            total += static_cast<unsigned __int128>(f.num) * (ni / (e.totales[i] == 0 ? 1 : f.den));
            const quenfor::Intervalo& v = e.intervalos[i][j];
            const double p = static_cast<double>(f.num) / static_cast<double>(f.den);
            if (!(v.inferior >= 0 && v.superior <= 1 && v.inferior <= p + 1e-12 && p <= v.superior + 1e-12))
                Fallo("an interval leaves [0, 1] or misses its estimate");
        }
        if (e.totales[i] > 0 && total != e.totales[i])
            Fallo("a row with data does not sum to 1");
    }
    if (!quenfor::HojaEstimada(e).MatrizCompleta())
        Fallo("the estimated sheet has an empty cell");
    return 0;
}
