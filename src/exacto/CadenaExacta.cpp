// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/CadenaExacta.h"

#include "exacto/Flint.h"
#include "exacto/Presupuesto.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace quenfor {

namespace {

const char* const kSinSolucionUnica = "Las fracciones exactas no se dan: las ecuaciones no tienen una solución única";

// Bits the rows of EvolucionExacta may hold together, counting each
// fraction's own storage (about 16 MB).
constexpr double kBitsEvolucion = 1.28e8;

std::vector<VectorQ> Estacionarias(const MatrizQ& P, const Clases& cerradas, const std::atomic<bool>* cancelar,
                                   Presupuesto& presupuesto)
{
    std::vector<VectorQ> pis;
    for (const std::vector<int>& clase : cerradas) {
        ComprobarCancelarExacto(cancelar);
        const int k = static_cast<int>(clase.size());
        MatrizF sub(k, k), pi(1, k);
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b)
                AFmpq(sub(a, b), P(clase[a], clase[b]));
        if (!Estacionaria(sub, pi, presupuesto))
            throw ENoExacto(kSinSolucionUnica);
        VectorQ v(P.filas);
        for (int a = 0; a < k; ++a)
            v[clase[a]] = AMpq(pi(0, a));
        pis.push_back(std::move(v));
    }
    return pis;
}

AbsorcionQ Absorcion(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                     const std::atomic<bool>* cancelar, Presupuesto& presupuesto)
{
    AbsorcionQ r;
    const int t = static_cast<int>(transitorios.size()), k = static_cast<int>(cerradas.size());
    if (t == 0)
        return r;
    MatrizF a(t, t), N(t, t), salida(t, k + 1), x(t, k + 1);
    for (int i = 0; i < t; ++i) {
        for (int j = 0; j < t; ++j) {
            AFmpq(a(i, j), P(transitorios[i], transitorios[j]));
            fmpq_neg(a(i, j), a(i, j));
            if (i == j)
                fmpq_add_si(a(i, j), a(i, j), 1);
        }
        // Column 0 counts steps; column 1 + c is the one step into class c.
        fmpq_one(salida(i, 0));
        for (int c = 0; c < k; ++c) {
            mpq_class suma = 0;
            for (const int s : cerradas[c])
                suma += P(transitorios[i], s);
            AFmpq(salida(i, c + 1), suma);
        }
    }
    ComprobarCancelarExacto(cancelar);
    const TamanoSistema tamano = Tamano(a);
    presupuesto.Gastar(TrabajoInversa(t, tamano), tamano.bitsSolucion);
    if (!fmpq_mat_inv(N.get(), a.get()))
        throw ENoExacto(kSinSolucionUnica);
    ComprobarCancelarExacto(cancelar);
    // The two products below and the fractions they give, from N's real
    // sizes.
    const double bitsN = BitsMaximos(N), bitsSalida = BitsMaximos(salida);
    presupuesto.Gastar(TrabajoProducto(t, t, k + 2, bitsN, bitsSalida + bitsN) + TrabajoReducir(t * (k + 3), 3 * bitsN),
                       3 * bitsN);
    fmpq_mat_mul(x.get(), N.get(), salida.get());

    // Var = 2·N·pasos − pasos − pasos².
    MatrizF pasos(t, 1), Npasos(t, 1);
    for (int i = 0; i < t; ++i)
        fmpq_set(pasos(i, 0), x(i, 0));
    fmpq_mat_mul(Npasos.get(), N.get(), pasos.get());
    r.N = N.AQ();
    r.pasos.resize(t);
    r.varianza.resize(t);
    r.probabilidades = MatrizQ(t, k);
    for (int i = 0; i < t; ++i) {
        r.pasos[i] = AMpq(x(i, 0));
        r.varianza[i] = 2 * AMpq(Npasos(i, 0)) - r.pasos[i] - r.pasos[i] * r.pasos[i];
        for (int c = 0; c < k; ++c)
            r.probabilidades(i, c) = AMpq(x(i, c + 1));
    }
    return r;
}

} // namespace

