// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Simulacion.h"
#include "markov/Estimacion.h"
#include "problem/Observaciones.h"
#include "base/Errors.h"
#include "markov/Cadena.h"
#include "markov/Evolucion.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Lineas = std::vector<std::string>;

Matriz100 MatrizDe(const std::vector<std::vector<double>>& filas)
{
    Matriz100 P{};
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (std::size_t j = 0; j < filas[i].size(); ++j)
            P[i][j] = filas[i][j];
    return P;
}

// The largest draw the generator can give, 1 − 2^-53.
const double kArriba = static_cast<double>((~0ULL) >> 11) * 0x1.0p-53;

// A row a little short of 1 (as the validation accepts) or with zeros at its
// ends never sends a draw past the row nor onto a state it cannot reach.
TEST(SimulacionTest, ElSorteoNuncaDaUnEstadoImposible)
{
    struct Caso {
        std::vector<double> fila;
        double u;
        int estado;
    };
    const Caso casos[] = {
        {{0.5, 0.5 - 1e-7}, kArriba, 1},
        {{0.5, 0.5 - 1e-7, 0, 0}, kArriba, 1},
        {{0.3, 0.7 - 1e-7, 0}, 0.999999999, 1},
        {{0, 0, 1}, 0, 2},
        {{0, 1 - 1e-7, 0}, 0, 1},
        {{0.5, 0, 0.5}, 0.5, 2},
        {{0.25, 0.25, 0.5}, 0.25, 1},
        {{0.25, 0.25, 0.5}, 0.2499999, 0},
        {{1e-300, 1 - 1e-7, 0}, kArriba, 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ElegirEstado(SumasAcumuladas(c.fila.data(), static_cast<int>(c.fila.size())), c.u), c.estado)
            << c.fila.size() << " " << c.u;
}

// A million steps of rows summing to 1 − 1e-7, zeros at their ends: every
// state drawn exists and every step taken has a positive probability.
TEST(SimulacionTest, FilasQueSumanCasiUnoEnUnMillonDePasos)
{
    const double d = 1e-7;
    const Matriz100 P =
        MatrizDe({{0.5, 0.5 - d, 0, 0}, {0, 0, 1 - d, 0}, {0.25, 0.25, 0.5 - d, 0}, {0.1, 0.2, 0.7 - d, 0}});
    const Simulacion s = Simular(P, 4, {1 - d, 0, 0, 0}, 1'000'000, 1, 12345);
    ASSERT_EQ(s.estados.size(), 1'000'001u);
    for (int k = 0; k < s.pasos; ++k) {
        const int a = s.Estado(0, k), b = s.Estado(0, k + 1);
        ASSERT_LT(b, 3) << "paso " << k;
        ASSERT_GT(P[a][b], 0) << "paso " << k << ": " << a << " -> " << b;
    }
    EXPECT_EQ(s.visitas[3], 0);

    // The same through the sheet: the validation accepts such rows.
    const Hoja hoja = HojaDe({{"0.5", "0.4999999"}, {"0.3", "0.6999999"}});
    const Salida salida = Analizar('.', "simulate", hoja, {"e1", "1000", "20"});
    EXPECT_EQ(salida.estado, Salida::Estado::Hecho) << salida.mensaje;
}

const Hoja kTres = HojaDe({{"1/2", "1/4", "1/4"}, {"1/3", "0", "2/3"}, {"0", "1/2", "1/2"}});

// A seed gives the same paths and report every time, on every platform (the
// generator's output and the draws are fixed, not the library's); the
// default seed is mt19937_64's own, 5489.
TEST(SimulacionTest, LaMismaSemillaDaLasMismasTrayectorias)
{
    Analisis a('.');
    const Lineas una = Analizar(a, "simulate", kTres, {"1", "8", "3", "42", ""}).lineas;
    EXPECT_EQ(Analizar(a, "simulate", kTres, {"1", "8", "3", "42", ""}).lineas, una);
    EXPECT_NE(Analizar(a, "simulate", kTres, {"1", "8", "3", "43", ""}).lineas, una);
    EXPECT_EQ(Analizar(a, "simulate", kTres, {"1", "8"}).lineas,
              Analizar(a, "simulate", kTres, {"1", "8", "10", "5489", ""}).lineas);
    ASSERT_EQ(kSemillaPorOmision, 5489u);

    // These paths, drawn once, pin the draws: another way of turning the
    // generator's numbers into states would change them.
    const Matriz100 P = MatrizDe({{0.5, 0.25, 0.25}, {1.0 / 3, 0, 2.0 / 3}, {0, 0.5, 0.5}});
    const Simulacion s = Simular(P, 3, {1, 0, 0}, 12, 2, 42);
    std::string caminos;
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k <= 12; ++k)
            caminos += static_cast<char>('1' + s.Estado(r, k));
        caminos += ' ';
    }
    EXPECT_EQ(caminos, "1232323211123 1333211211111 ");
}

