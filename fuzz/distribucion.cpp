// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// The starting distribution as the batch tool and the window's dialog read
// it: one state number, or one probability per state. Input: one byte for
// the number of states (its low 7 bits, 1 … 100) and the decimal separator
// (its high bit: a comma), then the text.
// A read either gives m probabilities, none negative, adding up to 1, or
// fails with one of the program's errors whose message stays short however
// long the text (every quote of it goes through Citar).
#include "base/Errors.h"
#include "markov/Evolucion.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Two quotes of kMaxCitado characters of up to 4 bytes each, and the
// longest fixed text around them.
constexpr std::size_t kMaxMensaje = 2 * (4 * quenfor::kMaxCitado + 3) + 200;

[[noreturn]] void Fallo(const char* que, const std::string& texto)
{
    std::fprintf(stderr, "fuzz_distribucion: %s (text of %zu bytes)\n", que, texto.size());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam)
{
    if (tam < 1)
        return 0;
    const int m = (datos[0] & 0x7F) % 100 + 1;
    const char separador = (datos[0] & 0x80) ? ',' : '.';
    const std::string texto(reinterpret_cast<const char*>(datos + 1), tam - 1);
    std::vector<double> p;
    try {
        p = quenfor::LeerDistribucionTexto(texto, m, separador);
    } catch (const quenfor::Error& e) {
        const std::size_t largo = std::strlen(e.what());
        if (largo == 0)
            Fallo("an error without a text", texto);
        if (largo > kMaxMensaje)
            Fallo("a message longer than any quote of the text allows", texto);
        return 0;
    }
    if (static_cast<int>(p.size()) != m)
        Fallo("a distribution without one probability per state", texto);
    double suma = 0;
    for (const double x : p) {
        if (!std::isfinite(x) || x < 0)
            Fallo("a probability negative or not finite", texto);
        suma += x;
    }
    if (!(std::fabs(suma - 1) <= 0.000001))
        Fallo("probabilities that do not add up to 1", texto);
    return 0;
}
