// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"

#include "markov/LUUnit.h"
#include "markov/Producto.h"
#include "problem/Aritmetica.h"
#include "problem/Conversion.h"
#include "problem/Errors.h"
#include "problem/Validacion.h"
#include "report/NumberFormat.h"
#include "report/Tabla.h"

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

void Analisis::PotenciaMatriz(int m, int n)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            m_->Aux[i][j] = m_->N[i][j] = m_->P[i][j];
    for (int paso = 1; paso < n; ++paso) {
        ComprobarCancelar();
        Producto(m_->Aux, m_->P, m_->N, m);
        for (int i = 0; i < m; ++i)
            m_->Aux[i] = m_->N[i];
    }
}

double Analisis::ProbNPasos(int m, int i, int j, int n)
{
    PotenciaMatriz(m, n);
    return m_->N[i - 1][j - 1];
}

double Analisis::ProbPrimeraPasada(int m, int i, int j, int n)
{
    // f(n) = p_ij(n) - sum_{k=1}^{n-1} f(k) p_jj(n-k). Each f(k) and each
    // power depends on P alone, so computing them once, in the order the
    // recursion would, gives its doubles without its 2^n calls. Rows i and j
    // of the powers are all that is read, and row r of P^k is row r of
    // P^(k-1) times P.
    if (n - 1 <= 0)
        return m_->P[i - 1][j - 1];
    std::vector<double> pij{0.0}, pjj{0.0}, f{0.0}; // index k, from 1
    std::vector<double> filaI(m_->P[i - 1].begin(), m_->P[i - 1].begin() + m);
    std::vector<double> filaJ(m_->P[j - 1].begin(), m_->P[j - 1].begin() + m);
    std::vector<double> sig(m);
    for (int k = 1; k <= n; ++k) {
        if (k > 1) {
            ComprobarCancelar();
            ProductoFila(filaI.data(), m_->P, sig.data(), m);
            filaI.swap(sig);
            ProductoFila(filaJ.data(), m_->P, sig.data(), m);
            filaJ.swap(sig);
        }
        pij.push_back(filaI[j - 1]);
        pjj.push_back(filaJ[j - 1]);
        double r = pij[k];
        for (int l = 1; l < k; ++l)
            r = Almacenar(r - static_cast<Extendido>(pjj[k - l]) * f[l]);
        f.push_back(r);
    }
    return f[n];
}

std::vector<std::string> Analisis::EstadoEstable(int m)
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
    std::vector<std::string> lineas{"Probabilidades de transición de estado estable"};
    for (int i = 1; i <= m; ++i)
        lineas.push_back("p" + std::to_string(i) + " = " + FormatoValor(b[i - 1], separador_));
    return lineas;
}

std::vector<std::string> Analisis::TiemposPrimeraPasada(int m)
{
    Matriz100 a{};
    Vector100 b{};
    for (int t = 1; t <= m; ++t) {
        ComprobarCancelar();
        for (int c = 1; c <= m; ++c) {
            b[c - 1] = 1;
            for (int r = 1; r <= m; ++r) {
                if (c == t)
                    a[r - 1][c - 1] = r == t ? 1 : 0;
                else
                    a[r - 1][c - 1] = r == c ? Almacenar(1 - static_cast<Extendido>(m_->P[r - 1][c - 1]))
                                             : -m_->P[r - 1][c - 1];
            }
        }
        ResolverLU(m, a, b);
        for (int r = 1; r <= m; ++r)
            m_->N[r - 1][t - 1] = b[r - 1];
    }
    std::vector<std::string> lineas{"Tiempos esperados de primera pasada", LineaCabecera(m)};
    for (int r = 1; r <= m; ++r) {
        std::vector<std::string> celdas;
        for (int c = 1; c <= m; ++c)
            celdas.push_back(FormatoCelda(m_->N[r - 1][c - 1], separador_));
        lineas.push_back(LineaFila(r, celdas));
    }
    return lineas;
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
    salida.lineas.push_back(LineaCabecera(m));
    for (int r = 1; r <= m; ++r) {
        std::vector<std::string> celdas;
        for (int c = 1; c <= m; ++c)
            celdas.push_back(FormatoCelda(m_->N[r - 1][c - 1], separador_));
        salida.lineas.push_back(LineaFila(r, celdas));
    }
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoProbNPasos(const Hoja& hoja, const std::string& ei, const std::string& ej,
                                   const std::string& npasos)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int i = StrToInt(ei);
    const int j = StrToInt(ej);
    const int n = StrToInt(npasos);
    const int m = hoja.Estados();
    ComprobarEstado(i, m, "de origen");
    ComprobarEstado(j, m, "de destino");
    const double p = ProbNPasos(m, i, j, n);
    salida.lineas.push_back("Probabilidad de ir de e" + ei + " a e" + ej + " en " + npasos +
                            " pasos = " + FormatoValor(p, separador_));
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoPrimeraPasada(const Hoja& hoja, const std::string& ei, const std::string& ej,
                                      const std::string& npasos)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int i = StrToInt(ei);
    const int j = StrToInt(ej);
    const int n = StrToInt(npasos);
    const int m = hoja.Estados();
    ComprobarEstado(i, m, "de origen");
    ComprobarEstado(j, m, "de destino");
    const double f = ProbPrimeraPasada(m, i, j, n);
    salida.lineas.push_back("Probabilidad de que el tiempo de primera pasada de e" + ei + " a e" + ej +
                            " sean " + npasos + " pasos = " + FormatoValor(f, separador_));
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoClasificacion(const Hoja& hoja)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    const int m = hoja.Estados();
    std::vector<char> accesible(static_cast<std::size_t>(m) * m, 0);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            m_->N[i][j] = m_->Aux[i][j] = m_->P[i][j];
            if (m_->P[i][j] > 0)
                accesible[i * m + j] = 1;
        }
    // P^2 … P^101: every path of up to 100 steps is covered.
    for (int paso = 0; paso < 100; ++paso) {
        ComprobarCancelar();
        Producto(m_->Aux, m_->P, m_->N, m);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                if (m_->N[i][j] > 0)
                    accesible[i * m + j] = 1;
        for (int i = 0; i < m; ++i)
            m_->Aux[i] = m_->N[i];
    }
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
    salida.lineas = EstadoEstable(hoja.Estados());
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Analisis::ComandoTiemposPrimeraPasada(const Hoja& hoja)
{
    Salida salida;
    if (!Validar(hoja, salida))
        return salida;
    salida.lineas = TiemposPrimeraPasada(hoja.Estados());
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

} // namespace quenfor
