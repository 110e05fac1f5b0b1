// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Costes.h"

#include "base/Errors.h"
#include "exacto/CadenaExacta.h"
#include "markov/Absorcion.h"
#include "markov/Estacionaria.h"
#include "markov/Evolucion.h"
#include "markov/LUUnit.h"
#include "exacto/Sistema.h"
#include "problem/Validacion.h"

#include <memory>

namespace quenfor {

// Splits the text by the same rules as a distribution, but checks only how many parts there are;
// their values are read later, by LeerCostes and by the exact calculation.
std::vector<std::string> PartesCostes(const std::string& texto, int m)
{
    const std::vector<std::string> partes = PartesDistribucion(texto);
    if (static_cast<int>(partes.size()) != m)
        throw EEntradaNoValida("Hace falta un coste por estado: la cadena tiene " + std::to_string(m) +
                               " estados y se han escrito " + std::to_string(partes.size()) + " costes");
    return partes;
}

// There is no range check on the sign: a negative cost is a reward, and CalcularCostes handles it.
std::vector<double> LeerCostes(const std::vector<std::string>& partes, char separador)
{
    std::vector<double> c;
    for (const std::string& p : partes)
        c.push_back(LeerCelda(p, separador));
    return c;
}

namespace {

// Closed classes take the indices 0 to cerradas - 1, which is also what the test on claseDe in
// CostesExactos depends on.
std::vector<std::vector<int>> ClasesCerradas(const Estructura& e)
{
    std::vector<std::vector<int>> c;
    for (int k = 0; k < e.cerradas; ++k)
        c.push_back(e.clases[k].estados);
    return c;
}

} // namespace

// Works in three stages: the mean cost per step within each closed class, then each state's
// long-run mean from the classes it may end in, then the total that transient states gather before
// absorption. With stationary probabilities 0.25 and 0.75 and costs 4 and 8, a class costs 7 per
// step.
Costes CalcularCostes(const Matriz100& P, const Estructura& e, const std::vector<double>& c)
{
    Costes r;
    for (int k = 0; k < e.cerradas; ++k) {
        const std::vector<int>& estados = e.clases[k].estados;
        const std::vector<double> pi = EstacionariaGTH(P, estados);
        long double g = 0;
        // pi is indexed by position within the class and c by state, hence the step through
        // `estados`.
        for (std::size_t a = 0; a < estados.size(); ++a)
            g += static_cast<long double>(pi[a]) * c[estados[a]];
        r.porClase.push_back(static_cast<double>(g));
    }
    // Needs porClase complete. A state that ends in classes costing 7 and 3 with probability 0.5
    // each gets 5.
    const Tabla2D finales = ProbabilidadesFinales(P, e);
    for (int i = 0; i < e.m; ++i) {
        long double g = 0;
        for (int k = 0; k < e.cerradas; ++k)
            g += static_cast<long double>(finales(i, k)) * r.porClase[k];
        r.porEstado.push_back(static_cast<double>(g));
    }
    const int t = static_cast<int>(e.transitorios.size());
    if (t > 0) {
        // The elimination takes right-hand sides that are not negative: the
        // costs and the rewards go as two columns, subtracted at the end.
        Tabla2D B(t, 2);
        for (int a = 0; a < t; ++a) {
            const double x = c[e.transitorios[a]];
            // A cost of 5 puts 5 in column 0, and a cost of -3 puts 3 in column 1.
            B(a, x < 0 ? 1 : 0) = x < 0 ? -x : x;
        }
        const Tabla2D x = ResolverTransitorios(P, e, B);
        for (int a = 0; a < t; ++a)
            r.total.push_back(x(a, 0) - x(a, 1));
        // Checked after the subtraction, which can itself turn two infinite columns into NaN.
        ComprobarFinitos(r.total);
    }
    return r;
}

CostesQ CostesExactos(const MatrizQ& P, const Estructura& e, const VectorQ& c, const std::atomic<bool>* cancelar)
{
    const std::vector<std::vector<int>> cerradas = ClasesCerradas(e);
    const std::vector<VectorQ> pis = EstacionariasExactas(P, cerradas, cancelar);
    CostesQ r;
    for (const VectorQ& pi : pis) {
        mpq_class g = 0;
        // These vectors cover all m states, unlike those of EstacionariaGTH, so both factors use
        // the state's own index.
        for (int j = 0; j < e.m; ++j)
            g += pi[j] * c[j];
        r.porClase.push_back(g);
    }
    r.porEstado.assign(e.m, mpq_class(0));
    // States in a closed class stay there, so they take its mean directly. Transient ones keep 0
    // until the loop below fills them.
    for (int i = 0; i < e.m; ++i)
        if (e.claseDe[i] < e.cerradas)
            r.porEstado[i] = r.porClase[e.claseDe[i]];
    if (!e.transitorios.empty()) {
        const AbsorcionQ a = AbsorcionExacta(P, cerradas, e.transitorios, cancelar);
        const int t = static_cast<int>(e.transitorios.size());
        for (int x = 0; x < t; ++x) {
            mpq_class g = 0, total = 0;
            for (int k = 0; k < e.cerradas; ++k)
                g += a.probabilidades(x, k) * r.porClase[k];
            // N(x, y) is the expected number of visits to y from x, so each visit pays that
            // state's cost. Fractions need no split by sign. Both indices are positions in
            // e.transitorios, not states.
            for (int y = 0; y < t; ++y)
                total += a.N(x, y) * c[e.transitorios[y]];
            r.porEstado[e.transitorios[x]] = g;
            r.total.push_back(total);
        }
    }
    return r;
}

double LeerDescuento(const std::string& texto, char separador)
{
    const double beta = LeerCelda(texto, separador);
    // Written as a negated range so that NaN, which fails every comparison, is refused too, along
    // with 0 and 1 themselves.
    if (!(beta > 0 && beta < 1))
        throw EEntradaNoValida("El factor de descuento " + texto +
                               " no vale: debe ser mayor que 0 y menor que 1, como 9/10");
    return beta;
}

// Solves (I - beta·P) v = c, which says that a state's value is its cost now plus beta times the
// expected value after one step. A single state with cost 2 and beta 0.9 gives 0.1·v = 2, so v =
// 20.
std::vector<double> CosteDescontado(const Matriz100& P, int m, const std::vector<double>& c, double beta)
{
    auto A = std::make_unique<Matriz100>();
    Vector100 b{};
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j)
            (*A)[i][j] = (i == j ? 1.0 : 0.0) - beta * P[i][j];
        b[i] = c[i];
    }
    // The solution replaces the right-hand side in b, of which only the first m entries belong to
    // the chain.
    ResolverLU(m, *A, b);
    std::vector<double> v(b.begin(), b.begin() + m);
    ComprobarFinitos(v);
    return v;
}

VectorQ CosteDescontadoExacto(const MatrizQ& P, const VectorQ& c, const mpq_class& beta,
                              const std::atomic<bool>* cancelar)
{
    // The only point where a cancellation is noticed: the solver below is not given the flag.
    ComprobarCancelarExacto(cancelar);
    const int m = P.filas;
    // B has a single column, so the values stored in the solution are already the vector, one per
    // state in order.
    MatrizQ A(m, m), B(m, 1);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j)
            A(i, j) = (i == j ? mpq_class(1) : mpq_class(0)) - beta * P(i, j);
        B(i, 0) = c[i];
    }
    const std::optional<MatrizQ> x = ResolverExacto(A, B);
    // Only a beta of 1 or more could make it singular, and it was refused.
    if (!x)
        throw ENoExacto("Las fracciones exactas no se dan: las ecuaciones no tienen una solución única");
    return x->v;
}

} // namespace quenfor
