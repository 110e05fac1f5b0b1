// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/VarianzaPasada.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"

#include <cmath>
#include <limits>

namespace quenfor {

namespace {

// An elimination of I - P in the order of the states, kept in place: below
// the diagonal the multipliers, above it the eliminated rows, and each pivot
// the sum of what its row sends to the states after it. The rows of the
// states not yet eliminated hold the chain watched only on them, whose row
// sums stay 1, so no pivot is ever computed as 1 - p.
template <typename T>
struct Reduccion {
    int n = 0;
    std::vector<T> a, pivote;
    int eliminados = 0; // for the whole chain's: the states eliminated so far

    Reduccion() = default;
    Reduccion(const Matriz100& P, int m) : n(m), a(static_cast<std::size_t>(m) * m), pivote(m, T(0))
    {
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k)
                Fila(i)[k] = i == k ? T(0) : T(P[i][k]);
    }
    T* Fila(int i) { return a.data() + static_cast<std::size_t>(i) * n; }
    const T* Fila(int i) const { return a.data() + static_cast<std::size_t>(i) * n; }

    // Eliminates state k; `destino`, when not negative, is a column that
    // counts in the pivots although it comes before k (the target).
    void Eliminar(int k, int destino)
    {
        T* fk = Fila(k);
        T d = destino >= 0 ? fk[destino] : T(0);
        for (int j = k + 1; j < n; ++j)
            d += fk[j];
        if (!(d > 0))
            throw EZeroDivide();
        pivote[k] = d;
        for (int i = k + 1; i < n; ++i) {
            T* fi = Fila(i);
            const T l = fi[k] / d;
            fi[k] = l;
            if (l == 0)
                continue;
            if (destino >= 0)
                fi[destino] += l * fk[destino];
            for (int j = k + 1; j < n; ++j)
                fi[j] += l * fk[j];
        }
    }

    // The whole chain's reduction up to (not including) state j.
    void Hasta(int j)
    {
        for (; eliminados < j; ++eliminados)
            Eliminar(eliminados, -1);
    }
};

// The first-passage times to one target j: the reduction of the states
// after j on top of the whole chain's reduction of those before it.
template <typename T>
class Objetivo {
public:
    Objetivo(const Reduccion<T>& comun, int j) : comun_(comun), j_(j), m_(comun.n)
    {
        const int n = m_ - j;
        propia_.n = n;
        propia_.a.resize(static_cast<std::size_t>(n) * n);
        propia_.pivote.assign(n, T(0));
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k)
                propia_.Fila(i)[k] = comun.Fila(i + j)[k + j];
        for (int k = 1; k < n; ++k)
            propia_.Eliminar(k, 0);
    }

    // x = (I - Q)^-1 c, Q being P without column j; x(j) = 0.
    std::vector<T> Resolver(std::vector<T> b) const
    {
        const int j = j_, m = m_;
        for (int k = 0; k < j; ++k) {
            const T bk = b[k];
            if (bk != 0)
                for (int i = k + 1; i < m; ++i)
                    b[i] += comun_.Fila(i)[k] * bk;
        }
        for (int k = j + 1; k < m; ++k) {
            const T bk = b[k];
            if (bk != 0)
                for (int i = k + 1; i < m; ++i)
                    b[i] += propia_.Fila(i - j)[k - j] * bk;
        }
        std::vector<T> x(m, T(0));
        for (int k = m - 1; k > j; --k) {
            const T* fk = propia_.Fila(k - j);
            T s = b[k];
            for (int l = k + 1; l < m; ++l)
                s += fk[l - j] * x[l];
            x[k] = s / propia_.pivote[k - j];
        }
        for (int k = j - 1; k >= 0; --k) {
            const T* fk = comun_.Fila(k);
            T s = b[k];
            for (int l = k + 1; l < m; ++l)
                s += fk[l] * x[l];
            x[k] = s / comun_.pivote[k];
        }
        return x;
    }

private:
    const Reduccion<T>& comun_;
    int j_, m_;
    Reduccion<T> propia_;
};

// The spread of the landing state's mean over row i's first step (for i = j
// the return's).
template <typename T>
Mezcla<T> MezclaFila(const Matriz100& P, int m, int j, int i, const std::vector<T>& media)
{
    return MezclaDe<T>([&](const auto& f) {
        for (int k = 0; k < m; ++k)
            if (P[i][k] > 0)
                f(P[i][k], k == j ? T(0) : media[k]);
    });
}

