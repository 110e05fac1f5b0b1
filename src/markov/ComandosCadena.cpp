// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/ComandosCadena.h"

#include "exacto/CadenaExacta.h"
#include "markov/Absorcion.h"
#include "markov/Estacionaria.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "markov/FraccionesInforme.h"
#include "markov/TextosCadena.h"
#include "markov/VarianzaPasada.h"
#include "problem/Conversion.h"

#include <functional>
#include <memory>
#include <optional>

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

// The exact fractions of an analysis when the option is on: `calculo` fills
// them from the sheet's exact matrix. A refusal leaves its note in place of
// the fractions.
std::optional<FraccionesCadena> Fracciones(const OpcionExacta& exacta, const Hoja& hoja, char separador,
                                           const std::function<void(const MatrizQ&, FraccionesCadena&)>& calculo)
{
    if (!exacta.activa)
        return std::nullopt;
    FraccionesCadena q;
    const std::string nota = IntentarExacto([&] { calculo(LeerMatrizExacta(hoja, separador), q); });
    if (!nota.empty()) {
        q = FraccionesCadena();
        q.nota = nota;
    }
    return q;
}

// The report lines with the fractions' note, if any, at the end.
std::vector<std::string> ConNota(std::vector<std::string> lineas, const std::optional<FraccionesCadena>& q)
{
    if (q && !q->nota.empty())
        lineas.push_back(q->nota);
    return lineas;
}

const FraccionesCadena* Puntero(const std::optional<FraccionesCadena>& q) { return q ? &*q : nullptr; }

Clases Cerradas(const Estructura& e)
{
    Clases c;
    for (int k = 0; k < e.cerradas; ++k)
        c.push_back(e.clases[k].estados);
    return c;
}

Salida Evolucionar(const Hoja& hoja, char separador, const std::string& pasos, const OpcionExacta& exacta,
                   const std::function<std::vector<double>(int m, int& estado)>& leerInicial,
                   const std::function<VectorQ(int m)>& leerInicialExacta)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        int estado = 0;
        const std::vector<double> inicial = leerInicial(m, estado);
        const int n = StrToInt(pasos);
        const Tabla2D evolucion = Evolucion(p, m, inicial, n);
        const Estructura e = AnalizarEstructura(p, m);
        const auto q = Fracciones(exacta, hoja, separador, [&](const MatrizQ& P, FraccionesCadena& f) {
            const EvolucionQ r = EvolucionExacta(P, leerInicialExacta(m), n, exacta.cancelar);
            for (const VectorQ& fila : r.filas)
                f.evolucion.push_back(TextosQ(fila, exacta));
            f.notaEvolucion = r.nota;
        });
        return ConNota(
            TextoEvolucion(e, CalcularEstacionarias(p, e), inicial, estado, evolucion, separador, Puntero(q)), q);
    });
}

VectorQ DistribucionExacta(const std::vector<std::string>& textos, char separador)
{
    VectorQ v;
    for (const std::string& t : textos)
        v.push_back(LeerCeldaExacta(t, separador));
    return v;
}

} // namespace

Salida ComandoEstructura(const Hoja& hoja, char separador)
{
    return Ejecutar(hoja, separador,
                    [](const Matriz100& p, int m) { return TextoEstructura(AnalizarEstructura(p, m)); });
}

Salida ComandoEstacionarias(const Hoja& hoja, char separador, const OpcionExacta& exacta)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        const Estructura e = AnalizarEstructura(p, m);
        const auto q = Fracciones(exacta, hoja, separador, [&](const MatrizQ& P, FraccionesCadena& f) {
            for (const VectorQ& v : EstacionariasExactas(P, Cerradas(e), exacta.cancelar))
                f.porClase.push_back(TextosQ(v, exacta));
            // An irreducible chain's long-run table is said in a sentence.
            if (!e.irreductible)
                f.limite = CeldasQ(LimiteCesaroExacto(P, Cerradas(e), e.transitorios, exacta.cancelar), exacta);
        });
        return ConNota(TextoEstacionarias(e, CalcularEstacionarias(p, e), separador, Puntero(q)), q);
    });
}

Salida ComandoAbsorcion(const Hoja& hoja, char separador, const OpcionExacta& exacta)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        const Estructura e = AnalizarEstructura(p, m);
        const Absorcion a = CalcularAbsorcion(p, e);
        std::optional<FraccionesCadena> q;
        // Without transient states there is nothing to add fractions to.
        if (!a.transitorios.empty())
            q = Fracciones(exacta, hoja, separador, [&](const MatrizQ& P, FraccionesCadena& f) {
                const AbsorcionQ r = AbsorcionExacta(P, Cerradas(e), a.transitorios, exacta.cancelar);
                f.N = CeldasQ(r.N, exacta);
                f.pasos = TextosQ(r.pasos, exacta);
                f.varianzaPasos = TextosQ(r.varianza, exacta);
                f.absorcion = CeldasQ(r.probabilidades, exacta);
            });
        return ConNota(TextoAbsorcion(e, a, separador, Puntero(q)), q);
    });
}

Salida ComandoVarianzaPasada(const Hoja& hoja, char separador, const OpcionExacta& exacta)
{
    return Ejecutar(hoja, separador, [&](const Matriz100& p, int m) {
        const Estructura e = AnalizarEstructura(p, m);
        const std::optional<VarianzaPasada> v = CalcularVarianzaPasada(p, e);
        std::optional<FraccionesCadena> q;
        if (v)
            q = Fracciones(exacta, hoja, separador, [&](const MatrizQ& P, FraccionesCadena& f) {
                f.varianza = CeldasQ(VarianzaPasadaExacta(P, exacta.cancelar).varianza, exacta);
            });
        return ConNota(TextoVarianzaPasada(e, v, separador, Puntero(q)), q);
    });
}

Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::string& inicial, const std::string& pasos,
                        const OpcionExacta& exacta)
{
    if (inicial.empty() || pasos.empty())
        return {};
    return Evolucionar(
        hoja, separador, pasos, exacta,
        [&](int m, int& estado) {
            std::vector<double> p = LeerDistribucionTexto(inicial, m, separador);
            // A start on one state is named as such in the report.
            for (int j = 0; j < m; ++j)
                if (p[j] == 1)
                    estado = j + 1;
            return p;
        },
        [&](int m) {
            const std::vector<std::string> partes = PartesDistribucion(inicial);
            if (!EsUnEstado(partes, m))
                return DistribucionExacta(partes, separador);
            VectorQ v(m);
            v[StrToInt(partes.front()) - 1] = 1;
            return v;
        });
}

Salida ComandoEvolucion(const Hoja& hoja, char separador, const std::vector<std::string>& probabilidades,
                        const std::string& pasos, const OpcionExacta& exacta)
{
    if (pasos.empty())
        return {};
    return Evolucionar(
        hoja, separador, pasos, exacta, [&](int m, int&) { return LeerDistribucion(probabilidades, m, separador); },
        [&](int) { return DistribucionExacta(probabilidades, separador); });
}

} // namespace quenfor