// The ruin from 0 to 4 euros with a fair-ish coin, from 2 euros: each path
// stops at the first step in 0 or 4 euros, and says when and where.
TEST(SimulacionTest, ParaAlEntrarEnUnEstadoAbsorbente)
{
    const Matriz100 P =
        MatrizDe({{1, 0, 0, 0, 0}, {0.6, 0, 0.4, 0, 0}, {0, 0.6, 0, 0.4, 0}, {0, 0, 0.6, 0, 0.4}, {0, 0, 0, 0, 1}});
    const std::vector<char> absorbente{1, 0, 0, 0, 1};
    const int R = 4000, N = 200;
    const Simulacion s = Simular(P, 5, {0, 0, 1, 0, 0}, N, R, 7, true, absorbente);
    int enCero = 0;
    for (int r = 0; r < R; ++r) {
        const int k = s.absorcion[r];
        ASSERT_GE(k, 2) << r;
        ASSERT_EQ(s.fin[r], k);
        for (int t = 0; t < k; ++t)
            ASSERT_FALSE(absorbente[s.Estado(r, t)]) << r << " " << t;
        ASSERT_TRUE(absorbente[s.Estado(r, k)]);
        ASSERT_EQ(s.Estado(r, N), s.Estado(r, k)) << "it stays where it stopped";
        enCero += s.Estado(r, k) == 0;
    }
    // From 2 euros, ruin comes with probability (q²+…): (1.5^4 − 1.5^2)/(1.5^4 − 1) = 0.692308.
    const double ruina = (std::pow(1.5, 4) - std::pow(1.5, 2)) / (std::pow(1.5, 4) - 1);
    EXPECT_NEAR(static_cast<double>(enCero) / R, ruina, 4 * std::sqrt(ruina * (1 - ruina) / R));
    long long total = 0;
    for (const long long v : s.visitas)
        total += v;
    EXPECT_EQ(total, static_cast<long long>(R) * (N + 1));
    EXPECT_EQ(s.alFinal[1] + s.alFinal[2] + s.alFinal[3], 0);

    // Without the option the paths run their N steps, absorbing states or not.
    const Simulacion sin = Simular(P, 5, {0, 0, 1, 0, 0}, N, 50, 7, false, absorbente);
    EXPECT_EQ(sin.fin, std::vector<int>(50, N));
    EXPECT_EQ(sin.absorcion, std::vector<int>(50, -1));

    // In the report: a table of the step and state of each path.
    const Hoja ruina4 = HojaDe({{"1", "0", "0", "0", "0"},
                                {"0.6", "0", "0.4", "0", "0"},
                                {"0", "0.6", "0", "0.4", "0"},
                                {"0", "0", "0.6", "0", "0.4"},
                                {"0", "0", "0", "0", "1"}});
    const Lineas l = Analizar('.', "simulate", ruina4, {"3", "60", "3", "1", "1"}).lineas;
    const auto titulo = std::find(l.begin(), l.end(),
                                  "Absorción de cada trayectoria: el paso en que entró en un estado absorbente y "
                                  "cuál fue:");
    ASSERT_NE(titulo, l.end());
    EXPECT_EQ(*(titulo + 1), "Trayectoria\tPaso\tEstado absorbente\t");
    EXPECT_NE(std::find(l.begin(), l.end(), "Cada trayectoria se para al entrar en un estado absorbente (e1, e5)."),
              l.end());
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Trayectoria", 0) == 0; }),
              1);

    // A chain with no absorbing state says so, and no path stops.
    const Lineas sinAbsorbentes = Analizar('.', "simulate", kTres, {"1", "5", "2", "1", "1"}).lineas;
    EXPECT_NE(std::find(sinAbsorbentes.begin(), sinAbsorbentes.end(),
                        "La cadena no tiene estados absorbentes: ninguna trayectoria se para."),
              sinAbsorbentes.end());
}