std::vector<VectorQ> EstacionariasExactas(const MatrizQ& P, const Clases& cerradas, const std::atomic<bool>* cancelar)
{
    ExigirFilasQueSumanUno(P);
    Presupuesto presupuesto;
    return Estacionarias(P, cerradas, cancelar, presupuesto);
}

AbsorcionQ AbsorcionExacta(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                           const std::atomic<bool>* cancelar)
{
    ExigirFilasQueSumanUno(P);
    Presupuesto presupuesto;
    return Absorcion(P, cerradas, transitorios, cancelar, presupuesto);
}

MatrizQ LimiteCesaroExacto(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                           const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    ExigirFilasQueSumanUno(P);
    // One budget for both parts, which make one answer.
    Presupuesto presupuesto;
    const std::vector<VectorQ> pis = Estacionarias(P, cerradas, cancelar, presupuesto);
    const AbsorcionQ abs = Absorcion(P, cerradas, transitorios, cancelar, presupuesto);
    MatrizQ L(m, m);
    for (std::size_t c = 0; c < cerradas.size(); ++c) {
        ComprobarCancelarExacto(cancelar);
        for (const int i : cerradas[c])
            for (const int j : cerradas[c])
                L(i, j) = pis[c][j];
        for (std::size_t a = 0; a < transitorios.size(); ++a)
            for (const int j : cerradas[c])
                L(transitorios[a], j) = abs.probabilidades(static_cast<int>(a), static_cast<int>(c)) * pis[c][j];
    }
    return L;
}

std::vector<int> PeriodosFilaExactos(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& periodos,
                                     const std::vector<int>& transitorios, const std::atomic<bool>* cancelar)
{
    ExigirFilasQueSumanUno(P);
    const int m = P.filas, n = static_cast<int>(transitorios.size());
    Presupuesto presupuesto;
    std::vector<int> periodo(m, 1);
    std::vector<int> posicion(m, -1);
    for (int a = 0; a < n; ++a)
        posicion[transitorios[a]] = a;
    for (std::size_t c = 0; c < cerradas.size(); ++c) {
        const int d = periodos[c];
        if (d <= 1)
            continue;
        // Cyclic subclasses: breadth-first levels inside the class, mod d.
        std::vector<int> fase(m, -1);
        std::vector<int> cola{cerradas[c].front()};
        fase[cola.front()] = 0;
        for (std::size_t k = 0; k < cola.size(); ++k)
            for (int v = 0; v < m; ++v)
                if (P(cola[k], v) > 0 && fase[v] < 0) {
                    fase[v] = (fase[cola[k]] + 1) % d;
                    cola.push_back(v);
                }
        for (const int s : cerradas[c])
            periodo[s] = std::lcm(periodo[s], d);
        if (n == 0)
            continue;
        // The chain of (transient state, steps taken mod d): unknown x(a, r)
        // is the probability, from a with r steps taken, of entering the class
        // at arrival index (phase − steps) mod d, for each of the d indices.
        // (I − Q) X = R, solved once for the d columns.
        ComprobarCancelarExacto(cancelar);
        const int t = n * d;
        MatrizF A(t, t), R(t, d), X(t, d);
        for (int a = 0; a < n; ++a)
            for (int r = 0; r < d; ++r) {
                const int fila = a * d + r;
                fmpq_one(A(fila, fila));
                for (int k = 0; k < m; ++k) {
                    const mpq_class& p = P(transitorios[a], k);
                    if (p == 0)
                        continue;
                    fmpq_t q;
                    fmpq_init(q);
                    AFmpq(q, p);
                    if (posicion[k] >= 0)
                        fmpq_sub(A(fila, posicion[k] * d + (r + 1) % d), A(fila, posicion[k] * d + (r + 1) % d), q);
                    else if (fase[k] >= 0)
                        fmpq_add(R(fila, ((fase[k] - r - 1) % d + d) % d), R(fila, ((fase[k] - r - 1) % d + d) % d), q);
                    fmpq_clear(q);
                }
            }
        const TamanoSistema tamano = Tamano(A);
        presupuesto.Gastar(TrabajoSolucion(t, d, tamano), tamano.bitsSolucion);
        if (!fmpq_mat_solve(X.get(), A.get(), R.get()))
            throw ENoExacto(kSinSolucionUnica);
        for (int a = 0; a < n; ++a) {
            ComprobarCancelarExacto(cancelar);
            int p = d;
            for (int prueba = 1; prueba < d && p == d; ++prueba) {
                if (d % prueba != 0)
                    continue;
                bool igual = true;
                for (int r = 0; r < d && igual; ++r)
                    igual = fmpq_equal(X(a * d, r), X(a * d, (r + prueba) % d));
                if (igual)
                    p = prueba;
            }
            periodo[transitorios[a]] = std::lcm(periodo[transitorios[a]], p);
        }
    }
    return periodo;
}

