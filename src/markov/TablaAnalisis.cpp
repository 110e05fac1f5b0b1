// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaAnalisis.h"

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

const std::vector<EntradaAnalisis>& TablaAnalisis()
{
    using P = Parametro;
    using V = std::vector<std::string>;
    static const std::vector<EntradaAnalisis> tabla = {
        {"ClasificacindelaCadenadeMarkov1", "&Clasificación de la Cadena de Markov", MenuAnalisis::Resolver,
         "classify", "Clasificación de la Cadena de Markov", {}, Dialogo::Ninguno, Requisito::Ninguno,
         [](Analisis& a, const Hoja& h, const V&) { return a.ComandoClasificacion(h); }},
        {"Probabilidadesdetransicindeestadoestable1", "&Probabilidades de transición de estado estable",
         MenuAnalisis::Resolver, "steady", "Probabilidades de transición de estado estable", {}, Dialogo::Ninguno,
         Requisito::CadenaIrreductible, [](Analisis& a, const Hoja& h, const V&) { return a.ComandoEstadoEstable(h); }},
        {"Probabilidaddeirdeiajennpasos1", "Probabilidad de &ir de i a j en n pasos ...", MenuAnalisis::Resolver,
         "prob", "Probabilidad de ir de eI a eJ en N pasos", {P::EstadoOrigen, P::EstadoDestino, P::Pasos},
         Dialogo::DeIaJ, Requisito::Ninguno,
         [](Analisis& a, const Hoja& h, const V& v) { return a.ComandoProbNPasos(h, v[0], v[1], v[2]); }},
        {"Matriz1", "&Matriz de probabilidades de transición de n etapas ...", MenuAnalisis::Resolver, "matrix",
         "Matriz de probabilidades de transición de N etapas", {P::Etapas}, Dialogo::CajaDeTexto, Requisito::Ninguno,
         [](Analisis& a, const Hoja& h, const V& v) { return a.ComandoMatrizNEtapas(h, v[0]); }},
        {"Probabilidaddequeeltiempodeprimerapasadadeiajsean1",
         "Probabilidad de que el tiempo de primera pasada de i a j sea n ...", MenuAnalisis::Resolver,
         "first-passage", "Probabilidad de que el tiempo de primera pasada de eI a eJ sea N",
         {P::EstadoOrigen, P::EstadoDestino, P::Pasos}, Dialogo::PrimeraPasada, Requisito::Ninguno,
         [](Analisis& a, const Hoja& h, const V& v) { return a.ComandoPrimeraPasada(h, v[0], v[1], v[2]); }},
        {"Tiemposesperadosdeprimerapasada1", "&Tiempos esperados de primera pasada", MenuAnalisis::Resolver,
         "mean-times", "Tiempos esperados de primera pasada", {}, Dialogo::Ninguno, Requisito::CadenaIrreductible,
         [](Analisis& a, const Hoja& h, const V&) { return a.ComandoTiemposPrimeraPasada(h); }},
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
