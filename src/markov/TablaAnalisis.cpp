// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaAnalisis.h"

#include "markov/ComandosCadena.h"

namespace quenfor {

const char* MarcadorParametro(Parametro parametro)
{
    switch (parametro) {
    case Parametro::EstadoOrigen:
        return "I";
    case Parametro::EstadoDestino:
        return "J";
    case Parametro::Pasos:
    case Parametro::Etapas:
        return "N";
    case Parametro::DistribucionInicial:
        return "D";
    }
    return "?";
}

const char* NombreParametro(Parametro parametro)
{
    switch (parametro) {
    case Parametro::EstadoOrigen:
        return "Estado de origen";
    case Parametro::EstadoDestino:
        return "Estado de destino";
    case Parametro::Pasos:
        return "Número de pasos";
    case Parametro::Etapas:
        return "Número de etapas";
    case Parametro::DistribucionInicial:
        return "Distribución inicial";
    }
    return "?";
}

bool Cumple(Requisito requisito, const EstadoCadena& estado)
{
    switch (requisito) {
    case Requisito::Ninguno:
        return true;
    case Requisito::CadenaIrreductible:
        return estado.irreductible.value_or(false);
    }
    return false;
}

std::string MotivoRechazo(Requisito requisito)
{
    switch (requisito) {
    case Requisito::Ninguno:
        break;
    case Requisito::CadenaIrreductible:
        return "La cadena no es irreductible: las probabilidades de estado estable y los tiempos esperados de "
               "primera pasada solo se calculan para cadenas irreductibles";
    }
    return {};
}

namespace {

// The batch tool gives the initial distribution as one text; the window's
// dialog gives either that or the m cells of the distribution. The steps
// come last in both.
Salida EjecutarEvolucion(Analisis& a, const Hoja& h, const std::vector<std::string>& v)
{
    if (v.size() < 2)
        return {};
    if (v.size() == 2)
        return ComandoEvolucion(h, a.separador(), v[0], v[1], a.opcionExacta());
    return ComandoEvolucion(h, a.separador(), std::vector<std::string>(v.begin(), v.end() - 1), v.back(),
                            a.opcionExacta());
}

} // namespace

const std::vector<EntradaAnalisis>& TablaAnalisis()
{
    using P = Parametro;
    using V = std::vector<std::string>;
    static const std::vector<EntradaAnalisis> tabla = {
        {
            .objeto = "ClasificacindelaCadenadeMarkov1",
            .texto = "&Clasificación de la Cadena de Markov",
            .menu = MenuAnalisis::Resolver,
            .palabra = "classify",
            .ayuda = "Clasificación de la Cadena de Markov",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h, const V&) { return a.ComandoClasificacion(h); },
        },
        {
            .objeto = "Probabilidadesdetransicindeestadoestable1",
            .texto = "&Probabilidades de transición de estado estable",
            .menu = MenuAnalisis::Resolver,
            .palabra = "steady",
            .ayuda = "Probabilidades de transición de estado estable",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::CadenaIrreductible,
            .ejecutar = [](Analisis& a, const Hoja& h, const V&) { return a.ComandoEstadoEstable(h); },
        },
        {
            .objeto = "Probabilidaddeirdeiajennpasos1",
            .texto = "Probabilidad de &ir de i a j en n pasos ...",
            .menu = MenuAnalisis::Resolver,
            .palabra = "prob",
            .ayuda = "Probabilidad de ir de eI a eJ en N pasos",
            .parametros = {P::EstadoOrigen, P::EstadoDestino, P::Pasos},
            .dialogo = Dialogo::DeIaJ,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h, const V& v) { return a.ComandoProbNPasos(h, v[0], v[1], v[2]); },
        },
        {
            .objeto = "Matriz1",
            .texto = "&Matriz de probabilidades de transición de n etapas ...",
            .menu = MenuAnalisis::Resolver,
            .palabra = "matrix",
            .ayuda = "Matriz de probabilidades de transición de N etapas",
            .parametros = {P::Etapas},
            .dialogo = Dialogo::CajaDeTexto,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h, const V& v) { return a.ComandoMatrizNEtapas(h, v[0]); },
        },
        {
            .objeto = "Probabilidaddequeeltiempodeprimerapasadadeiajsean1",
            .texto = "Probabilidad de que el tiempo de primera pasada de i a j sea n ...",
            .menu = MenuAnalisis::Resolver,
            .palabra = "first-passage",
            .ayuda = "Probabilidad de que el tiempo de primera pasada de eI a eJ sea N",
            .parametros = {P::EstadoOrigen, P::EstadoDestino, P::Pasos},
            .dialogo = Dialogo::PrimeraPasada,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h,
                           const V& v) { return a.ComandoPrimeraPasada(h, v[0], v[1], v[2]); },
        },
        {
            .objeto = "Tiemposesperadosdeprimerapasada1",
            .texto = "&Tiempos esperados de primera pasada",
            .menu = MenuAnalisis::Resolver,
            .palabra = "mean-times",
            .ayuda = "Tiempos esperados de primera pasada",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::CadenaIrreductible,
            .ejecutar = [](Analisis& a, const Hoja& h, const V&) { return a.ComandoTiemposPrimeraPasada(h); },
        },
        {
            .objeto = "Estructuradelacadena1",
            .texto = "&Estructura de la cadena",
            .menu = MenuAnalisis::Analisis,
            .palabra = "structure",
            .ayuda = "Estructura de la cadena: clases, periodos, estados absorbentes",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h, const V&) { return ComandoEstructura(h, a.separador()); },
        },
        {
            .objeto = "Distribucionesestacionarias1",
            .texto = "&Distribuciones estacionarias",
            .menu = MenuAnalisis::Analisis,
            .palabra = "stationary",
            .ayuda = "Distribuciones estacionarias y fracción del tiempo a la larga",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h,
                           const V&) { return ComandoEstacionarias(h, a.separador(), a.opcionExacta()); },
        },
        {
            .objeto = "Anlisisdeabsorcin1",
            .texto = "&Análisis de absorción",
            .menu = MenuAnalisis::Analisis,
            .palabra = "absorption",
            .ayuda = "Análisis de absorción: visitas, pasos y clase cerrada final",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h,
                           const V&) { return ComandoAbsorcion(h, a.separador(), a.opcionExacta()); },
        },
        {
            .objeto = "Varianzadelostiemposdeprimerapasada1",
            .texto = "&Varianza de los tiempos de primera pasada",
            .menu = MenuAnalisis::Analisis,
            .palabra = "fpt-variance",
            .ayuda = "Varianza de los tiempos de primera pasada",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .ejecutar = [](Analisis& a, const Hoja& h,
                           const V&) { return ComandoVarianzaPasada(h, a.separador(), a.opcionExacta()); },
        },
        {
            .objeto = "Evolucindeladistribucin1",
            .texto = "Ev&olución de la distribución...",
            .menu = MenuAnalisis::Analisis,
            .palabra = "distribution",
            .ayuda = "Evolución de la distribución desde D durante N pasos",
            .parametros = {P::DistribucionInicial, P::Pasos},
            .dialogo = Dialogo::Distribucion,
            .requisito = Requisito::Ninguno,
            .ejecutar = EjecutarEvolucion,
        },
    };
    return tabla;
}

const EntradaAnalisis* BuscarPorPalabra(const std::string& palabra)
{
    for (const EntradaAnalisis& entrada : TablaAnalisis())
        if (palabra == entrada.palabra)
            return &entrada;
    return nullptr;
}

} // namespace quenfor