// The second moments s_ij of the first-passage times satisfy
// s_ij = 1 + Σ_{k≠j} p_ik (2 m_kj + s_kj). With G of InversaG written as
// N / d (N integer), π_j = N_0j / d and K = G·P = G + 1·e1ᵀ − I, their
// solution is s_jj = σ_j / N_0j², σ_j = d·N_0j + 2(d·N_jj − Q_0j), Q = N², and
// off the diagonal s_ij = s_jj + 2((K·M̃)_ij − (K·M̃)_jj) − (K_ij − K_jj)·s_jj,
// M̃ the mean times with a zero diagonal. Written in N and Q, the variance
// s − m² is, with u = N_ij − N_jj and w = Q_ij − Q_jj,
//   (−u·σ_j + 2·N_0j·(d·u − w) − d·u²) / (d·N_0j²)   off the diagonal,
//   (σ_j − d²) / N_0j²                                on it.
// These are the answers Z = (I − P + W)⁻¹ gives, from one integer product
// of matrices with P's own small denominators instead of Z's long ones.
PasadaQ VarianzaPasadaExacta(const MatrizQ& P, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    const MatrizF p(P);
    MatrizF G(m, m), M(m, m);
    ExigirFilasQueSumanUno(P);
    ComprobarCancelarExacto(cancelar);
    Presupuesto presupuesto;
    if (!InversaG(p, G, presupuesto) || !MediasDesdeG(G, M, presupuesto))
        throw ENoExacto(kSinSolucionUnica);
    // N², then m² fractions whose parts are about three times N's length,
    // which is G's: G's entries share one denominator.
    const double bitsN = BitsMaximos(G);
    presupuesto.Gastar(TrabajoProducto(m, m, m, bitsN, bitsN) + TrabajoReducir(double(m) * m, 3 * bitsN), 3 * bitsN);
    MatrizZ N(m, m), Q(m, m);
    fmpz_t d, d2, sigma, u, w, num, den, t;
    for (fmpz* x : {d, d2, sigma, u, w, num, den, t})
        fmpz_init(x);
    fmpq_mat_get_fmpz_mat_matwise(N.get(), d, G.get());
    ComprobarCancelarExacto(cancelar);
    fmpz_mat_mul(Q.get(), N.get(), N.get());
    ComprobarCancelarExacto(cancelar);

    PasadaQ r{M.AQ(), MatrizQ(m, m)};
    fmpq_t v;
    fmpq_init(v);
    fmpz_mul(d2, d, d);
    for (int j = 0; j < m; ++j) {
        const fmpz* n0j = N(0, j);
        fmpz_mul(sigma, d, N(j, j));
        fmpz_sub(sigma, sigma, Q(0, j));
        fmpz_mul_2exp(sigma, sigma, 1);
        fmpz_addmul(sigma, d, n0j);
        fmpz_mul(den, n0j, n0j);
        for (int i = 0; i < m; ++i) {
            if (i == j) {
                fmpz_sub(num, sigma, d2);
                fmpq_set_fmpz_frac(v, num, den);
            } else {
                fmpz_sub(u, N(i, j), N(j, j));
                fmpz_sub(w, Q(i, j), Q(j, j));
                fmpz_mul(t, d, u);
                fmpz_sub(t, t, w);
                fmpz_mul(num, t, n0j);
                fmpz_mul_2exp(num, num, 1);
                fmpz_submul(num, u, sigma);
                fmpz_mul(t, u, u);
                fmpz_submul(num, t, d);
                fmpz_mul(t, d, den);
                fmpq_set_fmpz_frac(v, num, t);
            }
            r.varianza(i, j) = AMpq(v);
        }
    }
    fmpq_clear(v);
    for (fmpz* x : {d, d2, sigma, u, w, num, den, t})
        fmpz_clear(x);
    return r;
}

