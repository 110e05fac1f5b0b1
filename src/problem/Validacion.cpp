// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Validacion.h"

#include "base/Aritmetica.h"
#include "problem/Conversion.h"
#include "base/Errors.h"
#include "problem/NombresEstados.h"

#include <cmath>

namespace quenfor {

namespace {

// The text with its first comma made a point, or else its first point a
// comma.
std::string OtroSeparador(std::string s)
{
    if (const auto coma = s.find(','); coma != std::string::npos)
        s[coma] = '.';
    else if (const auto punto = s.find('.'); punto != std::string::npos)
        s[punto] = ',';
    return s;
}

} // namespace

std::string NormalizarDecimal(const std::string& texto, char separador)
{
    try {
        StrToFloat(texto, separador);
        return texto;
    } catch (const EConvertError&) {
    }
    return OtroSeparador(texto);
}

double LeerCelda(const std::string& texto, char separador)
{
    const auto barra = texto.find('/');
    if (barra != std::string::npos) {
        const Extendido a = StrToInt(texto.substr(0, barra));
        const Extendido b = StrToInt(texto.substr(barra + 1));
        return Dividir(a, b);
    }
    // NormalizarDecimal's rule without converting twice: the text as typed,
    // and only if it is not a number, the one with the other separator.
    try {
        return StrToFloat(texto, separador);
    } catch (const EConvertError&) {
    }
    return StrToFloat(OtroSeparador(texto), separador);
}

void LeerMatriz(const Hoja& hoja, Matriz100& MatrizP, char separador)
{
    const int n = hoja.RowCount() - 1;
    const int columnas = hoja.ColCount() - 1;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= columnas; ++j) {
            MatrizP[i - 1][j - 1] = LeerCelda(hoja.Celda(j, i), separador);
        }
    }
}

bool ValidarMatriz(const Hoja& hoja, Matriz100& MatrizP, char separador, std::string& mensaje)
{
    LeerMatriz(hoja, MatrizP, separador);
    const int n = hoja.RowCount() - 1;
    std::string lista;
    int fallos = 0;
    for (int i = 1; i <= n; ++i) {
        // A running sum beyond the double range is an overflow error, not a
        // failing row.
        double suma = 0;
        for (int j = 1; j <= n; ++j)
            suma = Almacenar(static_cast<Extendido>(suma) + MatrizP[i - 1][j - 1]);
        const double diferencia = std::fabs(suma - 1);
        if (!(diferencia <= 0.000001)) {
            lista += " " + NombreEstado(hoja, i);
            ++fallos;
        }
    }
    if (lista.empty()) {
        mensaje.clear();
        return true;
    }
    mensaje = (fallos == 1 ? "Las probabilidades de transición de 1 paso del estado"
                           : "Las probabilidades de transición de 1 paso de los estados") +
              lista + " no suman 1";
    return false;
}

} // namespace quenfor
