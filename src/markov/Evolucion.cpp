// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Evolucion.h"

#include "base/Errors.h"
#include "markov/Cadena.h"
#include "problem/Conversion.h"
#include "problem/NombresEstados.h"
#include "problem/Validacion.h"
#include "report/NumberFormat.h"

#include <Eigen/Dense>

#include <cmath>

namespace quenfor {

// Turns a typed starting point into a vector of m probabilities and carries it through the chain
// by repeated products with P. A text is first tried as one state, which gives a vector with a
// single 1; otherwise it is split into parts and read as m cells that must sum to 1. The stepping
// functions take that vector as given, without checking its length or its total, so it has to come
// from one of the readers. States count from 1 in arguments and texts, and from 0 as positions in
// the vectors.
std::vector<double> DistribucionDesdeEstado(int estado, int m)
{
    if (estado < 1 || estado > m)
        throw EEntradaNoValida("El estado de origen " + std::to_string(estado) + " no existe: los estados van de 1 a " +
                               std::to_string(m));
    std::vector<double> p(m, 0.0);
    p[estado - 1] = 1;
    return p;
}

std::vector<double> LeerDistribucion(const std::vector<std::string>& textos, int m, char separador)
{
    return LeerDistribucion(textos, NombresPorOmision(m), separador);
}

std::vector<double> LeerDistribucion(const std::vector<std::string>& textos, const std::vector<std::string>& nombres,
                                     char separador)
{
    const int m = static_cast<int>(nombres.size());
    // Checked before the loop, which reads textos[i] for every state.
    if (static_cast<int>(textos.size()) != m)
        throw EEntradaNoValida("La distribución inicial necesita " + std::to_string(m) +
                               " probabilidades, una por estado, y tiene " + std::to_string(textos.size()));
    std::vector<double> p(m);
    double suma = 0;
    for (int i = 0; i < m; ++i) {
        p[i] = LeerCelda(textos[i], separador);
        // The total alone would not catch this: -0.5 and 1.5 sum to 1.
        if (p[i] < 0)
            throw EEntradaNoValida("La probabilidad inicial de " + nombres[i] + " es negativa (" + Citar(textos[i]) +
                                   ")");
        suma += p[i];
    }
    // The same tolerance as a row of the sheet; NaN and infinities fail it.
    if (!(std::fabs(suma - 1) <= 0.000001))
        throw EEntradaNoValida("Las probabilidades iniciales suman " + FormatoValor(suma, separador) +
                               " y deben sumar 1");
    return p;
}

std::vector<std::string> PartesDistribucion(const std::string& texto)
{
    std::vector<std::string> partes;
    std::string actual;
    // The added blank closes the last part, so nothing is left to push after the loop. Runs of
    // separators make no empty parts, and a comma never splits, since it may be a decimal mark:
    // "0,5; 0,5" gives two parts.
    for (const char c : texto + " ") {
        if (c == ' ' || c == '\t' || c == ';') {
            if (!actual.empty())
                partes.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    return partes;
}

// One probability cannot share out m > 1 states, so one text is a state,
// and a mistyped one is reported as the state it was meant to be.
bool EsUnEstado(const std::vector<std::string>& partes, int m) { return partes.size() == 1 && m > 1; }

std::optional<int> EstadoDeInicio(const std::string& texto, const std::vector<std::string>& nombres)
{
    const std::vector<std::string> partes = PartesDistribucion(texto);
    // With a single state, "1" is not taken here and goes on to be read as a probability.
    if (EsUnEstado(partes, static_cast<int>(nombres.size())))
        return LeerEstado(partes.front(), nombres);
    // A name with blanks was split like a list, so the whole text is compared before it is treated
    // as probabilities; a matching name wins.
    if (partes.size() > 1) {
        const std::string entero = RecortarNombre(texto);
        for (std::size_t i = 0; i < nombres.size(); ++i)
            if (nombres[i] == entero)
                return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

std::vector<double> LeerDistribucionTexto(const std::string& texto, const std::vector<std::string>& nombres,
                                          char separador)
{
    if (const std::optional<int> estado = EstadoDeInicio(texto, nombres))
        return DistribucionDesdeEstado(*estado, static_cast<int>(nombres.size()));
    return LeerDistribucion(PartesDistribucion(texto), nombres, separador);
}

std::vector<double> LeerDistribucionTexto(const std::string& texto, int m, char separador)
{
    return LeerDistribucionTexto(texto, NombresPorOmision(m), separador);
}

namespace {

// Every row needs a nonzero sum. A row of three 0.333333 sums to 0.999999; if all rows were like
// that, 10000 steps without the division would shrink the total to about 0.99.
Eigen::MatrixXd FilasNormalizadas(const Matriz100& P, int m)
{
    Eigen::MatrixXd p(m, m);
    for (int i = 0; i < m; ++i) {
        double suma = 0;
        for (int j = 0; j < m; ++j)
            suma += P[i][j];
        for (int j = 0; j < m; ++j)
            p(i, j) = P[i][j] / suma;
    }
    return p;
}

} // namespace

Tabla2D Evolucion(const Matriz100& P, int m, const std::vector<double>& inicial, int n)
{
    if (n < 0 || n > kMaxPasosEvolucion)
        throw EEntradaNoValida("El número de pasos debe estar entre 0 y " + std::to_string(kMaxPasosEvolucion));
    const Eigen::MatrixXd p = FilasNormalizadas(P, m);
    Tabla2D res(n + 1, m);
    Eigen::RowVectorXd x = Eigen::Map<const Eigen::RowVectorXd>(inicial.data(), m);
    Eigen::RowVectorXd sig(m);
    for (int k = 0;; ++k) {
        Eigen::Map<Eigen::RowVectorXd>(&res(k, 0), m) = x;
        // Leaving before the product gives n products for n + 1 rows; n = 0 stores just the
        // initial distribution.
        if (k == n)
            break;
        // noalias writes straight into sig, which is valid because sig and x are separate buffers;
        // the swap then makes the new distribution current without copying it.
        sig.noalias() = x * p;
        x.swap(sig);
    }
    ComprobarFinitos(res.v);
    return res;
}

std::vector<double> DistribucionTrasPasos(const Matriz100& P, int m, const std::vector<double>& inicial, int n)
{
    Eigen::MatrixXd p = FilasNormalizadas(P, m);
    Eigen::RowVectorXd x = Eigen::Map<const Eigen::RowVectorXd>(inicial.data(), m);
    // Step by step while that is cheaper than squaring m × m matrices.
    if (n <= 2 * m) {
        for (int k = 0; k < n; ++k)
            x = (x * p).eval();
    } else {
        // Reads n in binary, lowest bit first, while p runs through P, P², P⁴… With m = 4 and n =
        // 13 = 1 + 4 + 8, x is multiplied by P, P⁴ and P⁸; the order is free because powers of one
        // matrix commute.
        for (int k = n; k > 0; k >>= 1) {
            if (k & 1)
                x = (x * p).eval();
            // The highest bit has been used when k is 1, so another squaring would be wasted.
            if (k > 1)
                p = (p * p).eval();
        }
    }
    return std::vector<double>(x.data(), x.data() + m);
}

} // namespace quenfor