// Over many paths the frequencies at step N come near p0·P^N, and one long
// path spends near the long-run fractions of its time in each state: within
// four standard errors at this seed.
TEST(SimulacionTest, FrecuenciasCercaDeLasExactas)
{
    const Matriz100 P = MatrizDe({{0.5, 0.25, 0.25}, {1.0 / 3, 0, 2.0 / 3}, {0, 0.5, 0.5}});
    const std::vector<double> p0{0.5, 0.25, 0.25};
    const int R = 20000;
    for (const int n : {0, 1, 5, 200}) {
        const Simulacion s = Simular(P, 3, p0, n, R, 2026);
        const std::vector<double> exacta = DistribucionTrasPasos(P, 3, p0, n);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(static_cast<double>(s.alFinal[j]) / R, exacta[j],
                        4 * std::sqrt(exacta[j] * (1 - exacta[j]) / R))
                << n << " " << j;
    }
    // Step by step and by squaring agree; π = (2, 3, 5)/10 solves π P = π.
    const std::vector<double> lejos = DistribucionTrasPasos(P, 3, p0, 1000);
    const std::vector<double> pi{0.2, 0.3, 0.5};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(lejos[j], pi[j], 1e-12);
    const std::vector<double> seis = DistribucionTrasPasos(P, 3, p0, 6);
    const std::vector<double> cinco = DistribucionTrasPasos(P, 3, p0, 5);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(seis[j], cinco[0] * P[0][j] + cinco[1] * P[1][j] + cinco[2] * P[2][j], 1e-15);

    const Simulacion larga = Simular(P, 3, {1, 0, 0}, 400'000, 1, 99);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(static_cast<double>(larga.visitas[j]) / 400'001, pi[j], 0.01) << j;
}

// The round trip: paths simulated, written as a file of observations (one
// path per row), read and estimated as "fit" does; each entry of the true
// matrix lies inside its 95 % Wilson interval. Of the 12 entries that can
// miss, two or fewer do 98 % of the time for a right sampler and a right
// estimate; a biased one misses many.
TEST(SimulacionTest, IdaYVueltaLaMatrizDentroDeSusIntervalos)
{
    const std::vector<std::vector<double>> filas{
        {0.1, 0.6, 0.3, 0}, {0.25, 0.25, 0.25, 0.25}, {0, 0.5, 0, 0.5}, {0.7, 0, 0.2, 0.1}};
    const std::vector<std::string> nombres{"A", "B", "C", "D"};
    const Simulacion s = Simular(MatrizDe(filas), 4, {0.25, 0.25, 0.25, 0.25}, 300, 40, 31415);
    std::string texto;
    for (int r = 0; r < s.trayectorias; ++r) {
        for (int k = 0; k <= s.pasos; ++k)
            texto += (k ? "," : "") + nombres[s.Estado(r, k)];
        texto += "\n";
    }
    const Observaciones o = LeerObservacionesDeBytes(texto);
    ASSERT_EQ(o.transiciones, 40u * 300u);
    const Estimacion e = Estimar(o.estados, o.conteos, OpcionesEstimacion{});
    int fuera = 0;
    for (std::size_t i = 0; i < e.estados.size(); ++i) {
        const int vi = static_cast<int>(std::find(nombres.begin(), nombres.end(), e.estados[i]) - nombres.begin());
        ASSERT_GT(e.totales[i], 100u) << e.estados[i];
        for (std::size_t j = 0; j < e.estados.size(); ++j) {
            const int vj = static_cast<int>(std::find(nombres.begin(), nombres.end(), e.estados[j]) - nombres.begin());
            const double verdad = filas[vi][vj];
            if (verdad == 0) {
                EXPECT_EQ(e.conteos[i][j], 0u) << e.estados[i] << " " << e.estados[j];
            }
            fuera += verdad < e.intervalos[i][j].inferior || verdad > e.intervalos[i][j].superior;
        }
    }
    EXPECT_LE(fuera, 2);
}

