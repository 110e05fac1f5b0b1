// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/VarianzaPasada.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"

#include <cmath>

namespace quenfor {

namespace {

// An elimination of I - P in the order of the states, kept in place: below
// the diagonal the multipliers, above it the eliminated rows, and each pivot
// the sum of what its row sends to the states after it. The rows of the
// states not yet eliminated hold the chain watched only on them, whose row
// sums stay 1, so no pivot is ever computed as 1 - p.
struct Reduccion {
    int n = 0;
    std::vector<long double> a, pivote;
    long double* Fila(int i) { return a.data() + static_cast<std::size_t>(i) * n; }
    const long double* Fila(int i) const { return a.data() + static_cast<std::size_t>(i) * n; }

    // Eliminates state k; `destino`, when not negative, is a column that
    // counts in the pivots although it comes before k (the target).
    void Eliminar(int k, int destino)
    {
        long double* fk = Fila(k);
        long double d = destino >= 0 ? fk[destino] : 0.0L;
        for (int j = k + 1; j < n; ++j)
            d += fk[j];
        if (!(d > 0))
            throw EZeroDivide();
        pivote[k] = d;
        for (int i = k + 1; i < n; ++i) {
            long double* fi = Fila(i);
            const long double l = fi[k] / d;
            fi[k] = l;
            if (l == 0)
                continue;
            if (destino >= 0)
                fi[destino] += l * fk[destino];
            for (int j = k + 1; j < n; ++j)
                fi[j] += l * fk[j];
        }
    }
};

} // namespace

std::optional<VarianzaPasada> CalcularVarianzaPasada(const Matriz100& P, const Estructura& e)
{
    if (!e.irreductible)
        return std::nullopt;
    const int m = e.m;
    VarianzaPasada res;
    res.estacionaria = EstacionariaGTH(P, e.clases.front().estados);
    res.media = Tabla2D(m, m);
    res.varianza = Tabla2D(m, m);

    // State reduction in the manner of Grassmann, Taksar and Heyman
    // (Operations Research 33, 1985), applied to first passages as Kohlas
    // did (Zeitschrift für Operations Research 30, 1986): for target j the
    // times x(i) from the other states solve x = c + Q x, Q being P without
    // column j, and the elimination's pivots are the mass a row sends to the
    // target and to the states not yet eliminated, so every quantity is a
    // sum of non-negative terms and a probability of 1e-13 is never lost in
    // 1 - 0.9999999999999. Eliminating the states in their order, the steps
    // before j are the same for every target: they are done once on the
    // whole chain (`comun`), and target j redoes only the states after it.
    //
    // The means solve it with c = 1; by the law of total variance (the time
    // is 1 + the time from where the first step lands, 0 on j) the
    // variances solve it with c(i) the spread of the landing state's mean
    // time over P(i, ·), a sum of squares about their mean. Where every
    // walk to j has the same length, the graph gives that length and a
    // variance of exactly 0. Everything is held in extended precision: the
    // spread subtracts neighbouring means, which can be huge (1e26 when two
    // steps of 1e-13 stand between a block of states and the target) while
    // they differ by a few steps, and the elimination multiplies what that
    // subtraction leaves by the expected visits, as huge.
    Reduccion comun{m, std::vector<long double>(static_cast<std::size_t>(m) * m), std::vector<long double>(m, 0.0L)};
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k)
            comun.Fila(i)[k] = i == k ? 0.0 : P[i][k];
    Reduccion propia;
    std::vector<long double> b(m), x(m), media(m), varianza(m);
    std::vector<char> destino(m, 0);

    // x = (I - Q)^-1 c from both reductions: c in b, the result in x.
    const auto resolver = [&](int j) {
        const int base = j;
        for (int k = 0; k < j; ++k) {
            const long double bk = b[k];
            if (bk != 0)
                for (int i = k + 1; i < m; ++i)
                    b[i] += comun.Fila(i)[k] * bk;
        }
        for (int k = j + 1; k < m; ++k) {
            const long double bk = b[k];
            if (bk != 0)
                for (int i = k + 1; i < m; ++i)
                    b[i] += propia.Fila(i - base)[k - base] * bk;
        }
        x[j] = 0;
        for (int k = m - 1; k > j; --k) {
            const long double* fk = propia.Fila(k - base);
            long double s = b[k];
            for (int l = k + 1; l < m; ++l)
                s += fk[l - base] * x[l];
            x[k] = s / propia.pivote[k - base];
        }
        for (int k = j - 1; k >= 0; --k) {
            const long double* fk = comun.Fila(k);
            long double s = b[k];
            for (int l = k + 1; l < m; ++l)
                s += fk[l] * x[l];
            x[k] = s / comun.pivote[k];
        }
    };

    for (int j = 0; j < m; ++j) {
        const int n = m - j;
        propia.n = n;
        propia.a.resize(static_cast<std::size_t>(n) * n);
        propia.pivote.assign(n, 0.0L);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k)
                propia.Fila(i)[k] = comun.Fila(i + j)[k + j];
        for (int k = 1; k < n; ++k)
            propia.Eliminar(k, 0);

        destino[j] = 1;
        const std::vector<int> fijos = PasosFijos(P, m, destino);
        destino[j] = 0;

        b.assign(m, 1.0L);
        resolver(j);
        for (int i = 0; i < m; ++i)
            media[i] = fijos[i] >= 0 ? fijos[i] : x[i];

        // The spread of the landing state's mean over the first step, for
        // every state (on j itself it is the return's).
        std::vector<Mezcla> mezcla(m);
        for (int i = 0; i < m; ++i)
            mezcla[i] = MezclaDe([&](const auto& f) {
                for (int k = 0; k < m; ++k)
                    if (P[i][k] > 0)
                        f(P[i][k], k == j ? 0.0L : media[k]);
            });
        for (int i = 0; i < m; ++i)
            b[i] = i == j || fijos[i] >= 0 ? 0.0L : mezcla[i].cuadrados;
        resolver(j);
        for (int i = 0; i < m; ++i)
            varianza[i] = fijos[i] >= 0 ? 0.0L : x[i];

        // The return to j: one step, then the time from where it lands.
        long double vuelta = 0;
        bool fija = true;
        int largo = -1;
        for (int k = 0; k < m; ++k)
            if (P[j][k] > 0) {
                vuelta += P[j][k] * (k == j ? 0.0L : varianza[k]);
                const int f = k == j ? 0 : fijos[k];
                fija = fija && f >= 0 && (largo < 0 || largo == f);
                largo = f;
            }
        media[j] = fija ? largo + 1 : 1 + mezcla[j].media;
        varianza[j] = fija ? 0.0L : (vuelta + mezcla[j].cuadrados) / mezcla[j].peso;

        for (int i = 0; i < m; ++i) {
            res.media(i, j) = static_cast<double>(media[i]);
            res.varianza(i, j) = static_cast<double>(varianza[i]);
        }
        if (j + 1 < m)
            comun.Eliminar(j, -1);
    }
    ComprobarFinitos(res.media.v);
    ComprobarFinitos(res.varianza.v);
    return res;
}

} // namespace quenfor
