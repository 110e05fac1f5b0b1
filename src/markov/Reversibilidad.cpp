// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Reversibilidad.h"

#include "exacto/CadenaExacta.h"
#include "markov/Estacionaria.h"

#include <cmath>

namespace quenfor {

// Tests detailed balance in each closed class by comparing the flow between two states in one
// direction with the flow back. CalcularReversibilidad does it in doubles with a relative
// tolerance and adds up the entropy rate in the same pass; ViolacionExacta does it in fractions,
// where no tolerance is needed. Both first get the stationary distribution of the class and return
// one entry per closed class in the order given.
std::vector<ReversibilidadClase> CalcularReversibilidad(const Matriz100& P, const Estructura& e)
{
    std::vector<ReversibilidadClase> r;
    for (int c = 0; c < e.cerradas; ++c) {
        ReversibilidadClase x;
        x.estados = e.clases[c].estados;
        const std::vector<double> pi = EstacionariaGTH(P, x.estados);
        const int k = static_cast<int>(x.estados.size());
        x.reversible = true;
        long double entropia = 0;
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) {
                const double p = P[x.estados[a]][x.estados[b]];
                // Zero probabilities are skipped because log2(0) is minus infinity and 0 times
                // that is NaN. This stands before the b <= a test since the entropy needs every
                // ordered pair, the diagonal included.
                if (p > 0)
                    entropia -= static_cast<long double>(pi[a]) * p * std::log2(static_cast<long double>(p));
                if (b <= a)
                    continue;
                const double ida = pi[a] * p;
                const double vuelta = pi[b] * P[x.estados[b]][x.estados[a]];
                const double d = std::fabs(ida - vuelta);
                // With flows 0.25 and 0.25 + 1e-14 the allowance is about 2.5e-13, so the class
                // stays reversible, yet violacion still records the 1e-14. A flow with no return
                // always fails.
                if (d > kToleranciaReversible * std::max(ida, vuelta))
                    x.reversible = false;
                if (d > x.violacion) {
                    x.violacion = d;
                    x.i = x.estados[a];
                    x.j = x.estados[b];
                }
            }
        // A sum of terms that are all 0 or positive; -0 is shown as 0.
        x.entropia = entropia > 0 ? static_cast<double>(entropia) : 0.0;
        r.push_back(x);
    }
    return r;
}

std::vector<mpq_class> ViolacionExacta(const MatrizQ& P, const std::vector<std::vector<int>>& cerradas,
                                       const std::atomic<bool>* cancelar)
{
    const std::vector<VectorQ> pis = EstacionariasExactas(P, cerradas, cancelar);
    std::vector<mpq_class> r;
    for (std::size_t c = 0; c < cerradas.size(); ++c) {
        mpq_class mayor = 0;
        for (const int i : cerradas[c])
            for (const int j : cerradas[c]) {
                // Here pis[c] is indexed by the state itself, while pi in CalcularReversibilidad
                // goes by position within the class.
                const mpq_class d = abs(pis[c][i] * P(i, j) - pis[c][j] * P(j, i));
                if (d > mayor)
                    mayor = d;
            }
        r.push_back(mayor);
    }
    return r;
}

} // namespace quenfor
