// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Alcanzar.h"

#include "base/Errors.h"
#include "exacto/Sistema.h"
#include "markov/Absorcion.h"
#include "problem/Conversion.h"
#include "problem/NombresEstados.h"

#include <algorithm>

namespace quenfor {

std::vector<int> LeerConjuntoEstados(const std::string& texto, const std::vector<std::string>& nombres)
{
    const int m = static_cast<int>(nombres.size());
    std::vector<int> estados;
    std::string parte;
    const auto cerrar = [&] {
        if (parte.empty())
            return;
        const int s = LeerEstado(parte, nombres);
        if (s < 1 || s > m)
            throw EEntradaNoValida("El estado " + std::to_string(s) + " no existe: los estados van de 1 a " +
                                   std::to_string(m));
        estados.push_back(s - 1);
        parte.clear();
    };
    for (const char c : texto) {
        if (c == ' ' || c == '\t' || c == ',' || c == ';')
            cerrar();
        else
            parte += c;
    }
    cerrar();
    if (estados.empty())
        throw EEntradaNoValida("El conjunto no tiene ningún estado: escriba sus números separados por espacios");
    std::sort(estados.begin(), estados.end());
    estados.erase(std::unique(estados.begin(), estados.end()), estados.end());
    return estados;
}

namespace {

// The states among `dentro` from which a state of `destino` is reachable
// along positive entries that stay in `dentro` until they arrive (the
// states of `destino` included).
std::vector<char> AlcanzanA(const Matriz100& P, int m, const std::vector<char>& destino,
                            const std::vector<char>& dentro)
{
    std::vector<char> marca = destino;
    std::vector<int> pila;
    for (int s = 0; s < m; ++s)
        if (destino[s])
            pila.push_back(s);
    while (!pila.empty()) {
        const int j = pila.back();
        pila.pop_back();
        for (int i = 0; i < m; ++i)
            if (!marca[i] && dentro[i] && P[i][j] > 0) {
                marca[i] = 1;
                pila.push_back(i);
            }
    }
    return marca;
}

std::vector<int> Indices(const std::vector<char>& marca, const std::vector<char>& fuera)
{
    std::vector<int> r;
    for (int s = 0; s < static_cast<int>(marca.size()); ++s)
        if (marca[s] && !fuera[s])
            r.push_back(s);
    return r;
}

// (I − Q) X = B on `estados` by the elimination whose pivots are each row's
// outgoing mass: q holds the jumps among them, salida everything else a row
// sends away from its own state.
std::vector<double> Resolver(const Matriz100& P, int m, const std::vector<int>& estados,
                             const std::vector<double>& derecha)
{
    const int t = static_cast<int>(estados.size());
    std::vector<int> posicion(m, -1);
    for (int a = 0; a < t; ++a)
        posicion[estados[a]] = a;
    Tabla2D q(t, t), B(t, 1);
    std::vector<double> salida(t, 0.0);
    for (int a = 0; a < t; ++a) {
        const int i = estados[a];
        long double fuera = 0;
        for (int j = 0; j < m; ++j) {
            if (j == i)
                continue;
            if (posicion[j] >= 0)
                q(a, posicion[j]) = P[i][j];
            else
                fuera += P[i][j];
        }
        salida[a] = static_cast<double>(fuera);
        B(a, 0) = derecha[a];
    }
    const Tabla2D x = ResolverSalidas(std::move(q), std::move(salida), std::move(B));
    return x.v;
}

} // namespace

Alcance CalcularAlcance(const Matriz100& P, int m, const std::vector<int>& conjunto)
{
    Alcance a;
    a.enConjunto.assign(m, 0);
    for (const int s : conjunto)
        a.enConjunto[s] = 1;
    const std::vector<char> todos(m, 1);
    a.alcanza = AlcanzanA(P, m, a.enConjunto, todos);
    // A state misses A with positive probability exactly when some walk that
    // avoids A leads to a state that cannot reach A: then the walk stays away
    // forever with that walk's probability; otherwise every few steps give A
    // a chance bounded away from 0, and the chain cannot avoid it for ever.
    std::vector<char> perdidos(m, 0), fueraDeA(m, 0);
    for (int s = 0; s < m; ++s) {
        perdidos[s] = !a.alcanza[s];
        fueraDeA[s] = !a.enConjunto[s];
    }
    const std::vector<char> puedenPerderse = AlcanzanA(P, m, perdidos, fueraDeA);
    a.seguro.assign(m, 0);
    for (int s = 0; s < m; ++s)
        a.seguro[s] = a.enConjunto[s] || !puedenPerderse[s];

    a.probabilidad.assign(m, 0.0);
    a.pasos.assign(m, 0.0);
    for (int s = 0; s < m; ++s)
        if (a.seguro[s])
            a.probabilidad[s] = 1;
    // The rest of the states that reach A: what each sends straight into A.
    const std::vector<int> dudosos = Indices(a.alcanza, a.seguro);
    if (!dudosos.empty()) {
        // Solving on the uncertain states alone, the certain ones count as A.
        std::vector<double> haciaSeguros(dudosos.size(), 0.0);
        for (std::size_t a2 = 0; a2 < dudosos.size(); ++a2) {
            long double d = 0;
            for (int j = 0; j < m; ++j)
                if (a.seguro[j])
                    d += P[dudosos[a2]][j];
            haciaSeguros[a2] = static_cast<double>(d);
        }
        const std::vector<double> h = Resolver(P, m, dudosos, haciaSeguros);
        for (std::size_t k = 0; k < dudosos.size(); ++k)
            a.probabilidad[dudosos[k]] = std::min(h[k], 1.0);
    }
    const std::vector<int> ciertos = Indices(a.seguro, a.enConjunto);
    if (!ciertos.empty()) {
        const std::vector<double> t = Resolver(P, m, ciertos, std::vector<double>(ciertos.size(), 1.0));
        ComprobarFinitos(t);
        for (std::size_t k = 0; k < ciertos.size(); ++k)
            a.pasos[ciertos[k]] = t[k];
    }
    return a;
}

namespace {

// x on `estados` with (I − Q) x = b, in fractions.
VectorQ ResolverQ(const MatrizQ& P, const std::vector<int>& estados, const VectorQ& b)
{
    const int t = static_cast<int>(estados.size());
    MatrizQ A(t, t), B(t, 1);
    for (int r = 0; r < t; ++r) {
        for (int c = 0; c < t; ++c)
            A(r, c) = (r == c ? mpq_class(1) : mpq_class(0)) - P(estados[r], estados[c]);
        B(r, 0) = b[r];
    }
    const std::optional<MatrizQ> x = ResolverExacto(A, B);
    if (!x)
        throw ENoExacto("Las fracciones exactas no se dan: las ecuaciones no tienen una solución única");
    return x->v;
}

} // namespace

AlcanceQ AlcanceExacto(const MatrizQ& P, const Alcance& a, const std::atomic<bool>* cancelar)
{
    ExigirFilasQueSumanUno(P);
    ComprobarCancelarExacto(cancelar);
    const int m = P.filas;
    AlcanceQ r{VectorQ(m), VectorQ(m)};
    for (int s = 0; s < m; ++s)
        if (a.seguro[s])
            r.probabilidad[s] = 1;
    const std::vector<int> dudosos = Indices(a.alcanza, a.seguro);
    if (!dudosos.empty()) {
        VectorQ b;
        for (const int i : dudosos) {
            mpq_class d = 0;
            for (int j = 0; j < m; ++j)
                if (a.seguro[j])
                    d += P(i, j);
            b.push_back(d);
        }
        const VectorQ h = ResolverQ(P, dudosos, b);
        for (std::size_t k = 0; k < dudosos.size(); ++k)
            r.probabilidad[dudosos[k]] = h[k];
    }
    ComprobarCancelarExacto(cancelar);
    const std::vector<int> ciertos = Indices(a.seguro, a.enConjunto);
    if (!ciertos.empty()) {
        const VectorQ t = ResolverQ(P, ciertos, VectorQ(ciertos.size(), mpq_class(1)));
        for (std::size_t k = 0; k < ciertos.size(); ++k)
            r.pasos[ciertos[k]] = t[k];
    }
    return r;
}

} // namespace quenfor
