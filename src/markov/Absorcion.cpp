// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Absorcion.h"

#include "base/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenfor {

void ComprobarFinitos(const std::vector<double>& v)
{
    if (!std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); }))
        throw EOverflow();
}

namespace {

// A sum of probabilities that should be at most 1 can pass it by rounding;
// only that much is taken off.
void HastaUno(std::vector<double>& v)
{
    for (double& x : v)
        if (x > 1 && x <= 1 + 1e-12)
            x = 1;
}

// Probability of leaving each transient state straight into each closed class.
Tabla2D HaciaCerradas(const Matriz100& P, const Estructura& e)
{
    const int t = static_cast<int>(e.transitorios.size());
    Tabla2D r(t, e.cerradas);
    for (int a = 0; a < t; ++a)
        for (int j = 0; j < e.m; ++j) {
            const int c = e.claseDe[j];
            if (c < e.cerradas)
                r(a, c) += P[e.transitorios[a]][j];
        }
    return r;
}

} // namespace

std::vector<int> PasosFijos(const Matriz100& P, int m, const std::vector<char>& destino)
{
    // Depth-first (at most m deep); meeting a state still on the path is a
    // cycle, and every state that can reach one varies: the chain can go
    // round it any number of times before it arrives.
    std::vector<int> pasos(m, -1);
    std::vector<char> estado(m, 0); // 0 not seen, 1 on the path, 2 settled
    for (int s = 0; s < m; ++s)
        if (destino[s]) {
            pasos[s] = 0;
            estado[s] = 2;
        }
    const auto visitar = [&](const auto& self, int u) -> int {
        if (estado[u] == 2)
            return pasos[u];
        if (estado[u] == 1)
            return -1;
        estado[u] = 1;
        int largo = -2; // no successor seen yet
        for (int j = 0; j < m && largo != -1; ++j)
            if (P[u][j] > 0) {
                const int h = self(self, j);
                largo = h < 0 || (largo != -2 && largo != h + 1) ? -1 : h + 1;
            }
        estado[u] = 2;
        return pasos[u] = largo < 0 ? -1 : largo;
    };
    for (int s = 0; s < m; ++s)
        visitar(visitar, s);
    return pasos;
}

namespace {

// A jump of the reduced chain: its probability and the mean and variance of
// the steps it stands for.
struct Salto {
    long double p = 0, media = 0, varianza = 0;

    // Adds a way of making the same jump: the two are a mixture, whose
    // variance is each one's plus the spread of their means, all terms not
    // negative; equal means stay exactly equal.
    void Sumar(long double q, long double m, long double v)
    {
        if (p == 0) {
            p = q;
            media = m;
            varianza = v;
            return;
        }
        const long double total = p + q;
        const long double f = q / total, g = p / total, d = m - media;
        if (d != 0)
            media += f * d;
        varianza = g * varianza + f * v + f * g * d * d;
        p = total;
    }
};

} // namespace

