// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "exacto/Presupuesto.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quenfor {

namespace {

double Palabras(double bits) { return bits / 64 + 1; }

// log2 |z|, finite for any length (fmpz_get_d would overflow past 2^1024);
// −∞ for 0.
double Log2(const fmpz_t z)
{
    if (fmpz_is_zero(z))
        return -std::numeric_limits<double>::infinity();
    slong exp = 0;
    const double d = fmpz_get_d_2exp(&exp, z);
    return std::log2(std::fabs(d)) + static_cast<double>(exp);
}

// log2 of the Euclidean norm of numbers given by their log2; 0 for none.
double Log2Norma(const std::vector<double>& l)
{
    const double mayor = *std::max_element(l.begin(), l.end());
    if (std::isinf(mayor))
        return 0;
    double suma = 0;
    for (const double x : l)
        if (!std::isinf(x))
            suma += std::exp2(2 * (x - mayor));
    return mayor + 0.5 * std::log2(suma);
}

// Hadamard's bound, in bits, on the determinant of the integer matrix whose
// entries have these log2: the smaller of the product of the row norms and
// that of the column norms.
double Hadamard(const std::vector<std::vector<double>>& l)
{
    const std::size_t m = l.size();
    double filas = 0, columnas = 0;
    std::vector<double> columna(m);
    for (std::size_t i = 0; i < m; ++i) {
        filas += Log2Norma(l[i]);
        for (std::size_t j = 0; j < m; ++j)
            columna[j] = l[j][i];
        columnas += Log2Norma(columna);
    }
    return std::max(0.0, std::min(filas, columnas));
}

} // namespace

std::string TextoCifras(double cifras)
{
    // Saturates rather than overflow the integer conversion.
    if (!(cifras < 1e18))
        cifras = 1e18;
    return std::to_string(static_cast<long long>(std::max(cifras, 0.0)));
}

bool Presupuesto::Cabe(double trabajo)
{
    if (gastado_ + trabajo > limite_)
        return false;
    gastado_ += trabajo;
    return true;
}

void Presupuesto::Gastar(double trabajo, double bits)
{
    gastado_ += trabajo;
    if (gastado_ > limite_)
        throw ENoExacto("Las fracciones exactas no se dan: tendrían hasta unas " + TextoCifras(bits * std::log10(2.0)) +
                        " cifras y se tardaría demasiado en calcularlas");
}

// The solution of A·x = b is C⁻¹ times b scaled by the row multipliers when
// A = diag(1/l)·C, and diag(k)·C'⁻¹·b when A = C'·diag(1/k): either way
// Cramer's rule bounds its parts by the cleared matrix's determinant and the
// multipliers' length.
TamanoSistema Tamano(const MatrizF& a)
{
    const int m = a.filas();
    TamanoSistema t;
    if (m == 0)
        return t;
    fmpz_t mcm, c;
    fmpz_init(mcm);
    fmpz_init(c);
    // The bound after clearing each row (porFilas) or each column of its
    // denominators.
    const auto cota = [&](bool porFilas) {
        const auto q = [&](int linea, int k) { return porFilas ? a(linea, k) : a(k, linea); };
        std::vector<std::vector<double>> log2(m, std::vector<double>(m));
        double multiplicador = 0;
        for (int linea = 0; linea < m; ++linea) {
            fmpz_one(mcm);
            for (int k = 0; k < m; ++k)
                fmpz_lcm(mcm, mcm, fmpq_denref(q(linea, k)));
            multiplicador = std::max(multiplicador, Log2(mcm));
            for (int k = 0; k < m; ++k) {
                fmpz_divexact(c, mcm, fmpq_denref(q(linea, k)));
                fmpz_mul(c, c, fmpq_numref(q(linea, k)));
                log2[linea][k] = Log2(c);
                // FLINT clears rows: its elimination works on these.
                if (porFilas)
                    t.bitsEntrada = std::max(t.bitsEntrada, static_cast<double>(fmpz_bits(c)));
            }
        }
        // Hadamard's bound is the same for the matrix and its transpose.
        return Hadamard(log2) + multiplicador;
    };
    t.bitsSolucion = std::min(cota(true), cota(false));
    fmpz_clear(mcm);
    fmpz_clear(c);
    return t;
}

// Fitted to FLINT 2.9's times (docs/performance.md) from 5 to 100 states
// and from 100 to 200,000 bits, to within about twice either way. Its
// inverse eliminates without fractions, every step on numbers growing
// towards the determinant's length, then reduces m² fractions of that
// length; its solve lifts p-adically, each step a product of the cleared
// matrix by a word-sized vector, until the solution's length.
double TrabajoInversa(int m, const TamanoSistema& t)
{
    const double d = m;
    return d * d * d * std::pow(Palabras(t.bitsSolucion), 1.8) / 3;
}

double TrabajoSolucion(int m, int columnas, const TamanoSistema& t)
{
    const double d = m;
    return d * d * d + 5 * d * d * columnas * Palabras(t.bitsEntrada) * Palabras(t.bitsSolucion);
}

// Multimodular: a word product per entry and prime, then one Chinese
// remaindering per entry of the result.
double TrabajoProducto(int f, int i, int c, double bitsA, double bitsB)
{
    const double palabras = Palabras(bitsA) + Palabras(bitsB);
    return double(f) * c * (double(i) * palabras + std::pow(palabras, 1.5));
}

// A gcd of n words costs about 16·n^1.5 of these units from 1,000 bits up
// (more per word below, where it is cheap anyway).
double TrabajoReducir(double cuantas, double bits) { return cuantas * 16 * std::pow(Palabras(bits), 1.5); }

double BitsMaximos(const MatrizZ& a) { return static_cast<double>(std::labs(fmpz_mat_max_bits(a.get()))); }

double BitsMaximos(const MatrizF& a)
{
    double bits = 0;
    for (int i = 0; i < a.filas(); ++i)
        for (int j = 0; j < a.columnas(); ++j)
            bits = std::max({bits, static_cast<double>(fmpz_bits(fmpq_numref(a(i, j)))),
                             static_cast<double>(fmpz_bits(fmpq_denref(a(i, j))))});
    return bits;
}

} // namespace quenfor
