// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Simulacion.h"

#include "base/Errors.h"
#include "problem/Conversion.h"

#include <algorithm>
#include <charconv>

namespace quenfor {

// Draws random paths of the chain by inverting running sums of probabilities. Simular turns each
// row and the initial distribution into sums once, then ElegirEstado maps one uniform number to a
// state for the start and for each step. All paths share one generator, so the order of the draws
// is part of the result for a seed. The two readers turn typed options into a run count and a
// seed, with defaults for empty text.
std::vector<double> SumasAcumuladas(const double* p, int m)
{
    std::vector<double> acumulada(m);
    double suma = 0;
    for (int j = 0; j < m; ++j) {
        suma += p[j];
        acumulada[j] = suma;
    }
    return acumulada;
}

int ElegirEstado(const std::vector<double>& acumulada, double u)
{
    const double total = acumulada.back();
    const double t = u * total;
    // The comparison is strict, so a state of probability 0, whose sum equals the one before it,
    // is passed over. Sums 0, 0.5, 0.5, 1 give state 1 for u = 0 and state 3 for u = 0.5.
    auto it = std::upper_bound(acumulada.begin(), acumulada.end(), t);
    // u * total rounded up to the total itself: the state whose probability
    // brought the sum to it, which is not one of the zeros after it.
    if (it == acumulada.end())
        it = std::lower_bound(acumulada.begin(), acumulada.end(), total);
    return static_cast<int>(it - acumulada.begin());
}

Simulacion Simular(const Matriz100& P, int m, const std::vector<double>& inicial, int n, int trayectorias,
                   std::uint64_t semilla, bool parar, const std::vector<char>& absorbente)
{
    if (n < 0)
        throw EEntradaNoValida("El número de pasos no puede ser negativo");
    if (trayectorias < 1)
        throw EEntradaNoValida("Hace falta al menos una trayectoria");
    // Widened before multiplying, as the product of two ints could overflow and slip under the
    // limit.
    if (static_cast<long long>(n) * trayectorias > kMaxPasosSimulados)
        throw EEntradaNoValida("Se pidieron " + std::to_string(trayectorias) + " trayectorias de " + std::to_string(n) +
                               " pasos; entre todas pueden dar como mucho " + std::to_string(kMaxPasosSimulados) +
                               " pasos");
    std::vector<std::vector<double>> filas;
    for (int i = 0; i < m; ++i)
        filas.push_back(SumasAcumuladas(P[i].data(), m));
    const std::vector<double> inicio = SumasAcumuladas(inicial.data(), m);
    const auto esAbsorbente = [&](int s) { return parar && s < static_cast<int>(absorbente.size()) && absorbente[s]; };

    Simulacion sim;
    sim.pasos = n;
    sim.trayectorias = trayectorias;
    sim.m = m;
    sim.estados.assign(static_cast<std::size_t>(trayectorias) * (n + 1), 0);
    sim.fin.assign(trayectorias, n);
    sim.absorcion.assign(trayectorias, -1);
    sim.visitas.assign(m, 0);
    sim.alFinal.assign(m, 0);
    std::mt19937_64 generador(semilla);
    for (int r = 0; r < trayectorias; ++r) {
        std::uint8_t* camino = sim.estados.data() + static_cast<std::size_t>(r) * (n + 1);
        int s = ElegirEstado(inicio, Uniforme(generador));
        for (int k = 0;; ++k) {
            camino[k] = static_cast<std::uint8_t>(s);
            ++sim.visitas[s];
            // Tested before k == n, so a path that enters an absorbing state exactly at step n
            // still records absorcion = n. A path stopped early draws fewer numbers, which shifts
            // the draws of the paths after it.
            if (esAbsorbente(s)) {
                sim.absorcion[r] = k;
                sim.fin[r] = k;
                // The chain stays where it is; so does the count of its time.
                sim.visitas[s] += n - k;
                std::fill(camino + k + 1, camino + n + 1, static_cast<std::uint8_t>(s));
                break;
            }
            if (k == n)
                break;
            s = ElegirEstado(filas[s], Uniforme(generador));
        }
        ++sim.alFinal[camino[n]];
    }
    return sim;
}

int LeerTrayectorias(const std::string& texto)
{
    if (texto.empty())
        return kTrayectoriasPorOmision;
    const int r = StrToInt(texto);
    if (r < 1 || r > 1'000'000)
        throw EEntradaNoValida("El número de trayectorias debe estar entre 1 y 1000000");
    return r;
}

std::uint64_t LeerSemilla(const std::string& texto)
{
    if (texto.empty())
        return kSemillaPorOmision;
    std::uint64_t semilla = 0;
    const auto [fin, fallo] = std::from_chars(texto.data(), texto.data() + texto.size(), semilla);
    // from_chars stops quietly at the first character it can't use, so the end is compared too:
    // "12x" would otherwise pass as 12.
    if (fallo != std::errc() || fin != texto.data() + texto.size())
        throw EEntradaNoValida(
            "La semilla debe ser un número entero de 0 a 18446744073709551615, sin signo ni "
            "decimales, y se escribió '" +
            Citar(texto) + "'");
    return semilla;
}

} // namespace quenfor