TiemposHasta TiemposHastaDestino(const Matriz100& P, int m, const std::vector<char>& destino)
{
    // Semi-Markov state reduction (Kohlas's form of the Grassmann–Taksar–
    // Heyman elimination): eliminating a state folds every way through it
    // into the jumps between the states left, each jump carrying the mean
    // and variance of the steps it stands for, and the laps a state makes
    // back to itself are a geometric number of its loop. The back
    // substitution then only mixes jumps that lead on; no time is ever
    // subtracted from another of its size times a number of visits.
    std::vector<int> estados;
    std::vector<int> posicion(m, -1);
    for (int s = 0; s < m; ++s)
        if (!destino[s]) {
            posicion[s] = static_cast<int>(estados.size());
            estados.push_back(s);
        }
    const int t = static_cast<int>(estados.size());
    std::vector<Salto> salto(static_cast<std::size_t>(t) * t), fuera(t), bucle(t);
    const auto S = [&](int a, int b) -> Salto& { return salto[static_cast<std::size_t>(a) * t + b]; };
    for (int a = 0; a < t; ++a)
        for (int j = 0; j < m; ++j) {
            const long double p = P[estados[a]][j];
            if (!(p > 0))
                continue;
            Salto& x = posicion[j] < 0 ? fuera[a] : posicion[j] == a ? bucle[a] : S(a, posicion[j]);
            x.Sumar(p, 1, 0);
        }
    std::vector<long double> pivote(t), vueltas(t), vueltasVar(t);
    for (int k = 0; k < t; ++k) {
        long double d = fuera[k].p;
        for (int l = k + 1; l < t; ++l)
            d += S(k, l).p;
        if (!(d > 0))
            throw EZeroDivide();
        pivote[k] = d;
        // The laps: N geometric with mean L/d and variance L(L + d)/d^2.
        const long double L = bucle[k].p, n = L / d, nVar = L * (L + d) / (d * d);
        vueltas[k] = n * bucle[k].media;
        vueltasVar[k] = n * bucle[k].varianza + nVar * bucle[k].media * bucle[k].media;
        for (int i = k + 1; i < t; ++i) {
            Salto& ik = S(i, k);
            if (ik.p == 0)
                continue;
            const long double a = ik.p / d, c = ik.media + vueltas[k], e = ik.varianza + vueltasVar[k];
            for (int l = k + 1; l < t; ++l) {
                const Salto& kl = S(k, l);
                if (kl.p != 0)
                    (l == i ? bucle[i] : S(i, l)).Sumar(a * kl.p, c + kl.media, e + kl.varianza);
            }
            if (fuera[k].p != 0)
                fuera[i].Sumar(a * fuera[k].p, c + fuera[k].media, e + fuera[k].varianza);
            ik = Salto();
        }
    }
    TiemposHasta r;
    r.media.assign(m, 0.0L);
    r.varianza.assign(m, 0.0L);
    for (int k = t - 1; k >= 0; --k) {
        const Mezcla<> mezcla = MezclaDe([&](const auto& f) {
            if (fuera[k].p != 0)
                f(fuera[k].p, fuera[k].media);
            for (int l = k + 1; l < t; ++l)
                if (S(k, l).p != 0)
                    f(S(k, l).p, S(k, l).media + r.media[estados[l]]);
        });
        long double dentro = fuera[k].p * fuera[k].varianza;
        for (int l = k + 1; l < t; ++l)
            if (S(k, l).p != 0)
                dentro += S(k, l).p * (S(k, l).varianza + r.varianza[estados[l]]);
        r.media[estados[k]] = vueltas[k] + mezcla.media;
        r.varianza[estados[k]] = vueltasVar[k] + (dentro + mezcla.cuadrados) / mezcla.peso;
    }
    return r;
}

Tabla2D ResolverTransitorios(const Matriz100& P, const Estructura& e, Tabla2D B)
{
    const int t = static_cast<int>(e.transitorios.size());
    // q: the off-diagonal part of Q, made non-negative; salida: what each row
    // sends out of the states still to be eliminated.
    Tabla2D q(t, t);
    std::vector<double> salida(t, 0.0);
    std::vector<int> posicion(e.m, -1);
    for (int a = 0; a < t; ++a)
        posicion[e.transitorios[a]] = a;
    for (int a = 0; a < t; ++a)
        for (int j = 0; j < e.m; ++j) {
            const double p = P[e.transitorios[a]][j];
            if (posicion[j] < 0)
                salida[a] += p;
            else if (posicion[j] != a)
                q(a, posicion[j]) = p;
        }
    return ResolverSalidas(std::move(q), std::move(salida), std::move(B));
}

Tabla2D ResolverSalidas(Tabla2D q, std::vector<double> salida, Tabla2D B)
{
    const int t = q.filas;
    const int r = B.columnas;
    std::vector<double> pivote(t, 0.0);
    for (int k = 0; k < t; ++k) {
        double d = salida[k];
        for (int j = k + 1; j < t; ++j)
            d += q(k, j);
        if (!(d > 0))
            throw EZeroDivide();
        pivote[k] = d;
        for (int i = k + 1; i < t; ++i) {
            const double qik = q(i, k);
            if (qik == 0)
                continue;
            const double l = qik / d;
            q(i, k) = l;
            for (int j = k + 1; j < t; ++j)
                q(i, j) += l * q(k, j);
            q(i, i) = 0;
            salida[i] += l * salida[k];
            double* bi = &B(i, 0);
            const double* bk = &B(k, 0);
            for (int c = 0; c < r; ++c)
                bi[c] += l * bk[c];
        }
    }
    for (int k = t - 1; k >= 0; --k) {
        double* bk = &B(k, 0);
        for (int j = k + 1; j < t; ++j) {
            const double qkj = q(k, j);
            if (qkj == 0)
                continue;
            const double* bj = &B(j, 0);
            for (int c = 0; c < r; ++c)
                bk[c] += qkj * bj[c];
        }
        for (int c = 0; c < r; ++c)
            bk[c] /= pivote[k];
    }
    return B;
}

Tabla2D ProbabilidadesFinales(const Matriz100& P, const Estructura& e)
{
    Tabla2D f(e.m, e.cerradas);
    for (int s = 0; s < e.m; ++s)
        if (e.claseDe[s] < e.cerradas)
            f(s, e.claseDe[s]) = 1;
    if (e.transitorios.empty())
        return f;
    const Tabla2D x = ResolverTransitorios(P, e, HaciaCerradas(P, e));
    for (int a = 0; a < x.filas; ++a)
        for (int c = 0; c < e.cerradas; ++c)
            f(e.transitorios[a], c) = x(a, c);
    ComprobarFinitos(f.v);
    HastaUno(f.v);
    return f;
}

