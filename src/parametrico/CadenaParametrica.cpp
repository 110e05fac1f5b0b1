// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/CadenaParametrica.h"

#include "base/Grafo.h"
#include "parametrico/LecturaParametrica.h"
#include "problem/NombresEstados.h"

#include <arb_fmpz_poly.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

namespace quenfor::parametrico {

namespace {

using Matriz = std::vector<std::vector<Funcion>>;

// Each row's sum is small work; the budget only stops pathological sheets.
constexpr double kTrabajoFilas = 1e8;
// Points of the domain tried for the chain's graph.
constexpr int kPuntos = 8;

Matriz Ceros(const Variables& v, std::size_t filas, std::size_t columnas)
{
    return Matriz(filas, std::vector<Funcion>(columnas, Funcion(v)));
}

void Acumular(Funcion& a, const Funcion& b, Trabajo& t)
{
    if (b.EsCero())
        return;
    a = a.EsCero() ? b : Funcion::Suma(a, b, t);
}

// A pivot of this many terms or more makes a step's rows worth a second
// thread's start; below it one thread does them sooner.
constexpr long kTerminosParaDosHilos = 64;

// Cores left for loops to take, past the one of whoever calls: a loop
// inside a loop gets a thread only while another core is idle.
std::atomic<int> nucleosLibres{static_cast<int>(std::thread::hardware_concurrency()) - 1};

bool TomarNucleo()
{
    for (int libres = nucleosLibres.load(); libres > 0;)
        if (nucleosLibres.compare_exchange_weak(libres, libres - 1))
            return true;
    return false;
}

// tarea(0) … tarea(n − 1), each once, here and, when `vale` and a core is
// idle, on one more thread. The first exception stops the other thread at
// its next index and is thrown here once both are done. Every index changes
// only what is its own, so the answers do not depend on which thread took
// it.
void EnParalelo(std::size_t n, bool vale, const std::function<void(std::size_t)>& tarea)
{
    if (!vale || n < 2 || !TomarNucleo()) {
        for (std::size_t i = 0; i < n; ++i)
            tarea(i);
        return;
    }
    std::atomic<std::size_t> siguiente{0};
    std::atomic<bool> parar{false};
    std::exception_ptr errores[2];
    const auto trabajar = [&](int quien) {
        try {
            for (std::size_t i; !parar.load(std::memory_order_relaxed) && (i = siguiente.fetch_add(1)) < n;)
                tarea(i);
        } catch (...) {
            errores[quien] = std::current_exception();
            parar = true;
        }
    };
    std::thread otro;
    try {
        otro = std::thread([&] {
            trabajar(1);
            // The core is free again as soon as this thread's share is done.
            nucleosLibres.fetch_add(1);
            // FLINT keeps per-thread caches, freed only when asked.
            flint_cleanup();
        });
    } catch (const std::system_error&) {
        // No thread to be had: this one does every index.
        nucleosLibres.fetch_add(1);
    }
    trabajar(0);
    if (otro.joinable())
        otro.join();
    for (const std::exception_ptr& e : errores)
        if (e)
            std::rethrow_exception(e);
}

[[noreturn]] void SinSolucionUnica()
{
    throw ENoExacto("Las fórmulas no se dan: las ecuaciones no tienen una solución única");
}

// State k's pivot in GTH's form: what it sends to the states below it,
// still left, and, through the first `salidas` columns of `cols`, out.
Funcion PivoteGTH(const Matriz& A, const Matriz& cols, std::size_t salidas, std::size_t k, Trabajo& t)
{
    Funcion d(A.front().front().variables());
    for (std::size_t j = 0; j < k; ++j)
        Acumular(d, A[k][j], t);
    for (std::size_t c = 0; c < salidas; ++c)
        Acumular(d, cols[k][c], t);
    if (d.EsCero())
        SinSolucionUnica();
    return d;
}

// Gaussian elimination in GTH's form of the states n − 1 down to `hasta` of
// A (square), carrying the columns of `cols` along: the pivot of a state is
// the sum of what it sends to the states still left and, through the first
// `salidas` columns of `cols`, out; never 1 − A(n, n). A's entries with both
// states below the one eliminated are updated; returns the pivots.
std::vector<Funcion> Eliminar(Matriz& A, Matriz& cols, std::size_t salidas, std::size_t hasta, Trabajo& t)
{
    const std::size_t n = A.size();
    const Variables& v = A.front().front().variables();
    std::vector<Funcion> pivote(n, Funcion(v));
    for (std::size_t k = n; k-- > hasta;) {
        Funcion d = PivoteGTH(A, cols, salidas, k, t);
        EnParalelo(k, d.Terminos() >= kTerminosParaDosHilos, [&](std::size_t i) {
            if (A[i][k].EsCero())
                return;
            const Funcion f = Funcion::Cociente(A[i][k], d, t);
            for (std::size_t j = 0; j < k; ++j)
                if (j != i && !A[k][j].EsCero())
                    Acumular(A[i][j], Funcion::Producto(f, A[k][j], t), t);
            if (cols.empty())
                return;
            for (std::size_t c = 0; c < cols[k].size(); ++c)
                if (!cols[k][c].EsCero())
                    Acumular(cols[i][c], Funcion::Producto(f, cols[k][c], t), t);
        });
        pivote[k] = std::move(d);
    }
    return pivote;
}

// The systems of absorption and of the mean times are solved without
// fractions (Bareiss's elimination in GTH's form): over the chain scaled by
// L, the least common multiple of its cells' denominators, every entry is
// a polynomial over a denominator known ahead, so that sums and products
// need no gcd and each answer is reduced once, at its end. Where the
// reduced formulas are much shorter than that denominator (a chain that
// restarts from one state), the gcds of the reduced arithmetic cost less;
// on most chains they cost several times more.

// An entry after one step of that elimination: (pivote·b + hacia·desde)/Δ,
// Δ being the pivot of the step before (none before the first). The
// division is always exact: every entry is a minor of the scaled system.
Funcion Actualizar(const Funcion& pivote, const Funcion& b, const Funcion& hacia, const Funcion& desde,
                   const Funcion* delta, Trabajo& t)
{
    Funcion x = Funcion::Producto(pivote, b, t);
    if (!hacia.EsCero() && !desde.EsCero())
        Acumular(x, Funcion::Producto(hacia, desde, t), t);
    return delta ? Funcion::CocienteExacto(x, *delta, t) : x;
}

// The pivots of an elimination without fractions, state by state; the
// last one found, pivote[0] (Δ), is the determinant of the whole system.
using Pivotes = std::vector<Funcion>;

// Eliminates the states n − 1 down to 0 of B (L times the steps between
// the transient states, the diagonal unused), carrying the columns of
// `cols` (L times the right-hand sides) along: the pivot of a state is the
// sum of what it sends to the states still left and, through the first
// `salidas` columns, out; never 1 − B(k, k). Every entry with both states
// below the one eliminated is updated, even where nothing passes through
// it: each is scaled to the new pivot.
Pivotes EliminarEntera(Matriz& B, Matriz& cols, std::size_t salidas, Trabajo& t)
{
    const std::size_t n = B.size();
    const Variables& v = B.front().front().variables();
    Pivotes pivote(n, Funcion(v));
    for (std::size_t k = n; k-- > 0;) {
        Funcion d = PivoteGTH(B, cols, salidas, k, t);
        const Funcion* antes = k + 1 < n ? &pivote[k + 1] : nullptr;
        EnParalelo(k, d.Terminos() >= kTerminosParaDosHilos, [&](std::size_t i) {
            for (std::size_t j = 0; j < k; ++j)
                if (j != i)
                    B[i][j] = Actualizar(d, B[i][j], B[i][k], B[k][j], antes, t);
            for (std::size_t c = 0; c < cols[i].size(); ++c)
                cols[i][c] = Actualizar(d, cols[i][c], B[i][k], cols[k][c], antes, t);
        });
        pivote[k] = std::move(d);
    }
    return pivote;
}

// Carries new columns (L times the right-hand sides) through the
// elimination `EliminarEntera` did on B, whose entries above the diagonal
// it left as they were when each state went, so that a system solved once
// is solved again for other right-hand sides without eliminating B again.
void ReaplicarEntera(const Matriz& B, const Pivotes& pivote, Matriz& cols, Trabajo& t)
{
    const std::size_t n = B.size();
    for (std::size_t k = n; k-- > 1;) {
        const Funcion* antes = k + 1 < n ? &pivote[k + 1] : nullptr;
        EnParalelo(k, pivote[k].Terminos() >= kTerminosParaDosHilos, [&](std::size_t i) {
            for (std::size_t c = 0; c < cols[i].size(); ++c)
                cols[i][c] = Actualizar(pivote[k], cols[i][c], B[i][k], cols[k][c], antes, t);
        });
    }
}

// Δ times the unknowns, state 0 first, once B and the columns are
// eliminated: polynomials (Cramer's rule), found by exact divisions.
Matriz DespejarEntera(const Matriz& B, const Pivotes& pivote, const Matriz& cols, Trabajo& t)
{
    const std::size_t n = B.size(), r = cols.front().size();
    const Funcion& delta = pivote.front();
    Matriz X = Ceros(delta.variables(), n, r);
    // Each column on its own.
    EnParalelo(r, delta.Terminos() >= kTerminosParaDosHilos, [&](std::size_t c) {
        for (std::size_t k = 0; k < n; ++k) {
            Funcion s = Funcion::Producto(cols[k][c], delta, t);
            for (std::size_t j = 0; j < k; ++j)
                if (!B[k][j].EsCero() && !X[j][c].EsCero())
                    Acumular(s, Funcion::Producto(B[k][j], X[j][c], t), t);
            X[k][c] = Funcion::CocienteExacto(s, pivote[k], t);
        }
    });
    return X;
}

// Each entry of X divided by d and reduced: the one gcd each answer needs.
Matriz Reducir(const Matriz& X, const Funcion& d, Trabajo& t)
{
    Matriz x = Ceros(d.variables(), X.size(), X.front().size());
    EnParalelo(X.size(), d.Terminos() >= kTerminosParaDosHilos, [&](std::size_t i) {
        for (std::size_t c = 0; c < X[i].size(); ++c)
            x[i][c] = Funcion::Cociente(X[i][c], d, t);
    });
    return x;
}

} // namespace

std::string TextoPunto(const Variables& v, const std::vector<mpq_class>& punto)
{
    std::string s;
    for (int i = 0; i < v.cuantas(); ++i)
        s += (i ? ", " : "") + v.nombres()[i] + " = " + punto[i].get_str();
    return s;
}

std::string NombreCelda(const std::vector<std::string>& nombres, int i, int j)
{
    return "La celda de " + nombres[i] + " a " + nombres[j];
}

CadenaP LeerCadenaP(const Hoja& hoja)
{
    CadenaP c;
    c.m = hoja.Estados();
    c.nombres = NombresEstados(hoja);
    std::vector<std::string> textos;
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j)
            textos.push_back(hoja.Celda(j + 1, i + 1));
    c.variables = std::make_shared<const Variables>(NombresParametros(textos));
    const Variables& v = *c.variables;
    c.dominio.assign(static_cast<std::size_t>(v.cuantas()), {mpq_class(0), mpq_class(1)});
    // Most cells repeat a text ("0", "p", "1-p"): each is read once.
    std::map<std::string, Funcion> leidas;
    c.celdas.reserve(textos.size());
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j) {
            const std::string& texto = textos[static_cast<std::size_t>(i) * c.m + j];
            auto leida = leidas.find(texto);
            if (leida == leidas.end())
                leida = leidas.emplace(texto, LeerExpresion(texto, v, NombreCelda(c.nombres, i, j))).first;
            c.celdas.push_back(leida->second);
        }
    Trabajo t(kTrabajoFilas);
    const Funcion uno(v, 1);
    for (int i = 0; i < c.m; ++i) {
        Funcion suma(v);
        try {
            for (int j = 0; j < c.m; ++j)
                Acumular(suma, c(i, j), t);
        } catch (const ENoExacto&) {
            throw EEntradaNoValida("La fila de " + c.nombres[i] + " tiene fórmulas demasiado largas para sumarlas");
        }
        if (!(suma == uno))
            throw EEntradaNoValida("La fila de " + c.nombres[i] + " suma " + suma.Texto() +
                                   ", no 1: cada fila debe sumar 1 para todos los valores de los parámetros");
    }
    return c;
}

