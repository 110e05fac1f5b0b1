// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"

#include "markov/Clasificacion.h"
#include "markov/FraccionesInforme.h"
#include "markov/LUUnit.h"
#include "markov/PrimeraPasada.h"
#include "markov/Producto.h"
#include "markov/Repeticion.h"
#include "base/Aritmetica.h"
#include "problem/Conversion.h"
#include "base/Errors.h"
#include "exacto/AnalisisExacto.h"
#include "problem/Validacion.h"
#include "report/NumberFormat.h"
#include "report/Tabla.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace quenfor {

namespace {

// The i→j commands index the matrices with the typed states, so a state
// outside the sheet is refused before anything is computed.
void ComprobarEstado(int estado, int m, const char* papel)
{
    if (estado < 1 || estado > m)
        throw EEntradaNoValida(std::string("El estado ") + papel + " " + std::to_string(estado) +
                               " no existe: los estados van de 1 a " + std::to_string(m));
}

struct Trayecto {
    int i, j, n;
};

// The i, j and n texts of the two i→j commands, converted in that order, then
// the two states checked against the sheet.
Trayecto LeerTrayecto(const std::string& ei, const std::string& ej, const std::string& npasos, int m)
{
    const Trayecto t{StrToInt(ei), StrToInt(ej), StrToInt(npasos)};
    ComprobarEstado(t.i, m, "de origen");
    ComprobarEstado(t.j, m, "de destino");
    return t;
}

// The exact part of a command whose answer is one value on the last line:
// its fraction goes after the decimal, or a note follows when it cannot.
void ValorExacto(const OpcionExacta& opcion, const Hoja& hoja, char separador, Salida& salida,
                 const std::function<mpq_class(const MatrizQ&)>& calculo)
{
    if (!opcion.activa)
        return;
    mpq_class q;
    const std::string nota = IntentarExacto([&] { q = calculo(LeerMatrizExacta(hoja, separador)); });
    if (nota.empty())
        salida.lineas.back() = ConFraccion(salida.lineas.back(), TextoQ(q, opcion));
    else
        salida.lineas.push_back(nota);
}

// The exact part of a command whose answer is a table: the same table in
// fractions below it, or a note.
void TablaExacta(const OpcionExacta& opcion, const Hoja& hoja, char separador, Salida& salida,
                 const std::function<MatrizQ(const MatrizQ&)>& calculo)
{
    if (!opcion.activa)
        return;
    MatrizQ q;
    const std::string nota = IntentarExacto([&] { q = calculo(LeerMatrizExacta(hoja, separador)); });
    if (!nota.empty()) {
        salida.lineas.push_back(nota);
        return;
    }
    const std::vector<std::string> tabla = LineasTablaFracciones(q, opcion);
    salida.lineas.insert(salida.lineas.end(), tabla.begin(), tabla.end());
}

} // namespace

Analisis::Analisis(char separador) : m_(std::make_unique<Matrices>()), separador_(separador) {}

void Analisis::ComprobarCancelar() const
{
    if (cancelar_ && cancelar_->load(std::memory_order_relaxed))
        throw ECancelado();
}

bool Analisis::Validar(const Hoja& hoja, Salida& salida)
{
    if (ValidarMatriz(hoja, m_->P, separador_, salida.mensaje))
        return true;
    salida.estado = Salida::Estado::ValidacionFallida;
    return false;
}

// ---- The routines ----------------------------------------------------------

namespace {

bool Iguales(const Matriz100& a, const Matriz100& b, int m)
{
    for (int i = 0; i < m; ++i)
        if (std::memcmp(a[i].data(), b[i].data(), sizeof(double) * m) != 0)
            return false;
    return true;
}

void Copiar(const Matriz100& desde, Matriz100& hacia, int m)
{
    for (int i = 0; i < m; ++i)
        std::copy_n(desde[i].begin(), m, hacia[i].begin());
}

} // namespace