Absorcion CalcularAbsorcion(const Matriz100& P, const Estructura& e)
{
    Absorcion res;
    res.transitorios = e.transitorios;
    const int t = static_cast<int>(e.transitorios.size());
    if (t == 0)
        return res;
    Tabla2D identidad(t, t);
    for (int a = 0; a < t; ++a)
        identidad(a, a) = 1;
    res.N = ResolverTransitorios(P, e, std::move(identidad));

    const Tabla2D r = HaciaCerradas(P, e);
    res.pasos.assign(t, 0.0);
    res.probabilidad = Tabla2D(t, e.cerradas);
    for (int a = 0; a < t; ++a)
        for (int b = 0; b < t; ++b) {
            const double n = res.N(a, b);
            res.pasos[a] += n;
            for (int c = 0; c < e.cerradas; ++c)
                res.probabilidad(a, c) += n * r(b, c);
        }

    // The steps T from a state are 1 + the steps from where the first step
    // lands, so by the law of total variance Var T = Q Var T + w, where w(i)
    // is the spread of t(j) over the first step's P(i, j) (t = 0 in closed
    // classes): a sum of squares about their mean (MezclaDe), and Var T =
    // N w, a sum of non-negative terms, never E[T^2] - E[T]^2. Where the
    // graph fixes the number of steps, it is that integer and the variance
    // is exactly 0. The spread subtracts neighbouring means that can be huge
    // and close, and N multiplies what is left by as huge a number of
    // visits; when the means' rounding (8 t units in their last place) could
    // reach a 1e-12 share of a variance that way, they come from
    // TiemposHastaDestino instead.
    std::vector<char> cerrado(e.m, 0);
    for (int s = 0; s < e.m; ++s)
        cerrado[s] = e.claseDe[s] < e.cerradas;
    const std::vector<int> fijos = PasosFijos(P, e.m, cerrado);
    std::vector<long double> pasosDe(e.m, 0.0L);
    const auto fijar = [&](const auto& pasos) {
        for (int a = 0; a < t; ++a) {
            const int i = e.transitorios[a];
            pasosDe[i] = fijos[i] >= 0 ? fijos[i] : pasos[a];
            res.pasos[a] = static_cast<double>(pasosDe[i]);
        }
    };
    const auto dispersion = [&](int a) {
        const int i = e.transitorios[a];
        if (fijos[i] >= 0)
            return 0.0L;
        return MezclaDe([&](const auto& f) {
                   for (int j = 0; j < e.m; ++j)
                       if (P[i][j] > 0)
                           f(P[i][j], pasosDe[j]);
               })
            .cuadrados;
    };
    fijar(res.pasos);
    const long double ulp = 8.0L * t * std::numeric_limits<double>::epsilon();
    std::vector<long double> w(t), ruido(t, 0.0L), varianza(t, 0.0L);
    for (int a = 0; a < t; ++a) {
        w[a] = dispersion(a);
        const int i = e.transitorios[a];
        if (fijos[i] < 0)
            for (int j = 0; j < e.m; ++j)
                if (P[i][j] > 0) {
                    const long double d = ulp * (pasosDe[i] + pasosDe[j]);
                    ruido[a] += P[i][j] * d * d;
                }
    }
    bool largo = false;
    for (int a = 0; a < t && !largo; ++a) {
        long double error = 0;
        for (int b = 0; b < t; ++b) {
            varianza[a] += res.N(a, b) * w[b];
            error += res.N(a, b) * ruido[b];
        }
        largo = fijos[e.transitorios[a]] < 0 && !(error <= 1e-12L * varianza[a]);
    }
    if (largo) {
        const TiemposHasta r = TiemposHastaDestino(P, e.m, cerrado);
        for (int a = 0; a < t; ++a) {
            const int i = e.transitorios[a];
            res.pasos[a] = fijos[i] >= 0 ? fijos[i] : static_cast<double>(r.media[i]);
            varianza[a] = r.varianza[i];
        }
    }
    res.varianza.assign(t, 0.0);
    for (int a = 0; a < t; ++a)
        res.varianza[a] = fijos[e.transitorios[a]] >= 0 ? 0.0 : static_cast<double>(varianza[a]);
    for (const std::vector<double>* v : {&res.N.v, &res.pasos, &res.varianza, &res.probabilidad.v})
        ComprobarFinitos(*v);
    HastaUno(res.probabilidad.v);
    return res;
}

} // namespace quenfor
