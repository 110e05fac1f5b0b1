// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/VarianzaPasada.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"
#include "markov/Producto.h"

#include <cmath>
#include <exception>
#include <limits>
#include <thread>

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
    // The multipliers again, column by column, for the forward substitution.
    std::vector<T> columnas;
    int eliminados = 0; // for the whole chain's: the states eliminated so far

    Reduccion() = default;
    Reduccion(const Matriz100& P, int m)
        : n(m), a(static_cast<std::size_t>(m) * m), pivote(m, T(0)), columnas(static_cast<std::size_t>(m) * m, T(0))
    {
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k)
                Fila(i)[k] = i == k ? T(0) : T(P[i][k]);
    }
    T* Fila(int i) { return a.data() + static_cast<std::size_t>(i) * n; }
    const T* Fila(int i) const { return a.data() + static_cast<std::size_t>(i) * n; }
    const T* Columna(int k) const { return columnas.data() + static_cast<std::size_t>(k) * n; }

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
        T* ck = columnas.data() + static_cast<std::size_t>(k) * n;
        for (int i = k + 1; i < n; ++i) {
            T* fi = Fila(i);
            fi[k] /= d;
            ck[i] = fi[k];
            if (destino >= 0)
                fi[destino] += fi[k] * fk[destino];
        }
        // Four rows at a time: one load of row k's value serves four
        // updates. A multiplier of 0 adds exactly nothing to these values,
        // which are never negative.
        const T* __restrict filaK = fk;
        int i = k + 1;
        for (; i + 4 <= n; i += 4) {
            T* __restrict r0 = Fila(i);
            T* __restrict r1 = Fila(i + 1);
            T* __restrict r2 = Fila(i + 2);
            T* __restrict r3 = Fila(i + 3);
            const T l0 = ck[i], l1 = ck[i + 1], l2 = ck[i + 2], l3 = ck[i + 3];
            for (int j = k + 1; j < n; ++j) {
                const T x = filaK[j];
                r0[j] += l0 * x;
                r1[j] += l1 * x;
                r2[j] += l2 * x;
                r3[j] += l3 * x;
            }
        }
        for (; i < n; ++i) {
            T* fi = Fila(i);
            const T l = ck[i];
            if (l != 0)
                for (int j = k + 1; j < n; ++j)
                    fi[j] += l * filaK[j];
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
    // `trabajo` lends its storage, reused from target to target; only what
    // the elimination writes is read.
    Objetivo(const Reduccion<T>& comun, int j, Reduccion<T>& trabajo)
        : comun_(comun), j_(j), m_(comun.n), propia_(trabajo)
    {
        const int n = m_ - j;
        propia_.n = n;
        propia_.a.resize(static_cast<std::size_t>(n) * n);
        propia_.columnas.resize(static_cast<std::size_t>(n) * n);
        propia_.pivote.resize(n);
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
            const T* ck = comun_.Columna(k);
            if (bk != 0)
                for (int i = k + 1; i < m; ++i)
                    b[i] += ck[i] * bk;
        }
        for (int k = j + 1; k < m; ++k) {
            const T bk = b[k];
            const T* ck = propia_.Columna(k - j);
            if (bk != 0)
                for (int i = k + 1; i < m; ++i)
                    b[i] += ck[i - j] * bk;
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
    Reduccion<T>& propia_;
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

// P's columns as rows, so that a pass over one state's incoming entries
// serves every row at once.
struct Traspuesta {
    int m;
    std::vector<double> v;
    Traspuesta(const Matriz100& P, int m) : m(m), v(static_cast<std::size_t>(m) * m)
    {
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k)
                v[static_cast<std::size_t>(k) * m + i] = P[i][k];
    }
    const double* Columna(int k) const { return v.data() + static_cast<std::size_t>(k) * m; }
};

// MezclaFila(P, m, j, i, media).cuadrados for every row i at once. Each row's
// sums take its terms in the same order as there, so they give the same
// doubles; the rows advance side by side, which frees each sum from waiting
// on its previous addition. Rows whose entries are not all positive are
// handled as MezclaDe handles them: a zero entry adds nothing.
template <typename T>
std::vector<T> CuadradosFilas(const Traspuesta& Pt, int j, const std::vector<T>& media)
{
    const int m = Pt.m;
    // A row's values are all equal when the least and the greatest of them
    // are; MezclaDe then gives a spread of exactly 0.
    std::vector<T> peso(m, T(0)), suma(m, T(0)), cuadrados(m, T(0));
    std::vector<T> menor(m, std::numeric_limits<T>::infinity()), mayor(m, -std::numeric_limits<T>::infinity());
    for (int k = 0; k < m; ++k) {
        const T v = k == j ? T(0) : media[k];
        const double* columna = Pt.Columna(k);
        for (int i = 0; i < m; ++i) {
            const T p = columna[i];
            const bool positivo = p > 0;
            peso[i] += positivo ? p : T(0);
            suma[i] += positivo ? p * v : T(0);
            menor[i] = positivo && v < menor[i] ? v : menor[i];
            mayor[i] = positivo && v > mayor[i] ? v : mayor[i];
        }
    }
    std::vector<char> iguales(m);
    for (int i = 0; i < m; ++i)
        iguales[i] = !(menor[i] < mayor[i]);
    std::vector<T> media_(m);
    for (int i = 0; i < m; ++i)
        media_[i] = iguales[i] ? T(0) : suma[i] / peso[i];
    for (int k = 0; k < m; ++k) {
        const T v = k == j ? T(0) : media[k];
        const double* columna = Pt.Columna(k);
        for (int i = 0; i < m; ++i) {
            const T p = columna[i];
            const T d = v - media_[i];
            cuadrados[i] += p > 0 ? p * d * d : T(0);
        }
    }
    for (int i = 0; i < m; ++i)
        if (iguales[i])
            cuadrados[i] = 0;
    return cuadrados;
}

// The return to j: one step, then the time from where it lands; the
// others' times to j are in `media` and `varianza`.
template <typename T>
void Vuelta(const Matriz100& P, int m, int j, const std::vector<int>& fijos, std::vector<T>& media,
            std::vector<T>& varianza)
{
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
bool TiemposHacia(const Matriz100& P, const Traspuesta& Pt, const Reduccion<T>& comun, Reduccion<T>& trabajo, int j,
                  const std::vector<int>& fijos, bool cota, std::vector<long double>& mediaFuera,
                  std::vector<long double>& varianzaFuera)
{
    const int m = comun.n;
    const Objetivo<T> objetivo(comun, j, trabajo);
    std::vector<T> media = objetivo.Resolver(std::vector<T>(m, T(1)));
    for (int i = 0; i < m; ++i)
        if (fijos[i] >= 0)
            media[i] = fijos[i];
    std::vector<T> b = CuadradosFilas(Pt, j, media);
    for (int i = 0; i < m; ++i)
        if (i == j || fijos[i] >= 0)
            b[i] = 0;
    std::vector<T> varianza = objetivo.Resolver(std::move(b));
    for (int i = 0; i < m; ++i)
        if (fijos[i] >= 0)
            varianza[i] = 0;

    Vuelta(P, m, j, fijos, media, varianza);
    mediaFuera.assign(media.begin(), media.end());
    varianzaFuera.assign(varianza.begin(), varianza.end());
    if (!cota)
        return true;

    const T ulp = T(8) * m * std::numeric_limits<T>::epsilon();
    // Row by row in the order of k, the rows side by side.
    std::vector<T> ruido(m, T(0));
    for (int k = 0; k < m; ++k) {
        if (k == j)
            continue;
        const double* columna = Pt.Columna(k);
        const T mk = std::fabs(media[k]);
        for (int i = 0; i < m; ++i) {
            const T p = columna[i];
            const T e = ulp * (mk + std::fabs(media[i]));
            ruido[i] += p > 0 ? p * e * e : T(0);
        }
    }
    for (int i = 0; i < m; ++i)
        if (i == j || fijos[i] >= 0)
            ruido[i] = 0;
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
    return varianza[j] == 0 || r <= T(1e-12) * varianza[j];
}

} // namespace

std::optional<VarianzaPasada> CalcularVarianzaPasada(const Matriz100& P, const Estructura& e, Ayudante* ayudante)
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
    // variance of exactly 0. A target whose variances the means' rounding
    // could disturb (see TiemposHacia) is done again by TiemposHastaDestino,
    // slower but free of that.
    //
    // The targets are shared out between two threads, each with its own
    // shared reduction; a target's result (or error) does not depend on
    // which thread did it, and the first error in the order of the targets
    // is the one raised, as one target after another would raise it.
    const Traspuesta Pt(P, m);
    std::vector<std::exception_ptr> errores(m);
    const auto trabajador = [&](int primero, int salto) {
        Reduccion<double> comun(P, m), trabajo;
        std::vector<long double> media(m), varianza(m);
        std::vector<char> destino(m, 0);
        for (int j = primero; j < m; j += salto) {
            try {
                destino[j] = 1;
                const std::vector<int> fijos = PasosFijos(P, m, destino);
                destino[j] = 0;
                comun.Hasta(j);
                if (!TiemposHacia(P, Pt, comun, trabajo, j, fijos, true, media, varianza)) {
                    destino[j] = 1;
                    const TiemposHasta r = TiemposHastaDestino(P, m, destino);
                    destino[j] = 0;
                    for (int i = 0; i < m; ++i)
                        if (i != j && fijos[i] < 0) {
                            media[i] = r.media[i];
                            varianza[i] = r.varianza[i];
                        }
                    Vuelta(P, m, j, fijos, media, varianza);
                }
                for (int i = 0; i < m; ++i) {
                    res.media(i, j) = static_cast<double>(media[i]);
                    res.varianza(i, j) = static_cast<double>(varianza[i]);
                }
            } catch (...) {
                destino[j] = 0;
                errores[j] = std::current_exception();
            }
        }
    };
    if (ayudante && m >= 16 && std::thread::hardware_concurrency() > 1) {
        // Whatever escapes the targets (memory) is caught too, so the task
        // always ends.
        std::exception_ptr otro;
        ayudante->Encargar([&] {
            try {
                trabajador(1, 2);
            } catch (...) {
                otro = std::current_exception();
            }
            return true;
        });
        try {
            trabajador(0, 2);
        } catch (...) {
            ayudante->Esperar();
            throw;
        }
        ayudante->Esperar();
        if (otro)
            std::rethrow_exception(otro);
    } else {
        trabajador(0, 1);
    }
    for (const std::exception_ptr& error : errores)
        if (error)
            std::rethrow_exception(error);
    ComprobarFinitos(res.media.v);
    ComprobarFinitos(res.varianza.v);
    return res;
}

} // namespace quenfor