std::string TextoDominio(const CadenaP& c)
{
    const auto& nombres = c.variables->nombres();
    std::string s;
    for (std::size_t k = 0; k < nombres.size(); ++k)
        s += (k == 0                    ? ""
              : k + 1 == nombres.size() ? " y "
                                        : ", ") +
             c.dominio[k].first.get_str() + " < " + nombres[k] + " < " + c.dominio[k].second.get_str();
    return s;
}

namespace {

// Where the parameters were sought, for a message.
std::string Entre(const CadenaP& c)
{
    const bool habitual =
        std::all_of(c.dominio.begin(), c.dominio.end(), [](const auto& d) { return d.first == 0 && d.second == 1; });
    return habitual ? "entre 0 y 1" : "con " + TextoDominio(c);
}

} // namespace

EstructuraP EstructuraDe(const CadenaP& c)
{
    const Variables& v = *c.variables;
    std::mt19937_64 azar(5489);
    std::string fallo;
    EstructuraP e;
    for (int intento = 0; intento < kPuntos && e.punto.empty(); ++intento) {
        std::vector<mpq_class> punto;
        for (int k = 0; k < v.cuantas(); ++k) {
            // Odd numerators over a power of two: no small fraction such as
            // 1/2, where a cell like 1 - 2*p would vanish, is ever tried.
            mpq_class q(static_cast<long>(2 * (azar() % 512) + 1), 1024);
            const auto& [desde, hasta] = c.dominio[static_cast<std::size_t>(k)];
            q = desde + (hasta - desde) * q;
            q.canonicalize();
            punto.push_back(q);
        }
        std::string motivo;
        for (int i = 0; i < c.m && motivo.empty(); ++i)
            for (int j = 0; j < c.m && motivo.empty(); ++j) {
                if (c(i, j).EsCero())
                    continue;
                mpq_class x;
                if (!c(i, j).Evaluar(punto, x))
                    motivo = NombreCelda(c.nombres, i, j) + " (" + c(i, j).Texto() + ") no tiene valor en " +
                             TextoPunto(v, punto);
                else if (x <= 0)
                    motivo = NombreCelda(c.nombres, i, j) + " (" + c(i, j).Texto() + ") vale " + x.get_str() + " en " +
                             TextoPunto(v, punto);
            }
        if (motivo.empty())
            e.punto = punto;
        else if (fallo.empty())
            fallo = motivo;
    }
    if (e.punto.empty())
        throw EEntradaNoValida("No se encontraron valores de los parámetros " + Entre(c) +
                               " en los que todas las celdas que no son 0 sean positivas: por ejemplo, " +
                               std::string(1, static_cast<char>(std::tolower(fallo[0]))) + fallo.substr(1));
    const Grafo sucesores = GrafoDe(c.m, [&](int i, int j) { return !c(i, j).EsCero(); });
    e.clases = Componentes(sucesores);
    // The report lists the classes by their first state.
    std::sort(e.clases.begin(), e.clases.end());
    std::vector<int> claseDe(c.m), nivel(c.m, -1);
    for (std::size_t k = 0; k < e.clases.size(); ++k)
        for (const int u : e.clases[k])
            claseDe[u] = static_cast<int>(k);
    std::vector<bool> cerrado(c.m, false);
    for (std::size_t k = 0; k < e.clases.size(); ++k) {
        const auto& clase = e.clases[k];
        const int propia = static_cast<int>(k);
        const bool sale = std::any_of(clase.begin(), clase.end(), [&](int u) {
            return std::any_of(sucesores.begin(u), sucesores.end(u), [&](int w) { return claseDe[w] != propia; });
        });
        if (sale)
            continue;
        e.cerradas.push_back(clase);
        // A closed class always has a cycle: its period is at least 1.
        e.periodos.push_back(Periodo(clase, sucesores, claseDe, propia, nivel));
        for (const int u : clase)
            cerrado[u] = true;
    }
    for (int i = 0; i < c.m; ++i)
        if (!cerrado[i])
            e.transitorios.push_back(i);
    return e;
}

