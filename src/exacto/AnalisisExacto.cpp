// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/AnalisisExacto.h"

#include "exacto/Flint.h"
#include "exacto/Presupuesto.h"

#include <cmath>
#include <string>

namespace quenfor {

namespace {

// A power's work is held to kTrabajoMaximo, in word operations of the
// estimate below, and the largest fraction to about 20,000 digits: beyond
// either the exact part is refused at once instead of taking more than
// about a second (docs/performance.md). Reducing fractions this long costs
// more than the products that made them, hence the cap on one fraction's
// size.
constexpr double kBitsPorFraccion = 65536;
// Bits the whole answer may hold (about 16 MB of fractions).
constexpr double kBitsMaximos = 1.28e8;

const char* const kSinSolucionUnica = "Las fracciones exactas no se dan: las ecuaciones no tienen una solución única";

// How fast the entries of Aⁿ grow, in bits per step, for A = P·D: log2 of
// the largest row sum of |A|. A 0/1 matrix does not grow at all. Taken
// from P and D before A is built, which for long denominators is itself
// the bulk of the memory; the logarithm is taken from the mantissa and
// exponent, since past 2^1024 the sum is no double.
double BitsPorPaso(const MatrizQ& P, const mpz_class& D)
{
    double maximo = 0;
    mpz_class suma, a;
    for (int i = 0; i < P.filas; ++i) {
        suma = 0;
        for (int j = 0; j < P.columnas; ++j) {
            mpz_divexact(a.get_mpz_t(), D.get_mpz_t(), P(i, j).get_den_mpz_t());
            a *= P(i, j).get_num();
            suma += abs(a);
        }
        if (suma != 0) {
            long exp = 0;
            const double d = mpz_get_d_2exp(&exp, suma.get_mpz_t());
            maximo = std::max(maximo, std::log2(d) + double(exp));
        }
    }
    return maximo;
}

mpz_class Denominador(const MatrizQ& P)
{
    mpz_class D = 1;
    for (const mpq_class& q : P.v)
        mpz_lcm(D.get_mpz_t(), D.get_mpz_t(), q.get_den_mpz_t());
    return D;
}

// The estimated cost, in word operations, of n steps by vector products and
// by repeated squaring, for entries that grow by g bits a step: the vector's
// words times those of A's entries, one word while D fits in one.
double TrabajoVector(int m, long n, double g)
{
    return double(m) * m * double(n) * (1 + double(n) * g / 128) * std::max(1.0, g / 64);
}

double TrabajoMatriz(int m, long n, double g)
{
    return double(m) * m * m * (2 * std::log2(double(n) + 1) + 4 * double(n) * g / 64);
}

void ComprobarPresupuesto(double trabajo, double bits, long n, double g)
{
    if (trabajo > kTrabajoMaximo || bits > kBitsMaximos || double(n) * g > kBitsPorFraccion)
        FueraDePresupuesto(n, double(n) * g * std::log10(2.0));
}

// R = Aᵉ by repeated squaring, e ≥ 1, polling between products.
void PotenciaEntera(MatrizZ& R, const MatrizZ& A, unsigned long e, const std::atomic<bool>* cancelar)
{
    const slong m = A.get()->r;
    MatrizZ base(m, m), t(m, m);
    fmpz_mat_set(base.get(), A.get());
    fmpz_mat_one(R.get());
    bool primero = true;
    for (;;) {
        if (e & 1) {
            ComprobarCancelarExacto(cancelar);
            if (primero)
                fmpz_mat_set(R.get(), base.get());
            else {
                fmpz_mat_mul(t.get(), R.get(), base.get());
                fmpz_mat_swap(t.get(), R.get());
            }
            primero = false;
        }
        e >>= 1;
        if (e == 0)
            break;
        ComprobarCancelarExacto(cancelar);
        fmpz_mat_mul(t.get(), base.get(), base.get());
        fmpz_mat_swap(t.get(), base.get());
    }
}

mpq_class Cociente(const fmpz* numerador, const mpz_class& D, long n)
{
    mpz_class den;
    mpz_pow_ui(den.get_mpz_t(), D.get_mpz_t(), static_cast<unsigned long>(n));
    mpz_class num;
    fmpz_get_mpz(num.get_mpz_t(), numerador);
    mpq_class q(num, den);
    q.canonicalize();
    return q;
}

void ComprobarEstado(int estado, int m)
{
    if (estado < 1 || estado > m)
        throw EEntradaNoValida("El estado " + std::to_string(estado) + " no existe: los estados van de 1 a " +
                               std::to_string(m));
}

} // namespace

void Entera(const MatrizQ& P, MatrizZ& A, mpz_class& D)
{
    D = Denominador(P);
    for (int i = 0; i < P.filas; ++i)
        for (int j = 0; j < P.columnas; ++j) {
            const mpz_class a = P(i, j).get_num() * (D / P(i, j).get_den());
            fmpz_set_mpz(A(i, j), a.get_mpz_t());
        }
}

[[noreturn]] void FueraDePresupuesto(long n, double cifras)
{
    throw ENoExacto("Las fracciones exactas no se dan para " + std::to_string(n) + " pasos: tendrían unas " +
                    TextoCifras(cifras) + " cifras y se tardaría demasiado en calcularlas; con menos pasos sí se dan");
}

bool Estacionaria(const MatrizF& P, MatrizF& pi, Presupuesto& presupuesto)
{
    const int m = P.filas();
    MatrizF a(m, m), b(m, 1), x(m, 1);
    for (int i = 0; i + 1 < m; ++i)
        for (int j = 0; j < m; ++j) {
            fmpq_neg(a(i, j), P(j, i));
            if (i == j)
                fmpq_add_si(a(i, j), a(i, j), 1);
        }
    for (int j = 0; j < m; ++j)
        fmpq_one(a(m - 1, j));
    fmpq_one(b(m - 1, 0));
    const TamanoSistema t = Tamano(a);
    presupuesto.Gastar(TrabajoSolucion(m, 1, t), t.bitsSolucion);
    if (!fmpq_mat_solve(x.get(), a.get(), b.get()))
        return false;
    for (int j = 0; j < m; ++j)
        fmpq_set(pi(0, j), x(j, 0));
    return true;
}

bool InversaG(const MatrizF& P, MatrizF& G, Presupuesto& presupuesto)
{
    const int m = P.filas();
    MatrizF a(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            fmpq_neg(a(i, j), P(i, j));
            fmpq_add_si(a(i, j), a(i, j), (i == j) + (j == 0));
        }
    const TamanoSistema t = Tamano(a);
    presupuesto.Gastar(TrabajoInversa(m, t), t.bitsSolucion);
    return fmpq_mat_inv(G.get(), a.get());
}

bool MediasDesdeG(const MatrizF& G, MatrizF& M, Presupuesto& presupuesto)
{
    const int m = G.filas();
    // G = N / d over one denominator: then π_j = N_0j / d and the d cancels,
    // leaving integers to subtract and one fraction to reduce per entry.
    const double bits = BitsMaximos(G);
    presupuesto.Gastar(TrabajoReducir(double(m) * m, bits), bits);
    MatrizZ N(m, m);
    fmpz_t d, t;
    fmpz_init(d);
    fmpz_init(t);
    fmpq_mat_get_fmpz_mat_matwise(N.get(), d, G.get());
    bool positiva = true;
    for (int j = 0; j < m && positiva; ++j)
        positiva = !fmpz_is_zero(N(0, j));
    for (int i = 0; i < m && positiva; ++i)
        for (int j = 0; j < m; ++j) {
            if (i == j)
                fmpq_set_fmpz_frac(M(i, j), d, N(0, j));
            else {
                fmpz_sub(t, N(j, j), N(i, j));
                fmpq_set_fmpz_frac(M(i, j), t, N(0, j));
            }
        }
    fmpz_clear(d);
    fmpz_clear(t);
    return positiva;
}

VectorQ EstadoEstableExacto(const MatrizQ& P)
{
    const MatrizF p(P);
    MatrizF pi(1, P.filas);
    Presupuesto presupuesto;
    if (!Estacionaria(p, pi, presupuesto))
        throw ENoExacto(kSinSolucionUnica);
    return pi.AQ().v;
}

// For a chain whose rows sum to exactly 1 and which is irreducible the whole
// table comes from one inverse, G; any other matrix gets TiemposPrimeraPasada's
// own systems, one per target: I − P with column t replaced by the
// identity's.
MatrizQ TiemposPrimeraPasadaExactos(const MatrizQ& P, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    const MatrizF p(P);
    Presupuesto presupuesto;
    if (FilaQueNoSumaUno(P) < 0) {
        ComprobarCancelarExacto(cancelar);
        MatrizF G(m, m), M(m, m);
        if (InversaG(p, G, presupuesto) && MediasDesdeG(G, M, presupuesto))
            return M.AQ();
    }
    MatrizF a(m, m), unos(m, 1), x(m, 1);
    MatrizQ M(m, m);
    for (int i = 0; i < m; ++i)
        fmpq_one(unos(i, 0));
    for (int t = 0; t < m; ++t) {
        ComprobarCancelarExacto(cancelar);
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c) {
                if (c == t)
                    fmpq_set_si(a(r, c), r == t ? 1 : 0, 1);
                else {
                    fmpq_neg(a(r, c), p(r, c));
                    if (r == c)
                        fmpq_add_si(a(r, c), a(r, c), 1);
                }
            }
        // The targets' systems differ in one column, so they cost alike: all
        // m are charged with the first, before any is solved.
        if (t == 0) {
            const TamanoSistema tamano = Tamano(a);
            presupuesto.Gastar(m * TrabajoSolucion(m, 1, tamano), tamano.bitsSolucion);
        }
        if (!fmpq_mat_solve(x.get(), a.get(), unos.get()))
            throw ENoExacto(kSinSolucionUnica);
        for (int r = 0; r < m; ++r)
            M(r, t) = AMpq(x(r, 0));
    }
    return M;
}

