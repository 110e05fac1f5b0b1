// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The chain's floating-point analyses against exact fractions on chains that
// are hard for floating point: probabilities down to 1e-13 (nearly
// decomposable chains, walks that almost never move), times that are fixed
// by the graph (variance exactly 0), and periodic classes entered from
// transient states, evenly or not.
#include "exacto/CadenaExacta.h"
#include "markov/Absorcion.h"
#include "markov/ComandosCadena.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/TextosCadena.h"
#include "markov/VarianzaPasada.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace quenfor {
namespace {

using Filas = std::vector<std::vector<std::string>>;
using Lineas = std::vector<std::string>;

// Every decimal within a relative 1e-9 of its exact value, and an exact 0
// exactly 0.
::testing::AssertionResult Cerca(double x, const mpq_class& exacto)
{
    const double e = exacto.get_d();
    if (exacto == 0 ? x == 0 : std::fabs(x - e) <= 1e-9 * std::fabs(e))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << x << " against the exact " << exacto.get_str() << " (" << e << ")";
}

void Comparar(const Tabla2D& t, const MatrizQ& q, const std::string& que)
{
    ASSERT_EQ(t.filas, q.filas) << que;
    ASSERT_EQ(t.columnas, q.columnas) << que;
    for (int i = 0; i < q.filas; ++i)
        for (int j = 0; j < q.columnas; ++j)
            EXPECT_TRUE(Cerca(t(i, j), q(i, j))) << que << " (" << i + 1 << ", " << j + 1 << ")";
}

void Comparar(const std::vector<double>& v, const VectorQ& q, const std::string& que)
{
    ASSERT_EQ(v.size(), q.size()) << que;
    for (std::size_t i = 0; i < q.size(); ++i)
        EXPECT_TRUE(Cerca(v[i], q[i])) << que << " " << i + 1;
}

// The period of each row of P^n, from fractions and by another road than the
// program's: for each periodic closed class, the chain of (transient state,
// step mod d) whose absorbing states are the d phases of arrival and "never
// arrives", solved by AbsorcionExacta. Phases are equal when they differ by
// at most the program's stated 1e-14 of the probability of entering the
// class (exactly equal ones always are): entries of 1e-13 tip the balance by
// more, products of two of them by less than doubles can tell.
std::vector<int> PeriodosExactos(const MatrizQ& P, const Estructura& e)
{
    const int m = P.filas;
    std::vector<int> periodo(m, 1);
    for (int c = 0; c < e.cerradas; ++c) {
        const int d = e.clases[c].periodo;
        if (d <= 1)
            continue;
        std::vector<int> fase(m, -1);
        std::vector<int> cola{e.clases[c].estados.front()};
        fase[cola.front()] = 0;
        for (std::size_t k = 0; k < cola.size(); ++k)
            for (int v = 0; v < m; ++v)
                if (P(cola[k], v) > 0 && fase[v] < 0) {
                    fase[v] = (fase[cola[k]] + 1) % d;
                    cola.push_back(v);
                }
        for (const int s : e.clases[c].estados)
            periodo[s] = std::lcm(periodo[s], d);
        const std::vector<int>& t = e.transitorios;
        const int n = static_cast<int>(t.size());
        if (n == 0)
            continue;
        std::vector<int> posicion(m, -1);
        for (int a = 0; a < n; ++a)
            posicion[t[a]] = a;
        const int fuera = n * d + d, total = fuera + 1;
        MatrizQ X(total, total);
        for (int a = 0; a < n; ++a)
            for (int r = 0; r < d; ++r)
                for (int k = 0; k < m; ++k) {
                    const mpq_class& p = P(t[a], k);
                    if (p == 0)
                        continue;
                    int destino = fuera;
                    if (posicion[k] >= 0)
                        destino = posicion[k] * d + (r + 1) % d;
                    else if (fase[k] >= 0)
                        destino = n * d + ((fase[k] - r - 1) % d + d) % d;
                    X(a * d + r, destino) += p;
                }
        Clases finales;
        for (int s = n * d; s < total; ++s) {
            X(s, s) = 1;
            finales.push_back({s});
        }
        std::vector<int> transitorios(n * d);
        std::iota(transitorios.begin(), transitorios.end(), 0);
        const AbsorcionQ q = AbsorcionExacta(X, finales, transitorios);
        for (int a = 0; a < n; ++a) {
            mpq_class masa = 0;
            for (int r = 0; r < d; ++r)
                masa += q.probabilidades(a * d, r);
            const mpq_class tolerancia = masa / mpq_class("100000000000000");
            int p = d;
            for (int prueba = 1; prueba < d; ++prueba) {
                if (d % prueba != 0)
                    continue;
                bool igual = true;
                for (int r = 0; r < d; ++r)
                    igual = igual &&
                            abs(q.probabilidades(a * d, r) - q.probabilidades(a * d, (r + prueba) % d)) <= tolerancia;
                if (igual) {
                    p = prueba;
                    break;
                }
            }
            periodo[t[a]] = std::lcm(periodo[t[a]], p);
        }
    }
    return periodo;
}

// Every number the chain's analyses compute for `filas`, against the exact
// core.
void CompararConFracciones(const Filas& filas, const std::string& nombre)
{
    SCOPED_TRACE(nombre);
    const Hoja hoja = HojaDeFilas(filas);
    const int m = hoja.Estados();
    auto p = std::make_unique<Matriz100>();
    std::string mensaje;
    ASSERT_TRUE(ValidarEstocastica(hoja, *p, '.', mensaje)) << mensaje;
    const MatrizQ P = LeerMatrizExacta(hoja, '.');
    ASSERT_EQ(FilaQueNoSumaUno(P), -1);
    const Estructura e = AnalizarEstructura(*p, m);
    Clases cerradas;
    for (int k = 0; k < e.cerradas; ++k)
        cerradas.push_back(e.clases[k].estados);

    EXPECT_EQ(e.periodoFila, PeriodosExactos(P, e));

    const Estacionarias s = CalcularEstacionarias(*p, e);
    const std::vector<VectorQ> pis = EstacionariasExactas(P, cerradas);
    ASSERT_EQ(s.porClase.size(), pis.size());
    for (std::size_t k = 0; k < pis.size(); ++k)
        Comparar(s.porClase[k], pis[k], "estacionaria " + std::to_string(k + 1));
    Comparar(s.limite, LimiteCesaroExacto(P, cerradas, e.transitorios), "a la larga");

    const Absorcion a = CalcularAbsorcion(*p, e);
    if (!e.transitorios.empty()) {
        const AbsorcionQ q = AbsorcionExacta(P, cerradas, e.transitorios);
        Comparar(a.N, q.N, "N");
        Comparar(a.pasos, q.pasos, "pasos");
        Comparar(a.varianza, q.varianza, "varianza de los pasos");
        Comparar(a.probabilidad, q.probabilidades, "absorción");
    }

    if (const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(*p, e)) {
        const PasadaQ q = VarianzaPasadaExacta(P);
        Comparar(v->media, q.media, "media de primera pasada");
        Comparar(v->varianza, q.varianza, "varianza de primera pasada");
    }

    VectorQ inicialQ(m);
    std::vector<double> inicial(m);
    inicialQ[0] = 1;
    inicial[0] = 1;
    const Tabla2D evolucion = Evolucion(*p, m, inicial, 12);
    const EvolucionQ r = EvolucionExacta(P, inicialQ, 12);
    ASSERT_EQ(r.filas.size(), 13u);
    for (int k = 0; k <= 12; ++k)
        for (int j = 0; j < m; ++j)
            EXPECT_TRUE(Cerca(evolucion(k, j), r.filas[k][j])) << "evolución " << k << ", " << j + 1;
}

const Filas kCasiSeparada = {{"0.9999999999999", "0.0000000000001"}, {"0.5", "0.5"}};
const Filas kSimetrica = {{"0.9999999999999", "0.0000000000001"}, {"0.0000000000001", "0.9999999999999"}};
const Filas kEntradaPareja = {{"0", "1", "0"}, {"1", "0", "0"}, {"1/2", "1/2", "0"}};
const Filas kUnPaso = {{"1", "0", "0", "0"}, {"0", "1", "0", "0"}, {"0", "0", "1", "0"}, {"0.3", "0.6", "0.1", "0"}};
// Absorbed from e2 with 1e-13 a step, but half the time e2 sends the chain
// to {e4, e5}, which it leaves with 1e-13 a step: times of 1e26 that differ
// by a few steps, with as many visits.
const Filas kAnidada = {{"1", "0", "0", "0", "0"},
                        {"0.0000000000001", "0", "0.5", "0.4999999999999", "0"},
                        {"0", "1", "0", "0", "0"},
                        {"0", "0.0000000000001", "0", "0", "0.9999999999999"},
                        {"0", "0", "0", "1", "0"}};
const Filas kVueltaFija = {
    {"0", "0", "0", "1"}, {"0.91", "0", "0.09", "0"}, {"0", "0", "0", "1"}, {"0", "1", "0", "0"}};

TEST(FamiliasCadenaTest, CadenasDificilesContraFracciones)
{
    const struct {
        const char* nombre;
        const Filas& filas;
    } casos[] = {
        {"casi separada", kCasiSeparada},   {"simétrica 1e-13", kSimetrica},
        {"entrada pareja", kEntradaPareja}, {"un paso", kUnPaso},
        {"vuelta fija", kVueltaFija},       {"anidada", kAnidada},
    };
    for (const auto& c : casos)
        CompararConFracciones(c.filas, c.nombre);
}

TEST(FamiliasCadenaTest, ValoresQueSeConocenDeMemoria)
{
    // From e1 to e2 the time is geometric with success 1e-13: mean 1e13,
    // variance (1 - 1e-13)/1e-26.
    const auto varianza = [](const Filas& f) {
        const Hoja hoja = HojaDeFilas(f);
        auto p = std::make_unique<Matriz100>();
        std::string mensaje;
        ValidarEstocastica(hoja, *p, '.', mensaje);
        return *CalcularVarianzaPasada(*p, AnalizarEstructura(*p, hoja.Estados()));
    };
    const VarianzaPasada casi = varianza(kCasiSeparada);
    EXPECT_NEAR(casi.media(0, 1), 1e13, 1e13 * 1e-12);
    EXPECT_NEAR(casi.varianza(0, 1), 99999999999990000000000000.0, 1e26 * 1e-12);
    EXPECT_NEAR(casi.varianza(1, 1), 74999999999995000000000000.0, 1e26 * 1e-12);
    EXPECT_NEAR(varianza(kSimetrica).varianza(0, 0), 19999999999998.0, 2e13 * 1e-12);
    // Every return to e2 takes 3 steps, every return to e4 2 steps.
    const VarianzaPasada fija = varianza(kVueltaFija);
    EXPECT_EQ(fija.media(1, 1), 3);
    EXPECT_EQ(fija.varianza(1, 1), 0);
    EXPECT_EQ(fija.varianza(3, 3), 0);
    EXPECT_EQ(fija.varianza(0, 1), 0);
    EXPECT_GT(fija.varianza(0, 0), 0);

    const Salida absorcion = Analizar('.', "absorption", HojaDeFilas(kUnPaso));
    EXPECT_NE(std::find(absorcion.lineas.begin(), absorcion.lineas.end(), "Desde e4: media = 1, varianza = 0"),
              absorcion.lineas.end());
}

TEST(FamiliasCadenaTest, FilasQueConvergenAunqueLleguenAUnaClasePeriodica)
{
    // From e3 the chain enters {e1, e2} half in each of its two turns: row 3
    // of P^n is (1/2, 1/2, 0) for every n >= 1.
    const Hoja hoja = HojaDeFilas(kEntradaPareja);
    Matriz100 p{};
    std::string mensaje;
    ASSERT_TRUE(ValidarEstocastica(hoja, p, '.', mensaje));
    const Estructura e = AnalizarEstructura(p, 3);
    EXPECT_EQ(e.periodoFila, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(e.filaConverge, (std::vector<char>{0, 0, 1}));
    const Lineas l = TextoEstacionarias(NombresPorOmision(e.m), e, CalcularEstacionarias(p, e), '.');
    EXPECT_EQ(Lineas(l.end() - 4, l.end()),
              (Lineas{"Las potencias de P no convergen: oscilan, porque se llega a una clase cerrada periódica "
                      "(Clase 1 tiene periodo 2).",
                      "Partiendo de e1, e2, la probabilidad tras n pasos sigue oscilando: a la larga se repite cada 2 "
                      "pasos. Esta tabla da la fracción del tiempo, no esa probabilidad.",
                      "Partiendo de e3, la probabilidad tras n pasos sí se acerca a esta tabla.",
                      "Desde e3 se llega a una clase periódica, pero la cadena entra en ella repartida a partes "
                      "iguales entre los grupos de estados que la clase recorre por turno, así que las oscilaciones "
                      "se compensan."}));

    // A class of period 4 entered in two of its turns, evenly: the row
    // repeats every 2 steps; e7 enters in all four turns evenly and
    // converges; e6 enters in one turn only and has the class's period.
    const Hoja cuatro = HojaDeFilas({{"0", "1", "0", "0", "0", "0", "0"},
                                     {"0", "0", "1", "0", "0", "0", "0"},
                                     {"0", "0", "0", "1", "0", "0", "0"},
                                     {"1", "0", "0", "0", "0", "0", "0"},
                                     {"1/2", "0", "1/2", "0", "0", "0", "0"},
                                     {"0", "0", "1/2", "0", "0", "1/2", "0"},
                                     {"1/4", "1/4", "1/4", "1/4", "0", "0", "0"}});
    ASSERT_TRUE(ValidarEstocastica(cuatro, p, '.', mensaje));
    const Estructura e4 = AnalizarEstructura(p, 7);
    EXPECT_EQ(e4.periodoFila, (std::vector<int>{4, 4, 4, 4, 2, 4, 1}));
    const Lineas l4 = TextoEstacionarias(NombresPorOmision(e4.m), e4, CalcularEstacionarias(p, e4), '.');
    EXPECT_EQ(Lineas(l4.end() - 4, l4.end()),
              (Lineas{"Partiendo de e5, la probabilidad tras n pasos sigue oscilando: a la larga se repite cada 2 "
                      "pasos. Esta tabla da la fracción del tiempo, no esa probabilidad.",
                      "Partiendo de e1, e2, e3, e4, e6, la probabilidad tras n pasos sigue oscilando: a la larga se "
                      "repite cada 4 pasos. Esta tabla da la fracción del tiempo, no esa probabilidad.",
                      "Partiendo de e7, la probabilidad tras n pasos sí se acerca a esta tabla.",
                      "Desde e7 se llega a una clase periódica, pero la cadena entra en ella repartida a partes "
                      "iguales entre los grupos de estados que la clase recorre por turno, así que las oscilaciones "
                      "se compensan."}));
}

TEST(FamiliasCadenaTest, ConFraccionesLaConvergenciaDeCadaFilaNoTieneTolerancia)
{
    // e3 enters {e1, e2} in its two turns with probabilities 2.2e-16 apart:
    // closer than the doubles' stated tolerance, so without fractions its row
    // is said to converge; exactly, the two turns differ and the row keeps
    // oscillating, by a little, every 2 steps.
    const Hoja casi =
        HojaDeFilas({{"0", "1", "0"}, {"1", "0", "0"}, {"0.5000000000000001", "0.4999999999999999", "0"}});
    const auto dice = [](const Salida& s, const std::string& comienzo) {
        return std::any_of(s.lineas.begin(), s.lineas.end(),
                           [&](const std::string& l) { return l.rfind(comienzo, 0) == 0; });
    };
    const std::string converge = "Partiendo de e3, la probabilidad tras n pasos sí se acerca";
    const std::string oscilan =
        "Partiendo de cualquier estado, esta tabla da la fracción del tiempo, no la "
        "probabilidad tras n pasos, que sigue oscilando.";
    Analisis decimal('.');
    const Salida sinFracciones = Analizar(decimal, "stationary", casi);
    EXPECT_TRUE(dice(sinFracciones, converge));
    EXPECT_FALSE(dice(sinFracciones, oscilan));
    Analisis exacto('.');
    exacto.setExacto(true);
    const Salida conFracciones = Analizar(exacto, "stationary", casi);
    EXPECT_FALSE(dice(conFracciones, converge));
    EXPECT_TRUE(dice(conFracciones, oscilan));

    // Where the doubles are exact, fractions agree with them row by row.
    for (const Filas& filas : {kEntradaPareja, Filas{{"0", "1", "0", "0", "0", "0", "0"},
                                                     {"0", "0", "1", "0", "0", "0", "0"},
                                                     {"0", "0", "0", "1", "0", "0", "0"},
                                                     {"1", "0", "0", "0", "0", "0", "0"},
                                                     {"1/2", "0", "1/2", "0", "0", "0", "0"},
                                                     {"0", "0", "1/2", "0", "0", "1/2", "0"},
                                                     {"1/4", "1/4", "1/4", "1/4", "0", "0", "0"}}}) {
        const Hoja hoja = HojaDeFilas(filas);
        Matriz100 p{};
        std::string mensaje;
        ASSERT_TRUE(ValidarEstocastica(hoja, p, '.', mensaje));
        const Estructura e = AnalizarEstructura(p, hoja.Estados());
        std::vector<int> periodos;
        for (int c = 0; c < e.cerradas; ++c)
            periodos.push_back(e.clases[c].periodo);
        EXPECT_EQ(PeriodosFilaExactos(LeerMatrizExacta(hoja, '.'), Cerradas(e), periodos, e.transitorios),
                  e.periodoFila);
    }
}

// Random chains of the hard families, the same for the same seed. Rows are
// typed with 13 decimals (or as 1/d), so they sum to exactly 1 and entries
// go down to 1e-13.
class Familias {
public:
    explicit Familias(unsigned semilla) : gen_(semilla) {}

    int Entero(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen_); }

    // Positive entries on `columnas` of row `fila`, one of them 1e-13 now
    // and then.
    void Repartir(Filas& f, int fila, const std::vector<int>& columnas)
    {
        const long long total = 10000000000000LL;
        const int k = static_cast<int>(columnas.size());
        std::vector<long long> cuenta(k, 0);
        long long resto = total;
        for (int a = 0; a < k; ++a) {
            const int quedan = k - a - 1;
            long long c;
            if (a == k - 1)
                c = resto;
            else if (Entero(0, 3) == 0)
                c = 1;
            else
                c = std::uniform_int_distribution<long long>(1, resto - quedan)(gen_);
            cuenta[a] = c;
            resto -= c;
        }
        std::shuffle(cuenta.begin(), cuenta.end(), gen_);
        for (int a = 0; a < k; ++a) {
            char texto[32];
            if (cuenta[a] == total)
                std::snprintf(texto, sizeof texto, "1");
            else
                std::snprintf(texto, sizeof texto, "0.%013lld", cuenta[a]);
            f[fila][columnas[a]] = texto;
        }
    }

    std::vector<int> Algunos(int desde, int hasta, int cuantos)
    {
        std::vector<int> todos(hasta - desde);
        std::iota(todos.begin(), todos.end(), desde);
        std::shuffle(todos.begin(), todos.end(), gen_);
        todos.resize(std::min<std::size_t>(todos.size(), static_cast<std::size_t>(std::max(cuantos, 1))));
        return todos;
    }

    // A walk on n states whose ends absorb; steps left, right or staying,
    // some of them 1e-13.
    Filas PaseoAbsorbente(int n)
    {
        Filas f(n, std::vector<std::string>(n, "0"));
        f[0][0] = f[n - 1][n - 1] = "1";
        for (int i = 1; i < n - 1; ++i)
            Repartir(f, i, Entero(0, 1) ? std::vector<int>{i - 1, i + 1} : std::vector<int>{i - 1, i, i + 1});
        return f;
    }

    // Irreducible: a ring with shortcuts, or two such blocks joined by a
    // probability of 1e-13 each way.
    Filas Irreducible(int n)
    {
        Filas f(n, std::vector<std::string>(n, "0"));
        if (n == 1) {
            f[0][0] = "1";
            return f;
        }
        const int corte = n >= 4 && Entero(0, 1) ? n / 2 : n;
        for (int i = 0; i < n; ++i) {
            const int inicio = i < corte ? 0 : corte, fin = i < corte ? corte : n;
            const int siguiente = i + 1 < fin ? i + 1 : inicio;
            std::vector<int> columnas{siguiente};
            for (const int j : Algunos(inicio, fin, Entero(0, 3)))
                if (std::find(columnas.begin(), columnas.end(), j) == columnas.end())
                    columnas.push_back(j);
            if (corte < n && (i == 0 || i == corte))
                columnas.push_back(i == 0 ? corte : 0);
            Repartir(f, i, columnas);
            if (corte < n && (i == 0 || i == corte)) {
                // The joining step is the smallest possible.
                const int j = i == 0 ? corte : 0;
                const std::string tiny = "0.0000000000001";
                if (f[i][j] != tiny) {
                    f[i][j] = tiny;
                    Repartir(f, i, std::vector<int>(columnas.begin(), columnas.end() - 1));
                    Ajustar(f, i, j);
                }
            }
        }
        return f;
    }

    // Closed classes (some periodic, period 2 … 6, some absorbing) and
    // transient states that lead into them, some entering a periodic class
    // evenly across its turns.
    Filas VariasClases(int n)
    {
        Filas f(n, std::vector<std::string>(n, "0"));
        std::vector<std::vector<std::vector<int>>> turnos; // per periodic class, its subclasses
        int s = 0;
        const int clases = Entero(1, 3);
        for (int c = 0; c < clases && s < n; ++c) {
            const int d = Entero(1, 6);
            if (d == 1 || s + d > n - 1) {
                f[s][s] = "1";
                ++s;
                continue;
            }
            std::vector<std::vector<int>> sub(d);
            for (int r = 0; r < d; ++r) {
                // Two states in a turn while the turns left still fit.
                const int tam = s + 2 + (d - r - 1) <= n - 1 && Entero(0, 2) == 0 ? 2 : 1;
                for (int a = 0; a < tam; ++a)
                    sub[r].push_back(s++);
            }
            for (int r = 0; r < d; ++r)
                for (const int u : sub[r]) {
                    std::vector<int> columnas = sub[(r + 1) % d];
                    columnas.resize(Entero(1, static_cast<int>(columnas.size())));
                    Repartir(f, u, columnas);
                }
            turnos.push_back(sub);
        }
        const int cerrados = s;
        for (int i = cerrados; i < n; ++i) {
            if (!turnos.empty() && Entero(0, 3) == 0) {
                // Evenly into every turn of a periodic class, at one step.
                const auto& sub = turnos[Entero(0, static_cast<int>(turnos.size()) - 1)];
                const std::string parte = "1/" + std::to_string(sub.size());
                for (const auto& t : sub)
                    f[i][t[Entero(0, static_cast<int>(t.size()) - 1)]] = parte;
                continue;
            }
            std::vector<int> columnas{Entero(0, std::max(cerrados, i) - 1)};
            for (const int j : Algunos(0, n, Entero(0, 3)))
                if (std::find(columnas.begin(), columnas.end(), j) == columnas.end())
                    columnas.push_back(j);
            Repartir(f, i, columnas);
        }
        return f;
    }

private:
    // Row i after its other entries were drawn anew on 1 - 1e-13: the cell
    // j holds the 1e-13 again (Repartir wrote over it).
    void Ajustar(Filas& f, int i, int j)
    {
        // The other entries sum to 10^13; take 1 from the largest.
        long long mayor = -1;
        int donde = -1;
        for (int k = 0; k < static_cast<int>(f[i].size()); ++k) {
            if (k == j || f[i][k] == "0")
                continue;
            const long long v = f[i][k] == "1" ? 10000000000000LL : std::stoll(f[i][k].substr(2));
            if (v > mayor) {
                mayor = v;
                donde = k;
            }
        }
        char texto[32];
        std::snprintf(texto, sizeof texto, "0.%013lld", mayor - 1);
        f[i][donde] = texto;
        f[i][j] = "0.0000000000001";
    }

    std::mt19937 gen_;
};

TEST(FamiliasCadenaTest, CadenasAlAzarContraFracciones)
{
    Familias familias(20261216u);
    for (int vuelta = 0; vuelta < 12; ++vuelta) {
        const int n = vuelta < 4 ? 1 + vuelta : familias.Entero(3, 30);
        CompararConFracciones(familias.Irreducible(n), "irreducible " + std::to_string(vuelta));
        CompararConFracciones(familias.PaseoAbsorbente(std::max(n, 3)), "paseo " + std::to_string(vuelta));
        CompararConFracciones(familias.VariasClases(std::min(std::max(n, 2), 16)),
                              "varias clases " + std::to_string(vuelta));
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace quenfor
