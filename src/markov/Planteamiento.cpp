// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Planteamiento.h"

#include "markov/Cadena.h"
#include "markov/FraccionesInforme.h"
#include "report/NumberFormat.h"
#include "report/Tabla.h"

#include <cctype>
#include <functional>

namespace quenfor {

namespace {

// Writes the report lines that set up a chain's equations: p = p·P with the sum 1 for the
// stationary distribution, or the blocks Q, R and I - Q for absorption. The equations quote the
// cells as typed, while the blocks are formatted from the numeric P and, with the exact option,
// repeated as fractions. The Estructura passed in must describe the same chain, since its state
// lists index P directly. Each builder returns its own lines, and a last step inserts them into a
// report.
std::string SinBlancos(const std::string& texto)
{
    std::size_t inicio = 0;
    std::size_t fin = texto.size();
    // The cast matters because isspace is undefined for negative values, which the bytes of
    // accented letters can be where char is signed. A text of blanks alone ends with inicio equal
    // to fin and gives an empty string.
    while (inicio < fin && std::isspace(static_cast<unsigned char>(texto[inicio])))
        ++inicio;
    while (fin > inicio && std::isspace(static_cast<unsigned char>(texto[fin - 1])))
        --fin;
    return texto.substr(inicio, fin - inicio);
}

// "pj = c1·p1 + c2·p2 …" over the states of `estados`; the coefficients are
// the texts of column j as typed, so the student recognises the sheet.
std::string Ecuacion(const Cadena& cadena, const std::vector<int>& estados, int j)
{
    std::string derecha;
    for (int i : estados) {
        // The number decides, not the text, so a zero is left out however it was typed.
        if (cadena.P()[i][j] == 0)
            continue;
        std::string coeficiente = SinBlancos(cadena.Texto(i, j));
        // The sign is taken off the coefficient to become the joining operator: a second term
        // typed "-1/2" is written " - 1/2·p2", not " + -1/2·p2".
        const bool negativo = !coeficiente.empty() && coeficiente.front() == '-';
        if (negativo)
            coeficiente.erase(0, 1);
        if (derecha.empty())
            derecha = negativo ? "-" : "";
        else
            derecha += negativo ? " - " : " + ";
        // Only the exact text "1" is dropped; "1.0" or "2/2" stays as typed. A column typed 0.5,
        // 0, 1 reads "0.5·p1 + p3".
        derecha += (coeficiente == "1" ? "" : coeficiente + "·") + ProbabilidadDe(cadena, i);
    }
    // A column of zeros within these states still gets its equation, with 0 on the right.
    return ProbabilidadDe(cadena, j) + " = " + (derecha.empty() ? "0" : derecha);
}

// Needs at least one state; an empty list would leave nothing before the equals sign.
std::string Suma(const Cadena& cadena, const std::vector<int>& estados)
{
    std::string suma;
    for (int i : estados)
        suma += (suma.empty() ? "" : " + ") + ProbabilidadDe(cadena, i);
    return suma + " = 1";
}

// Terms from states outside the list are not written, so the list must be the whole chain or a
// closed class.
void Ecuaciones(std::vector<std::string>& lineas, const Cadena& cadena, const std::vector<int>& estados)
{
    for (int j : estados)
        lineas.push_back(Ecuacion(cadena, estados, j));
    lineas.push_back(Suma(cadena, estados));
}

// The block of P with rows `filas` and columns `columnas`, as `valor` gives
// each cell, then, with the exact option, the same in fractions.
void Bloque(std::vector<std::string>& lineas, const std::string& titulo, const Cadena& cadena,
            const std::vector<int>& filas, const std::vector<int>& columnas, const Contexto& x,
            const std::function<long double(int, int)>& valor,
            const std::function<mpq_class(const MatrizQ&, int, int)>& fraccion)
{
    TablaInforme t{.esquina = "",
                   .columnas = Rotulos(cadena.Nombres(), columnas),
                   .filas = Rotulos(cadena.Nombres(), filas),
                   .celdas = {}};
    for (int i : filas) {
        t.celdas.emplace_back();
        // The value arrives in extended precision, so a subtraction made in valor is rounded to
        // double only here.
        for (int j : columnas)
            t.celdas.back().push_back(FormatoCelda(static_cast<double>(valor(i, j)), x.separador));
    }
    lineas.push_back(titulo);
    for (std::string& linea : t.Lineas())
        lineas.push_back(std::move(linea));
    // The decimals are already in lineas at this point, so a refused exact calculation cannot lose
    // them.
    if (!x.exacta.activa)
        return;
    CeldasTexto celdas;
    // Both fetching the exact matrix and formatting its cells run inside the call, so a refusal in
    // either becomes a note. Cells gathered before it stay in the local table and are dropped.
    const std::string nota = IntentarExacto([&] {
        const MatrizQ& P = cadena.Exacta();
        for (int i : filas) {
            celdas.emplace_back();
            for (int j : columnas)
                celdas.back().push_back(TextoQ(fraccion(P, i, j), x.exacta));
        }
    });
    if (!nota.empty()) {
        lineas.push_back(nota);
        return;
    }
    // Passing t again gives the fractions the same row and column labels as the decimals.
    for (std::string& linea : LineasTablaFracciones(t, celdas))
        lineas.push_back(std::move(linea));
}

} // namespace

std::vector<std::string> PlanteamientoEstacionaria(const Cadena& cadena, const Estructura& e, bool porClases)
{
    std::vector<std::string> lineas;
    // This branch speaks of a single solution, which holds only when the chain has one closed
    // class; with several, porClases must be true. One equation is redundant because each row of P
    // sums to 1, so adding them all gives the same total on both sides.
    if (!porClases) {
        std::vector<int> todos(cadena.Estados());
        for (int i = 0; i < cadena.Estados(); ++i)
            todos[i] = i;
        lineas.push_back(
            "Planteamiento: las probabilidades de estado estable cumplen p = p·P (cada una es la "
            "suma de las probabilidades de llegar a su estado en un paso) y suman 1:");
        Ecuaciones(lineas, cadena, todos);
        lineas.push_back(
            "Una de las ecuaciones p = p·P sobra, porque se deduce de las demás; la suma 1 ocupa su "
            "lugar y deja una sola solución.");
        return lineas;
    }
    lineas.push_back(
        "Planteamiento: en cada clase cerrada, la distribución estacionaria cumple p = p·P con los "
        "estados de la clase (fuera de ella vale 0) y suma 1:");
    // The closed classes occupy the first positions of clases. Restricting the equations to one of
    // them loses nothing: other closed classes cannot lead into it, and transient states have
    // stationary probability 0.
    for (int k = 0; k < e.cerradas; ++k) {
        lineas.push_back("Clase " + std::to_string(k + 1) + ":");
        Ecuaciones(lineas, cadena, e.clases[k].estados);
    }
    return lineas;
}

std::vector<std::string> PlanteamientoAbsorcion(const Cadena& cadena, const Estructura& e, const Contexto& x)
{
    // Without transient states Q and R would have no rows, so there is nothing to set up.
    if (e.transitorios.empty())
        return {};
    // Listed class by class rather than in ascending order, which keeps the columns of R for one
    // class together: closed classes {1, 4} and {2} give 1, 4, 2.
    std::vector<int> recurrentes;
    for (int k = 0; k < e.cerradas; ++k)
        recurrentes.insert(recurrentes.end(), e.clases[k].estados.begin(), e.clases[k].estados.end());
    std::vector<std::string> lineas{
        "Planteamiento: con los estados transitorios primero, P se parte en bloques", "P = | Q  R |", "    | 0  S |",
        "Q va de un estado transitorio a otro; R, de un estado transitorio a uno de una clase cerrada; S queda "
        "dentro de las clases cerradas, y el 0 dice que de ellas no se vuelve a un estado transitorio."};
    const auto& P = cadena.P();
    const auto deP = [&P](int i, int j) { return static_cast<long double>(P[i][j]); };
    // The argument is the whole exact P, indexed by the chain's state numbers, not a matrix
    // already cut down to Q.
    const auto deQ = [](const MatrizQ& Q, int i, int j) { return Q(i, j); };
    Bloque(lineas, "Q (fila: desde; columna: hacia)", cadena, e.transitorios, e.transitorios, x, deP, deQ);
    Bloque(lineas, "R (fila: desde; columna: hacia)", cadena, e.transitorios, recurrentes, x, deP, deQ);
    // A zero stays 0, not -0, off the diagonal.
    Bloque(
        lineas, "I - Q", cadena, e.transitorios, e.transitorios, x,
        [&P](int i, int j) {
            // A diagonal 0.25 becomes 0.75, and an off-diagonal 0.5 becomes -0.5.
            return i == j ? 1.0L - P[i][j] : (P[i][j] == 0 ? 0.0L : -static_cast<long double>(P[i][j]));
        },
        [](const MatrizQ& Q, int i, int j) { return i == j ? mpq_class(1 - Q(i, j)) : mpq_class(-Q(i, j)); });
    lineas.push_back(
        "La matriz fundamental N es la inversa de I - Q. Los pasos medios hasta entrar en una clase "
        "cerrada son las sumas de las filas de N, y N·R, sumada por clases, da la probabilidad de "
        "acabar en cada una.");
    return lineas;
}

void AnadirPlanteamiento(std::vector<std::string>& lineas, const std::vector<std::string>& planteamiento)
{
    // The block goes after the first line, which stays on top as the heading; an empty report has
    // no such line, and begin() + 1 would be past its end. planteamiento must be a different
    // vector from lineas, because a vector cannot insert a range of itself.
    const auto despues = lineas.empty() ? lineas.end() : lineas.begin() + 1;
    lineas.insert(despues, planteamiento.begin(), planteamiento.end());
}

} // namespace quenfor
