// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/Funcion.h"

#include "parametrico/Parametrico.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace quenfor::parametrico {

namespace {

mpz_class AMpz(const fmpz_t z)
{
    mpz_class r;
    fmpz_get_mpz(r.get_mpz_t(), z);
    return r;
}

long Largo(const fmpz_mpoly_struct* p) { return static_cast<long>(p->length); }

bool EsPolinomio(const Funcion& f) { return fmpz_mpoly_is_one(fmpz_mpoly_q_denref(f.get()), f.ctx()); }

enum class Operacion {
    Suma,
    Producto,
    Cociente,
    CocienteExacto
};

// A gcd's cost grows with both lengths, the degrees and the number of
// parameters (each one more variable to interpolate); a product's with the
// product of the lengths. Two polynomials are added and multiplied with no
// gcd, a sum merging their terms; an exact division, by a heap of terms,
// goes at half a product's pace. Rough units, for a limit and not for a
// clock, weighed so that a second of either arithmetic is 0.5 to 2·10¹⁰ of
// them.
double Coste(const Funcion& a, const Funcion& b, Operacion op)
{
    const double la = Largo(fmpz_mpoly_q_numref(a.get())) + Largo(fmpz_mpoly_q_denref(a.get()));
    const double lb = Largo(fmpz_mpoly_q_numref(b.get())) + Largo(fmpz_mpoly_q_denref(b.get()));
    if (op == Operacion::CocienteExacto)
        return 12 * la * lb;
    if (op != Operacion::Cociente && EsPolinomio(a) && EsPolinomio(b))
        return op == Operacion::Suma ? la + lb : 6 * la * lb;
    const double variables = std::max(1, a.variables().cuantas());
    return 2 * la * lb + 4 * (la + lb) * (1 + a.Grado() + b.Grado()) * variables * variables;
}

} // namespace

Variables::Variables(std::vector<std::string> nombres) : nombres_(std::move(nombres))
{
    fmpz_mpoly_ctx_init(ctx_, std::max<slong>(1, static_cast<slong>(nombres_.size())), ORD_DEGREVLEX);
}

void Trabajo::Gastar(double unidades)
{
    if (cancelar_ && cancelar_->load(std::memory_order_relaxed))
        throw ECancelado();
    if (gastado_.fetch_add(unidades, std::memory_order_relaxed) + unidades > limite_)
        throw ENoExacto(kNotaDemasiadoLargo);
}

void Trabajo::Prever(double unidades) const
{
    if (gastado() + unidades > limite_)
        throw ENoExacto(kNotaDemasiadoLargo);
}

Funcion::Funcion(const Variables& v) : v_(&v) { fmpz_mpoly_q_init(f_, ctx()); }

Funcion::Funcion(const Variables& v, const mpq_class& q) : Funcion(v)
{
    fmpq_t x;
    fmpq_init(x);
    fmpq_set_mpq(x, q.get_mpq_t());
    fmpz_mpoly_q_set_fmpq(f_, x, ctx());
    fmpq_clear(x);
}

Funcion::Funcion(const Funcion& o) : Funcion(*o.v_) { fmpz_mpoly_q_set(f_, o.f_, ctx()); }

Funcion::Funcion(Funcion&& o) noexcept : Funcion(*o.v_) { fmpz_mpoly_q_swap(f_, o.f_, ctx()); }

Funcion& Funcion::operator=(const Funcion& o)
{
    if (this != &o)
        fmpz_mpoly_q_set(f_, o.f_, ctx());
    return *this;
}

Funcion& Funcion::operator=(Funcion&& o) noexcept
{
    fmpz_mpoly_q_swap(f_, o.f_, ctx());
    return *this;
}

Funcion::~Funcion() { fmpz_mpoly_q_clear(f_, ctx()); }

Funcion Funcion::Variable(const Variables& v, int i)
{
    Funcion f(v);
    fmpz_mpoly_q_gen(f.f_, i, v.ctx());
    return f;
}

Funcion Funcion::Numerador() const
{
    Funcion p(*v_);
    fmpz_mpoly_set(fmpz_mpoly_q_numref(p.f_), fmpz_mpoly_q_numref(f_), ctx());
    fmpz_mpoly_one(fmpz_mpoly_q_denref(p.f_), ctx());
    return p;
}

