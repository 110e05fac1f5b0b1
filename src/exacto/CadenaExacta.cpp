// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/CadenaExacta.h"

#include "exacto/Flint.h"

#include <string>

namespace quenfor {

namespace {

const char* const kSinSolucionUnica =
    "Las fracciones exactas no se dan: las ecuaciones no tienen una solución única";

// Bits the rows of EvolucionExacta may hold together, counting each
// fraction's own storage (about 16 MB).
constexpr double kBitsEvolucion = 1.28e8;

} // namespace

std::vector<VectorQ> EstacionariasExactas(const MatrizQ& P, const Clases& cerradas,
                                          const std::atomic<bool>* cancelar)
{
    std::vector<VectorQ> pis;
    for (const std::vector<int>& clase : cerradas) {
        ComprobarCancelarExacto(cancelar);
        const int k = static_cast<int>(clase.size());
        MatrizF sub(k, k), pi(1, k);
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b)
                AFmpq(sub(a, b), P(clase[a], clase[b]));
        if (!Estacionaria(sub, pi))
            throw ENoExacto(kSinSolucionUnica);
        VectorQ v(P.filas);
        for (int a = 0; a < k; ++a)
            v[clase[a]] = AMpq(pi(0, a));
        pis.push_back(std::move(v));
    }
    return pis;
}

AbsorcionQ AbsorcionExacta(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                           const std::atomic<bool>* cancelar)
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
    if (!fmpq_mat_inv(N.get(), a.get()))
        throw ENoExacto(kSinSolucionUnica);
    ComprobarCancelarExacto(cancelar);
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

MatrizQ LimiteCesaroExacto(const MatrizQ& P, const Clases& cerradas, const std::vector<int>& transitorios,
                           const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    const std::vector<VectorQ> pis = EstacionariasExactas(P, cerradas, cancelar);
    const AbsorcionQ abs = AbsorcionExacta(P, cerradas, transitorios, cancelar);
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

// The second moments s_ij of the first-passage times satisfy
// s_ij = 1 + Σ_{k≠j} p_ik (2 m_kj + s_kj). With G of InversaG, K = G·P =
// G + 1·e1ᵀ − I and M̃ the mean times with a zero diagonal, their solution
// is s_jj = (1 + 2 Σ_{k≠j} π_k m_kj) / π_j on the diagonal and
// s_ij = s_jj + 2 ((K·M̃)_ij − (K·M̃)_jj) − (K_ij − K_jj) s_jj elsewhere:
// the same answers as Z = (I − P + W)⁻¹ gives, from one product of
// matrices with P's own small denominators. The variance is s − m².
PasadaQ VarianzaPasadaExacta(const MatrizQ& P, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    const MatrizF p(P);
    MatrizF G(m, m), M(m, m), K(m, m), Mt(m, m), KM(m, m);
    if (FilaQueNoSumaUno(P) >= 0)
        throw ENoExacto(kSinSolucionUnica);
    ComprobarCancelarExacto(cancelar);
    if (!InversaG(p, G) || !MediasDesdeG(G, M))
        throw ENoExacto(kSinSolucionUnica);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            fmpq_add_si(K(i, j), G(i, j), (j == 0) - (i == j));
            if (i != j)
                fmpq_set(Mt(i, j), M(i, j));
        }
    ComprobarCancelarExacto(cancelar);
    fmpq_mat_mul(KM.get(), K.get(), Mt.get());
    ComprobarCancelarExacto(cancelar);

    PasadaQ r{M.AQ(), MatrizQ(m, m)};
    fmpq_t sjj, t, s;
    fmpq_init(sjj);
    fmpq_init(t);
    fmpq_init(s);
    for (int j = 0; j < m; ++j) {
        fmpq_zero(sjj);
        for (int k = 0; k < m; ++k)
            if (k != j)
                fmpq_addmul(sjj, G(0, k), M(k, j));
        fmpq_mul_si(sjj, sjj, 2);
        fmpq_add_si(sjj, sjj, 1);
        fmpq_div(sjj, sjj, G(0, j));
        for (int i = 0; i < m; ++i) {
            fmpq_sub(s, KM(i, j), KM(j, j));
            fmpq_mul_si(s, s, 2);
            fmpq_add(s, s, sjj);
            fmpq_sub(t, K(i, j), K(j, j));
            fmpq_submul(s, t, sjj);
            fmpq_submul(s, M(i, j), M(i, j));
            r.varianza(i, j) = AMpq(s);
        }
    }
    fmpq_clear(sjj);
    fmpq_clear(t);
    fmpq_clear(s);
    return r;
}

EvolucionQ EvolucionExacta(const MatrizQ& P, const VectorQ& inicial, long n, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    MatrizZ A(m, m), w(1, m), sig(1, m);
    mpz_class D;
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
    EvolucionQ r;
    double bits = 0;
    for (long k = 0; k <= n; ++k) {
        ComprobarCancelarExacto(cancelar);
        if (k > 0) {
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
            r.nota = "Las fracciones exactas se dan hasta el paso " + std::to_string(k) +
                     ": después crecen demasiado para calcularlas a tiempo";
            break;
        }
    }
    return r;
}

} // namespace quenfor
