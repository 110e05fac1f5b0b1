// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/PrimeraPasada.h"

#include "base/Aritmetica.h"
#include "base/Errors.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

namespace quenfor {

namespace {

bool EsMenosCero(double r) { return r == 0 && std::signbit(r); }

bool MismosBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Indices l with f(l) not zero: [desde, hasta).
struct Tramo {
    long desde, hasta;
};

// The terms of a run of zero f(l) change r only when r is −0: then a product
// −0 turns it into +0. So the run is summed term by term in that case alone.
template <typename Q>
double Hueco(double r, const Q* q, const Extendido* f, long n, long desde, long hasta)
{
    if (!EsMenosCero(r))
        return r;
    for (long l = desde; l < hasta; ++l)
        r = static_cast<double>(r - q[n - l] * f[l]);
    return r;
}

// W consecutive k = k0 … k0+W−1 advance together through the terms
// l < hasta, which they share, so the extended-precision work of different
// sums overlaps while each one still takes its terms in ascending l, rounded
// to double after each.
template <int W, typename Q>
void Carriles(double* r, const Q* q, const Extendido* f, long k0, long hasta, const std::vector<Tramo>& tramos)
{
    double s[W];
    for (int u = 0; u < W; ++u)
        s[u] = r[u];
    long l = 1;
    const Q* b = q + k0;
    for (const Tramo& t : tramos) {
        for (int u = 0; u < W; ++u)
            s[u] = Hueco(s[u], q, f, k0 + u, l, t.desde);
        for (long x = t.desde; x < t.hasta; ++x) {
            const Extendido fx = f[x];
            for (int u = 0; u < W; ++u)
                s[u] = static_cast<double>(s[u] - b[u - x] * fx);
        }
        l = t.hasta;
    }
    for (int u = 0; u < W; ++u)
        r[u] = Hueco(s[u], q, f, k0 + u, l, hasta);
}

// The smallest s such that both sequences repeat with `periodo` from s on,
// up to n: x(k) = x(k − periodo) bit for bit whenever s ≤ k − periodo ≤ n −
// periodo. None (LONG_MAX) for a period that does not fit.
long InicioDeRepeticion(const std::vector<double>& pij, const std::vector<double>& pjj, long n, long periodo)
{
    if (periodo <= 0 || periodo >= n)
        return std::numeric_limits<long>::max();
    long k = n;
    while (k - periodo >= 1 && MismosBits(pij[k], pij[k - periodo]) && MismosBits(pjj[k], pjj[k - periodo]))
        --k;
    return k + 1 - periodo;
}

// Whether f repeats with the sequences' period P from here on. Write f(k) =
// T(R(k), cola(k)): R(k) is the sum after the terms l ≤ L0, and cola(k) the
// terms L0 < l < k, where f already repeats with period P. Once the
// sequences repeat at every index those terms read (k − P − L0 ≥ inicio),
// R(k) = R(k − P), and cola(k) is cola(k − P) after P more terms in front,
// l = L0+1 … L0+P. If those P terms leave R(k) as it was, then f(k) =
// f(k − P) bit for bit, and by induction for every later k. R and the P
// terms depend on k only through k mod P, so P consecutive k are checked,
// each from the plain recurrence.
template <typename Q>
bool SeRepite(const std::vector<double>& pij, const Q* q, const Extendido* f, long k, long l0, long periodo)
{
    for (long m = k; m < k + periodo; ++m) {
        double base = pij[m];
        for (long l = 1; l <= l0; ++l)
            base = static_cast<double>(base - q[m - l] * f[l]);
        double x = base;
        for (long l = l0 + 1; l <= l0 + periodo; ++l)
            x = static_cast<double>(x - q[m - l] * f[l]);
        if (!MismosBits(x, base))
            return false;
    }
    return true;
}

// k that go together: enough to hand half to the other core, few enough
// that the terms among them (summed one k after another) stay cheap.
constexpr long kBloque = 128;
constexpr int kCarriles = 8;
// Below this many shared terms per block a second thread costs more than it saves.
constexpr long kMinimoParaDosHilos = 200000;

template <typename Q>
double Sumar(const std::vector<double>& pij, const Q* q, long n, long periodo, long inicio,
             const std::function<void()>& comprobar)
{
    static const unsigned nucleos = std::thread::hardware_concurrency();
    std::vector<Extendido> f(static_cast<std::size_t>(n) + 1, 0.0L);
    std::vector<Tramo> tramos;
    long distintos = 0;         // how many f(l) are not zero
    long l0 = 0;                // f(l) = f(l − periodo) for l0 + periodo < l ≤ k
    long proxima = 2 * periodo; // the length of that stretch at the next SeRepite
    double r[kBloque];

    const auto parte = [&](long k0, int desde, int hasta) {
        int u = desde;
        for (; u + kCarriles <= hasta; u += kCarriles)
            Carriles<kCarriles>(r + u, q, f.data(), k0 + u, k0, tramos);
        for (; u < hasta; ++u)
            Carriles<1>(r + u, q, f.data(), k0 + u, k0, tramos);
    };

    for (long k0 = 1; k0 <= n; k0 += kBloque) {
        if (comprobar)
            comprobar();
        const int cuantos = static_cast<int>(std::min(kBloque, n - k0 + 1));
        for (int u = 0; u < cuantos; ++u)
            r[u] = pij[k0 + u];
        if (nucleos > 1 && distintos * cuantos >= kMinimoParaDosHilos) {
            const int mitad = cuantos / 2 / kCarriles * kCarriles;
            std::thread ayudante(parte, k0, mitad, cuantos);
            parte(k0, 0, mitad);
            ayudante.join();
        } else {
            parte(k0, 0, cuantos);
        }
        for (int u = 0; u < cuantos; ++u) {
            const long k = k0 + u;
            double x = r[u];
            for (long l = k0; l < k; ++l)
                x = static_cast<double>(x - q[k - l] * f[l]);
            // A difference that left the double range stays infinite or NaN
            // through the rest of its terms, so one check per f(k) reports it.
            if (!std::isfinite(x))
                throw EOverflow();
            f[k] = x;
            if (x != 0) {
                if (!tramos.empty() && tramos.back().hasta == k)
                    ++tramos.back().hasta;
                else
                    tramos.push_back({k, k + 1});
                ++distintos;
            }
            if (k <= periodo || !MismosBits(x, static_cast<double>(f[k - periodo]))) {
                l0 = std::max(0L, k - periodo);
                proxima = 2 * periodo;
            } else if (k - l0 >= proxima && k + 1 - periodo - l0 >= inicio && k + periodo <= n) {
                if (SeRepite(pij, q, f.data(), k + 1, l0, periodo))
                    return static_cast<double>(f[l0 + 1 + (n - l0 - 1) % periodo]);
                proxima *= 2;
            }
        }
    }
    return static_cast<double>(f[n]);
}

bool HaySubnormal(const std::vector<double>& v, long n)
{
    for (long k = 1; k <= n; ++k)
        if (std::fpclassify(v[k]) == FP_SUBNORMAL)
            return true;
    return false;
}

// The caller's two sequences (grown as vectors, up to twice their length),
// the f(k) and p_jj(k) in extended precision.
constexpr unsigned long long kBytesPorPaso = 2 * 2 * sizeof(double) + 2 * sizeof(Extendido);

} // namespace

double PrimeraPasadaLiteral(const std::vector<double>& pij, const std::vector<double>& pjj, long n)
{
    std::vector<double> f(static_cast<std::size_t>(n) + 1, 0.0);
    for (long k = 1; k <= n; ++k) {
        double r = pij[k];
        for (long l = 1; l < k; ++l)
            r = Almacenar(r - static_cast<Extendido>(pjj[k - l]) * f[l]);
        f[k] = r;
    }
    return f[n];
}

double PrimeraPasada(const std::vector<double>& pij, const std::vector<double>& pjj, long n, long periodo,
                     const std::function<void()>& comprobar)
{
    if (periodo <= 0)
        periodo = 1;
    const long inicio = InicioDeRepeticion(pij, pjj, n, periodo);
    // A subnormal double costs a slow assist each time the x87 unit loads
    // it; the same value held in extended precision is a normal number.
    if (HaySubnormal(pjj, n)) {
        const std::vector<Extendido> q(pjj.begin(), pjj.begin() + n + 1);
        return Sumar(pij, q.data(), n, periodo, inicio, comprobar);
    }
    return Sumar(pij, pjj.data(), n, periodo, inicio, comprobar);
}

unsigned long long MemoriaDisponible()
{
    unsigned long long total = static_cast<unsigned long long>(::sysconf(_SC_PHYS_PAGES)) *
                               static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    struct rlimit limite {};
    if (::getrlimit(RLIMIT_AS, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY)
        total = std::min<unsigned long long>(total, limite.rlim_cur);
    return total / 2;
}

void ComprobarMemoriaPrimeraPasada(long n)
{
    const unsigned long long necesaria = static_cast<unsigned long long>(std::max(n, 0L)) * kBytesPorPaso;
    const unsigned long long disponible = MemoriaDisponible();
    if (necesaria <= disponible)
        return;
    constexpr unsigned long long kMB = 1024 * 1024;
    throw EEntradaNoValida("Para " + std::to_string(n) + " pasos, la probabilidad de primera pasada necesitaría unos " +
                           std::to_string((necesaria + kMB - 1) / kMB) +
                           " MB de memoria, y este equipo solo puede dedicarle unos " +
                           std::to_string(disponible / kMB) + " MB: pruebe con menos pasos");
}

} // namespace quenfor
