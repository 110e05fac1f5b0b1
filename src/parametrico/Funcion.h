// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// For the folder's own sources only: Calcium's and FLINT's headers are not
// visible to the targets that link quenfor_parametrico.

#include "exacto/Racional.h"

// Calcium 0.4.1's calcium.h holds an inline function that is not valid C++
// (a malloc's void* into a char*), and fmpz_mpoly_q.h uses nothing of it:
// its guard is set so that it is skipped.
#ifndef CALCIUM_H
#define CALCIUM_H
#endif
#include <fmpz_mpoly_q.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace quenfor::parametrico {

// The parameters' names, in the order of the variables, and FLINT's context
// for polynomials in them (at least one variable, so a chain without
// parameters still has one).
class Variables {
public:
    explicit Variables(std::vector<std::string> nombres);
    Variables(const Variables&) = delete;
    Variables& operator=(const Variables&) = delete;
    ~Variables() { fmpz_mpoly_ctx_clear(ctx_); }

    const fmpz_mpoly_ctx_struct* ctx() const { return ctx_; }
    const std::vector<std::string>& nombres() const { return nombres_; }
    int cuantas() const { return static_cast<int>(nombres_.size()); }

private:
    fmpz_mpoly_ctx_t ctx_;
    std::vector<std::string> nombres_;
};

// Work counted in rough units of term products, charged before each
// operation from the sizes of its operands, never from the clock, so the
// same chain gets the same answer (formulas or note) on every machine; the
// flag, when set, cancels. Threads may charge the same work: the total, and
// so whether it passes the limit, is the same whoever charges what.
class Trabajo {
public:
    explicit Trabajo(double limite, const std::atomic<bool>* cancelar = nullptr) : limite_(limite), cancelar_(cancelar)
    {}
    void Gastar(double unidades);
    double gastado() const { return gastado_.load(std::memory_order_relaxed); }
    // Refuses, as Gastar does, work known ahead to pass the limit; charges
    // nothing.
    void Prever(double unidades) const;

private:
    double limite_;
    std::atomic<double> gastado_ = 0;
    const std::atomic<bool>* cancelar_;
};

// A reduced rational function of the parameters: numerator and denominator
// with integer coefficients and no common factor, the denominator's leading
// coefficient positive.
class Funcion {
public:
    explicit Funcion(const Variables& v);
    Funcion(const Variables& v, const mpq_class& q);
    Funcion(const Funcion& o);
    Funcion(Funcion&& o) noexcept;
    Funcion& operator=(const Funcion& o);
    Funcion& operator=(Funcion&& o) noexcept;
    ~Funcion();

    static Funcion Variable(const Variables& v, int i);

    fmpz_mpoly_q_struct* get() { return f_; }
    const fmpz_mpoly_q_struct* get() const { return f_; }
    const Variables& variables() const { return *v_; }
    const fmpz_mpoly_ctx_struct* ctx() const { return v_->ctx(); }

    bool EsCero() const { return fmpz_mpoly_q_is_zero(f_, ctx()); }
    bool EsConstante() const { return fmpz_mpoly_q_is_fmpq(f_, ctx()); }
    bool operator==(const Funcion& o) const { return fmpz_mpoly_q_equal(f_, o.f_, ctx()); }
    // The numerator and the denominator, each as a polynomial.
    Funcion Numerador() const;
    Funcion Denominador() const;
    // Terms in numerator and denominator, and total degrees.
    long Terminos() const;
    long Grado() const;

    // The value at a point (one rational per parameter); false when the
    // denominator vanishes there.
    bool Evaluar(const std::vector<mpq_class>& punto, mpq_class& valor) const;
    // The constant's value (EsConstante()).
    mpq_class Constante() const;

    // In plain notation with the parameters' names: "(p^2 - p + 1)/(2*p + 1)".
    std::string Texto() const;
    // As LaTeX math: "\frac{p^{2} - p + 1}{2 p + 1}".
    std::string Latex() const;

    // The arithmetic, each charging its estimated work to `t` first.
    static Funcion Suma(const Funcion& a, const Funcion& b, Trabajo& t);
    static Funcion Resta(const Funcion& a, const Funcion& b, Trabajo& t);
    static Funcion Producto(const Funcion& a, const Funcion& b, Trabajo& t);
    static Funcion Cociente(const Funcion& a, const Funcion& b, Trabajo& t);
    // a/b for polynomials where b is known to divide a: no gcd to look for.
    static Funcion CocienteExacto(const Funcion& a, const Funcion& b, Trabajo& t);

private:
    const Variables* v_;
    fmpz_mpoly_q_t f_;
};

// A polynomial in plain notation: terms by falling total degree, " + " and
// " - " between them, "2*p*q^2".
std::string TextoPolinomio(const fmpz_mpoly_struct* p, const Variables& v);

// A polynomial in LaTeX math, in the same order: "2 p q^{2} - 1".
std::string LatexPolinomio(const fmpz_mpoly_struct* p, const Variables& v);

// A polynomial's value at a rational point.
mpq_class EvaluarPolinomio(const fmpz_mpoly_struct* p, const Variables& v, const std::vector<mpq_class>& punto);

} // namespace quenfor::parametrico
