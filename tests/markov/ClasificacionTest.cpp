// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "markov/Clasificacion.h"
#include "markov/Producto.h"
#include "base/Errors.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace quenfor {
namespace {

// The signs of P^1 … P^101, each power by the literal product.
std::vector<char> SignosLiterales(const Matriz100& p, int m)
{
    std::vector<char> signos(static_cast<std::size_t>(m) * m, 0);
    static Matriz100 aux, n;
    aux = p;
    for (int k = 1; k <= 101; ++k) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                if (aux[i][j] > 0)
                    signos[static_cast<std::size_t>(i) * m + j] = 1;
        if (k < 101) {
            ProductoLiteral(aux, p, n, m);
            aux = n;
        }
    }
    return signos;
}

// A chain whose non-zero entries are powers of two drawn from `exponentes`,
// each row closed with what it lacks to sum 1 on one entry.
Matriz100 CadenaDeExponentes(int m, int porFila, const std::vector<int>& exponentes, std::mt19937_64& g)
{
    Matriz100 p{};
    std::uniform_int_distribution<int> estado(0, m - 1);
    std::uniform_int_distribution<std::size_t> cual(0, exponentes.size() - 1);
    for (int i = 0; i < m; ++i) {
        double suma = 0;
        for (int t = 0; t < porFila; ++t) {
            const int j = estado(g);
            suma -= p[i][j];
            p[i][j] = std::ldexp(1.0, -exponentes[cual(g)]);
            suma += p[i][j];
        }
        const int cierre = estado(g);
        p[i][cierre] = std::max(0.0, 1 - (suma - p[i][cierre]));
    }
    return p;
}

// Each case makes the shortcut decide in a different way: by the arcs of at
// least 2^-10 alone, by the best walk's logarithm, or by running the
// products for pairs joined only by walks near or past the underflow
// (subnormal entries, walks that underflow only at some lengths, sums of
// many walks that stay positive where each walk alone would not).
TEST(ClasificacionTest, AtajoIgualALasCienPotencias)
{
    struct Caso {
        const char* nombre;
        int m, porFila;
        std::vector<int> exponentes;
    };
    const Caso casos[] = {
        {"densa, entradas hasta 1e-4", 40, 40, {1, 3, 7, 9, 11, 13}},
        {"dispersa, entradas hasta 1e-4", 60, 3, {1, 2, 9, 10, 11, 13}},
        {"caminos que se acercan al desbordamiento inferior", 30, 2, {1, 60, 200, 340, 511, 1000}},
        {"entradas subnormales", 25, 3, {1, 2, 1023, 1040, 1060, 1074}},
        {"caminos que solo se pierden a ciertas longitudes", 12, 2, {0, 100, 300, 500, 700, 1021, 1022}},
        {"una sola entrada enorme en el exponente", 100, 2, {1, 1, 1, 1, 1074}},
    };
    std::mt19937_64 g(20261216);
    static Matriz100 aux, n;
    for (const Caso& c : casos)
        for (int prueba = 0; prueba < (c.m == 100 ? 2 : 12); ++prueba) {
            const int m = prueba == 0 ? c.m : std::uniform_int_distribution<int>(1, c.m)(g);
            const Matriz100 p = CadenaDeExponentes(m, std::min(c.porFila, m), c.exponentes, g);
            EXPECT_EQ(Accesibilidad(p, m, aux, n, nullptr), SignosLiterales(p, m)) << c.nombre << " m=" << m;
        }
}

// Walks whose product sits right at the edge: 2^-1022 (the smallest normal
// double, decided by the logarithm), just below it, and past the smallest
// subnormal (the products give 0 and the pair is "-" although a walk exists).
TEST(ClasificacionTest, CaminosEnElBordeDelDesbordamientoInferior)
{
    static Matriz100 aux, n;
    for (const double ultimo : {0x1p-511, 0x1p-512, 0x1p-530, 0x1p-563, 0x1p-564, 0x1p-600}) {
        // 0 → 1 → 2 with 2^-511 then `ultimo`; 2 returns to 0, 0 and 1 keep the rest.
        Matriz100 p{};
        p[0][1] = 0x1p-511;
        p[0][0] = 1 - p[0][1];
        p[1][2] = ultimo;
        p[1][1] = 1 - ultimo;
        p[2][0] = 1;
        EXPECT_EQ(Accesibilidad(p, 3, aux, n, nullptr), SignosLiterales(p, 3)) << ultimo;
    }
    // A line of arcs of 2^-20, the rest of each row to an absorbing state:
    // one walk only from state 0 to each other, of 2^-1020 (51 arcs) down
    // to 2^-1080 (54 arcs), which the products round to 0.
    Matriz100 linea{};
    const int m = 58;
    for (int i = 0; i + 1 < m - 1; ++i) {
        linea[i][i + 1] = 0x1p-20;
        linea[i][m - 1] = 1 - 0x1p-20;
    }
    linea[m - 2][m - 1] = linea[m - 1][m - 1] = 1;
    const std::vector<char> signos = SignosLiterales(linea, m);
    EXPECT_EQ(Accesibilidad(linea, m, aux, n, nullptr), signos);
    EXPECT_TRUE(signos[53] && !signos[54]) << "the line must cross the underflow where intended";
}

// Sheets with a negative entry keep the products, errors included.
TEST(ClasificacionTest, HojasConNegativosUsanLosProductos)
{
    static Matriz100 aux, n;
    std::mt19937_64 g(5);
    for (int prueba = 0; prueba < 10; ++prueba) {
        const int m = std::uniform_int_distribution<int>(2, 30)(g);
        Matriz100 p{};
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                if (std::uniform_int_distribution<int>(0, 4)(g) == 0)
                    p[i][j] = std::uniform_real_distribution<double>(-0.5, 1)(g);
        EXPECT_EQ(Accesibilidad(p, m, aux, n, nullptr), SignosLiterales(p, m)) << prueba;
    }
    Matriz100 crece{};
    crece[0][0] = 1e10;
    crece[0][1] = 1 - 1e10;
    crece[1][1] = 1;
    EXPECT_EQ(ErrorDe([&] { Accesibilidad(crece, 2, aux, n, nullptr); }), ErrorDe([] { throw EOverflow(); }));
}

// The cancel check still runs before each product the shortcut cannot avoid.
TEST(ClasificacionTest, CancelarEntreProductos)
{
    Analisis a('.');
    a.MatrizP()[0][0] = -1;
    a.MatrizP()[0][1] = 2;
    a.MatrizP()[1][1] = 1;
    const std::atomic<bool> cancelar{true};
    a.setCancelar(&cancelar);
    EXPECT_THROW(a.Accesible(2), ECancelado);
}

// The routine the window calls, on random sparse chains, against the signs
// of P^1 … P^101 by the literal product.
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
        Analisis a('.');
        a.MatrizP() = p;
        EXPECT_EQ(a.Accesible(m), SignosLiterales(p, m)) << "prueba " << prueba;
    }
}

} // namespace
} // namespace quenfor