MatrizQ PotenciaExacta(const MatrizQ& P, long n, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    if (n <= 1)
        return P;
    const double g = BitsPorPaso(P, Denominador(P));
    ComprobarPresupuesto(TrabajoMatriz(m, n, g), double(m) * m * (64 + double(n) * g), n, g);
    MatrizZ A(m, m), R(m, m);
    mpz_class D;
    Entera(P, A, D);
    PotenciaEntera(R, A, static_cast<unsigned long>(n), cancelar);
    MatrizQ Q(m, m);
    for (int i = 0; i < m; ++i) {
        ComprobarCancelarExacto(cancelar);
        for (int j = 0; j < m; ++j)
            Q(i, j) = Cociente(R(i, j), D, n);
    }
    return Q;
}

namespace {

// Entry (i, j) of Bⁿ⁻¹·C / Dⁿ for integer B and C, by whichever of vector
// products or repeated squaring is estimated cheaper. p_ij(n) is B = C = A;
// f_ij(n) is B = A with column j zeroed (no path through j before the end).
mpq_class EntradaPotencia(const MatrizZ& B, const MatrizZ& C, const mpz_class& D, int i, int j, long n, double g,
                          const std::atomic<bool>* cancelar)
{
    const int m = static_cast<int>(B.get()->r);
    const double vector = TrabajoVector(m, n, g), matriz = TrabajoMatriz(m, n, g);
    if (vector <= matriz) {
        // The column Bᵏ·C(:, j), one product per step.
        MatrizZ u(m, 1), t(m, 1);
        for (int r = 0; r < m; ++r)
            fmpz_set(u(r, 0), C(r, j));
        for (long k = 1; k < n; ++k) {
            ComprobarCancelarExacto(cancelar);
            fmpz_mat_mul(t.get(), B.get(), u.get());
            fmpz_mat_swap(t.get(), u.get());
        }
        return Cociente(u(i, 0), D, n);
    }
    MatrizZ R(m, m);
    PotenciaEntera(R, B, static_cast<unsigned long>(n - 1), cancelar);
    fmpz_t suma;
    fmpz_init(suma);
    for (int k = 0; k < m; ++k)
        fmpz_addmul(suma, R(i, k), C(k, j));
    mpq_class q = Cociente(suma, D, n);
    fmpz_clear(suma);
    return q;
}

// The budget of p_ij(n) and f_ij(n), checked before A is built: g is how
// fast the entries of C = A grow.
double ComprobarEntrada(const MatrizQ& P, long n)
{
    const int m = P.filas;
    const double g = BitsPorPaso(P, Denominador(P));
    ComprobarPresupuesto(std::min(TrabajoVector(m, n, g), TrabajoMatriz(m, n, g)), 64 + double(n) * g, n, g);
    return g;
}

} // namespace

mpq_class ProbNPasosExacta(const MatrizQ& P, int i, int j, long n, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    ComprobarEstado(i, m);
    ComprobarEstado(j, m);
    if (n <= 1)
        return P(i - 1, j - 1);
    const double g = ComprobarEntrada(P, n);
    MatrizZ A(m, m);
    mpz_class D;
    Entera(P, A, D);
    return EntradaPotencia(A, A, D, i - 1, j - 1, n, g, cancelar);
}

mpq_class ProbPrimeraPasadaExacta(const MatrizQ& P, int i, int j, long n, const std::atomic<bool>* cancelar)
{
    const int m = P.filas;
    ComprobarEstado(i, m);
    ComprobarEstado(j, m);
    if (n <= 1)
        return P(i - 1, j - 1);
    const double g = ComprobarEntrada(P, n);
    MatrizZ A(m, m), A0(m, m);
    mpz_class D;
    Entera(P, A, D);
    fmpz_mat_set(A0.get(), A.get());
    for (int r = 0; r < m; ++r)
        fmpz_zero(A0(r, j - 1));
    return EntradaPotencia(A0, A, D, i - 1, j - 1, n, g, cancelar);
}

} // namespace quenfor
