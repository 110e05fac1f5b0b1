// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "markov/LUUnit.h"
#include "markov/Producto.h"
#include "base/Errors.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace quenfor {
namespace {

bool Iguales(const Matriz100& a, const Matriz100& b, int m)
{
    for (int i = 0; i < m; ++i)
        if (std::memcmp(a[i].data(), b[i].data(), sizeof(double) * m) != 0)
            return false;
    return true;
}

using Generador = std::function<double(std::mt19937_64&)>;

// The fast product must give the plain loop's doubles, bit for bit, for
// every size and for the kinds of entries a sheet can hold.
TEST(ProductoTest, MismosBitsQueElBucleLiteralEnCadaTamano)
{
    const std::pair<const char*, Generador> tipos[] = {
        {"aleatoria", [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(0, 1)(g); }},
        {"dispersa",
         [](std::mt19937_64& g) {
             return std::uniform_int_distribution<int>(0, 9)(g) == 0 ? std::uniform_real_distribution<double>(0, 1)(g)
                                                                       : 0.0;
         }},
        {"negativa", [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(-3, 3)(g); }},
        // Some entries so small that their products underflow into the
        // denormals (a few only: denormal arithmetic is slow on any kernel).
        {"diminuta",
         [](std::mt19937_64& g) {
             const double u = std::uniform_real_distribution<double>(0.5, 1)(g);
             return std::uniform_int_distribution<int>(0, 15)(g) == 0
                        ? std::ldexp(u, std::uniform_int_distribution<int>(-1070, -500)(g))
                        : u;
         }},
    };
    std::mt19937_64 g(20261215);
    static Matriz100 a, b, literal, rapido, fila;
    for (const auto& [nombre, valor] : tipos)
        for (int m = 1; m <= 100; ++m) {
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j) {
                    a[i][j] = valor(g);
                    b[i][j] = valor(g);
                }
            ProductoLiteral(a, b, literal, m);
            Producto(a, b, rapido, m);
            ASSERT_TRUE(Iguales(literal, rapido, m)) << nombre << " m=" << m;
            for (int i = 0; i < m; ++i)
                ProductoFila(a[i].data(), b, fila[i].data(), m);
            ASSERT_TRUE(Iguales(literal, fila, m)) << nombre << " m=" << m;
        }
}

TEST(ProductoTest, DesbordamientoEnCualquierFila)
{
    static Matriz100 a{}, b{}, c{};
    for (int m : {3, 60, 100}) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                a[i][j] = b[i][j] = 1;
        a[m - 1][0] = 1e300;
        b[0][m - 1] = 1e300;
        EXPECT_THROW(ProductoLiteral(a, b, c, m), EOverflow);
        EXPECT_THROW(Producto(a, b, c, m), EOverflow) << m;
        EXPECT_THROW(ProductoFila(a[m - 1].data(), b, c[0].data(), m), EOverflow);
        a[m - 1][0] = b[0][m - 1] = 1;
    }
}

// The chain's powers computed the plain way: n - 1 literal products.
void PotenciaLiteral(const Matriz100& p, Matriz100& resultado, int m, int n)
{
    static Matriz100 aux;
    aux = p;
    resultado = p;
    for (int k = 1; k < n; ++k) {
        ProductoLiteral(aux, p, resultado, m);
        aux = resultado;
    }
}

Matriz100 Cadena(int m, const std::function<double(int, int)>& p)
{
    Matriz100 x{};
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            x[i][j] = p(i, j);
    return x;
}

struct CadenaDePrueba {
    const char* nombre;
    int m;
    Matriz100 p;
};

std::vector<CadenaDePrueba> Cadenas()
{
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> u(0.01, 1);
    Matriz100 densa{};
    for (int i = 0; i < 30; ++i) {
        double s = 0;
        for (int j = 0; j < 30; ++j)
            s += densa[i][j] = u(g);
        for (int j = 0; j < 30; ++j)
            densa[i][j] /= s;
    }
    return {
        // Converges: the powers become a fixed point after some products.
        {"converge", 30, densa},
        // Periodic: P^4 = P, a cycle of length 3 from the start.
        {"periodica", 3, Cadena(3, [](int i, int j) { return j == (i + 1) % 3 ? 1.0 : 0.0; })},
        // A slowly mixing walk whose powers keep changing for thousands of steps.
        {"lenta", 40, Cadena(40, [](int i, int j) {
             if (i == j)
                 return 1.0 - 2e-4 - (i == 0 || i == 39 ? -1e-4 : 0);
             return std::abs(i - j) == 1 ? 1e-4 : 0.0;
         })},
    };
}

