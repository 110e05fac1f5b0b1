// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"

#include "markov/Cadena.h"
#include "markov/Planteamiento.h"
#include "markov/Clasificacion.h"
#include "markov/FraccionesInforme.h"
#include "markov/LUUnit.h"
#include "markov/PrimeraPasada.h"
#include "markov/Producto.h"
#include "markov/Repeticion.h"
#include "base/Aritmetica.h"
#include "problem/Conversion.h"
#include "problem/NombresEstados.h"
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

// The i, j and n texts of the two i→j commands, converted in that order (a
// state by number or by name, LeerEstado), then the two states checked
// against the sheet.
Trayecto LeerTrayecto(const std::vector<std::string>& v, const std::vector<std::string>& nombres)
{
    const int m = static_cast<int>(nombres.size());
    const Trayecto t{LeerEstado(v.at(0), nombres), LeerEstado(v.at(1), nombres), StrToInt(v.at(2))};
    ComprobarEstado(t.i, m, "de origen");
    ComprobarEstado(t.j, m, "de destino");
    return t;
}

// The exact part of a command whose answer is one value on the last line:
// its fraction goes after the decimal, or a note follows when it cannot.
void ValorExacto(const Cadena& cadena, const OpcionExacta& opcion, Salida& salida,
                 const std::function<mpq_class(const MatrizQ&)>& calculo)
{
    if (!opcion.activa)
        return;
    mpq_class q;
    const std::string nota = IntentarExacto([&] { q = calculo(cadena.Exacta()); }, cadena.Nombres());
    if (nota.empty())
        salida.lineas.back() = ConFraccion(salida.lineas.back(), TextoQ(q, opcion));
    else
        salida.lineas.push_back(nota);
}

// A table of decimals over all the states, then, with the option on, the
// same table in fractions below it, or a note.
void TablaConFracciones(const Cadena& cadena, const Contexto& x, const Matriz100& decimales, Salida& salida,
                        const std::function<MatrizQ(const MatrizQ&)>& calculo)
{
    const TablaInforme tabla = TablaMatriz(decimales, cadena.Nombres(), x.separador);
    const std::vector<std::string> lineas = tabla.Lineas();
    salida.lineas.insert(salida.lineas.end(), lineas.begin(), lineas.end());
    if (!x.exacta.activa)
        return;
    MatrizQ q;
    const std::string nota = IntentarExacto([&] { q = calculo(cadena.Exacta()); }, cadena.Nombres());
    if (!nota.empty()) {
        salida.lineas.push_back(nota);
        return;
    }
    const std::vector<std::string> fracciones = LineasTablaFracciones(tabla, CeldasQ(q, x.exacta));
    salida.lineas.insert(salida.lineas.end(), fracciones.begin(), fracciones.end());
}

Salida Hecho(Salida salida)
{
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

} // namespace

Analisis::Analisis(char separador) : m_(std::make_unique<Matrices>()), separador_(separador) {}

void Analisis::ComprobarCancelar() const
{
    if (cancelar_ && cancelar_->load(std::memory_order_relaxed))
        throw ECancelado();
}

Contexto Analisis::ContextoCon(std::vector<std::string> valores)
{
    return Contexto{.separador = separador_,
                    .exacta = opcionExacta(),
                    .planteamiento = planteamiento_,
                    .valores = std::move(valores),
                    .completo = completo_,
                    .analisis = this};
}

void Analisis::CargarP(const Matriz100& P, int m)
{
    for (int i = 0; i < m; ++i)
        std::copy_n(P[i].begin(), m, m_->P[i].begin());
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
        const DosFilasPorP& producto;
        int m, j;
        std::vector<double>&pij, &pjj;
        std::vector<double> filaI, filaJ, anteriorI, anteriorJ, marcaI, marcaJ;
        void Avanzar()
        {
            analisis.ComprobarCancelar();
            producto.Multiplicar(filaI.data(), filaJ.data(), anteriorI.data(), anteriorJ.data());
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
    };
    const DosFilasPorP producto(m_->P, m);
    DosFilas filas{*this,
                   producto,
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
        if (segundos < kAvisarDesde)
            return;
        const long cuanto = std::lround(segundos < 120 ? segundos : segundos / 60);
        Avisar("La probabilidad de primera pasada con " + std::to_string(n) + " pasos tardará unos " +
               std::to_string(cuanto) + (segundos < 120 ? " segundos" : " minutos"));
    };
    return PrimeraPasada(
        pij, pjj, n, r.periodo, [this] { ComprobarCancelar(); }, &m_->ayudante, estimar);
}

