// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"

#include "markov/FraccionesInforme.h"
#include "markov/LUUnit.h"
#include "markov/Producto.h"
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

// The powers P, P², P³… are computed by a deterministic product, so they form
// a sequence of finite states: once a computed power equals an earlier one
// bit for bit, the sequence repeats from there on and P^n is known without
// the remaining products. Brent's method finds the repeat with one saved
// power; chains that converge repeat after a few hundred products.
void Analisis::PotenciaMatriz(int m, int n)
{
    Matrices& x = *m_;
    Copiar(x.P, x.Aux, m);
    Copiar(x.P, x.N, m);
    if (n - 1 <= 0)
        return;
    Copiar(x.Aux, x.Marca, m);
    long marca = 1, ventana = 1;
    for (long k = 1; k < n;) {
        ComprobarCancelar();
        Producto(x.Aux, x.P, x.N, m);
        Copiar(x.N, x.Aux, m);
        ++k;
        if (k < n && Iguales(x.Aux, x.Marca, m)) {
            for (long quedan = (n - k) % (k - marca); quedan > 0; --quedan) {
                ComprobarCancelar();
                Producto(x.Aux, x.P, x.N, m);
                Copiar(x.N, x.Aux, m);
            }
            return;
        }
        if (k - marca == ventana) {
            Copiar(x.Aux, x.Marca, m);
            marca = k;
            ventana *= 2;
        }
    }
}

// Row i of P^k is row i of P^(k-1) times P, so the powers' row i alone is a
// sequence of its own, computed and shortened like PotenciaMatriz's.
std::vector<double> Analisis::FilaPotencia(int m, int i, int n)
{
    std::vector<double> fila(m_->P[i - 1].begin(), m_->P[i - 1].begin() + m), sig(m);
    std::vector<double> marca = fila;
    long posMarca = 1, ventana = 1;
    for (long k = 1; k < n;) {
        ComprobarCancelar();
        ProductoFila(fila.data(), m_->P, sig.data(), m);
        fila.swap(sig);
        ++k;
        if (k < n && fila == marca) {
            for (long quedan = (n - k) % (k - posMarca); quedan > 0; --quedan) {
                ProductoFila(fila.data(), m_->P, sig.data(), m);
                fila.swap(sig);
            }
            break;
        }
        if (k - posMarca == ventana) {
            marca = fila;
            posMarca = k;
            ventana *= 2;
        }
    }
    return fila;
}

double Analisis::ProbNPasos(int m, int i, int j, int n)
{
    return FilaPotencia(m, i, n)[j - 1];
}

double Analisis::ProbPrimeraPasada(int m, int i, int j, int n)
{
    // f(n) = p_ij(n) - sum_{k=1}^{n-1} f(k)·p_jj(n-k). Each f(k) and each
    // power depends on P alone, so computing them once, in the order the
    // recursion would, gives its doubles without its 2^n calls. Rows i and j
    // of the powers are all that is read.
    if (n - 1 <= 0)
        return m_->P[i - 1][j - 1];

    // p_ij(k) and p_jj(k) for k = 1 … n (index 0 unused); the pair of rows
    // repeats like the powers do, and then so do the two sequences.
    std::vector<double> pij{0.0}, pjj{0.0};
    std::vector<double> filaI(m_->P[i - 1].begin(), m_->P[i - 1].begin() + m);
    std::vector<double> filaJ(m_->P[j - 1].begin(), m_->P[j - 1].begin() + m);
    std::vector<double> sig(m), marcaI = filaI, marcaJ = filaJ;
    long posMarca = 1, ventana = 1;
    for (long k = 1;; ++k) {
        pij.push_back(filaI[j - 1]);
        pjj.push_back(filaJ[j - 1]);
        if (k == n)
            break;
        if (k > 1 && filaI == marcaI && filaJ == marcaJ) {
            const long periodo = k - posMarca;
            for (long t = k + 1; t <= n; ++t) {
                pij.push_back(pij[t - periodo]);
                pjj.push_back(pjj[t - periodo]);
            }
            break;
        }
        if (k > 1 && k - posMarca == ventana) {
            marcaI = filaI;
            marcaJ = filaJ;
            posMarca = k;
            ventana *= 2;
        }
        ComprobarCancelar();
        ProductoFila(filaI.data(), m_->P, sig.data(), m);
        filaI.swap(sig);
        ProductoFila(filaJ.data(), m_->P, sig.data(), m);
        filaJ.swap(sig);
    }

    // Each f(k) is one running difference, rounded to double after every
    // term. Four consecutive k advance together through the terms they
    // share, which lets the extended-precision work overlap; the few terms
    // that need a just-finished f(l) follow in ascending l.
    std::vector<double> f(static_cast<std::size_t>(n) + 1, 0.0);
    constexpr int kJuntos = 4;
    for (long k0 = 1; k0 <= n; k0 += kJuntos) {
        if ((k0 & 255) == 1)
            ComprobarCancelar();
        const int cuantos = static_cast<int>(std::min<long>(kJuntos, n - k0 + 1));
        double r[kJuntos] = {0, 0, 0, 0};
        for (int t = 0; t < cuantos; ++t)
            r[t] = pij[k0 + t];
        if (cuantos == kJuntos) {
            const double* q = pjj.data() + k0;
            for (long l = 1; l < k0; ++l) {
                const Extendido fl = f[l];
                r[0] = static_cast<double>(r[0] - q[0 - l] * fl);
                r[1] = static_cast<double>(r[1] - q[1 - l] * fl);
                r[2] = static_cast<double>(r[2] - q[2 - l] * fl);
                r[3] = static_cast<double>(r[3] - q[3 - l] * fl);
            }
        } else {
            for (int t = 0; t < cuantos; ++t)
                for (long l = 1; l < k0; ++l)
                    r[t] = static_cast<double>(r[t] - static_cast<Extendido>(pjj[k0 + t - l]) * f[l]);
        }
        for (int t = 0; t < cuantos; ++t) {
            for (int u = 0; u < t; ++u)
                r[t] = static_cast<double>(r[t] - static_cast<Extendido>(pjj[t - u]) * f[k0 + u]);
            // A difference that left the double range stays infinite or NaN
            // through the rest of its terms, so one check per f(k) reports it.
            if (!std::isfinite(r[t]))
                throw EOverflow();
            f[k0 + t] = r[t];
        }
    }
    return f[n];
}

