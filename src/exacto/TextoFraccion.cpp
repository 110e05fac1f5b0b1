// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/TextoFraccion.h"

namespace quenfor {

namespace {

std::size_t Cifras(const mpz_class& z)
{
    // mpz_sizeinbase may be one too high in base 10; the text is exact.
    const std::string s = z.get_str(10);
    return s.size() - (s[0] == '-' ? 1 : 0);
}

std::string CifrasTexto(std::size_t n) { return std::to_string(n) + (n == 1 ? " cifra" : " cifras"); }

} // namespace

std::string TextoFraccionCompleta(const mpq_class& q)
{
    // mpq_class::get_str writes "4/9", and an integer without "/1".
    return q.get_str(10);
}

std::string TextoFraccion(const mpq_class& q, std::size_t limite)
{
    // A cheap bound first: the full text is only built when it may fit.
    const std::size_t aprox = mpz_sizeinbase(q.get_num_mpz_t(), 10) + mpz_sizeinbase(q.get_den_mpz_t(), 10);
    if (aprox <= limite + 2) {
        std::string s = TextoFraccionCompleta(q);
        if (s.size() <= limite)
            return s;
    }
    const std::size_t arriba = Cifras(q.get_num()), abajo = Cifras(q.get_den());
    if (q.get_den() == 1)
        return "(entero largo: " + CifrasTexto(arriba) + ")";
    return "(fracción larga: " + CifrasTexto(arriba) + " / " + CifrasTexto(abajo) + ")";
}

} // namespace quenfor