// The shortcuts of FilaPotencia and ProbPrimeraPasada give exactly the
// doubles of the plain steps, so a series of every n takes the plain steps:
// one product of rows i and j by P per step, and the first-passage
// recursion as written, which keeps every f(k).
std::vector<double> Analisis::SerieProbNPasos(int m, int i, int j, int n)
{
    std::vector<double> fila(m_->P[i - 1].begin(), m_->P[i - 1].begin() + m), siguiente(m), serie;
    serie.reserve(n > 0 ? n : 0);
    for (int k = 1; k <= n; ++k) {
        if (k > 1) {
            ComprobarCancelar();
            ProductoFila(fila.data(), m_->P, siguiente.data(), m);
            fila.swap(siguiente);
        }
        serie.push_back(fila[j - 1]);
    }
    return serie;
}

std::vector<double> Analisis::SeriePrimeraPasada(int m, int i, int j, int n)
{
    const std::vector<double> pij = SerieProbNPasos(m, i, j, n), pjj = SerieProbNPasos(m, j, j, n);
    std::vector<double> f(pij.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
        ComprobarCancelar();
        double r = pij[k];
        for (std::size_t l = 0; l < k; ++l)
            r = Almacenar(r - static_cast<Extendido>(pjj[k - l - 1]) * f[l]);
        f[k] = r;
    }
    return f;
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
// shared out between the two cores, and their results (or errors) are then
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
        // Whether the entries of `base` that no later step changes are all
        // finite: row 0 from the start, then after step k its multipliers
        // and row k + 1. A target's system holds those, and only its own
        // block needs the check; else the whole system is checked.
        bool baseFinita = TodosFinitos((*base)[0].data(), m);
        int pasosHechos = 0;
        for (int t = primero; t <= m; t += salto) {
            try {
                ComprobarCancelar();
                for (; pasosHechos < t - 1; ++pasosHechos) {
                    const int k = pasosHechos;
                    PasoEliminacionSinComprobar(*base, m, k);
                    for (int r = k + 1; r < m; ++r)
                        baseFinita = baseFinita && std::isfinite((*base)[r][k]);
                    baseFinita = baseFinita && TodosFinitos((*base)[k + 1].data() + k + 1, m - k - 1);
                }
                *a = *base;
                for (int r = 0; r < m; ++r)
                    (*a)[r][t - 1] = r == t - 1 ? 1 : 0;
                for (int k = t - 1; k < m - 1; ++k)
                    PasoEliminacionSinComprobar(*a, m, k);
                Vector100 b;
                b.fill(1);
                bool finita = baseFinita;
                for (int r = t; r < m && finita; ++r)
                    finita = TodosFinitos((*a)[r].data() + t, m - t);
                if (baseFinita ? finita : EliminacionFinita(*a, m)) {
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
        // The analysis's one second core, the products' too; every target's
        // error is caught into `errores`, so the task always ends.
        m_->ayudante.Encargar([&] {
            trabajador(2, 2);
            return true;
        });
        trabajador(1, 2);
        m_->ayudante.Esperar();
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

namespace {

// The working matrices of the command's context, with the chain's P loaded.
Analisis& Cargada(const Cadena& cadena, const Contexto& x)
{
    x.analisis->CargarP(cadena.P(), cadena.Estados());
    return *x.analisis;
}

// How the line of an i→j command names a state: by its name, or, while it
// keeps its default name and was typed as a number, "e" and the text as
// typed, as the line always read.
std::string EstadoEnLinea(const Cadena& cadena, int estado, const std::string& texto)
{
    const std::string& nombre = cadena.Nombre(estado - 1);
    if (nombre != NombrePorOmision(estado))
        return nombre;
    try {
        StrToInt(texto);
        return "e" + texto;
    } catch (const EConvertError&) {
        return nombre;
    }
}

// The two i→j commands: one value from i, j and n, its line, its fraction.
// `titulo` makes the line's start from the two states' names and the steps.
template <typename Titulo, typename Calculo, typename CalculoExacto>
Salida ComandoTrayecto(const Cadena& cadena, const Contexto& x, Titulo titulo, Calculo calculo,
                       CalculoExacto calculoExacto)
{
    Analisis& a = Cargada(cadena, x);
    const int m = cadena.Estados();
    const Trayecto t = LeerTrayecto(x.valores, cadena.Nombres());
    const double valor = (a.*calculo)(m, t.i, t.j, t.n);
    Salida salida;
    const auto& v = x.valores;
    salida.lineas.push_back(titulo(EstadoEnLinea(cadena, t.i, v.at(0)), EstadoEnLinea(cadena, t.j, v.at(1)), v.at(2)) +
                            FormatoValor(valor, x.separador));
    ValorExacto(cadena, x.exacta, salida,
                [&](const MatrizQ& P) { return calculoExacto(P, t.i, t.j, t.n, x.exacta.cancelar); });
    return Hecho(std::move(salida));
}

// "p3" for state 3 while it keeps its default name, "p(AAA)" once named.
} // namespace

Salida ComandoMatrizNEtapas(const Cadena& cadena, const Contexto& x)
{
    Analisis& a = Cargada(cadena, x);
    const std::string& etapas = x.valores.at(0);
    const int n = StrToInt(etapas);
    a.PotenciaMatriz(cadena.Estados(), n);
    Salida salida;
    salida.lineas.push_back("Matriz de probabilidades de transición de " + etapas + " etapas");
    TablaConFracciones(cadena, x, a.MatrizN(), salida,
                       [&](const MatrizQ& P) { return PotenciaExacta(P, n, x.exacta.cancelar); });
    return Hecho(std::move(salida));
}

Salida ComandoProbNPasos(const Cadena& cadena, const Contexto& x)
{
    const auto titulo = [](const std::string& i, const std::string& j, const std::string& n) {
        return "Probabilidad de ir de " + i + " a " + j + " en " + n + " pasos = ";
    };
    return ComandoTrayecto(cadena, x, titulo, &Analisis::ProbNPasos, ProbNPasosExacta);
}

Salida ComandoPrimeraPasada(const Cadena& cadena, const Contexto& x)
{
    const auto titulo = [](const std::string& i, const std::string& j, const std::string& n) {
        return "Probabilidad de que el tiempo de primera pasada de " + i + " a " + j + " sean " + n + " pasos = ";
    };
    return ComandoTrayecto(cadena, x, titulo, &Analisis::ProbPrimeraPasada, ProbPrimeraPasadaExacta);
}

Salida ComandoClasificacion(const Cadena& cadena, const Contexto& x)
{
    Analisis& a = Cargada(cadena, x);
    const int m = cadena.Estados();
    const std::vector<char> accesible = a.Accesible(m);
    bool irreductible = true;
    TablaInforme signos{.esquina = "", .columnas = cadena.Nombres(), .filas = cadena.Nombres(), .celdas = {}};
    for (int r = 0; r < m; ++r) {
        signos.celdas.emplace_back();
        for (int c = 0; c < m; ++c) {
            signos.celdas.back().push_back(accesible[r * m + c] ? "+" : "-");
            irreductible = irreductible && accesible[r * m + c];
        }
    }
    Salida salida;
    salida.lineas = signos.Lineas();
    salida.lineas.insert(salida.lineas.begin(), "Accesibilidad de estados (+ accesible) (- no accesible)");
    salida.lineas.push_back(irreductible ? "Cadena de Markov irreductible" : "Cadena de Markov NO irreductible");
    salida.irreductible = irreductible;
    return Hecho(std::move(salida));
}

Salida ComandoEstadoEstable(const Cadena& cadena, const Contexto& x)
{
    const std::vector<double> p = Cargada(cadena, x).EstadoEstable(cadena.Estados());
    Salida salida;
    salida.lineas.push_back("Probabilidades de transición de estado estable");
    const std::size_t primera = salida.lineas.size();
    for (std::size_t i = 0; i < p.size(); ++i)
        salida.lineas.push_back(ProbabilidadDe(cadena, static_cast<int>(i)) + " = " + FormatoValor(p[i], x.separador));
    if (x.exacta.activa) {
        VectorQ q;
        const std::string nota = IntentarExacto([&] { q = EstadoEstableExacto(cadena.Exacta()); }, cadena.Nombres());
        for (std::size_t i = 0; i < q.size() && i < p.size(); ++i)
            salida.lineas[primera + i] = ConFraccion(salida.lineas[primera + i], TextoQ(q[i], x.exacta));
        if (!nota.empty())
            salida.lineas.push_back(nota);
    }
    if (x.planteamiento)
        AnadirPlanteamiento(salida.lineas, PlanteamientoEstacionaria(cadena, cadena.estructura(), false));
    return Hecho(std::move(salida));
}

Salida ComandoTiemposPrimeraPasada(const Cadena& cadena, const Contexto& x)
{
    Analisis& a = Cargada(cadena, x);
    a.TiemposPrimeraPasada(cadena.Estados());
    Salida salida;
    salida.lineas.push_back("Tiempos esperados de primera pasada");
    TablaConFracciones(cadena, x, a.MatrizN(), salida,
                       [&](const MatrizQ& P) { return TiemposPrimeraPasadaExactos(P, x.exacta.cancelar); });
    return Hecho(std::move(salida));
}

} // namespace quenfor
