// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/ComandosCadena.h"

#include "markov/Absorcion.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/TextosCadena.h"
#include "markov/VarianzaPasada.h"
#include "problem/Conversion.h"

#include <functional>
#include <memory>

namespace quenfor {

namespace {

// Validates the sheet into a matrix of its own (the three working matrices
// of Analisis are left alone) and, when it passes, runs `pasos` on it.
template <typename Pasos>
Salida Ejecutar(const Hoja& hoja, char separador, Pasos&& pasos)
{
    Salida salida;
    auto p = std::make_unique<Matriz100>();
    if (!ValidarEstocastica(hoja, *p, separador, salida.mensaje)) {
        salida.estado = Salida::Estado::ValidacionFallida;
        return salida;
    }
    salida.lineas = pasos(*p, hoja.Estados());
    salida.estado = Salida::Estado::Hecho;
    return salida;
}

Salida Evolucionar(const Hoja& hoja, char separador, const std::string& pasos,
                   const std::function<std::vector<double>(int m, int& estado)>& leerInicial)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        int estado = 0;
        const std::vector<double> inicial = leerInicial(m, estado);
        const int n = StrToInt(pasos);
        const Tabla2D evolucion = Evolucion(p, m, inicial, n);
        const Estructura e = AnalizarEstructura(p, m);
        return TextoEvolucion(e, CalcularEstacionarias(p, e), inicial, estado, evolucion, separador);
    });
}

} // namespace

Salida ComandoEstructura(const Hoja& hoja, char separador)
{
    return Ejecutar(hoja, separador,
                    [](const Matriz100& p, int m) { return TextoEstructura(AnalizarEstructura(p, m)); });
}

Salida ComandoEstacionarias(const Hoja& hoja, char separador)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        const Estructura e = AnalizarEstructura(p, m);
        return TextoEstacionarias(e, CalcularEstacionarias(p, e), separador);
    });
}

Salida ComandoAbsorcion(const Hoja& hoja, char separador)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        const Estructura e = AnalizarEstructura(p, m);
        return TextoAbsorcion(e, CalcularAbsorcion(p, e), separador);
    });
}

Salida ComandoVarianzaPasada(const Hoja& hoja, char separador)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        const Estructura e = AnalizarEstructura(p, m);
        return TextoVarianzaPasada(e, CalcularVarianzaPasada(p, e), separador);
    });
}

Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::string& inicial, const std::string& pasos)
{
    if (inicial.empty() || pasos.empty())
        return {};
    return Evolucionar(hoja, separador, pasos, [&](int m, int& estado) {
        std::vector<double> p = LeerDistribucionTexto(inicial, m, separador);
        // A start on one state is named as such in the report.
        for (int j = 0; j < m; ++j)
            if (p[j] == 1)
                estado = j + 1;
        return p;
    });
}

Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::vector<std::string>& probabilidades,
                        const std::string& pasos)
{
    if (pasos.empty())
        return {};
    return Evolucionar(hoja, separador, pasos,
                       [&](int m, int&) { return LeerDistribucion(probabilidades, m, separador); });
}

} // namespace quenfor