namespace {

// A root of a cell's polynomial: its text ("1/2", "≈ 0.618034") and where it
// sorts.
struct Raiz {
    double valor;
    std::string texto;
    bool operator<(const Raiz& o) const { return valor < o.valor || (valor == o.valor && texto < o.texto); }
};

// The zeros in the closed interval of its parameter of a polynomial that
// uses only the parameter `variable`.
std::vector<Raiz> RaicesEnIntervalo(const fmpz_mpoly_struct* polinomio, int variable, const CadenaP& c)
{
    const auto& [desde, hasta] = c.dominio[static_cast<std::size_t>(variable)];
    fmpz_poly_t p;
    fmpz_poly_init(p);
    fmpz_mpoly_get_fmpz_poly(p, polinomio, variable, c.variables->ctx());
    std::vector<Raiz> raices;
    fmpz_poly_factor_t f;
    fmpz_poly_factor_init(f);
    fmpz_poly_factor(f, p);
    for (slong k = 0; k < f->num; ++k) {
        const fmpz_poly_struct* g = f->p + k;
        const slong grado = fmpz_poly_degree(g);
        if (grado == 1) {
            mpz_class a, b;
            fmpz_get_mpz(b.get_mpz_t(), fmpz_poly_get_coeff_ptr(g, 0));
            fmpz_get_mpz(a.get_mpz_t(), fmpz_poly_get_coeff_ptr(g, 1));
            mpq_class r(-b, a);
            r.canonicalize();
            if (r >= desde && r <= hasta)
                raices.push_back({r.get_d(), r.get_str()});
        } else if (grado > 1) {
            acb_ptr rs = _acb_vec_init(grado);
            arb_fmpz_poly_complex_roots(rs, g, 0, 64);
            for (slong r = 0; r < grado; ++r) {
                if (!arb_is_zero(acb_imagref(rs + r)))
                    continue;
                const double x = arf_get_d(arb_midref(acb_realref(rs + r)), ARF_RND_NEAR);
                if (x > desde.get_d() && x < hasta.get_d()) {
                    char texto[40];
                    std::snprintf(texto, sizeof texto, "%.6f (aproximadamente)", x);
                    raices.push_back({x, texto});
                }
            }
            _acb_vec_clear(rs, grado);
        }
    }
    fmpz_poly_factor_clear(f);
    fmpz_poly_clear(p);
    return raices;
}

// The variables a polynomial uses.
std::vector<int> Usadas(const fmpz_mpoly_struct* p, const Variables& v)
{
    std::vector<slong> grados(static_cast<std::size_t>(fmpz_mpoly_ctx_nvars(v.ctx())));
    fmpz_mpoly_degrees_si(grados.data(), p, v.ctx());
    std::vector<int> usadas;
    for (int i = 0; i < v.cuantas(); ++i)
        if (grados[i] > 0)
            usadas.push_back(i);
    return usadas;
}

// Whether a polynomial in several parameters changes sign inside the
// domain, seen on a grid of points (fixed, so the report repeats).
bool CambiaDeSigno(const fmpz_mpoly_struct* p, const CadenaP& c)
{
    const Variables& v = *c.variables;
    std::mt19937_64 azar(7);
    int signos = 0;
    for (int k = 0; k < 400; ++k) {
        std::vector<mpq_class> punto;
        for (int i = 0; i < v.cuantas(); ++i) {
            mpq_class q(static_cast<long>(1 + azar() % 63), 64);
            const auto& [desde, hasta] = c.dominio[static_cast<std::size_t>(i)];
            q = desde + (hasta - desde) * q;
            q.canonicalize();
            punto.push_back(q);
        }
        const int s = sgn(EvaluarPolinomio(p, v, punto));
        signos |= s > 0 ? 1 : s < 0 ? 2 : 4;
        if ((signos & 3) == 3 || (signos & 4))
            return true;
    }
    return false;
}

// Bounds of a polynomial over the closed box of the parameters' domain, by
// interval arithmetic on each term: coarse, but exact, so that a bound
// that keeps away from 0 proves the polynomial never vanishes there.
struct Intervalo {
    mpq_class bajo, alto;
};

Intervalo PotenciaIntervalo(const Intervalo& x, ulong e)
{
    const auto elevar = [e](const mpq_class& q) {
        mpq_class r;
        mpz_pow_ui(r.get_num_mpz_t(), q.get_num_mpz_t(), e);
        mpz_pow_ui(r.get_den_mpz_t(), q.get_den_mpz_t(), e);
        return r;
    };
    const mpq_class a = elevar(x.bajo), b = elevar(x.alto);
    if (e % 2 == 1 || x.bajo >= 0)
        return {a, b};
    if (x.alto <= 0)
        return {b, a};
    return {0, std::max(a, b)};
}

Intervalo ProductoIntervalos(const Intervalo& x, const Intervalo& y)
{
    const mpq_class p[] = {x.bajo * y.bajo, x.bajo * y.alto, x.alto * y.bajo, x.alto * y.alto};
    return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}

bool LejosDeCero(const fmpz_mpoly_struct* p, const CadenaP& c)
{
    const Variables& v = *c.variables;
    std::vector<ulong> exp(static_cast<std::size_t>(fmpz_mpoly_ctx_nvars(v.ctx())));
    Intervalo suma{0, 0};
    fmpz_t coef;
    fmpz_init(coef);
    for (slong k = 0; k < p->length; ++k) {
        fmpz_mpoly_get_term_coeff_fmpz(coef, p, k, v.ctx());
        fmpz_mpoly_get_term_exp_ui(exp.data(), p, k, v.ctx());
        mpz_class entero;
        fmpz_get_mpz(entero.get_mpz_t(), coef);
        const mpq_class q(entero);
        Intervalo termino{q, q};
        for (int i = 0; i < v.cuantas(); ++i)
            if (exp[i] > 0) {
                const auto& [desde, hasta] = c.dominio[static_cast<std::size_t>(i)];
                termino = ProductoIntervalos(termino, PotenciaIntervalo({desde, hasta}, exp[i]));
            }
        suma.bajo += termino.bajo;
        suma.alto += termino.alto;
    }
    fmpz_clear(coef);
    return suma.bajo > 0 || suma.alto < 0;
}

// What was found of each polynomial, by the polynomial: a linear search,
// as a chain has few distinct cells.
template <typename T>
class Recordados {
public:
    explicit Recordados(const Variables& v) : v_(v) {}
    template <typename Hallar>
    const T& De(const fmpz_mpoly_struct* p, Hallar hallar)
    {
        for (const auto& [q, hallado] : vistos_)
            if (fmpz_mpoly_equal(p, q, v_.ctx()))
                return hallado;
        // A deque keeps what was returned before in place.
        return vistos_.emplace_back(p, hallar()).second;
    }

private:
    const Variables& v_;
    std::deque<std::pair<const fmpz_mpoly_struct*, T>> vistos_;
};

bool CoeficientesDeUnSigno(const fmpz_mpoly_struct* p)
{
    int signos = 0;
    for (slong k = 0; k < p->length; ++k)
        signos |= fmpz_sgn(p->coeffs + k) > 0 ? 1 : 2;
    return signos != 3;
}

} // namespace