TEST(PotenciaMatrizTest, AtajoIgualAlBucleCompletoBitABit)
{
    Analisis a('.');
    static Matriz100 literal;
    for (const auto& c : Cadenas())
        for (int n : {-3, 0, 1, 2, 3, 4, 5, 7, 50, 301, 1000, 1537}) {
            a.MatrizP() = c.p;
            a.PotenciaMatriz(c.m, n);
            PotenciaLiteral(c.p, literal, c.m, n);
            ASSERT_TRUE(Iguales(a.MatrizN(), literal, c.m)) << c.nombre << " n=" << n;
            ASSERT_TRUE(Iguales(a.MatrizAux(), literal, c.m)) << c.nombre << " n=" << n;
            for (int i : {1, c.m}) {
                const std::vector<double> fila = a.FilaPotencia(c.m, i, n);
                ASSERT_EQ(std::memcmp(fila.data(), literal[i - 1].data(), sizeof(double) * c.m), 0)
                    << c.nombre << " fila " << i << " n=" << n;
            }
        }
}

TEST(PotenciaMatrizTest, PotenciasEnormesTerminanCuandoSeRepiten)
{
    Analisis a('.');
    const auto cadenas = Cadenas();
    for (int k : {0, 1}) {
        const auto& c = cadenas[k];
        // The first repeat of the literal sequence, found by brute force:
        // P^inicio = P^(inicio + periodo).
        std::vector<Matriz100> potencias{Matriz100{}, c.p};
        int inicio = 0, periodo = 0;
        while (periodo == 0) {
            potencias.emplace_back();
            ProductoLiteral(potencias[potencias.size() - 2], c.p, potencias.back(), c.m);
            const int ultima = static_cast<int>(potencias.size()) - 1;
            for (int anterior = 1; anterior < ultima && periodo == 0; ++anterior)
                if (Iguales(potencias[anterior], potencias[ultima], c.m)) {
                    inicio = anterior;
                    periodo = ultima - anterior;
                }
        }
        const long n = 2147483647;
        a.MatrizP() = c.p;
        a.PotenciaMatriz(c.m, static_cast<int>(n));
        EXPECT_TRUE(Iguales(a.MatrizN(), potencias[inicio + (n - inicio) % periodo], c.m))
            << c.nombre << " repite desde " << inicio << " cada " << periodo;
    }
}

// f(k) from full literal powers, each term rounded as the recursion does.
double PrimeraPasadaReferencia(const Matriz100& p, int m, int i, int j, int n)
{
    if (n <= 1)
        return p[i - 1][j - 1];
    std::vector<Matriz100> potencias(n + 1);
    potencias[1] = p;
    for (int k = 2; k <= n; ++k)
        ProductoLiteral(potencias[k - 1], p, potencias[k], m);
    std::vector<double> f(n + 1);
    for (int k = 1; k <= n; ++k) {
        double r = potencias[k][i - 1][j - 1];
        for (int l = 1; l < k; ++l)
            r = static_cast<double>(r - static_cast<long double>(potencias[k - l][j - 1][j - 1]) * f[l]);
        f[k] = r;
    }
    return f[n];
}

TEST(PrimeraPasadaTest, AtajosIgualesALaReferenciaLiteral)
{
    Analisis a('.');
    for (const auto& c : Cadenas())
        for (int n : {2, 3, 5, 6, 9, 64, 250}) {
            a.MatrizP() = c.p;
            for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{c.m, 1}}) {
                const double esperado = PrimeraPasadaReferencia(c.p, c.m, i, j, n);
                EXPECT_EQ(a.ProbPrimeraPasada(c.m, i, j, n), esperado) << c.nombre << " " << i << "→" << j << " n=" << n;
            }
        }
}