void Analisis::PotenciaMatriz(int m, int n)
{
    Matrices& x = *m_;
    Copiar(x.P, x.Aux, m);
    Copiar(x.P, x.N, m);
    // P^k and P^(k-1) take turns in Aux and N, so a step is one product and
    // the look for a fixed point compares the two without copying.
    struct Potencias {
        const Analisis& analisis;
        Matrices& x;
        int m;
        Matriz100* actual;
        Matriz100* anterior;
        void Avanzar()
        {
            analisis.ComprobarCancelar();
            Producto(*actual, x.P, *anterior, m, &x.ayudante);
            std::swap(actual, anterior);
        }
        bool IgualAnterior() const { return Iguales(*actual, *anterior, m); }
        void Marcar() { Copiar(*actual, x.Marca, m); }
        bool IgualMarca() const { return Iguales(*actual, x.Marca, m); }
    } potencias{*this, x, m, &x.N, &x.Aux};
    AvanzarHasta(potencias, n);
    Copiar(*potencias.actual, *potencias.anterior, m);
}

namespace {

bool MismosBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

} // namespace

// Row i of P^k is row i of P^(k-1) times P, so the powers' row i alone is a
// sequence of its own, computed and shortened like PotenciaMatriz's.
std::vector<double> Analisis::FilaPotencia(int m, int i, int n)
{
    struct Fila {
        const Analisis& analisis;
        int m;
        std::vector<double> actual, anterior, marca;
        void Avanzar()
        {
            analisis.ComprobarCancelar();
            ProductoFila(actual.data(), analisis.m_->P, anterior.data(), m);
            actual.swap(anterior);
        }
        bool IgualAnterior() const { return MismosBits(actual, anterior); }
        void Marcar() { marca = actual; }
        bool IgualMarca() const { return MismosBits(actual, marca); }
    } fila{*this, m, std::vector<double>(m_->P[i - 1].begin(), m_->P[i - 1].begin() + m), std::vector<double>(m), {}};
    AvanzarHasta(fila, n);
    return fila.actual;
}

double Analisis::ProbNPasos(int m, int i, int j, int n) { return FilaPotencia(m, i, n)[j - 1]; }

double Analisis::ProbPrimeraPasada(int m, int i, int j, int n)
{
    // f(n) = p_ij(n) - sum_{k=1}^{n-1} f(k)·p_jj(n-k). Each f(k) and each
    // power depends on P alone, so computing them once, in the order the
    // recursion would, gives its doubles without its 2^n calls. Rows i and j
    // of the powers are all that is read.
    if (n - 1 <= 0)
        return m_->P[i - 1][j - 1];
    ComprobarMemoriaPrimeraPasada(n);

    // p_ij(k) and p_jj(k) for k = 1 … n (index 0 unused), from rows i and j
    // of the powers, both advanced in one pass over P. The pair of rows
    // repeats like the powers do, and then so do the two sequences.
    std::vector<double> pij{0.0, m_->P[i - 1][j - 1]}, pjj{0.0, m_->P[j - 1][j - 1]};
    struct DosFilas {
        const Analisis& analisis;
        int m, j;
        std::vector<double>&pij, &pjj;
        std::vector<double> filaI, filaJ, anteriorI, anteriorJ, marcaI, marcaJ;
        void Avanzar()
        {
            analisis.ComprobarCancelar();
            ProductoDosFilas(filaI.data(), filaJ.data(), analisis.m_->P, anteriorI.data(), anteriorJ.data(), m);
            filaI.swap(anteriorI);
            filaJ.swap(anteriorJ);
            pij.push_back(filaI[j - 1]);
            pjj.push_back(filaJ[j - 1]);
        }
        bool IgualAnterior() const { return MismosBits(filaI, anteriorI) && MismosBits(filaJ, anteriorJ); }
        void Marcar()
        {
            marcaI = filaI;
            marcaJ = filaJ;
        }
        bool IgualMarca() const { return MismosBits(filaI, marcaI) && MismosBits(filaJ, marcaJ); }
    } filas{*this,
            m,
            j,
            pij,
            pjj,
            std::vector<double>(m_->P[i - 1].begin(), m_->P[i - 1].begin() + m),
            std::vector<double>(m_->P[j - 1].begin(), m_->P[j - 1].begin() + m),
            std::vector<double>(m),
            std::vector<double>(m),
            {},
            {}};
    const Repeticion r = RecorrerHastaRepetir(filas, n);
    if (r.periodo > 0)
        for (long t = r.paso + 1; t <= n; ++t) {
            pij.push_back(pij[t - r.periodo]);
            pjj.push_back(pjj[t - r.periodo]);
        }

    // A chain whose rows repeat late, or not within n, leaves a sum that
    // grows as n²: say so before the wait.
    const auto estimar = [&](double segundos) {
        constexpr double kAvisarDesde = 5;
        if (!aviso_ || segundos < kAvisarDesde)
            return;
        const long cuanto = std::lround(segundos < 120 ? segundos : segundos / 60);
        aviso_("La probabilidad de primera pasada con " + std::to_string(n) + " pasos tardará unos " +
               std::to_string(cuanto) + (segundos < 120 ? " segundos" : " minutos"));
    };
    return PrimeraPasada(
        pij, pjj, n, r.periodo, [this] { ComprobarCancelar(); }, &m_->ayudante, estimar);
}