std::vector<std::string> DondeDejaDeValer(const CadenaP& c)
{
    const Variables& v = *c.variables;
    // For one parameter: root → the cells (and denominators) it zeroes.
    std::map<std::pair<int, Raiz>, std::vector<std::string>> raices;
    std::vector<std::string> varias;
    // Cells often share a polynomial (every inner state of a walk has the
    // same diagonal): each is looked at once.
    Recordados<bool> cambian(v);
    Recordados<std::vector<Raiz>> resueltas(v);
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j) {
            const Funcion& f = c(i, j);
            if (f.EsCero() || f.EsConstante())
                continue;
            for (const bool denominador : {false, true}) {
                const fmpz_mpoly_struct* p = denominador ? fmpz_mpoly_q_denref(f.get()) : fmpz_mpoly_q_numref(f.get());
                const std::vector<int> usadas = Usadas(p, v);
                if (usadas.empty())
                    continue;
                const std::string que = std::string(denominador ? "el denominador de " : "") + "la celda de " +
                                        c.nombres[i] + " a " + c.nombres[j];
                if (usadas.size() == 1) {
                    for (const Raiz& r : resueltas.De(p, [&] { return RaicesEnIntervalo(p, usadas[0], c); }))
                        raices[{usadas[0], r}].push_back(que);
                    continue;
                }
                if (CoeficientesDeUnSigno(p) || LejosDeCero(p, c))
                    continue;
                const std::string frase = que + " (" + TextoPolinomio(p, v) + ")";
                if (cambian.De(p, [&] { return CambiaDeSigno(p, c); }))
                    varias.push_back("se anula " + frase + " en algunos valores dentro del dominio");
                else
                    varias.push_back("puede anularse " + frase + " dentro del dominio o en su borde");
            }
        }
    std::vector<std::string> lineas;
    for (const auto& [clave, ques] : raices) {
        std::string s = v.nombres()[clave.first] + " = " + clave.second.texto + ": se anula ";
        for (std::size_t k = 0; k < ques.size(); ++k)
            s += (k == 0 ? "" : k + 1 == ques.size() ? " y " : ", ") + ques[k];
        lineas.push_back(s);
    }
    for (const std::string& s : varias)
        lineas.push_back(std::string(1, static_cast<char>(std::toupper(s[0]))) + s.substr(1));
    return lineas;
}

