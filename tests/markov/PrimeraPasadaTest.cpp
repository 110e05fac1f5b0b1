// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"
#include "markov/PrimeraPasada.h"
#include "markov/Producto.h"
#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

namespace quenfor {
namespace {

// The value's bits, or the error's text: −0 and +0 must not pass for equal.
std::string Resultado(const std::function<double()>& calculo)
{
    try {
        const double v = calculo();
        char texto[64];
        std::snprintf(texto, sizeof texto, "%a (%016llx)", v,
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
        return texto;
    } catch (const Error& e) {
        return e.what();
    }
}

bool MismosBitsQue(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

struct Secuencias {
    std::vector<double> pij{0.0}, pjj{0.0};
};

// A prefix of `inicio` values drawn from `valores`, then a period of
// `periodo` drawn values repeated up to n, as row powers that end in a cycle.
Secuencias Aleatorias(std::mt19937_64& g, const std::vector<double>& valores, long n, long inicio, long periodo)
{
    Secuencias s;
    std::uniform_int_distribution<std::size_t> elegir(0, valores.size() - 1);
    for (long k = 1; k <= n; ++k) {
        if (k > inicio + periodo) {
            s.pij.push_back(s.pij[k - periodo]);
            s.pjj.push_back(s.pjj[k - periodo]);
        } else {
            s.pij.push_back(valores[elegir(g)]);
            s.pjj.push_back(valores[elegir(g)]);
        }
    }
    return s;
}

// On one core and, where a block has enough work, on two.
void CompararConLiteral(const Secuencias& s, long n, long periodo, const std::string& caso)
{
    static Ayudante ayudante;
    const std::string literal = Resultado([&] { return PrimeraPasadaLiteral(s.pij, s.pjj, n); });
    EXPECT_EQ(Resultado([&] { return PrimeraPasada(s.pij, s.pjj, n, periodo, nullptr); }), literal)
        << caso << " n=" << n << " periodo=" << periodo;
    EXPECT_EQ(Resultado([&] { return PrimeraPasada(s.pij, s.pjj, n, periodo, nullptr, &ayudante); }), literal)
        << caso << " n=" << n << " periodo=" << periodo << ", dos núcleos";
}

// Every shortcut (zero terms skipped, extended values, blocks over two
// cores, the repeat once f is zero) gives the plain recurrence's doubles,
// for sequences with negative entries, zeros of both signs and subnormals,
// with a right, a wrong and no period hint.
TEST(PrimeraPasadaTest, MismosBitsQueLaRecurrenciaLiteral)
{
    const std::vector<std::pair<const char*, std::vector<double>>> tipos = {
        {"probabilidades", {0.5, 0.25, 0.125, 0.3, 0.7, 1.0, 0.0}},
        {"negativas", {0.5, -0.25, 1.5, -0.5, 0.75, 0.0, -0.0}},
        {"subnormales", {0.5, 4.9e-324, -4.9e-324, 1e-310, -2.2e-308, 0.0, -0.0, 1e-300}},
        {"ceros", {0.0, -0.0, 0.0, -0.0, 0.5, -0.5}},
    };
    std::mt19937_64 g(2026);
    for (const auto& [nombre, valores] : tipos)
        for (int prueba = 0; prueba < 6; ++prueba) {
            const long n = std::uniform_int_distribution<long>(2, 700)(g);
            const long inicio = std::uniform_int_distribution<long>(0, 40)(g);
            const long periodo = std::uniform_int_distribution<long>(1, 5)(g);
            const Secuencias s = Aleatorias(g, valores, n, inicio, periodo);
            for (long pista : {0L, periodo, periodo + 1})
                CompararConLiteral(s, n, pista, nombre);
        }
}

// Chains whose f(k) fall through the subnormals to zero, so the repeat
// shortcut ends the sum early: every n around that point, and far past it.
TEST(PrimeraPasadaTest, CuandoFLlegaACeroSeRepiteIgualQueLaLiteral)
{
    struct Caso {
        const char* nombre;
        double pij, pjj1, pjj2; // p_jj alternates between the two after step 1
        long periodo;
    };
    const Caso casos[] = {
        {"mitad", 0.5, 0.5, 0.5, 1},
        {"alterna", 0.25, 0.75, 0.5, 2},
        {"negativa", 0.5, -0.5, -0.5, 1},
        // Decays slowly: thousands of non-zero f(l), so blocks go over two cores.
        {"lenta", 0.001, 0.999, 0.999, 1},
    };
    for (const Caso& c : casos) {
        Secuencias s;
        const long n = 4000;
        for (long k = 1; k <= n; ++k) {
            s.pij.push_back(c.pij);
            s.pjj.push_back(k % 2 ? c.pjj1 : c.pjj2);
        }
        for (long m : {2L, 1000L, 1070L, 1080L, 1100L, 1500L, 2599L, 4000L})
            CompararConLiteral(s, m, c.periodo, c.nombre);
    }
    // Constant sequences of random values: some f(k) reach zero, others stay
    // on a subnormal that the rounding of every later sum gives back.
    std::mt19937_64 g(7);
    for (int prueba = 0; prueba < 12; ++prueba) {
        const double pij = std::uniform_real_distribution<double>(0.01, 1)(g);
        const double pjj = std::uniform_real_distribution<double>(0.2, 0.9)(g);
        const Secuencias s{std::vector<double>(2001, pij), std::vector<double>(2001, pjj)};
        CompararConLiteral(s, 2000, 1, "constantes " + std::to_string(pij) + " " + std::to_string(pjj));
    }
}

// Past the sequences' repeat, the sums of one residue class share their
// first terms: a start and a period shorter and longer than a block of k,
// a period longer than what is left after the start, every n near a block's
// edge, with values that overflow, cancel to zeros of both signs and fall
// among the subnormals.
TEST(PrimeraPasadaTest, TrasLaRepeticionMismosBitsQueLaLiteral)
{
    const std::vector<std::pair<const char*, std::vector<double>>> tipos = {
        {"probabilidades", {0.5, 0.25, 0.125, 0.3, 0.7, 1.0, 0.0}},
        {"negativas", {0.5, -0.25, 1.5, -0.5, 0.75, 0.0, -0.0}},
        {"subnormales", {0.5, 4.9e-324, -4.9e-324, 1e-310, -2.2e-308, 0.0, -0.0, 1e-300}},
        {"pequeñas", {1e-3, 2e-3, 0.999, 0.998, 1e-200}},
    };
    struct Forma {
        long inicio, periodo;
    };
    const Forma formas[] = {{0, 1}, {300, 1}, {5, 300}, {200, 7}, {130, 129}, {1, 128}, {700, 1200}, {40, 2}};
    std::mt19937_64 g(28);
    for (const auto& [nombre, valores] : tipos)
        for (const Forma& forma : formas) {
            const long n = 1900;
            const Secuencias s = Aleatorias(g, valores, n, forma.inicio, forma.periodo);
            const std::vector<double> literal = [&] {
                try {
                    return PrimerasPasadasLiterales(s.pij, s.pjj, n);
                } catch (const EOverflow&) {
                    return std::vector<double>();
                }
            }();
            for (long m : {forma.inicio + forma.periodo + 1, 257L, 258L, 384L, 385L, 1000L, 1791L, 1900L}) {
                if (m > n)
                    continue;
                const std::string caso = std::string(nombre) + " inicio=" + std::to_string(forma.inicio);
                if (literal.empty())
                    CompararConLiteral(s, m, forma.periodo, caso);
                else
                    EXPECT_EQ(Resultado([&] { return PrimeraPasada(s.pij, s.pjj, m, forma.periodo, nullptr); }),
                              Resultado([&] { return literal[m]; }))
                        << caso << " n=" << m << " periodo=" << forma.periodo;
            }
        }
}

// p_ij(k) and p_jj(k), k = 1 … n, from rows i and j of the powers, as the
// analysis computes them but without its repeat detection.
Secuencias DeCadena(const Matriz100& P, int m, int i, int j, long n)
{
    Secuencias s;
    std::vector<double> fi(P[i - 1].begin(), P[i - 1].begin() + m), fj(P[j - 1].begin(), P[j - 1].begin() + m);
    std::vector<double> gi(m), gj(m);
    s.pij.push_back(fi[j - 1]);
    s.pjj.push_back(fj[j - 1]);
    for (long k = 2; k <= n; ++k) {
        ProductoDosFilas(fi.data(), fj.data(), P, gi.data(), gj.data(), m);
        fi.swap(gi);
        fj.swap(gj);
        s.pij.push_back(fi[j - 1]);
        s.pjj.push_back(fj[j - 1]);
    }
    return s;
}

// The period the two sequences end in, read from their last 2,000 values.
long PeriodoFinal(const Secuencias& s, long n)
{
    for (long periodo = 1;; ++periodo) {
        bool repite = true;
        for (long k = n - 2000; k <= n && repite; ++k)
            repite = MismosBitsQue(s.pij[k], s.pij[k - periodo]) && MismosBitsQue(s.pjj[k], s.pjj[k - periodo]);
        if (repite)
            return periodo;
    }
}

// The chains on which the sum used to grow as n²: a queue whose f(k) fall
// among the subnormals and stay there, never settling (from e100 to e1),
// and a chain with a prime denominator in every row, whose f(k) decay slowly
// and are never zero (from e1 to e2). The analysis, as the report uses it,
// gives the literal recurrence's bits at every n that changes the way the
// sum goes: across the first blocks and the sequences' repeat, where f(k)
// leaves the normal doubles, where it first is zero, and where it comes back.
TEST(PrimeraPasadaTest, CadenasCuyaFNoSeAsientaIgualQueLaLiteral)
{
    struct Caso {
        const char* fichero;
        int i, j;
        long n;
    };
    const Caso casos[] = {
        {QUENFOR_EXAMPLES "/cola100.pcm", 100, 1, 15000},
        {QUENFOR_CADENAS "/generada-primos100.pcm", 1, 2, 12000},
    };
    for (const Caso& c : casos) {
        Analisis a('.');
        Hoja hoja;
        LeerProblema(c.fichero, hoja);
        std::string mensaje;
        ASSERT_TRUE(ValidarMatriz(hoja, a.MatrizP(), '.', mensaje)) << mensaje;
        const int m = 100;
        const Secuencias s = DeCadena(a.MatrizP(), m, c.i, c.j, c.n);
        const long periodo = PeriodoFinal(s, c.n);
        const std::vector<double> f = PrimerasPasadasLiterales(s.pij, s.pjj, c.n);

        std::vector<long> pasos = {2, 127, 128, 129, 130, 1000, 1500, 4000, c.n - 1, c.n};
        const auto primero = [&](auto condicion) {
            for (long k = 2; k <= c.n; ++k)
                if (condicion(k))
                    return k;
            return 0L;
        };
        for (long k :
             {primero([&](long k) { return std::fabs(f[k]) < 0x1p-1022 && f[k] != 0; }),
              primero([&](long k) { return f[k] == 0; }), primero([&](long k) { return f[k] != 0 && f[k - 1] == 0; })})
            if (k > 0)
                pasos.insert(pasos.end(), {k - 1, k, k + 1});
        for (long n : pasos) {
            if (n > c.n)
                continue;
            EXPECT_EQ(Resultado([&] { return a.ProbPrimeraPasada(m, c.i, c.j, static_cast<int>(n)); }),
                      Resultado([&] { return f[n]; }))
                << c.fichero << " n=" << n;
            EXPECT_EQ(Resultado([&] { return PrimeraPasada(s.pij, s.pjj, n, periodo, nullptr); }),
                      Resultado([&] { return f[n]; }))
                << c.fichero << " n=" << n << " periodo=" << periodo;
        }
    }
}

// A sum that is −0 after its last non-zero term becomes +0 at the first zero
// term whose product is −0; skipping those terms must not lose that.
TEST(PrimeraPasadaTest, SignoDelCeroEnLosTerminosSaltados)
{
    Secuencias todosMenosCero, mezcla;
    for (long k = 1; k <= 600; ++k) {
        todosMenosCero.pij.push_back(-0.0);
        todosMenosCero.pjj.push_back(0.5);
        mezcla.pij.push_back(k % 3 == 0 ? -0.0 : 0.0);
        mezcla.pjj.push_back(k % 5 == 0 ? -0.25 : 0.25);
    }
    for (long n : {1L, 2L, 3L, 129L, 300L, 600L}) {
        CompararConLiteral(todosMenosCero, n, 1, "todos -0");
        CompararConLiteral(mezcla, n, 15, "mezcla");
    }
    EXPECT_EQ(Resultado([&] { return PrimeraPasada(todosMenosCero.pij, todosMenosCero.pjj, 2, 1, nullptr); }),
              Resultado([] { return 0.0; }));
}

TEST(PrimeraPasadaTest, DesbordamientoYCancelacion)
{
    Secuencias s;
    for (long k = 1; k <= 3000; ++k) {
        s.pij.push_back(1.0);
        s.pjj.push_back(-2.0);
    }
    EXPECT_EQ(Resultado([&] { return PrimeraPasada(s.pij, s.pjj, 3000, 1, nullptr); }), "Floating point overflow");
    EXPECT_EQ(Resultado([&] { return PrimeraPasadaLiteral(s.pij, s.pjj, 3000); }), "Floating point overflow");

    int llamadas = 0;
    EXPECT_EQ(Resultado([&] {
                  return PrimeraPasada(s.pij, s.pjj, 3000, 1, [&] {
                      if (++llamadas == 3)
                          throw ECancelado();
                  });
              }),
              "Cancelado");
}

// Where no repeat shortens the sum it grows as n², and the wait is announced
// before the sum starts (here the announcement cancels, so nothing is
// summed); a chain whose rows repeat early is not announced at all.
TEST(PrimeraPasadaTest, UnaEsperaLargaSeAnunciaAntesDeEmpezar)
{
    const long n = 200000;
    std::mt19937_64 g(5);
    const Secuencias sinRepetir = Aleatorias(g, {0.5, 0.25, 0.125}, n, n, 1);
    const Secuencias repetidas = Aleatorias(g, {0.5, 0.25, 0.125}, n, 60, 2);
    const auto estimacion = [&](const Secuencias& s, long periodo) {
        double segundos = -1;
        int comprobaciones = 0;
        const std::string r = Resultado([&] {
            return PrimeraPasada(
                s.pij, s.pjj, n, periodo, [&] { ++comprobaciones; }, nullptr,
                [&](double estimados) {
                    segundos = estimados;
                    throw ECancelado();
                });
        });
        EXPECT_EQ(r, "Cancelado");
        EXPECT_EQ(comprobaciones, 0) << "the estimate comes before the sum";
        return segundos;
    };
    EXPECT_GT(estimacion(sinRepetir, 0), 5);
    EXPECT_GT(estimacion(repetidas, 7), 5) << "a wrong period proves nothing";
    EXPECT_LT(estimacion(repetidas, 2), 1);

    const auto aviso = [](const Matriz100& P) {
        Analisis a('.');
        a.MatrizP() = P;
        std::string texto;
        a.setAviso([&](const std::string& t) {
            texto = t;
            throw ECancelado();
        });
        const std::string error = ErrorDe([&] { a.ProbPrimeraPasada(2, 1, 2, 200000); });
        return texto.empty() ? error : texto;
    };
    // Rows that change a little at every step never repeat within n.
    Matriz100 lenta{}, rapida{};
    lenta[0] = {1 - 1e-7, 1e-7};
    lenta[1] = {1e-7, 1 - 1e-7};
    rapida[0] = {0.5, 0.5};
    rapida[1] = {0.2, 0.8};
    const std::string texto = aviso(lenta);
    EXPECT_EQ(texto.rfind("La probabilidad de primera pasada con 200000 pasos tardará unos ", 0), 0u) << texto;
    EXPECT_TRUE(texto.ends_with(" segundos")) << texto;
    EXPECT_EQ(aviso(rapida), "(sin error)");
}

// A number of steps beyond the machine's memory is refused before any work,
// with a message that says how much it would need.
TEST(PrimeraPasadaTest, MemoriaInsuficienteSeRechazaAntesDeCalcular)
{
    if (MemoriaDisponible() / 64 >= static_cast<unsigned long long>(INT_MAX))
        GTEST_SKIP() << "this machine has room for every n";
    Analisis a('.');
    a.MatrizP()[0] = {0.5, 0.5};
    a.MatrizP()[1] = {0.2, 0.8};
    const std::string texto = ErrorDe([&] { a.ProbPrimeraPasada(2, 1, 2, INT_MAX); });
    EXPECT_NE(texto.find("Para 2147483647 pasos, la probabilidad de primera pasada necesitaría unos "),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find(" MB: pruebe con menos pasos"), std::string::npos) << texto;
    EXPECT_NO_THROW(ComprobarMemoriaPrimeraPasada(1000000));
}

} // namespace
} // namespace quenfor
