// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Estructura.h"

#include "base/Errors.h"
#include "base/Grafo.h"
#include "problem/NombresEstados.h"
#include "problem/Validacion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quenfor {

bool ValidarEstocastica(const Hoja& hoja, Matriz100& MatrizP, char separador, std::string& mensaje)
{
    if (!ValidarMatriz(hoja, MatrizP, separador, mensaje))
        return false;
    const int m = hoja.Estados();
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            if (MatrizP[i][j] < 0) {
                mensaje = "La probabilidad de pasar de " + NombreEstado(hoja, i + 1) + " a " +
                          NombreEstado(hoja, j + 1) + " es negativa (" + Citar(hoja.Celda(j + 1, i + 1)) +
                          "): este análisis necesita que todas las probabilidades sean 0 o mayores";
                return false;
            }
    return true;
}

namespace {

// A row of P^n whose phases differ by less than this share of the
// probability of entering the class is taken as even. The phases are
// computed in extended precision without subtractions, so their own error
// is far below it; what it absorbs is the rounding of the typed decimals to
// doubles (0.1 + 0.2 is not 0.3), about 1e-16 each. An oscillation that
// small is never seen in a report, and one of 1e-13 (an entry of 1e-13
// tipping the balance) is still told.
constexpr long double kToleranciaFases = 1e-14L;

// Elements of the real group ring of Z/d: u * v is the cyclic convolution.
using Fases = std::vector<long double>;

long double Masa(const Fases& u)
{
    long double s = 0;
    for (const long double x : u)
        s += x;
    return s;
}

void SumarProducto(Fases& destino, const Fases& u, const Fases& v)
{
    const int d = static_cast<int>(u.size());
    for (int s = 0; s < d; ++s)
        if (u[s] != 0)
            for (int r = 0; r < d; ++r)
                destino[(s + r) % d] += u[s] * v[r];
}

// (1 - c)^-1 for a loop c whose row also sends `salida` away (in exact
// terms Masa(c) + salida = 1): the visits of a d-state chain that moves by s
// with c[s] and leaves with `salida`. Its matrix is circulant, so the visits
// to 0 from each state, column 0 of its inverse read backwards, are all of
// it. The elimination is ResolverSalidas's, in extended precision.
Fases InversaCircular(const Fases& c, long double salida)
{
    const int d = static_cast<int>(c.size());
    std::vector<Fases> q(d, Fases(d, 0.0L));
    for (int r = 0; r < d; ++r)
        for (int s = 1; s < d; ++s)
            q[r][(r + s) % d] = c[s];
    Fases fuera(d, salida), z(d, 0.0L), pivote(d);
    z[0] = 1;
    for (int k = 0; k < d; ++k) {
        long double piv = fuera[k];
        for (int j = k + 1; j < d; ++j)
            piv += q[k][j];
        pivote[k] = piv;
        for (int i = k + 1; i < d; ++i) {
            const long double l = q[i][k] / piv;
            if (l == 0)
                continue;
            q[i][k] = l;
            for (int j = k + 1; j < d; ++j)
                q[i][j] += l * q[k][j];
            fuera[i] += l * fuera[k];
            z[i] += l * z[k];
        }
    }
    for (int k = d - 1; k >= 0; --k) {
        for (int j = k + 1; j < d; ++j)
            z[k] += q[k][j] * z[j];
        z[k] /= pivote[k];
    }
    Fases g(d);
    for (int s = 0; s < d; ++s)
        g[s] = z[(d - s) % d];
    return g;
}

// For a periodic closed class (period d > 1, `fase` each of its states'
// cyclic subclass, 0 … d-1, entered in turn) and the transient states that
// can reach it, `llegada` (in the order of `estados`): the probability of
// entering the class at a step T into a state of subclass r + T (mod d),
// for each r. Row i of P^n, within the class, runs through these values as
// n grows, so it converges exactly when they are all equal.
//
// With x_i that vector, x_i = sum over the class of P(i, s) times a unit
// at fase(s) - 1, plus sum over the other states of P(i, k) times x_k
// shifted by one: a linear system over the group ring of Z/d with
// non-negative coefficients. It is eliminated state by state like
// ResolverSalidas: the inverse of 1 - c (c a state's loop back to itself)
// comes from a d-state chain whose pivots are the mass its row sends on,
// so nothing is ever subtracted. False when a pivot underflows.
bool Llegadas(const Matriz100& P, int d, const std::vector<int>& fase, const std::vector<int>& estados,
              std::vector<Fases>& llegada)
{
    const int t = static_cast<int>(estados.size());
    const int m = static_cast<int>(fase.size());
    std::vector<int> posicion(m, -1);
    for (int a = 0; a < t; ++a)
        posicion[estados[a]] = a;
    std::vector<std::vector<Fases>> c(t, std::vector<Fases>(t));
    std::vector<Fases> b(t, Fases(d, 0.0L));
    std::vector<long double> perdida(t, 0.0L);
    for (int a = 0; a < t; ++a)
        for (int k = 0; k < m; ++k) {
            const long double p = P[estados[a]][k];
            if (!(p > 0))
                continue;
            if (fase[k] >= 0) {
                b[a][(fase[k] + d - 1) % d] += p;
            } else if (posicion[k] >= 0) {
                Fases& u = c[a][posicion[k]];
                u.resize(d, 0.0L);
                u[d - 1] += p;
            } else {
                perdida[a] += p;
            }
        }

    std::vector<Fases> inversa(t);
    for (int k = 0; k < t; ++k) {
        long double salida = Masa(b[k]) + perdida[k];
        for (int l = k + 1; l < t; ++l)
            if (!c[k][l].empty())
                salida += Masa(c[k][l]);
        if (!(salida > 0))
            return false;
        Fases g = InversaCircular(c[k][k].empty() ? Fases(d, 0.0L) : c[k][k], salida);
        if (!std::isfinite(Masa(g)))
            return false;
        for (int i = k + 1; i < t; ++i) {
            if (c[i][k].empty())
                continue;
            Fases h(d, 0.0L);
            SumarProducto(h, c[i][k], g);
            c[i][k].clear();
            for (int l = k + 1; l < t; ++l)
                if (!c[k][l].empty()) {
                    c[i][l].resize(d, 0.0L);
                    SumarProducto(c[i][l], h, c[k][l]);
                }
            SumarProducto(b[i], h, b[k]);
            perdida[i] += Masa(h) * perdida[k];
        }
        inversa[k] = std::move(g);
    }
    llegada.assign(t, Fases(d, 0.0L));
    for (int k = t - 1; k >= 0; --k) {
        Fases suma = b[k];
        for (int l = k + 1; l < t; ++l)
            if (!c[k][l].empty())
                SumarProducto(suma, c[k][l], llegada[l]);
        SumarProducto(llegada[k], inversa[k], suma);
        if (!std::isfinite(Masa(llegada[k])))
            return false;
    }
    return true;
}

// The shortest shift p (a divisor of d) that leaves the phases as they are,
// within the tolerance: the period of the row's oscillation in this class,
// 1 when it converges.
int PeriodoDeFases(const Fases& x)
{
    const int d = static_cast<int>(x.size());
    const long double tolerancia = kToleranciaFases * Masa(x);
    for (int p = 1; p < d; ++p) {
        if (d % p != 0)
            continue;
        bool igual = true;
        for (int r = 0; r < d && igual; ++r)
            igual = std::fabs(x[r] - x[(r + p) % d]) <= tolerancia;
        if (igual)
            return p;
    }
    return d;
}

// Sets e.periodoFila: 1 for the rows that reach no periodic closed class,
// the class's period inside one, and for a transient state the lcm over the
// periodic classes it reaches of the period of its phases of arrival there.
void PeriodosDeFila(const Matriz100& P, const Grafo& sucesores, Estructura& e)
{
    const int m = e.m;
    e.periodoFila.assign(m, 1);
    for (int c = 0; c < e.cerradas; ++c) {
        const ClaseComunicante& clase = e.clases[c];
        const int d = clase.periodo;
        if (d <= 1)
            continue;
        // Cyclic subclasses: breadth-first levels inside the class, mod d.
        std::vector<int> fase(m, -1);
        std::vector<int> cola{clase.estados.front()};
        fase[cola.front()] = 0;
        for (std::size_t q = 0; q < cola.size(); ++q)
            for (const int v : Sucesores{sucesores, cola[q]})
                if (fase[v] < 0) {
                    fase[v] = (fase[cola[q]] + 1) % d;
                    cola.push_back(v);
                }
        for (const int s : clase.estados)
            e.periodoFila[s] = std::lcm(e.periodoFila[s], d);
        // The transient states that can reach the class, found backwards
        // from it.
        std::vector<char> llega(m, 0);
        std::vector<int> pendientes = clase.estados;
        for (const int s : pendientes)
            llega[s] = 1;
        while (!pendientes.empty()) {
            const int v = pendientes.back();
            pendientes.pop_back();
            for (int u = 0; u < m; ++u)
                if (!llega[u] && P[u][v] > 0) {
                    llega[u] = 1;
                    pendientes.push_back(u);
                }
        }
        std::vector<int> llegan;
        for (const int s : e.transitorios)
            if (llega[s])
                llegan.push_back(s);
        if (llegan.empty())
            continue;
        std::vector<Fases> llegada;
        const bool bien = Llegadas(P, d, fase, llegan, llegada);
        for (std::size_t a = 0; a < llegan.size(); ++a)
            e.periodoFila[llegan[a]] = std::lcm(e.periodoFila[llegan[a]], bien ? PeriodoDeFases(llegada[a]) : d);
    }
}

} // namespace

