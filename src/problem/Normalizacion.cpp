// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Normalizacion.h"

#include "base/Aritmetica.h"
#include "problem/Validacion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>

namespace quenfor {

namespace {

// A number for a note, with the report's separator.
std::string Numero(double valor, int cifras, char separador)
{
    // %g writes a point in the C locale, which then becomes the report's separator: 0.999 reads
    // "0,999" with a comma.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*g", cifras, valor);
    std::string s = texto;
    std::replace(s.begin(), s.end(), '.', separador);
    return s;
}

std::string NombreEstado(const Hoja& hoja, int i)
{
    const std::string& nombre = hoja.Celda(0, i);
    return nombre.empty() ? "e" + std::to_string(i) : nombre;
}

// `unidades` of 10^-kDecimalesNormalizar as a decimal text.
std::string Decimal(std::int64_t unidades, std::int64_t uno, char separador)
{
    // The full unit has 13 digits, one more than the padding below allows for, so it is written
    // apart. Smaller values are padded to 12 digits and lose their trailing zeros: 250000000000
    // gives "0,25" with a comma.
    if (unidades == uno)
        return "1";
    std::string cifras = std::to_string(unidades);
    cifras.insert(0, static_cast<std::size_t>(kDecimalesNormalizar) - cifras.size(), '0');
    while (!cifras.empty() && cifras.back() == '0')
        cifras.pop_back();
    return std::string("0") + separador + cifras;
}

} // namespace

std::vector<std::string> NormalizarFilas(Hoja& hoja, char separador)
{
    // The cells are read into valores[row][column], while Celda takes the column first and then
    // the row.
    const int n = hoja.Estados();
    std::vector<std::vector<double>> valores(n, std::vector<double>(n));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            valores[i - 1][j - 1] = LeerCelda(hoja.Celda(j, i), separador);

    std::int64_t uno = 1;
    for (int k = 0; k < kDecimalesNormalizar; ++k)
        uno *= 10;
    std::vector<std::string> notas{
        "Normalizar filas: cada fila que suma entre " + Numero(1 - kToleranciaNormalizar, 6, separador) + " y " +
        Numero(1 + kToleranciaNormalizar, 6, separador) + " (100 ± " +
        Numero(100 * kToleranciaNormalizar, 6, separador) + " en porcentajes) se divide entre su suma."};
    int cambiadas = 0;
    for (int i = 1; i <= n; ++i) {
        const std::vector<double>& fila = valores[i - 1];
        // Summed as the row-sum check sums.
        double suma = 0;
        for (double v : fila)
            suma = Almacenar(static_cast<Extendido>(suma) + v);
        const double diferencia = std::fabs(suma - 1);
        if (diferencia <= 0.000001)
            continue;
        const std::string nombre = "Fila " + NombreEstado(hoja, i) + ": suma " + Numero(suma, 8, separador);
        // Tested before the tolerance, so a row with a negative entry gets this reason however far
        // its sum is from 1.
        if (std::any_of(fila.begin(), fila.end(), [](double v) { return v < 0; })) {
            notas.push_back(nombre + " y tiene probabilidades negativas; no se ha cambiado.");
            continue;
        }
        // The bounds themselves belong, whatever the rounding of the sum.
        if (!(diferencia <= kToleranciaNormalizar + 1e-12)) {
            // Three cells of 0.333 sum to 0.999, right at the lower bound, and go on to be
            // divided. The negated comparison also sends a sum that is not a number here.
            notas.push_back(nombre + ", fuera de la tolerancia; no se ha cambiado.");
            continue;
        }
        // Each share rounded down to the decimals kept, and the units still
        // missing to 1 given to the largest remainders, so the row sums to
        // exactly 1.
        std::vector<std::int64_t> partes(n);
        std::vector<Extendido> restos(n);
        std::int64_t total = 0;
        for (int j = 0; j < n; ++j) {
            // With 0.333 three times, q is about 333333333333.33, so each part is 333333333333 and
            // the total falls 1 short of uno. The divisor is near 1 here, never zero.
            const Extendido q = static_cast<Extendido>(fila[j]) / suma * uno;
            partes[j] = static_cast<std::int64_t>(std::floor(q));
            restos[j] = q - partes[j];
            total += partes[j];
        }
        std::vector<int> orden(n);
        std::iota(orden.begin(), orden.end(), 0);
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return restos[a] > restos[b]; });
        // The stable sort keeps equal remainders in column order, so in that row the missing unit
        // goes to the first column, which becomes 333333333334.
        for (std::int64_t falta = uno - total, k = 0; falta > 0; --falta, ++k)
            ++partes[orden[static_cast<std::size_t>(k % n)]];
        // Rounding in the quotients could also leave the total too high. Units then come off from
        // the smallest remainder up, skipping parts at 0 so that none turns negative. k itself may
        // go below 0, and since % keeps the sign, n is added: with n = 3, -1 gives 2.
        for (std::int64_t sobra = total - uno, k = n - 1; sobra > 0; --k) {
            const int j = orden[static_cast<std::size_t>((k % n + n) % n)];
            if (partes[j] > 0) {
                --partes[j];
                --sobra;
            }
        }
        double mayor = 0;
        int donde = 1;
        for (int j = 0; j < n; ++j) {
            if (fila[j] == 0 && partes[j] == 0)
                continue;
            // Measured against the cell as it was read, not against its exact share: 0.333
            // becoming 0.333333333334 is a change of about 0.000333.
            const double cambio = std::fabs(static_cast<double>(static_cast<Extendido>(partes[j]) / uno) - fila[j]);
            if (cambio > mayor) {
                mayor = cambio;
                donde = j + 1;
            }
            hoja.PonerCelda(j + 1, i, Decimal(partes[j], uno, separador));
        }
        notas.push_back(nombre + ", dividida entre su suma; el mayor cambio, " + Numero(mayor, 3, separador) +
                        ", en la columna " + NombreEstado(hoja, donde) + ".");
        ++cambiadas;
    }
    // Added even when rows were refused above, as only changed rows are counted.
    if (cambiadas == 0)
        notas.push_back("Ninguna fila se ha normalizado.");
    return notas;
}

} // namespace quenfor