std::vector<std::vector<Funcion>> EstacionariasP(const CadenaP& c, const Clases& cerradas, Trabajo& t)
{
    const Variables& v = *c.variables;
    std::vector<std::vector<Funcion>> pis;
    for (const std::vector<int>& clase : cerradas) {
        const std::size_t k = clase.size();
        Matriz A = Ceros(v, k, k);
        for (std::size_t a = 0; a < k; ++a)
            for (std::size_t b = 0; b < k; ++b)
                A[a][b] = c(clase[a], clase[b]);
        // A closed class: nothing leaves it, and its first state is the
        // one left.
        Matriz sinColumnas;
        const std::vector<Funcion> s = Eliminar(A, sinColumnas, 0, 1, t);
        std::vector<Funcion> x(k, Funcion(v));
        x[0] = Funcion(v, 1);
        Funcion total(v, 1);
        for (std::size_t j = 1; j < k; ++j) {
            Funcion suma(v);
            for (std::size_t i = 0; i < j; ++i)
                if (!A[i][j].EsCero())
                    Acumular(suma, Funcion::Producto(x[i], A[i][j], t), t);
            x[j] = Funcion::Cociente(suma, s[j], t);
            Acumular(total, x[j], t);
        }
        std::vector<Funcion> pi(static_cast<std::size_t>(c.m), Funcion(v));
        for (std::size_t a = 0; a < k; ++a)
            pi[clase[a]] = Funcion::Cociente(x[a], total, t);
        pis.push_back(std::move(pi));
    }
    return pis;
}