std::vector<double> Analisis::EstadoEstable(int m)
{
    Matriz100 a{};
    Vector100 b{};
    for (int i = 1; i <= m - 1; ++i) {
        for (int j = 1; j <= m; ++j)
            a[i - 1][j - 1] =
                i == j ? Almacenar(1 - static_cast<Extendido>(m_->P[j - 1][i - 1])) : -m_->P[j - 1][i - 1];
        b[i - 1] = 0;
    }
    if (m >= 1) {
        for (int j = 1; j <= m; ++j)
            a[m - 1][j - 1] = 1;
        b[m - 1] = 1;
    }
    ResolverLU(m, a, b);
    return std::vector<double>(b.begin(), b.begin() + m);
}

// The system of target t is I - P with column t replaced by the identity's.
// Elimination without pivoting treats columns 1 … t-1 exactly as it treats
// them in I - P, and column t stays the identity's column through those
// steps, so every target starts from one shared elimination of I - P and
// only redoes the steps from t on, with the same doubles. The targets are
// shared out between two threads, and their results (or errors) are then
// taken in ascending t, as one target after another would give them.
void Analisis::TiemposPrimeraPasada(int m)
{
    const Matrices& x = *m_;
    const auto sistemaLiteral = [&](int t, Matriz100& a) {
        for (int c = 1; c <= m; ++c)
            for (int r = 1; r <= m; ++r) {
                if (c == t)
                    a[r - 1][c - 1] = r == t ? 1 : 0;
                else
                    a[r - 1][c - 1] =
                        r == c ? Almacenar(1 - static_cast<Extendido>(x.P[r - 1][c - 1])) : -x.P[r - 1][c - 1];
            }
    };

    std::vector<std::vector<double>> columnas(m + 1);
    std::vector<std::exception_ptr> errores(m + 1);
    const auto trabajador = [&](int primero, int salto) {
        auto base = std::make_unique<Matriz100>();
        auto a = std::make_unique<Matriz100>();
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c)
                (*base)[r][c] = r == c ? static_cast<double>(1 - static_cast<Extendido>(x.P[r][c])) : -x.P[r][c];
        int pasosHechos = 0;
        for (int t = primero; t <= m; t += salto) {
            try {
                ComprobarCancelar();
                for (; pasosHechos < t - 1; ++pasosHechos)
                    PasoEliminacionSinComprobar(*base, m, pasosHechos);
                *a = *base;
                for (int r = 0; r < m; ++r)
                    (*a)[r][t - 1] = r == t - 1 ? 1 : 0;
                for (int k = t - 1; k < m - 1; ++k)
                    PasoEliminacionSinComprobar(*a, m, k);
                Vector100 b;
                b.fill(1);
                if (EliminacionFinita(*a, m)) {
                    SustituirLU(m, *a, b);
                } else {
                    // A value left the double range on the way: solve this
                    // target from scratch so that its error is raised exactly
                    // where a single solve raises it.
                    sistemaLiteral(t, *a);
                    ResolverLU(m, *a, b);
                }
                columnas[t].assign(b.begin(), b.begin() + m);
            } catch (...) {
                errores[t] = std::current_exception();
            }
        }
    };
    if (m >= 16 && std::thread::hardware_concurrency() > 1) {
        std::thread otro(trabajador, 2, 2);
        trabajador(1, 2);
        otro.join();
    } else {
        trabajador(1, 1);
    }
    for (int t = 1; t <= m; ++t) {
        if (errores[t])
            std::rethrow_exception(errores[t]);
        for (int r = 1; r <= m; ++r)
            m_->N[r - 1][t - 1] = columnas[t][r - 1];
    }
}

std::vector<char> Analisis::Accesible(int m)
{
    return Accesibilidad(
        m_->P, m, m_->Aux, m_->N, [this] { ComprobarCancelar(); }, &m_->ayudante);
}

// ---- The commands ----------------------------------------------------------

