// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Agregacion.h"

#include "base/Errors.h"
#include "markov/Alcanzar.h"

#include <algorithm>
#include <cmath>

namespace quenfor {

namespace {

std::string Lista(const std::vector<std::string>& nombres, const std::vector<int>& estados)
{
    std::string s;
    for (const int e : estados)
        s += (s.empty() ? "" : ", ") + nombres.at(e);
    return s;
}

// Also true for an empty string. The characters match the separators LeerConjuntoEstados skips, so
// a blank group gets the message here, with its number, before that function's general one.
bool EnBlanco(const std::string& s) { return s.find_first_not_of(" \t,;") == std::string::npos; }

} // namespace

Grupos LeerParticion(const std::string& texto, const std::vector<std::string>& nombres)
{
    const int m = static_cast<int>(nombres.size());
    // Starts with one empty part so that back() is valid from the first character. Text without a
    // bar is a single group, and a bar at either end leaves an empty part, which is refused below.
    std::vector<std::string> partes{{}};
    for (const char c : texto) {
        if (c == '|')
            partes.emplace_back();
        else
            partes.back() += c;
    }
    Grupos grupos;
    std::vector<int> grupoDe(m, -1);
    for (std::size_t g = 0; g < partes.size(); ++g) {
        if (EnBlanco(partes[g]))
            throw EEntradaNoValida("El grupo " + std::to_string(g + 1) +
                                   " está vacío: escriba los estados de cada grupo separados por espacios, y los "
                                   "grupos separados por |, como en 1 2 | 3 4 5");
        grupos.push_back(LeerConjuntoEstados(partes[g], nombres));
        for (const int s : grupos.back()) {
            // Repeats inside one group were already dropped, so a mark here comes from an earlier
            // group. With "1 2 | 2 3", the second group finds state 2 marked 0 and the message
            // names groups 1 and 2.
            if (grupoDe[s] >= 0)
                throw EEntradaNoValida("El estado " + nombres[s] + " está en los grupos " +
                                       std::to_string(grupoDe[s] + 1) + " y " + std::to_string(g + 1) +
                                       ": cada estado debe estar en un solo grupo");
            grupoDe[s] = static_cast<int>(g);
        }
    }
    std::vector<int> sueltos;
    for (int s = 0; s < m; ++s)
        if (grupoDe[s] < 0)
            sueltos.push_back(s);
    if (sueltos.size() == 1)
        throw EEntradaNoValida("El estado " + nombres[sueltos[0]] +
                               " no está en ningún grupo: cada estado debe estar en un grupo");
    if (!sueltos.empty())
        throw EEntradaNoValida("Los estados " + Lista(nombres, sueltos) +
                               " no están en ningún grupo: cada estado debe estar en un grupo");
    return grupos;
}

namespace {

// The one decision for both arithmetics. `suma(i, B)` is what state i sends
// into group B; `diferencia` measures how far two sums are apart, and
// `iguales` says whether that is none at all.
template <class T, class Suma, class Diferencia, class Iguales>
AgregacionDe<T> Agregar(const Grupos& grupos, Suma suma, Diferencia diferencia, Iguales iguales)
{
    const int g = static_cast<int>(grupos.size());
    AgregacionDe<T> r;
    r.agregada.assign(g, std::vector<T>(g));
    T peor{};
    for (int a = 0; a < g; ++a) {
        for (int b = 0; b < g; ++b) {
            // Each group must hold at least one state, since its first one seeds both extremes.
            int menor = grupos[a][0], mayor = menor;
            T sMenor = suma(menor, b), sMayor = sMenor;
            for (std::size_t k = 1; k < grupos[a].size(); ++k) {
                const int i = grupos[a][k];
                const T s = suma(i, b);
                if (s < sMenor) {
                    sMenor = s;
                    menor = i;
                }
                if (s > sMayor) {
                    sMayor = s;
                    mayor = i;
                }
            }
            // The first state's sum stands for the whole group; with doubles the others may differ
            // from it within the tolerance.
            r.agregada[a][b] = suma(grupos[a][0], b);
            // The extremes are as far apart as any two states of the group, so comparing them
            // settles every pair.
            if (iguales(sMenor, sMayor))
                continue;
            const T d = diferencia(sMenor, sMayor);
            // The first failing pair enters whatever its size, because agregable is still true;
            // later ones must be strictly worse, so ties keep the earliest pair.
            if (r.agregable || d > peor) {
                r.agregable = false;
                peor = d;
                r.origen = a;
                r.destino = b;
                r.estadoA = std::min(menor, mayor);
                r.estadoB = std::max(menor, mayor);
                // The values follow their states once these are put in ascending order. If state 0
                // sends 0.5 and state 1 sends 0.3, menor is 1 and mayor 0, so estadoA is 0 with
                // valorA 0.5, and estadoB is 1 with valorB 0.3.
                r.valorA = menor < mayor ? sMenor : sMayor;
                r.valorB = menor < mayor ? sMayor : sMenor;
            }
        }
    }
    // Rows filled before or after a failure describe no chain, so none are handed back.
    if (!r.agregable)
        r.agregada.clear();
    return r;
}

} // namespace

Agregacion CalcularAgregacion(const Matriz100& P, const Grupos& grupos)
{
    const auto suma = [&](int i, int b) {
        long double s = 0;
        for (const int j : grupos[b])
            s += P[i][j];
        // Accumulated in long double and rounded once, which keeps summation error well under the
        // tolerance.
        return static_cast<double>(s);
    };
    const auto diferencia = [](double x, double y) { return std::fabs(y - x); };
    const auto iguales = [](double x, double y) {
        return std::fabs(y - x) <= kToleranciaAgregacion * std::max({1.0, std::fabs(x), std::fabs(y)});
    };
    return Agregar<double>(grupos, suma, diferencia, iguales);
}

AgregacionQ AgregacionExacta(const MatrizQ& P, const Grupos& grupos, const std::atomic<bool>* cancelar)
{
    ComprobarCancelarExacto(cancelar);
    const auto suma = [&](int i, int b) {
        mpq_class s = 0;
        for (const int j : grupos[b])
            s += P(i, j);
        return s;
    };
    // The explicit mpq_class forces evaluation here: GMP's operators return expression objects
    // that refer to their operands, and one returned as is would outlive the temporary difference.
    const auto diferencia = [](const mpq_class& x, const mpq_class& y) { return mpq_class(abs(y - x)); };
    const auto iguales = [](const mpq_class& x, const mpq_class& y) { return x == y; };
    return Agregar<mpq_class>(grupos, suma, diferencia, iguales);
}

} // namespace quenfor
