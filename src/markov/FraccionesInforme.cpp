// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/FraccionesInforme.h"

#include "exacto/TextoFraccion.h"
#include "report/Tabla.h"

namespace quenfor {

std::string TextoQ(const mpq_class& q, const OpcionExacta& opcion)
{
    return opcion.completas ? TextoFraccionCompleta(q) : TextoFraccion(q);
}

std::vector<std::string> TextosQ(const VectorQ& v, const OpcionExacta& opcion)
{
    std::vector<std::string> t;
    t.reserve(v.size());
    for (const mpq_class& q : v)
        t.push_back(TextoQ(q, opcion));
    return t;
}

CeldasTexto CeldasQ(const MatrizQ& M, const OpcionExacta& opcion)
{
    CeldasTexto c(M.filas);
    for (int i = 0; i < M.filas; ++i)
        for (int j = 0; j < M.columnas; ++j)
            c[i].push_back(TextoQ(M(i, j), opcion));
    return c;
}

std::string ConFraccion(const std::string& decimal, const std::string& fraccion)
{
    if (!fraccion.empty() && fraccion.front() == '(')
        return decimal + " " + fraccion;
    return decimal + " (" + fraccion + ")";
}

std::vector<std::string> LineasTablaFracciones(const TablaInforme& decimales, const CeldasTexto& fracciones)
{
    TablaInforme t = decimales;
    t.celdas = fracciones;
    std::vector<std::string> lineas{kTituloFracciones};
    const std::vector<std::string> tabla = t.Lineas();
    lineas.insert(lineas.end(), tabla.begin(), tabla.end());
    return lineas;
}

std::string IntentarExacto(const std::function<void()>& calculo)
{
    try {
        calculo();
    } catch (const ENoExacto& e) {
        return e.what();
    }
    return {};
}

} // namespace quenfor
