// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/PrimeraPasada.h"

#include "base/Aritmetica.h"
#include "base/Errors.h"
#include "markov/Producto.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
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
// to double after each. Runs of zero f(l) are skipped (Hueco).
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

// The same, through every term l = desde … hasta−1.
template <int W, typename Q>
void Seguidos(double* r, const Q* q, const Extendido* f, long k0, long desde, long hasta)
{
    double s[W];
    for (int u = 0; u < W; ++u)
        s[u] = r[u];
    const Q* b = q + k0;
    for (long x = desde; x < hasta; ++x) {
        const Extendido fx = f[x];
        for (int u = 0; u < W; ++u)
            s[u] = static_cast<double>(s[u] - b[u - x] * fx);
    }
    for (int u = 0; u < W; ++u)
        r[u] = s[u];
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

// The first terms that the sums of many k share once the sequences repeat.
//
// Let P be the period and M its start: x(m) = c_x(m mod P) for M ≤ m ≤ n,
// for x = p_ij and p_jj. Take k ≥ M and L ≤ k − M. Every term l ≤ L of f(k)'s
// sum reads p_jj(k − l) with k − l ≥ M, so it is c_jj((ρ − l) mod P) for
// ρ = k mod P, and the sum starts at p_ij(k) = c_ij(ρ). So the sum's value
// after its terms l = 1 … L is T_ρ(L), the same running sum (same start,
// same terms, same order, each rounded the same way) for every k ≡ ρ with
// k − M ≥ L. T_ρ(L) = round(T_ρ(L − 1) − c_jj((ρ − L) mod P)·f(L)) for the
// P values of ρ costs P steps per L, and f(k) then needs only its terms
// L < l < k. Nothing is approximated: each f(k) is the literal recurrence's
// operations, in its order, some of them done once for several k. (M comes
// from the values themselves, InicioDeRepeticion, so a wrong period hint
// only moves the start past n.) A block of k = k0 … k0+127 takes L = k0 − M
// for all of them, so the sums start from T_ρ(k0 − M) and add about M + 64
// terms each: the work is about n·(M + P + 64) where the recurrence takes
// n²/2, whatever the f(k) do (they may wander among the subnormals for ever).
//
// A T_ρ that leaves the double range stays infinite or NaN, and shows in
// the f(k) that use it (checked there), as the same overflow the literal
// recurrence reports at its first such term; one that no f(k) up to n uses
// is never reported, as the literal recurrence never computes it.
template <typename Q>
class Prefijos {
public:
    Prefijos(const std::vector<double>& pij, const Q* q, long n, long periodo, long inicio)
        : periodo_(periodo), suma_(static_cast<std::size_t>(periodo)), c_(2 * static_cast<std::size_t>(periodo))
    {
        for (long rho = 0; rho < periodo; ++rho) {
            const long m = inicio + ((rho - inicio) % periodo + periodo) % periodo;
            if (m > n)
                continue; // no k ≤ n has this residue past the start
            suma_[rho] = pij[m];
            c_[rho] = c_[rho + periodo] = q[m];
        }
    }

    // The T_ρ for terms l ≤ L, f(l) being known.
    void Hasta(long L, const Extendido* f)
    {
        for (long l = hechos_ + 1; l <= L; ++l) {
            const Extendido fl = f[l];
            const Extendido* c = c_.data() + periodo_ - l % periodo_;
            for (long rho = 0; rho < periodo_; ++rho)
                suma_[rho] = static_cast<double>(suma_[rho] - c[rho] * fl);
        }
        hechos_ = std::max(hechos_, L);
    }

    double Suma(long k) const { return suma_[k % periodo_]; }

private:
    long periodo_;
    long hechos_ = 0;
    std::vector<double> suma_; // T_ρ(hechos_)
    std::vector<Extendido> c_; // c_jj((ρ − l) mod P) = c_[ρ − l mod P + P]
};

// k that go together: enough to hand half to the other core, few enough
// that the terms among them (added in waves, after the shared ones) stay a
// small share.
constexpr long kBloque = 128;
constexpr int kCarriles = 8;
// Below this many shared terms per block the handover to the second core
// costs more than it saves.
constexpr long kMinimoParaDosHilos = 20000;

template <typename Q>
double Sumar(const std::vector<double>& pij, const Q* q, long n, long periodo, long inicio,
             const std::function<void()>& comprobar, Ayudante* ayudante)
{
    static const unsigned nucleos = std::thread::hardware_concurrency();
    std::vector<Extendido> f(static_cast<std::size_t>(n) + 1, 0.0L);
    std::vector<Tramo> tramos;
    long distintos = 0; // how many f(l) are not zero
    double r[kBloque];
    // Past the sequences' repeat, each block starts from the shared sums
    // T_ρ(k0 − inicio) and adds its own terms l > k0 − inicio.
    std::optional<Prefijos<Q>> prefijos;
    long desde = 1;

    const auto parte = [&](long k0, int primero, int ultimo) {
        int u = primero;
        for (; u + kCarriles <= ultimo; u += kCarriles)
            if (prefijos)
                Seguidos<kCarriles>(r + u, q, f.data(), k0 + u, desde, k0);
            else
                Carriles<kCarriles>(r + u, q, f.data(), k0 + u, k0, tramos);
        for (; u < ultimo; ++u)
            if (prefijos)
                Seguidos<1>(r + u, q, f.data(), k0 + u, desde, k0);
            else
                Carriles<1>(r + u, q, f.data(), k0 + u, k0, tramos);
    };

    for (long k0 = 1; k0 <= n; k0 += kBloque) {
        if (comprobar)
            comprobar();
        const int cuantos = static_cast<int>(std::min(kBloque, n - k0 + 1));
        if (inicio < k0) {
            if (!prefijos)
                prefijos.emplace(pij, q, n, periodo, inicio);
            prefijos->Hasta(k0 - inicio, f.data());
            desde = k0 - inicio + 1;
            for (int u = 0; u < cuantos; ++u)
                r[u] = prefijos->Suma(k0 + u);
        } else {
            for (int u = 0; u < cuantos; ++u)
                r[u] = pij[k0 + u];
        }
        const long compartidos = prefijos ? k0 - desde : distintos;
        if (ayudante && nucleos > 1 && compartidos * cuantos >= kMinimoParaDosHilos) {
            const int mitad = cuantos / 2 / kCarriles * kCarriles;
            ayudante->Encargar([&] {
                parte(k0, mitad, cuantos);
                return true;
            });
            parte(k0, 0, mitad);
            ayudante->Esperar();
        } else {
            parte(k0, 0, cuantos);
        }
        // The terms among the block's own k: once f(k) is known, every later
        // sum of the block takes its term l = k, so each still sees its terms
        // in ascending l, and the sums of one wave do not wait on each other.
        for (int v = 0; v < cuantos; ++v) {
            const long k = k0 + v;
            const double x = r[v];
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
            const Extendido fk = f[k];
            for (int u = v + 1; u < cuantos; ++u)
                r[u] = static_cast<double>(r[u] - q[u - v] * fk);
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

std::vector<double> PrimerasPasadasLiterales(const std::vector<double>& pij, const std::vector<double>& pjj, long n)
{
    // Each f(l) is kept as the double it was rounded to, held in extended
    // precision only so that a subnormal one is not an operand of every
    // multiply (the x87 unit takes a slow assist for each: 23 ns a term).
    std::vector<double> f(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<Extendido> fe(f.size(), 0.0L);
    for (long k = 1; k <= n; ++k) {
        double r = pij[k];
        for (long l = 1; l < k; ++l)
            r = Almacenar(r - static_cast<Extendido>(pjj[k - l]) * fe[l]);
        f[k] = r;
        fe[k] = r;
    }
    return f;
}

double PrimeraPasadaLiteral(const std::vector<double>& pij, const std::vector<double>& pjj, long n)
{
    return PrimerasPasadasLiterales(pij, pjj, n)[static_cast<std::size_t>(n)];
}

double SegundosPrimeraPasada(long n, long inicio, long periodo, bool dosNucleos)
{
    // Up to the repeat, every f(k) takes its k − 1 terms; past it, about the
    // repeat's start, its period and half a block. Each term is one step of
    // the x87 floor, about 0.8 ns on one core (BM_TasaX87).
    constexpr double kSegundosPorTermino = 0.8e-9;
    const double hasta = static_cast<double>(std::min(n, std::max(inicio, 0L)));
    const double despues = static_cast<double>(n) - hasta;
    const double terminos = hasta * hasta / 2 + despues * (hasta + static_cast<double>(periodo) + kBloque / 2.0);
    return terminos * kSegundosPorTermino / (dosNucleos ? 2 : 1);
}

double PrimeraPasada(const std::vector<double>& pij, const std::vector<double>& pjj, long n, long periodo,
                     const std::function<void()>& comprobar, Ayudante* ayudante,
                     const std::function<void(double)>& estimar)
{
    if (periodo <= 0)
        periodo = 1;
    const long inicio = InicioDeRepeticion(pij, pjj, n, periodo);
    if (estimar)
        estimar(SegundosPrimeraPasada(n, inicio, periodo, ayudante && std::thread::hardware_concurrency() > 1));
    // A subnormal double costs a slow assist each time the x87 unit
    // multiplies by it; the same value held in extended precision is a
    // normal number.
    if (HaySubnormal(pjj, n)) {
        const std::vector<Extendido> q(pjj.begin(), pjj.begin() + n + 1);
        return Sumar(pij, q.data(), n, periodo, inicio, comprobar, ayudante);
    }
    return Sumar(pij, pjj.data(), n, periodo, inicio, comprobar, ayudante);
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