Funcion Funcion::Denominador() const
{
    Funcion p(*v_);
    fmpz_mpoly_set(fmpz_mpoly_q_numref(p.f_), fmpz_mpoly_q_denref(f_), ctx());
    fmpz_mpoly_one(fmpz_mpoly_q_denref(p.f_), ctx());
    return p;
}

long Funcion::Terminos() const { return Largo(fmpz_mpoly_q_numref(f_)) + Largo(fmpz_mpoly_q_denref(f_)); }

long Funcion::Grado() const
{
    return std::max<long>(0, std::max(fmpz_mpoly_total_degree_si(fmpz_mpoly_q_numref(f_), ctx()),
                                      fmpz_mpoly_total_degree_si(fmpz_mpoly_q_denref(f_), ctx())));
}

mpq_class EvaluarPolinomio(const fmpz_mpoly_struct* p, const Variables& v, const std::vector<mpq_class>& punto)
{
    const slong n = fmpz_mpoly_ctx_nvars(v.ctx());
    std::vector<ulong> exp(static_cast<std::size_t>(n));
    mpq_class suma = 0;
    fmpz_t c;
    fmpz_init(c);
    for (slong k = 0; k < p->length; ++k) {
        fmpz_mpoly_get_term_coeff_fmpz(c, p, k, v.ctx());
        fmpz_mpoly_get_term_exp_ui(exp.data(), p, k, v.ctx());
        mpq_class termino(AMpz(c));
        for (slong i = 0; i < n && i < static_cast<slong>(punto.size()); ++i)
            if (exp[i] > 0) {
                mpq_class potencia;
                mpz_pow_ui(potencia.get_num_mpz_t(), punto[i].get_num_mpz_t(), exp[i]);
                mpz_pow_ui(potencia.get_den_mpz_t(), punto[i].get_den_mpz_t(), exp[i]);
                termino *= potencia;
            }
        suma += termino;
    }
    fmpz_clear(c);
    return suma;
}

bool Funcion::Evaluar(const std::vector<mpq_class>& punto, mpq_class& valor) const
{
    const mpq_class abajo = EvaluarPolinomio(fmpz_mpoly_q_denref(f_), *v_, punto);
    if (abajo == 0)
        return false;
    valor = EvaluarPolinomio(fmpz_mpoly_q_numref(f_), *v_, punto) / abajo;
    return true;
}

mpq_class Funcion::Constante() const
{
    mpq_class q;
    Evaluar(std::vector<mpq_class>(static_cast<std::size_t>(v_->cuantas()), 0), q);
    return q;
}

namespace {

// A polynomial's terms by falling total degree, in plain notation ("2*p*q^2")
// or in LaTeX ("2 p q^{2}", a name of several letters in italics as one word).
std::string Polinomio(const fmpz_mpoly_struct* p, const Variables& v, bool latex)
{
    if (p->length == 0)
        return "0";
    const slong n = fmpz_mpoly_ctx_nvars(v.ctx());
    std::vector<ulong> exp(static_cast<std::size_t>(n));
    std::string s;
    fmpz_t c;
    fmpz_init(c);
    for (slong k = 0; k < p->length; ++k) {
        fmpz_mpoly_get_term_coeff_fmpz(c, p, k, v.ctx());
        fmpz_mpoly_get_term_exp_ui(exp.data(), p, k, v.ctx());
        mpz_class coef = AMpz(c);
        const bool negativo = coef < 0;
        if (negativo)
            coef = -coef;
        if (k == 0)
            s += negativo ? "-" : "";
        else
            s += negativo ? " - " : " + ";
        std::string monomio;
        for (slong i = 0; i < n && i < v.cuantas(); ++i) {
            if (exp[i] == 0)
                continue;
            if (!monomio.empty())
                monomio += latex ? " " : "*";
            const std::string& nombre = v.nombres()[i];
            monomio += latex && nombre.size() > 1 ? "\\mathit{" + nombre + "}" : nombre;
            if (exp[i] > 1)
                monomio += latex ? "^{" + std::to_string(exp[i]) + "}" : "^" + std::to_string(exp[i]);
        }
        if (monomio.empty())
            s += coef.get_str();
        else if (coef == 1)
            s += monomio;
        else
            s += coef.get_str() + (latex ? " " : "*") + monomio;
    }
    fmpz_clear(c);
    return s;
}

} // namespace