// A polynomial that both the polynomial `comun` and f's denominator divide,
// the least one up to a constant factor.
Funcion MultiploComun(const Funcion& comun, const Funcion& f, Trabajo& t)
{
    const Funcion d = f.Denominador();
    // comun / d, reduced, has comun / gcd(comun, d) on top.
    return Funcion::Producto(Funcion::Cociente(comun, d, t).Numerador(), d, t);
}

AbsorcionP AbsorcionDe(const CadenaP& c, const EstructuraP& e, Trabajo& t, bool completa)
{
    const Variables& v = *c.variables;
    const std::size_t n = e.transitorios.size(), k = e.cerradas.size();
    AbsorcionP r;
    if (n == 0)
        return r;
    std::vector<int> clase(c.m, -1);
    for (std::size_t a = 0; a < k; ++a)
        for (const int s : e.cerradas[a])
            clase[s] = static_cast<int>(a);
    // L·x = L·Q·x + L·b, with the exits' columns first: the pivots are made
    // of them. Q is eliminated once; every later right-hand side reuses it.
    Funcion L(v, 1);
    for (const int i : e.transitorios)
        for (int s = 0; s < c.m; ++s)
            L = MultiploComun(L, c(i, s), t);
    Matriz B = Ceros(v, n, n), cols = Ceros(v, n, k + 1);
    for (std::size_t a = 0; a < n; ++a) {
        for (int s = 0; s < c.m; ++s)
            if (clase[s] >= 0)
                Acumular(cols[a][clase[s]], c(e.transitorios[a], s), t);
        for (std::size_t b = 0; b < k; ++b)
            cols[a][b] = Funcion::Producto(L, cols[a][b], t);
        cols[a][k] = L;
        for (std::size_t b = 0; b < n; ++b)
            if (a != b)
                B[a][b] = Funcion::Producto(L, c(e.transitorios[a], e.transitorios[b]), t);
    }
    const Pivotes pivote = EliminarEntera(B, cols, k, t);
    const Funcion& delta = pivote.front();
    // Δ times the solutions for other right-hand sides.
    const auto resolver = [&](Matriz b) {
        for (auto& fila : b)
            for (Funcion& f : fila)
                f = Funcion::Producto(L, f, t);
        ReaplicarEntera(B, pivote, b, t);
        return DespejarEntera(B, pivote, b, t);
    };
    // Where the chain ends, and the expected steps (right-hand side 1).
    const double antes = t.gastado();
    const Matriz X = DespejarEntera(B, pivote, cols, t);
    const Matriz x = Reducir(X, delta, t);
    const double porColumna = (t.gastado() - antes) / static_cast<double>(k + 1);
    r.probabilidades = Ceros(v, n, k);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < k; ++b)
            r.probabilidades[a][b] = x[a][b];
        r.pasos.push_back(x[a][k]);
    }
    if (!completa)
        return r;
    // The variances and N grow fastest: each is given when it fits in the
    // budget, and a note says what is left out.
    try {
        // Var = (2N − I)·pasos − pasos², exactly, and y = N·pasos solves the
        // same system with the steps on the right. The steps share one
        // denominator c, often much shorter than Δ: the system is solved for
        // c·pasos, polynomials, and gives Δ·c·y.
        Funcion comun(v, 1);
        for (const Funcion& p : r.pasos)
            comun = MultiploComun(comun, p, t);
        Matriz b = Ceros(v, n, 1);
        for (std::size_t a = 0; a < n; ++a)
            b[a][0] = Funcion::Producto(r.pasos[a], comun, t);
        const Matriz Y = resolver(std::move(b));
        const Funcion abajo = Funcion::Producto(delta, comun, t);
        std::vector<Funcion> varianzas(n, Funcion(v));
        EnParalelo(n, abajo.Terminos() >= kTerminosParaDosHilos, [&](std::size_t a) {
            // 2y − t(1 + t): one sum of two large fractions where the
            // plain order has three.
            const Funcion& pasos = r.pasos[a];
            const Funcion dobles = Funcion::Cociente(Funcion::Producto(Funcion(v, 2), Y[a][0], t), abajo, t);
            const Funcion cuadrado = Funcion::Producto(pasos, Funcion::Suma(pasos, Funcion(v, 1), t), t);
            varianzas[a] = Funcion::Resta(dobles, cuadrado, t);
        });
        r.varianza = std::move(varianzas);
        // N is n more columns found back as these were, and the identity
        // carried through the elimination besides: when the columns alone
        // would pass the limit, N is refused before its work is spent.
        t.Prever(porColumna * static_cast<double>(n));
        Matriz identidad = Ceros(v, n, n);
        for (std::size_t a = 0; a < n; ++a)
            identidad[a][a] = Funcion(v, 1);
        r.N = Reducir(resolver(std::move(identidad)), delta, t);
    } catch (const ENoExacto&) {
        r.nota = r.varianza.empty() ? "Las varianzas y la matriz N no se dan: sus fórmulas crecerían demasiado"
                                    : "La matriz N no se da: sus fórmulas crecerían demasiado";
        r.N.clear();
    }
    return r;
}