TEST(ClasificacionTest, BusquedaEnElGrafoIgualALasPotencias)
{
    std::mt19937_64 g(99);
    for (int prueba = 0; prueba < 40; ++prueba) {
        const int m = std::uniform_int_distribution<int>(1, 40)(g);
        Matriz100 p{};
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                if (std::uniform_int_distribution<int>(0, 12)(g) == 0)
                    p[i][j] = std::uniform_real_distribution<double>(0.01, 1)(g);
        // The reference: the signs of P^1 … P^101 by the literal product.
        std::vector<char> esperado(static_cast<std::size_t>(m) * m, 0);
        static Matriz100 aux, n;
        aux = p;
        for (int k = 1; k <= 101; ++k) {
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j)
                    if (aux[i][j] > 0)
                        esperado[i * m + j] = 1;
            ProductoLiteral(aux, p, n, m);
            aux = n;
        }
        Analisis a('.');
        a.MatrizP() = p;
        EXPECT_EQ(a.Accesible(m), esperado) << "prueba " << prueba;
    }
}

} // namespace
} // namespace quenfor

namespace quenfor {
namespace {

// Target t's system on its own: I - P with column t replaced by the identity
// column, and b all ones.
Matriz100 SistemaDestino(const Matriz100& p, int m, int t, Vector100& b)
{
    Matriz100 sistema{};
    for (int r = 0; r < m; ++r) {
        b[r] = 1;
        for (int c = 0; c < m; ++c)
            sistema[r][c] = c == t - 1 ? (r == c ? 1 : 0)
                                       : (r == c ? static_cast<double>(1 - static_cast<long double>(p[r][c])) : -p[r][c]);
    }
    return sistema;
}

// One solve per target, each system built and solved from scratch.
TEST(TiemposPrimeraPasadaTest, EliminacionCompartidaIgualAUnaResolucionPorDestino)
{
    std::mt19937_64 g(3);
    for (int m : {1, 2, 5, 17, 64, 100}) {
        Matriz100 p{};
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int j = 0; j < m; ++j)
                s += p[i][j] = std::uniform_int_distribution<int>(0, 3)(g) ? std::uniform_real_distribution<double>(0, 1)(g) : 0;
            for (int j = 0; j < m; ++j)
                p[i][j] = s > 0 ? p[i][j] / s : (i == j ? 0 : 1.0 / (m - 1 > 0 ? m - 1 : 1));
            if (m == 1)
                p[0][0] = 1;
        }
        Analisis a('.');
        a.MatrizP() = p;
        a.TiemposPrimeraPasada(m);
        for (int t = 1; t <= m; ++t) {
            Vector100 b{};
            ResolverLU(m, SistemaDestino(p, m, t, b), b);
            for (int r = 0; r < m; ++r)
                ASSERT_EQ(a.MatrizN()[r][t - 1], b[r]) << "m=" << m << " destino " << t << " fila " << r + 1;
        }
    }
}

// Systems that overflow or meet a zero pivot: the error raised is that of
// the first target whose own solve fails, or else every value agrees.
TEST(TiemposPrimeraPasadaTest, ErroresComoUnaResolucionPorDestino)
{
    const std::vector<std::vector<std::vector<double>>> cadenas = {
        {{1e300, -1e300, 1}, {0, 1, 0}, {0, 0, 1}},
        {{1.7e308, -1.7e308, 1}, {0.5, 0.5, 0}, {0, 0.5, 0.5}},
        {{0.5, 0.5, 0}, {0, 1, 0}, {0.25, 0.25, 0.5}},
        {{1e200, -1e200, 0.5, 0.5}, {0.25, 0.25, 0.25, 0.25}, {0, 0, 0, 1}, {1e150, 0, 0, 1 - 1e150}},
        {{0, 1}, {1, 0}},
    };
    for (std::size_t caso = 0; caso < cadenas.size(); ++caso) {
        const int m = static_cast<int>(cadenas[caso].size());
        Matriz100 p{};
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c)
                p[r][c] = cadenas[caso][r][c];
        const std::string sinError = "(sin error)";
        std::string esperado = sinError;
        Matriz100 valores{};
        for (int t = 1; t <= m && esperado == sinError; ++t) {
            Vector100 b{};
            esperado = ErrorDe([&] { ResolverLU(m, SistemaDestino(p, m, t, b), b); });
            for (int r = 0; r < m; ++r)
                valores[r][t - 1] = b[r];
        }
        Analisis a('.');
        a.MatrizP() = p;
        EXPECT_EQ(ErrorDe([&] { a.TiemposPrimeraPasada(m); }), esperado) << "caso " << caso;
        if (esperado == sinError) {
            for (int r = 0; r < m; ++r)
                for (int c = 0; c < m; ++c)
                    EXPECT_EQ(a.MatrizN()[r][c], valores[r][c]) << "caso " << caso << " (" << r << ", " << c << ")";
        }
    }
}

} // namespace
} // namespace quenfor