std::string TextoPolinomio(const fmpz_mpoly_struct* p, const Variables& v) { return Polinomio(p, v, false); }

std::string LatexPolinomio(const fmpz_mpoly_struct* p, const Variables& v) { return Polinomio(p, v, true); }

namespace {

// A part of a fraction needs brackets when it is more than one factor.
std::string Parte(const fmpz_mpoly_struct* p, const Variables& v, bool denominador)
{
    std::string s = TextoPolinomio(p, v);
    bool simple = p->length == 1;
    if (simple && denominador) {
        // "2*p" under a bar reads as (2*p) only with brackets.
        simple = s.find('*') == std::string::npos && s.find('^') == std::string::npos;
        simple = simple && s[0] != '-';
    }
    return simple ? s : "(" + s + ")";
}

} // namespace

std::string Funcion::Texto() const
{
    const fmpz_mpoly_struct* arriba = fmpz_mpoly_q_numref(f_);
    const fmpz_mpoly_struct* abajo = fmpz_mpoly_q_denref(f_);
    if (fmpz_mpoly_is_one(abajo, ctx()))
        return TextoPolinomio(arriba, *v_);
    // A leading minus reads best outside: -p/(1 - p) rather than (-p)/(…).
    return Parte(arriba, *v_, false) + "/" + Parte(abajo, *v_, true);
}

std::string Funcion::Latex() const
{
    const fmpz_mpoly_struct* arriba = fmpz_mpoly_q_numref(f_);
    const fmpz_mpoly_struct* abajo = fmpz_mpoly_q_denref(f_);
    std::string s = LatexPolinomio(arriba, *v_);
    if (fmpz_mpoly_is_one(abajo, ctx()))
        return s;
    // A lone negative term keeps its minus before the bar: -\frac{p}{1 - p}.
    std::string signo;
    if (arriba->length == 1 && s[0] == '-') {
        signo = "-";
        s.erase(0, 1);
    }
    return signo + "\\frac{" + s + "}{" + LatexPolinomio(abajo, *v_) + "}";
}