Estructura AnalizarEstructura(const Matriz100& P, int m)
{
    const Grafo sucesores = GrafoDe(m, [&](int i, int j) { return P[i][j] > 0; });

    const std::vector<std::vector<int>> componentes = Componentes(sucesores);
    const int k = static_cast<int>(componentes.size());
    std::vector<int> componenteDe(m);
    for (int c = 0; c < k; ++c)
        for (const int s : componentes[c])
            componenteDe[s] = c;

    std::vector<ClaseComunicante> clases(k);
    // The lcm of the periods of the periodic closed classes each component
    // reaches; components come sinks first, so each one's successors are
    // settled before it.
    std::vector<int> periodoAlcanzable(k, 1);
    std::vector<int> nivel(m, -1);
    for (int c = 0; c < k; ++c) {
        ClaseComunicante& clase = clases[c];
        clase.estados = componentes[c];
        clase.cerrada = true;
        for (const int u : clase.estados)
            for (const int v : Sucesores{sucesores, u})
                if (componenteDe[v] != c) {
                    clase.cerrada = false;
                    periodoAlcanzable[c] = std::lcm(periodoAlcanzable[c], periodoAlcanzable[componenteDe[v]]);
                }
        clase.periodo = Periodo(clase.estados, sucesores, componenteDe, c, nivel);
        if (clase.cerrada && clase.periodo > 1)
            periodoAlcanzable[c] = clase.periodo;
    }

    std::vector<int> orden(k);
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        if (clases[a].cerrada != clases[b].cerrada)
            return clases[a].cerrada;
        return clases[a].estados.front() < clases[b].estados.front();
    });

    Estructura e;
    e.m = m;
    e.claseDe.assign(m, 0);
    e.periodoAlcanzable.assign(m, 1);
    for (int pos = 0; pos < k; ++pos) {
        ClaseComunicante& clase = clases[orden[pos]];
        for (const int s : clase.estados) {
            e.claseDe[s] = pos;
            e.periodoAlcanzable[s] = periodoAlcanzable[orden[pos]];
            if (!clase.cerrada)
                e.transitorios.push_back(s);
        }
        if (clase.cerrada) {
            ++e.cerradas;
            if (clase.estados.size() == 1)
                e.absorbentes.push_back(clase.estados.front());
        }
        e.clases.push_back(std::move(clase));
    }
    std::sort(e.transitorios.begin(), e.transitorios.end());
    std::sort(e.absorbentes.begin(), e.absorbentes.end());
    e.irreductible = k == 1;
    e.ergodica = e.irreductible && e.clases.front().periodo == 1;
    e.absorbente = !e.absorbentes.empty() && static_cast<int>(e.absorbentes.size()) == e.cerradas;
    PeriodosDeFila(P, sucesores, e);
    e.filaConverge.assign(m, 0);
    for (int s = 0; s < m; ++s)
        e.filaConverge[s] = e.periodoFila[s] == 1;
    e.converge = std::all_of(e.filaConverge.begin(), e.filaConverge.end(), [](char c) { return c != 0; });
    return e;
}

} // namespace quenfor