EvolucionQ EvolucionExacta(const MatrizQ& P, const VectorQ& inicial, long n, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    if (static_cast<int>(inicial.size()) != m)
        throw EEntradaNoValida("La distribución inicial tiene " + std::to_string(inicial.size()) +
                               " valores y la cadena " + std::to_string(m) + " estados");
    EvolucionQ r;
    const auto hasta = [&r](long k) {
        r.nota = "Las fracciones exactas se dan hasta el paso " + std::to_string(k) +
                 ": después crecen demasiado para calcularlas a tiempo";
    };
    // P over one denominator holds m² numbers as long as it: past the rows'
    // own allowance only the starting row is given.
    mpz_class D = 1;
    for (const mpq_class& q : P.v)
        mpz_lcm(D.get_mpz_t(), D.get_mpz_t(), q.get_den_mpz_t());
    const double bitsD = double(mpz_sizeinbase(D.get_mpz_t(), 2));
    const bool cabeP = double(m) * m * bitsD <= kBitsEvolucion;
    MatrizZ A(cabeP ? m : 0, cabeP ? m : 0), w(1, m), sig(1, m);
    if (cabeP)
        Entera(P, A, D);
    // The row as integers over one denominator, so a step is one integer
    // product and the fractions are reduced only when written out.
    mpz_class den = 1;
    for (const mpq_class& q : inicial)
        mpz_lcm(den.get_mpz_t(), den.get_mpz_t(), q.get_den_mpz_t());
    for (int j = 0; j < m; ++j) {
        const mpz_class a = inicial[j].get_num() * (den / inicial[j].get_den());
        fmpz_set_mpz(w(0, j), a.get_mpz_t());
    }
    double bits = 0;
    Presupuesto presupuesto;
    for (long k = 0; k <= n; ++k) {
        ComprobarCancelarExacto(cancelar);
        if (k > 0) {
            // The step's product and its m fractions, from the row's present
            // length.
            const double bitsFila = std::max(BitsMaximos(w), double(mpz_sizeinbase(den.get_mpz_t(), 2)));
            if (!cabeP ||
                !presupuesto.Cabe(TrabajoProducto(1, m, m, bitsFila, bitsD) + TrabajoReducir(m, bitsFila + bitsD))) {
                hasta(k - 1);
                break;
            }
            fmpz_mat_mul(sig.get(), w.get(), A.get());
            fmpz_mat_swap(sig.get(), w.get());
            den *= D;
        }
        VectorQ fila(m);
        for (int j = 0; j < m; ++j) {
            mpz_class num;
            fmpz_get_mpz(num.get_mpz_t(), w(0, j));
            fila[j] = mpq_class(num, den);
            fila[j].canonicalize();
            bits += 256 + double(mpz_sizeinbase(fila[j].get_num_mpz_t(), 2)) +
                    double(mpz_sizeinbase(fila[j].get_den_mpz_t(), 2));
        }
        r.filas.push_back(std::move(fila));
        if (bits > kBitsEvolucion && k < n) {
            hasta(k);
            break;
        }
    }
    return r;
}

} // namespace quenfor