namespace {

// Polynomials of one sum or product, kept in one place so that each
// temporary is freed however the routine ends.
struct Poli {
    explicit Poli(const fmpz_mpoly_ctx_struct* c) : ctx(c) { fmpz_mpoly_init(p, ctx); }
    ~Poli() { fmpz_mpoly_clear(p, ctx); }
    Poli(const Poli&) = delete;
    Poli& operator=(const Poli&) = delete;
    fmpz_mpoly_t p;
    const fmpz_mpoly_ctx_struct* ctx;
};

// g = gcd(x, y), with x/g and y/g: FLINT finds the cofactors with the gcd,
// which saves the two long divisions that would follow it.
void MaximoComun(fmpz_mpoly_t g, fmpz_mpoly_t xg, fmpz_mpoly_t yg, const fmpz_mpoly_t x, const fmpz_mpoly_t y,
                 const fmpz_mpoly_ctx_t ctx)
{
    // A constant's gcd with a polynomial is an integer: that of the constant
    // and the polynomial's coefficients (1, or the powers of 3 of a walk's
    // steps).
    const bool xConstante = fmpz_mpoly_is_fmpz(x, ctx), yConstante = fmpz_mpoly_is_fmpz(y, ctx);
    if ((xConstante || yConstante) && !fmpz_mpoly_is_zero(x, ctx) && !fmpz_mpoly_is_zero(y, ctx)) {
        const fmpz_mpoly_struct* constante = xConstante ? x : y;
        const fmpz_mpoly_struct* otro = xConstante ? y : x;
        fmpz_t c;
        fmpz_init(c);
        fmpz_abs(c, constante->coeffs);
        for (slong i = 0; i < otro->length && !fmpz_is_one(c); ++i)
            fmpz_gcd(c, c, otro->coeffs + i);
        fmpz_mpoly_set_fmpz(g, c, ctx);
        fmpz_mpoly_scalar_divexact_fmpz(xg, x, c, ctx);
        fmpz_mpoly_scalar_divexact_fmpz(yg, y, c, ctx);
        fmpz_clear(c);
        return;
    }
    // Entries of one row often share their denominator: no gcd to look for.
    if (fmpz_mpoly_equal(x, y, ctx)) {
        fmpz_mpoly_set(g, x, ctx);
        fmpz_mpoly_one(xg, ctx);
        if (fmpz_sgn(g->coeffs) < 0) {
            fmpz_mpoly_neg(g, g, ctx);
            fmpz_mpoly_neg(xg, xg, ctx);
        }
        fmpz_mpoly_set(yg, xg, ctx);
        return;
    }
    // FLINT may give up on a gcd rather than answer it: a note, as for a
    // formula too long.
    if (!fmpz_mpoly_gcd_cofactors(g, xg, yg, x, y, ctx))
        throw ENoExacto(kNotaDemasiadoLargo);
}

// r = x·k, with no product when k is 1 (polynomials, equal denominators).
void PorFactor(fmpz_mpoly_t r, const fmpz_mpoly_t x, const fmpz_mpoly_t k, const fmpz_mpoly_ctx_t ctx)
{
    if (fmpz_mpoly_is_one(k, ctx))
        fmpz_mpoly_set(r, x, ctx);
    else
        fmpz_mpoly_mul(r, x, k, ctx);
}

// a/b + c/d with both reduced (Henrici): only g = gcd(b, d) can cancel.
void SumarReducidas(fmpz_mpoly_q_t r, const fmpz_mpoly_q_t x, const fmpz_mpoly_q_t y, const fmpz_mpoly_ctx_t ctx)
{
    const fmpz_mpoly_struct* a = fmpz_mpoly_q_numref(x);
    const fmpz_mpoly_struct* b = fmpz_mpoly_q_denref(x);
    const fmpz_mpoly_struct* c = fmpz_mpoly_q_numref(y);
    const fmpz_mpoly_struct* d = fmpz_mpoly_q_denref(y);
    if (fmpz_mpoly_is_zero(a, ctx)) {
        fmpz_mpoly_q_set(r, y, ctx);
        return;
    }
    if (fmpz_mpoly_is_zero(c, ctx)) {
        fmpz_mpoly_q_set(r, x, ctx);
        return;
    }
    if (fmpz_mpoly_is_one(b, ctx) && fmpz_mpoly_is_one(d, ctx)) {
        fmpz_mpoly_add(fmpz_mpoly_q_numref(r), a, c, ctx);
        fmpz_mpoly_one(fmpz_mpoly_q_denref(r), ctx);
        return;
    }
    Poli g(ctx), bg(ctx), dg(ctx), t(ctx), u(ctx);
    MaximoComun(g.p, bg.p, dg.p, b, d, ctx);
    PorFactor(t.p, a, dg.p, ctx);
    PorFactor(u.p, c, bg.p, ctx);
    fmpz_mpoly_add(t.p, t.p, u.p, ctx);
    if (fmpz_mpoly_is_zero(t.p, ctx)) {
        fmpz_mpoly_q_zero(r, ctx);
        return;
    }
    Poli h(ctx), th(ctx), gh(ctx);
    MaximoComun(h.p, th.p, gh.p, t.p, g.p, ctx);
    PorFactor(u.p, bg.p, dg.p, ctx);
    PorFactor(fmpz_mpoly_q_denref(r), u.p, gh.p, ctx);
    fmpz_mpoly_swap(fmpz_mpoly_q_numref(r), th.p, ctx);
}

// (a/b)·(c/d) with both reduced: only a with d and c with b can cancel.
void MultiplicarReducidas(fmpz_mpoly_q_t r, const fmpz_mpoly_struct* a, const fmpz_mpoly_struct* b,
                          const fmpz_mpoly_struct* c, const fmpz_mpoly_struct* d, const fmpz_mpoly_ctx_t ctx)
{
    if (fmpz_mpoly_is_one(b, ctx) && fmpz_mpoly_is_one(d, ctx)) {
        fmpz_mpoly_mul(fmpz_mpoly_q_numref(r), a, c, ctx);
        fmpz_mpoly_one(fmpz_mpoly_q_denref(r), ctx);
        return;
    }
    Poli g1(ctx), ag(ctx), dg(ctx), g2(ctx), cg(ctx), bg(ctx);
    MaximoComun(g1.p, ag.p, dg.p, a, d, ctx);
    MaximoComun(g2.p, cg.p, bg.p, c, b, ctx);
    PorFactor(fmpz_mpoly_q_numref(r), ag.p, cg.p, ctx);
    PorFactor(fmpz_mpoly_q_denref(r), bg.p, dg.p, ctx);
    // The denominator's leading coefficient stays positive.
    if (fmpz_sgn(fmpz_mpoly_q_denref(r)->coeffs) < 0) {
        fmpz_mpoly_neg(fmpz_mpoly_q_numref(r), fmpz_mpoly_q_numref(r), ctx);
        fmpz_mpoly_neg(fmpz_mpoly_q_denref(r), fmpz_mpoly_q_denref(r), ctx);
    }
}

// Calcium's arithmetic makes fewer temporaries: quicker where the gcds are
// cheap, on short formulas (powers and walks in one or two parameters).
constexpr long kTerminosBreves = 64;

bool Breves(const Funcion& a, const Funcion& b) { return a.Terminos() + b.Terminos() < kTerminosBreves; }

} // namespace