namespace {

// One state taken out of a censored chain: what is needed to find its value
// afterwards from the values of the states still watched at that time.
struct Paso {
    int estado;
    Funcion pivote;
    Funcion constante;
    std::vector<std::pair<int, Funcion>> fila;
};

// The chain watched only while it is in the states `vivos` (censored),
// times L·Δ, Δ being the last pivot (1 before the first): B holds the steps
// between them (indexed by the states' own numbers, the diagonal unused)
// and `constante` what each state collects until the chain is watched
// again, the steps taken.
struct Censurada {
    Matriz B;
    std::vector<Funcion> constante;
    std::vector<int> vivos;
    Funcion delta;
};

// Stops watching state s, by a step of the elimination without fractions.
// Its pivot is the sum of what it sends to the other watched states, never
// 1 − B(s, s), and is the next Δ.
Paso Quitar(Censurada& c, int s, Trabajo& t)
{
    const Variables& v = c.delta.variables();
    c.vivos.erase(std::find(c.vivos.begin(), c.vivos.end(), s));
    Paso paso{s, Funcion(v), c.constante[s], {}};
    for (const int k : c.vivos)
        if (!c.B[s][k].EsCero()) {
            Acumular(paso.pivote, c.B[s][k], t);
            paso.fila.emplace_back(k, c.B[s][k]);
        }
    if (paso.pivote.EsCero())
        SinSolucionUnica();
    const Funcion* antes = c.delta == Funcion(v, 1) ? nullptr : &c.delta;
    EnParalelo(c.vivos.size(), paso.pivote.Terminos() >= kTerminosParaDosHilos, [&](std::size_t n) {
        const int i = c.vivos[n];
        for (const int k : c.vivos)
            if (k != i)
                c.B[i][k] = Actualizar(paso.pivote, c.B[i][k], c.B[i][s], c.B[s][k], antes, t);
        c.constante[i] = Actualizar(paso.pivote, c.constante[i], c.B[i][s], paso.constante, antes, t);
    });
    c.delta = paso.pivote;
    return paso;
}

// The expected steps to reach each watched state j from every state, into
// column j of M: the states are taken out down to j alone, whose steps
// collected are those of a return to j, then found back in the reverse
// order, each from the states still watched when it went, j counting 0.
// With Δ the last pivot, Δ times each of those steps is a polynomial
// (Cramer's rule), found by exact divisions. The two halves of the watched
// states share the taking out of the other half, so all the targets cost
// about as much as one elimination more, not one elimination each.
void TiemposHacia(const Censurada& c, std::vector<Paso>& historial, const Funcion& L, Matriz& M, Trabajo& t)
{
    if (c.vivos.size() == 1) {
        const int j = c.vivos.front();
        const Funcion& delta = c.delta;
        M[j][j] = Funcion::Cociente(c.constante[j], Funcion::Producto(L, delta, t), t);
        std::vector<Funcion> x(c.B.size(), Funcion(delta.variables()));
        for (auto paso = historial.rbegin(); paso != historial.rend(); ++paso) {
            Funcion suma = Funcion::Producto(paso->constante, delta, t);
            for (const auto& [k, b] : paso->fila)
                if (!x[k].EsCero())
                    Acumular(suma, Funcion::Producto(b, x[k], t), t);
            x[paso->estado] = Funcion::CocienteExacto(suma, paso->pivote, t);
        }
        // One gcd for each answer, each on its own.
        EnParalelo(historial.size(), delta.Terminos() >= kTerminosParaDosHilos, [&](std::size_t n) {
            const int s = historial[n].estado;
            M[s][j] = Funcion::Cociente(x[s], delta, t);
        });
        return;
    }
    const std::size_t mitad = c.vivos.size() / 2;
    const std::vector<int> primera(c.vivos.begin(), c.vivos.begin() + static_cast<long>(mitad));
    const std::vector<int> segunda(c.vivos.begin() + static_cast<long>(mitad), c.vivos.end());
    // The halves write different columns of M: on two threads, each with
    // its own copy of the states taken out so far; further down only when
    // the formulas have grown long (a core idle once the other half is done).
    const std::vector<int>* quitar[] = {&segunda, &primera};
    const bool largas = c.delta.Terminos() >= kTerminosParaDosHilos;
    EnParalelo(2, historial.empty() || largas, [&](std::size_t cual) {
        Censurada resto = c;
        std::vector<Paso> suyo = historial;
        for (auto s = quitar[cual]->rbegin(); s != quitar[cual]->rend(); ++s)
            suyo.push_back(Quitar(resto, *s, t));
        TiemposHacia(resto, suyo, L, M, t);
    });
}

} // namespace