// Past the listing's size the text shows a part and says so; the CSV form
// (Contexto::completo) lists every step of every path.
TEST(SimulacionTest, ElInformeMuestraUnaParteYElCsvTodo)
{
    const auto filasDeCaminos = [](const Lineas& l) {
        const auto cabecera =
            std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("Paso\t", 0) == 0; });
        int filas = 0;
        for (auto it = cabecera + 1; it != l.end() && !it->empty() && it->back() == '\t'; ++it)
            ++filas;
        return std::pair{filas, static_cast<int>(std::count(cabecera->begin(), cabecera->end(), '\t')) - 1};
    };
    const std::string nota =
        "Se muestran los pasos 0 a 50 de las trayectorias 1 a 10; el informe en CSV (quenfor-cli --format csv) las "
        "da enteras.";
    Analisis texto('.'), csv('.');
    csv.setInformeCompleto(true);
    const Lineas corto = Analizar(texto, "simulate", kTres, {"1", "50", "10"}).lineas;
    EXPECT_EQ(filasDeCaminos(corto), (std::pair{51, 10}));
    EXPECT_EQ(std::count(corto.begin(), corto.end(), nota), 0);
    EXPECT_EQ(Analizar(csv, "simulate", kTres, {"1", "50", "10"}).lineas, corto);

    const Lineas largo = Analizar(texto, "simulate", kTres, {"1", "80", "12"}).lineas;
    EXPECT_EQ(filasDeCaminos(largo), (std::pair{51, 10}));
    EXPECT_EQ(std::count(largo.begin(), largo.end(), nota), 1);
    const Lineas entero = Analizar(csv, "simulate", kTres, {"1", "80", "12"}).lineas;
    EXPECT_EQ(filasDeCaminos(entero), (std::pair{81, 12}));
    EXPECT_EQ(std::count(entero.begin(), entero.end(), nota), 0);

    // The start by name or by probabilities, read as the evolution reads it.
    EXPECT_EQ(Analizar(texto, "simulate", kTres, {"e2", "3", "1"}).lineas.at(1),
              "1 trayectoria de 3 pasos, todas partiendo de e2. Cada paso se sortea con las probabilidades de la fila "
              "del estado en que se está.");
    const Lineas deDistribucion = Analizar(texto, "simulate", kTres, {"0 1/2 1/2", "3", "2"}).lineas;
    EXPECT_EQ(deDistribucion.at(1),
              "2 trayectorias de 3 pasos, con el estado de partida sorteado según la distribución inicial dada. Cada "
              "paso se sortea con las probabilidades de la fila del estado en que se está.");
}

TEST(SimulacionTest, ParametrosQueNoValen)
{
    struct Caso {
        std::vector<std::string> valores;
        std::string mensaje;
    };
    const Caso casos[] = {
        {{"1", "5", "0"}, "El número de trayectorias debe estar entre 1 y 1000000"},
        {{"1", "5", "1000001"}, "El número de trayectorias debe estar entre 1 y 1000000"},
        {{"1", "-1"}, "El número de pasos no puede ser negativo"},
        {{"1", "10000000", "2"},
         "Se pidieron 2 trayectorias de 10000000 pasos; entre todas pueden dar como mucho "
         "10000000 pasos"},
        {{"1", "5", "", "-1"},
         "La semilla debe ser un número entero de 0 a 18446744073709551615, sin signo ni "
         "decimales, y se escribió '-1'"},
        {{"1", "5", "", "18446744073709551616"},
         "La semilla debe ser un número entero de 0 a "
         "18446744073709551615, sin signo ni decimales, y se escribió "
         "'18446744073709551616'"},
        {{"4", "5"}, "El estado de origen 4 no existe: los estados van de 1 a 3"},
        {{"1/2 1/2 1/2", "5"}, "Las probabilidades iniciales suman 1.5 y deben sumar 1"},
    };
    for (const Caso& c : casos) {
        try {
            Analizar('.', "simulate", kTres, c.valores);
            ADD_FAILURE() << c.mensaje;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
    }
    EXPECT_EQ(LeerSemilla("18446744073709551615"), ~0ULL);
    EXPECT_THROW(Analizar('.', "simulate", kTres, {"1", "5", "x"}), Error);
}

} // namespace
} // namespace quenfor