std::vector<double> Analisis::EstadoEstable(int m)
{
    Matriz100 a{};
    Vector100 b{};
    for (int i = 1; i <= m - 1; ++i) {
        for (int j = 1; j <= m; ++j)
            a[i - 1][j - 1] = i == j ? Almacenar(1 - static_cast<Extendido>(m_->P[j - 1][i - 1]))
                                     : -m_->P[j - 1][i - 1];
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
                    a[r - 1][c - 1] = r == c ? Almacenar(1 - static_cast<Extendido>(x.P[r - 1][c - 1]))
                                             : -x.P[r - 1][c - 1];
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

// Entry (i, j) is set when some power P^1 … P^101 has a strictly positive
// entry (i, j): every path of up to 100 steps is covered.
std::vector<char> Analisis::Accesible(int m)
{
    std::vector<char> accesible(static_cast<std::size_t>(m) * m, 0);
    const Matrices& x = *m_;

    // With no negative entry, the computed sums never cancel, and with no
    // positive entry below 2^(-1000/101) a path of 101 steps cannot underflow
    // to zero nor can anything overflow: then a computed entry of P^k is
    // positive exactly when a path of k steps exists, and a graph search
    // gives the same signs as the 100 products.
    bool grafo = true;
    for (int i = 0; i < m && grafo; ++i)
        for (int j = 0; j < m && grafo; ++j) {
            const double p = x.P[i][j];
            grafo = p == 0 || (p > 0 && 101 * std::log2(p) > -1000);
        }
    if (grafo) {
        std::vector<int> pendientes;
        for (int origen = 0; origen < m; ++origen) {
            char* fila = &accesible[static_cast<std::size_t>(origen) * m];
            pendientes.assign(1, origen);
            while (!pendientes.empty()) {
                const int k = pendientes.back();
                pendientes.pop_back();
                for (int j = 0; j < m; ++j)
                    if (x.P[k][j] > 0 && !fila[j]) {
                        fila[j] = 1;
                        pendientes.push_back(j);
                    }
            }
        }
        return accesible;
    }

    Copiar(x.P, m_->Aux, m);
    Copiar(x.P, m_->N, m);
    const auto marcar = [&](const Matriz100& potencia) {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                if (potencia[i][j] > 0)
                    accesible[static_cast<std::size_t>(i) * m + j] = 1;
    };
    marcar(x.P);
    for (int paso = 0; paso < 100; ++paso) {
        ComprobarCancelar();
        Producto(m_->Aux, m_->P, m_->N, m);
        marcar(m_->N);
        Copiar(m_->N, m_->Aux, m);
    }
    return accesible;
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
    TablaExacta(opcionExacta(), hoja, separador_, salida, [&](const MatrizQ& P) { return PotenciaExacta(P, n, cancelar_); });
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
    ValorExacto(opcionExacta(), hoja, separador_, salida, [&](const MatrizQ& P) { return ProbNPasosExacta(P, t.i, t.j, t.n, cancelar_); });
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
    salida.lineas.push_back("Probabilidad de que el tiempo de primera pasada de e" + ei + " a e" + ej +
                            " sean " + npasos + " pasos = " + FormatoValor(f, separador_));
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
    TablaExacta(opcionExacta(), hoja, separador_, salida, [&](const MatrizQ& P) { return TiemposPrimeraPasadaExactos(P, cancelar_); });
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

} // namespace quenfor
