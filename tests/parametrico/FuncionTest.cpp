// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/Funcion.h"

#include "parametrico/LecturaParametrica.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenfor {
namespace {

// Sums and products of long formulas are written by hand (the gcd with its
// cofactors, and only the factors that can cancel); each must be the reduced
// fraction the library's own arithmetic gives, whatever the signs and shared
// factors. So must an exact division of polynomials.
TEST(FuncionTest, OperacionesReducidasComoLasDeLaBiblioteca)
{
    using parametrico::Funcion;
    const parametrico::Variables v({"p", "q"});
    const char* textos[] = {"0", "1", "-2/3", "p", "-p", "p/(1+p)", "(1-p)/(1+p)", "-p/(p^2+1)", "q/(p*q+1)",
                            "(p-q)/(2*p+2)", "1/(p+1)^2", "(p+1)/(q-p)", "(p^2-1)/(3*q)",
                            // Long enough for the arithmetic of long formulas, sharing a factor
                            // of 66 terms.
                            "(1+p+2*q)^10", "(p-q)*(1+p+2*q)^10/(p+1)", "q/(1+p+2*q)^10", "(1+p+2*q)^10/(3*(q-p)^2)",
                            "-p*(1+p+2*q)^10/(p*q+1)", "(1+p+2*q)^10/(1+p+2*q)^9/7",
                            // Their sum cancels p + 1 from a shared denominator.
                            "1/((p+1)*(1+p+2*q)^10)", "p/((p+1)*(1+p+2*q)^10)"};
    std::vector<Funcion> f;
    for (const char* t : textos)
        f.push_back(parametrico::LeerExpresion(t, v, "prueba"));
    parametrico::Trabajo trabajo(1e12);
    const fmpz_mpoly_ctx_struct* ctx = v.ctx();
    Funcion esperada(v);
    for (std::size_t i = 0; i < f.size(); ++i) {
        for (std::size_t j = 0; j < f.size(); ++j) {
            SCOPED_TRACE(std::string(textos[i]) + " con " + textos[j]);
            const Funcion& a = f[i];
            const Funcion& b = f[j];
            const auto comprobar = [&](const Funcion& r, const char* op) {
                EXPECT_TRUE(fmpz_mpoly_q_is_canonical(r.get(), ctx)) << op;
                EXPECT_TRUE(fmpz_mpoly_q_equal(r.get(), esperada.get(), ctx)) << op << ": " << r.Texto();
            };
            fmpz_mpoly_q_add(esperada.get(), a.get(), b.get(), ctx);
            comprobar(Funcion::Suma(a, b, trabajo), "suma");
            fmpz_mpoly_q_sub(esperada.get(), a.get(), b.get(), ctx);
            comprobar(Funcion::Resta(a, b, trabajo), "resta");
            fmpz_mpoly_q_mul(esperada.get(), a.get(), b.get(), ctx);
            comprobar(Funcion::Producto(a, b, trabajo), "producto");
            if (!b.EsCero()) {
                fmpz_mpoly_q_div(esperada.get(), a.get(), b.get(), ctx);
                comprobar(Funcion::Cociente(a, b, trabajo), "cociente");
            }
            // The eliminations without fractions divide polynomials known
            // to divide: the quotient comes back as it was, sign and all.
            if (!b.EsCero() && a.Denominador() == Funcion(v, 1) && b.Denominador() == Funcion(v, 1)) {
                fmpz_mpoly_q_set(esperada.get(), a.get(), ctx);
                comprobar(Funcion::CocienteExacto(Funcion::Producto(a, b, trabajo), b, trabajo), "división exacta");
            }
        }
    }
}

} // namespace
} // namespace quenfor