// The means and variances to target j in T, the return to j included. With
// `cota`, false when the rounding of the means could reach a 1e-12 share of
// a variance: the spread subtracts neighbouring means, which can be huge
// (1e26 when two steps of 1e-13 stand between a block of states and the
// target) while they differ by a few steps, and the solve multiplies what
// that subtraction leaves by the expected visits, as huge. Bounding each
// mean's error by 8 m units in its last place, the same solve carries those
// errors through.
template <typename T>
bool TiemposHacia(const Matriz100& P, const Reduccion<T>& comun, int j, const std::vector<int>& fijos, bool cota,
                  std::vector<long double>& mediaFuera, std::vector<long double>& varianzaFuera)
{
    const int m = comun.n;
    const Objetivo<T> objetivo(comun, j);
    std::vector<T> media = objetivo.Resolver(std::vector<T>(m, T(1)));
    for (int i = 0; i < m; ++i)
        if (fijos[i] >= 0)
            media[i] = fijos[i];
    std::vector<T> b(m, T(0));
    for (int i = 0; i < m; ++i)
        if (i != j && fijos[i] < 0)
            b[i] = MezclaFila(P, m, j, i, media).cuadrados;
    std::vector<T> varianza = objetivo.Resolver(std::move(b));
    for (int i = 0; i < m; ++i)
        if (fijos[i] >= 0)
            varianza[i] = 0;

    // The return to j: one step, then the time from where it lands.
    const Mezcla<T> vuelta = MezclaFila(P, m, j, j, media);
    T suma = 0;
    bool fija = true;
    int largo = -1;
    for (int k = 0; k < m; ++k)
        if (P[j][k] > 0) {
            suma += P[j][k] * (k == j ? T(0) : varianza[k]);
            const int f = k == j ? 0 : fijos[k];
            fija = fija && f >= 0 && (largo < 0 || largo == f);
            largo = f;
        }
    media[j] = fija ? T(largo + 1) : 1 + vuelta.media;
    varianza[j] = fija ? T(0) : (suma + vuelta.cuadrados) / vuelta.peso;
    mediaFuera.assign(media.begin(), media.end());
    varianzaFuera.assign(varianza.begin(), varianza.end());
    if (!cota)
        return true;

    const T ulp = T(8) * m * std::numeric_limits<T>::epsilon();
    std::vector<T> ruido(m, T(0));
    for (int i = 0; i < m; ++i) {
        if (i == j || fijos[i] >= 0)
            continue;
        T r = 0;
        for (int k = 0; k < m; ++k)
            if (P[i][k] > 0 && k != j) {
                const T e = ulp * (std::fabs(media[k]) + std::fabs(media[i]));
                r += P[i][k] * e * e;
            }
        ruido[i] = r;
    }
    const std::vector<T> error = objetivo.Resolver(std::move(ruido));
    T r = 0;
    for (int i = 0; i < m; ++i) {
        if (i != j && fijos[i] < 0 && !(error[i] <= T(1e-12) * varianza[i]))
            return false;
        if (P[j][i] > 0 && i != j) {
            const T e = ulp * std::fabs(media[i]);
            r += P[j][i] * (e * e + error[i]);
        }
    }
    return fija || r <= T(1e-12) * varianza[j];
}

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
    // whole chain, and target j redoes only the states after it.
    //
    // The means solve it with c = 1; by the law of total variance (the time
    // is 1 + the time from where the first step lands, 0 on j) the
    // variances solve it with c(i) the spread of the landing state's mean
    // time over P(i, ·), a sum of squares about their mean. Where every
    // walk to j has the same length, the graph gives that length and a
    // variance of exactly 0. A target whose variances the doubles' rounding
    // could disturb (see TiemposHacia) is done again in extended precision.
    Reduccion<double> comun(P, m);
    Reduccion<long double> comunLargo;
    std::vector<long double> media(m), varianza(m);
    std::vector<char> destino(m, 0);
    for (int j = 0; j < m; ++j) {
        destino[j] = 1;
        const std::vector<int> fijos = PasosFijos(P, m, destino);
        destino[j] = 0;
        comun.Hasta(j);
        if (!TiemposHacia(P, comun, j, fijos, true, media, varianza)) {
            if (comunLargo.n == 0)
                comunLargo = Reduccion<long double>(P, m);
            comunLargo.Hasta(j);
            TiemposHacia(P, comunLargo, j, fijos, false, media, varianza);
        }

        for (int i = 0; i < m; ++i) {
            res.media(i, j) = static_cast<double>(media[i]);
            res.varianza(i, j) = static_cast<double>(varianza[i]);
        }
    }
    ComprobarFinitos(res.media.v);
    ComprobarFinitos(res.varianza.v);
    return res;
}

} // namespace quenfor