Funcion Funcion::Suma(const Funcion& a, const Funcion& b, Trabajo& t)
{
    t.Gastar(Coste(a, b, Operacion::Suma));
    Funcion r(*a.v_);
    if (Breves(a, b))
        fmpz_mpoly_q_add(r.f_, a.f_, b.f_, a.ctx());
    else
        SumarReducidas(r.f_, a.f_, b.f_, a.ctx());
    return r;
}

Funcion Funcion::Resta(const Funcion& a, const Funcion& b, Trabajo& t)
{
    t.Gastar(Coste(a, b, Operacion::Suma));
    Funcion r(*a.v_);
    if (Breves(a, b)) {
        fmpz_mpoly_q_sub(r.f_, a.f_, b.f_, a.ctx());
        return r;
    }
    Funcion menos(b);
    fmpz_mpoly_q_neg(menos.f_, menos.f_, a.ctx());
    SumarReducidas(r.f_, a.f_, menos.f_, a.ctx());
    return r;
}

Funcion Funcion::Producto(const Funcion& a, const Funcion& b, Trabajo& t)
{
    if (a.EsCero() || b.EsCero())
        return Funcion(*a.v_);
    t.Gastar(Coste(a, b, Operacion::Producto));
    Funcion r(*a.v_);
    if (Breves(a, b)) {
        fmpz_mpoly_q_mul(r.f_, a.f_, b.f_, a.ctx());
        return r;
    }
    MultiplicarReducidas(r.f_, fmpz_mpoly_q_numref(a.f_), fmpz_mpoly_q_denref(a.f_), fmpz_mpoly_q_numref(b.f_),
                         fmpz_mpoly_q_denref(b.f_), a.ctx());
    return r;
}

Funcion Funcion::Cociente(const Funcion& a, const Funcion& b, Trabajo& t)
{
    if (b.EsCero())
        throw EZeroDivide();
    if (a.EsCero())
        return Funcion(*a.v_);
    t.Gastar(Coste(a, b, Operacion::Cociente));
    Funcion r(*a.v_);
    if (Breves(a, b)) {
        fmpz_mpoly_q_div(r.f_, a.f_, b.f_, a.ctx());
        return r;
    }
    MultiplicarReducidas(r.f_, fmpz_mpoly_q_numref(a.f_), fmpz_mpoly_q_denref(a.f_), fmpz_mpoly_q_denref(b.f_),
                         fmpz_mpoly_q_numref(b.f_), a.ctx());
    return r;
}

Funcion Funcion::CocienteExacto(const Funcion& a, const Funcion& b, Trabajo& t)
{
    if (b.EsCero())
        throw EZeroDivide();
    if (a.EsCero())
        return Funcion(*a.v_);
    t.Gastar(Coste(a, b, Operacion::CocienteExacto));
    Funcion r(*a.v_);
    if (!fmpz_mpoly_divides(fmpz_mpoly_q_numref(r.f_), fmpz_mpoly_q_numref(a.f_), fmpz_mpoly_q_numref(b.f_), a.ctx()))
        throw std::logic_error("CocienteExacto: the division leaves a remainder");
    return r;
}

} // namespace quenfor::parametrico
