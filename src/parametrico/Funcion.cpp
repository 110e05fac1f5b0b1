// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/Funcion.h"

#include "parametrico/Parametrico.h"

#include <algorithm>
#include <numeric>

namespace quenfor::parametrico {

namespace {

mpz_class AMpz(const fmpz_t z)
{
    mpz_class r;
    fmpz_get_mpz(r.get_mpz_t(), z);
    return r;
}

long Largo(const fmpz_mpoly_struct* p) { return static_cast<long>(p->length); }

// A gcd's cost grows with both lengths, the degrees and the number of
// parameters (each one more variable to interpolate); a product's with the
// product of the lengths. Rough units, for a limit and not for a clock.
double Coste(const Funcion& a, const Funcion& b)
{
    const double la = Largo(fmpz_mpoly_q_numref(a.get())) + Largo(fmpz_mpoly_q_denref(a.get()));
    const double lb = Largo(fmpz_mpoly_q_numref(b.get())) + Largo(fmpz_mpoly_q_denref(b.get()));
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

Funcion Funcion::Suma(const Funcion& a, const Funcion& b, Trabajo& t)
{
    t.Gastar(Coste(a, b));
    Funcion r(*a.v_);
    fmpz_mpoly_q_add(r.f_, a.f_, b.f_, a.ctx());
    return r;
}

Funcion Funcion::Resta(const Funcion& a, const Funcion& b, Trabajo& t)
{
    t.Gastar(Coste(a, b));
    Funcion r(*a.v_);
    fmpz_mpoly_q_sub(r.f_, a.f_, b.f_, a.ctx());
    return r;
}

Funcion Funcion::Producto(const Funcion& a, const Funcion& b, Trabajo& t)
{
    if (a.EsCero() || b.EsCero())
        return Funcion(*a.v_);
    t.Gastar(Coste(a, b));
    Funcion r(*a.v_);
    fmpz_mpoly_q_mul(r.f_, a.f_, b.f_, a.ctx());
    return r;
}

Funcion Funcion::Cociente(const Funcion& a, const Funcion& b, Trabajo& t)
{
    if (b.EsCero())
        throw EZeroDivide();
    t.Gastar(Coste(a, b));
    Funcion r(*a.v_);
    fmpz_mpoly_q_div(r.f_, a.f_, b.f_, a.ctx());
    return r;
}

} // namespace quenfor::parametrico