std::vector<std::vector<Funcion>> TiemposMediosP(const CadenaP& c, Trabajo& t)
{
    const Variables& v = *c.variables;
    const std::size_t m = static_cast<std::size_t>(c.m);
    Funcion L(v, 1);
    for (const Funcion& celda : c.celdas)
        L = MultiploComun(L, celda, t);
    // Watched on every state, each step is one step.
    Censurada todas{Ceros(v, m, m), std::vector<Funcion>(m, L), {}, Funcion(v, 1)};
    for (std::size_t i = 0; i < m; ++i) {
        todas.vivos.push_back(static_cast<int>(i));
        for (std::size_t j = 0; j < m; ++j)
            if (i != j)
                todas.B[i][j] = Funcion::Producto(L, c(static_cast<int>(i), static_cast<int>(j)), t);
    }
    Matriz M = Ceros(v, m, m);
    std::vector<Paso> historial;
    TiemposHacia(todas, historial, L, M, t);
    return M;
}

namespace {

Matriz Multiplicar(const Matriz& A, const Matriz& B, Trabajo& t)
{
    const std::size_t m = A.size();
    const Variables& v = A.front().front().variables();
    Matriz C = Ceros(v, m, m);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t k = 0; k < m; ++k) {
            if (A[i][k].EsCero())
                continue;
            for (std::size_t j = 0; j < m; ++j)
                if (!B[k][j].EsCero())
                    Acumular(C[i][j], Funcion::Producto(A[i][k], B[k][j], t), t);
        }
    return C;
}

Matriz ComoMatriz(const CadenaP& c)
{
    Matriz P = Ceros(*c.variables, c.m, c.m);
    for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.m; ++j)
            P[i][j] = c(i, j);
    return P;
}

std::vector<Funcion> PorMatriz(const std::vector<Funcion>& x, const Matriz& P, Trabajo& t)
{
    std::vector<Funcion> y(x.size(), Funcion(x.front().variables()));
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k].EsCero())
            continue;
        for (std::size_t j = 0; j < x.size(); ++j)
            if (!P[k][j].EsCero())
                Acumular(y[j], Funcion::Producto(x[k], P[k][j], t), t);
    }
    return y;
}

} // namespace

std::vector<std::vector<Funcion>> PotenciaP(const CadenaP& c, long n, Trabajo& t)
{
    Matriz base = ComoMatriz(c);
    if (n <= 1)
        return base;
    std::optional<Matriz> r;
    for (long e = n;;) {
        if (e & 1)
            r = r ? Multiplicar(*r, base, t) : base;
        e >>= 1;
        if (e == 0)
            break;
        base = Multiplicar(base, base, t);
    }
    return *r;
}

std::vector<Funcion> FilaPotenciaP(const CadenaP& c, int i, long n, Trabajo& t)
{
    const Matriz P = ComoMatriz(c);
    if (n <= 1)
        return P[i];
    // Step by step costs n·m² products; squaring about 2·m³·log₂ n.
    const double m = c.m;
    if (static_cast<double>(n) * m * m > 2 * m * m * m * std::log2(static_cast<double>(n)))
        return PotenciaP(c, n, t)[i];
    std::vector<Funcion> x = P[i];
    for (long k = 1; k < n; ++k)
        x = PorMatriz(x, P, t);
    return x;
}

Funcion PrimeraPasadaP(const CadenaP& c, int i, int j, long n, Trabajo& t)
{
    const Variables& v = *c.variables;
    Matriz P = ComoMatriz(c);
    // Walks that reach j stop there: its column is kept apart.
    std::vector<Funcion> haciaJ;
    for (int k = 0; k < c.m; ++k) {
        haciaJ.push_back(P[k][j]);
        P[k][j] = Funcion(v);
    }
    std::vector<Funcion> x(static_cast<std::size_t>(c.m), Funcion(v));
    x[i] = Funcion(v, 1);
    for (long paso = 1;; ++paso) {
        Funcion llegar(v);
        for (int k = 0; k < c.m; ++k)
            if (!x[k].EsCero() && !haciaJ[k].EsCero())
                Acumular(llegar, Funcion::Producto(x[k], haciaJ[k], t), t);
        if (paso >= n)
            return llegar;
        x = PorMatriz(x, P, t);
    }
}

} // namespace quenfor::parametrico