Salida Analisis::ComandoMatrizNEtapas(const Hoja& hoja, const std::string& etapas)
{
    Salida salida;
    if (etapas.empty() || !Validar(hoja, salida))
        return salida;
    const int n = StrToInt(etapas);
    const int m = hoja.Estados();
    PotenciaMatriz(m, n);
    salida.lineas.push_back("Matriz de probabilidades de transición de " + etapas + " etapas");
    const std::vector<std::string> tabla = LineasMatriz(m_->N, m, separador_);
    salida.lineas.insert(salida.lineas.end(), tabla.begin(), tabla.end());
    TablaExacta(opcionExacta(), hoja, separador_, salida,
                [&](const MatrizQ& P) { return PotenciaExacta(P, n, cancelar_); });
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoProbNPasos(const Hoja& hoja, const std::string& ei, const std::string& ej,
                                   const std::string& npasos)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int m = hoja.Estados();
    const Trayecto t = LeerTrayecto(ei, ej, npasos, m);
    const double p = ProbNPasos(m, t.i, t.j, t.n);
    salida.lineas.push_back("Probabilidad de ir de e" + ei + " a e" + ej + " en " + npasos +
                            " pasos = " + FormatoValor(p, separador_));
    ValorExacto(opcionExacta(), hoja, separador_, salida,
                [&](const MatrizQ& P) { return ProbNPasosExacta(P, t.i, t.j, t.n, cancelar_); });
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoPrimeraPasada(const Hoja& hoja, const std::string& ei, const std::string& ej,
                                      const std::string& npasos)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int m = hoja.Estados();
    const Trayecto t = LeerTrayecto(ei, ej, npasos, m);
    const double f = ProbPrimeraPasada(m, t.i, t.j, t.n);
    salida.lineas.push_back("Probabilidad de que el tiempo de primera pasada de e" + ei + " a e" + ej + " sean " +
                            npasos + " pasos = " + FormatoValor(f, separador_));
    ValorExacto(opcionExacta(), hoja, separador_, salida,
                [&](const MatrizQ& P) { return ProbPrimeraPasadaExacta(P, t.i, t.j, t.n, cancelar_); });
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoClasificacion(const Hoja& hoja)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int m = hoja.Estados();
    const std::vector<char> accesible = Accesible(m);
    bool irreductible = true;
    salida.lineas.push_back("Accesibilidad de estados (+ accesible) (- no accesible)");
    salida.lineas.push_back(LineaCabecera(m));
    for (int r = 0; r < m; ++r) {
        std::vector<std::string> signos;
        for (int c = 0; c < m; ++c) {
            signos.push_back(accesible[r * m + c] ? "+" : "-");
            irreductible = irreductible && accesible[r * m + c];
        }
        salida.lineas.push_back(LineaFila(r + 1, signos));
    }
    salida.lineas.push_back(irreductible ? "Cadena de Markov irreductible" : "Cadena de Markov NO irreductible");
    salida.irreductible = irreductible;
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoEstadoEstable(const Hoja& hoja)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const std::vector<double> p = EstadoEstable(hoja.Estados());
    salida.lineas.push_back("Probabilidades de transición de estado estable");
    const std::size_t primera = salida.lineas.size();
    for (std::size_t i = 0; i < p.size(); ++i)
        salida.lineas.push_back("p" + std::to_string(i + 1) + " = " + FormatoValor(p[i], separador_));
    if (exacto_) {
        VectorQ q;
        const std::string nota = IntentarExacto([&] { q = EstadoEstableExacto(LeerMatrizExacta(hoja, separador_)); });
        for (std::size_t i = 0; i < q.size() && i < p.size(); ++i)
            salida.lineas[primera + i] = ConFraccion(salida.lineas[primera + i], TextoQ(q[i], opcionExacta()));
        if (!nota.empty())
            salida.lineas.push_back(nota);
    }
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoTiemposPrimeraPasada(const Hoja& hoja)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int m = hoja.Estados();
    TiemposPrimeraPasada(m);
    salida.lineas.push_back("Tiempos esperados de primera pasada");
    const std::vector<std::string> tabla = LineasMatriz(m_->N, m, separador_);
    salida.lineas.insert(salida.lineas.end(), tabla.begin(), tabla.end());
    TablaExacta(opcionExacta(), hoja, separador_, salida,
                [&](const MatrizQ& P) { return TiemposPrimeraPasadaExactos(P, cancelar_); });
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

} // namespace quenfor
