// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Absorcion.h"

#include "base/Errors.h"

#include <algorithm>
#include <cmath>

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

Tabla2D ResolverTransitorios(const Matriz100& P, const Estructura& e, Tabla2D B)
{
    const int t = static_cast<int>(e.transitorios.size());
    const int r = B.columnas;
    // q: the off-diagonal part of Q, made non-negative; salida: what each row
    // sends out of the states still to be eliminated.
    Tabla2D q(t, t);
    std::vector<double> salida(t, 0.0), pivote(t, 0.0);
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
    // lands, so by the law of total variance Var T = Q Var T + w with
    // w(i) = sum over j of P(i, j) (t(j) - t(i) + 1)^2 (t = 0 in closed
    // classes). Solving with N keeps the variance a sum of squares: never
    // negative, unlike E[T^2] - E[T]^2.
    std::vector<double> pasosDe(e.m, 0.0);
    for (int a = 0; a < t; ++a)
        pasosDe[e.transitorios[a]] = res.pasos[a];
    std::vector<double> w(t, 0.0);
    for (int a = 0; a < t; ++a) {
        const int i = e.transitorios[a];
        for (int j = 0; j < e.m; ++j) {
            const double p = P[i][j];
            if (p == 0)
                continue;
            const double d = pasosDe[j] - pasosDe[i] + 1;
            w[a] += p * d * d;
        }
    }
    res.varianza.assign(t, 0.0);
    for (int a = 0; a < t; ++a)
        for (int b = 0; b < t; ++b)
            res.varianza[a] += res.N(a, b) * w[b];
    for (const std::vector<double>* v : {&res.N.v, &res.pasos, &res.varianza, &res.probabilidad.v})
        ComprobarFinitos(*v);
    HastaUno(res.probabilidad.v);
    return res;
}

} // namespace quenfor
