// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/FraccionesInforme.h"

#include "exacto/TextoFraccion.h"
#include "report/Tabla.h"

#include <algorithm>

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

namespace {

// A cell TextoFraccion left as a note of its digits.
bool EsLarga(const std::string& celda)
{
    return celda.rfind("(fracción larga: ", 0) == 0 || celda.rfind("(entero largo: ", 0) == 0;
}

// The most digits a note of digits tells, numerator or denominator.
std::size_t CifrasDeNota(const std::string& nota)
{
    std::size_t mas = 0;
    for (std::size_t i = nota.find_first_of("0123456789"); i != std::string::npos;
         i = nota.find_first_of("0123456789", i)) {
        std::size_t n = 0;
        for (; i < nota.size() && nota[i] >= '0' && nota[i] <= '9'; ++i)
            n = n * 10 + static_cast<std::size_t>(nota[i] - '0');
        mas = std::max(mas, n);
    }
    return mas;
}

} // namespace

std::vector<std::string> LineasTablaFracciones(const TablaInforme& decimales, const CeldasTexto& fracciones)
{
    TablaInforme t = decimales;
    t.celdas = fracciones;
    // Notes of digits in the cells would make the table many times wider
    // than its decimals: a long fraction is marked in its cell and the table
    // says once how long they are, and a table of mostly long fractions is
    // left out, its length said in a line.
    std::size_t largas = 0, total = 0, cifras = 0;
    for (const std::vector<std::string>& fila : t.celdas)
        for (const std::string& celda : fila) {
            ++total;
            if (EsLarga(celda)) {
                ++largas;
                cifras = std::max(cifras, CifrasDeNota(celda));
            }
        }
    const std::string completas = " \"Fracciones largas completas\" (--exact=full) las escribe enteras.";
    if (2 * largas > total)
        return {std::string(kTituloFracciones) + " no se escribe, porque la mayoría son fracciones largas, de hasta " +
                std::to_string(cifras) + " cifras arriba o abajo;" + completas};
    std::vector<std::string> lineas{kTituloFracciones};
    for (std::vector<std::string>& fila : t.celdas)
        for (std::string& celda : fila)
            if (EsLarga(celda))
                celda = kCeldaLarga;
    const std::vector<std::string> tabla = t.Lineas();
    lineas.insert(lineas.end(), tabla.begin(), tabla.end());
    if (largas > 0)
        lineas.push_back(std::string(kCeldaLarga) + ": fracción de más de " + std::to_string(kFraccionLegible) +
                         " caracteres, de hasta " + std::to_string(cifras) + " cifras arriba o abajo;" + completas);
    return lineas;
}

std::string IntentarExacto(const std::function<void()>& calculo, const std::vector<std::string>& nombres)
{
    try {
        calculo();
    } catch (const EFilaNoSumaUno& e) {
        if (e.fila() < static_cast<int>(nombres.size()))
            return e.Nota(nombres[static_cast<std::size_t>(e.fila())]);
        return e.what();
    } catch (const ENoExacto& e) {
        return e.what();
    }
    return {};
}

} // namespace quenfor
