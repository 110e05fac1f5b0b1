// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Normalizacion.h"

#include "base/Errors.h"
#include "problem/TablaDatos.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quenfor {
namespace {

// Checks how NormalizarFilas rewrites a sheet in place: a row slightly off 1 is divided by its
// sum, while the others keep their texts. The tests build a sheet, normalise it, then compare the
// cell texts, the notes returned and, in two of them, the verdict of ValidarMatriz. SumaExacta
// adds decimals as integers, so no floating-point rounding can hide a sum that misses 1 in the
// last place. The final test sends a generated CSV table through reader, normaliser and check in
// that order.
std::vector<std::string> Fila(const Hoja& hoja, int i)
{
    std::vector<std::string> textos;
    // Celda takes the column first and then the row; index 0 holds the headers, so the data start
    // at 1.
    for (int j = 1; j <= hoja.Estados(); ++j)
        textos.push_back(hoja.Celda(j, i));
    return textos;
}

// The sum of a row of decimals "0.ddd…" and "1", in units of the last
// decimal kept: exactly 10^12 when the row sums to exactly 1.
std::int64_t SumaExacta(const Hoja& hoja, int i)
{
    std::int64_t suma = 0;
    for (const std::string& t : Fila(hoja, i)) {
        // These two texts have no decimal part, and substr(2) would throw on them.
        if (t == "1" || t == "0") {
            suma += t == "1" ? 1'000'000'000'000 : 0;
            continue;
        }
        // Drops the leading zero and the separator, be it a point or a comma: "0.5" leaves "5",
        // padded to 500000000000. A fraction or a signed text would give a wrong sum, so only
        // normalised rows belong here.
        std::string cifras = t.substr(2);
        cifras.resize(kDecimalesNormalizar, '0');
        suma += std::stoll(cifras);
    }
    return suma;
}

TEST(NormalizacionTest, DivideLasFilasDentroDeLaToleranciaYDejaLasDemas)
{
    Hoja hoja = HojaDe({{"0.4997", "0.5", "0", "0", "0"},      // 0.9997: dentro
                        {"0.3", "0.3", "0.4", "0", "0"},       // 1: ya pasa
                        {"0.5", "0.3", "0.1", "0", "0"},       // 0.9: fuera
                        {"0,3334", "0,3334", "1/3", "0", "0"}, // 1.000133…: dentro, con coma y fracción
                        {"1.0005", "-0.001", "0", "0", "0"}}); // negativa
    // Renames only the row header of state 1, which is the name the note about that row must
    // carry.
    hoja.PonerCelda(0, 1, "AAA");
    const std::vector<std::string> notas = NormalizarFilas(hoja, '.');
    EXPECT_EQ(Fila(hoja, 1), (std::vector<std::string>{"0.499849954986", "0.500150045014", "0", "0", "0"}));
    // Here 499849954986 + 500150045014 gives 10^12 with nothing left over.
    EXPECT_EQ(SumaExacta(hoja, 1), 1'000'000'000'000);
    EXPECT_EQ(SumaExacta(hoja, 4), 1'000'000'000'000);
    EXPECT_EQ(Fila(hoja, 2), (std::vector<std::string>{"0.3", "0.3", "0.4", "0", "0"}));
    EXPECT_EQ(Fila(hoja, 3), (std::vector<std::string>{"0.5", "0.3", "0.1", "0", "0"}));
    EXPECT_EQ(Fila(hoja, 5), (std::vector<std::string>{"1.0005", "-0.001", "0", "0", "0"}));
    // One note states the rule and one follows for each of rows 1, 3, 4 and 5; row 2 already
    // passes and gets none.
    EXPECT_EQ(notas.size(), 5u);
    EXPECT_EQ(notas[0],
              "Normalizar filas: cada fila que suma entre 0.999 y 1.001 (100 ± 0.1 en porcentajes) se "
              "divide entre su suma.");
    EXPECT_EQ(notas[1], "Fila AAA: suma 0.9997, dividida entre su suma; el mayor cambio, 0.00015, en la columna e2.");
    EXPECT_EQ(notas[2], "Fila e3: suma 0.9, fuera de la tolerancia; no se ha cambiado.");
    EXPECT_EQ(notas[3].rfind("Fila e4: suma 1.0001333, dividida entre su suma; el mayor cambio, ", 0), 0u) << notas[3];
    // The sum 1.0005 - 0.001 = 0.9995 is within the tolerance, so the negative entry alone keeps
    // this row from being divided.
    EXPECT_EQ(notas[4], "Fila e5: suma 0.9995 y tiene probabilidades negativas; no se ha cambiado.");

    // The changed rows now pass the check; the one outside is still refused.
    Matriz100 P{};
    std::string mensaje;
    EXPECT_FALSE(ValidarMatriz(hoja, P, '.', mensaje));
    EXPECT_EQ(mensaje, "Las probabilidades de transición de 1 paso de los estados e3 e5 no suman 1");
}

TEST(NormalizacionTest, ElBordeDeLaToleranciaYElSeparador)
{
    struct Caso {
        std::vector<std::string> fila;
        bool cambia;
    };
    // The sums are 1.001, 0.999, 0.9989, 1.0011, 1.0000005 and 0.9999. Both limits count as
    // inside, and a row only 0.0000005 off is left as typed.
    const Caso casos[] = {
        {{"0,5", "0,501"}, true},   {{"0,5", "0,499"}, true},      {{"0,5", "0,4989"}, false},
        {{"0,5", "0,5011"}, false}, {{"0,5", "0,5000005"}, false}, {{"0,9998", "0,0001"}, true},
    };
    for (const Caso& c : casos) {
        Hoja hoja = HojaDeFilas({c.fila, {"0", "1"}});
        NormalizarFilas(hoja, ',');
        EXPECT_EQ(Fila(hoja, 1) != c.fila, c.cambia) << c.fila[1];
        if (c.cambia) {
            EXPECT_EQ(SumaExacta(hoja, 1), 1'000'000'000'000) << c.fila[1];
            EXPECT_NE(hoja.Celda(1, 1).find(','), std::string::npos);
        }
        EXPECT_EQ(Fila(hoja, 2), (std::vector<std::string>{"0", "1"}));
    }
}

TEST(NormalizacionTest, SinFilasQueCambiarLoDiceYUnaCeldaMalaNoCambiaNada)
{
    Hoja buena = HojaDe({{"1", "0"}, {"0", "1"}});
    EXPECT_EQ(NormalizarFilas(buena, '.').back(), "Ninguna fila se ha normalizado.");

    Hoja mala = HojaDe({{"0.4997", "0.5"}, {"0", "x"}});
    EXPECT_THROW(NormalizarFilas(mala, '.'), EConvertError);
    // Row 1 sums to 0.9997 and comes before the bad cell, so it would show a change if rows were
    // written before the whole sheet had been read.
    EXPECT_EQ(Fila(mala, 1), (std::vector<std::string>{"0.4997", "0.5"}));
}

// A rating chain as published: 60 states with names, ";" separators,
// percentages with two decimals and decimal commas whose rows, rounded, sum
// to a little more or less than 100. Read and normalised, every row passes
// the check and the names are the table's.
TEST(NormalizacionTest, SesentaEstadosEnPorcentajesPublicados)
{
    const int n = 60;
    std::vector<std::string> nombres;
    for (int i = 1; i < n; ++i)
        nombres.push_back("C" + std::to_string((i + 1) / 2) + (i % 2 ? "/pos" : "/neg"));
    nombres.push_back("D (2 €)");
    std::string csv;
    for (const std::string& nombre : nombres)
        csv += ";" + nombre;
    csv += "\r\n";
    int descuadradas = 0;
    for (int i = 0; i < n; ++i) {
        // Five shares near the diagonal that sum to 100, rounded to two
        // decimals one by one.
        std::vector<double> fila(n, 0);
        if (i == n - 1) {
            fila[i] = 100;
        } else {
            const double pesos[] = {3, 7, 71, 11, 8};
            double total = 0;
            for (int k = 0; k < 5; ++k) {
                const double w = pesos[k] * (1 + 0.037 * ((i * 7 + k * 3) % 13));
                // Adding n before the remainder keeps the column from going negative: row 0 with k
                // = 0 lands in column 58.
                fila[(i + k - 2 + n) % n] += w;
                total += w;
            }
            for (double& v : fila)
                v = v * 100 / total;
        }
        double suma = 0;
        csv += nombres[i];
        for (double v : fila) {
            const double redondo = std::round(v * 100) / 100;
            suma += redondo;
            char texto[32];
            std::snprintf(texto, sizeof texto, "%.2f", redondo);
            std::string t = texto;
            t[t.find('.')] = ',';
            csv += ";" + t;
        }
        csv += "\r\n";
        // Rounded shares move the sum in steps of 0.01, so 0.0001 tells a real mismatch from
        // floating-point noise.
        descuadradas += std::fabs(suma - 100) > 0.0001;
    }
    // Without enough mismatched rows the rest of the test would prove little.
    ASSERT_GT(descuadradas, 20);

    TablaDatos tabla = LeerTablaDatosDeBytes(csv);
    ASSERT_EQ(tabla.hoja.Estados(), n);
    EXPECT_EQ(tabla.hoja.Celda(0, n), "D (2 €)");
    EXPECT_EQ(tabla.hoja.Celda(2, 0), "C1/neg");
    Matriz100 P{};
    std::string mensaje;
    EXPECT_FALSE(ValidarMatriz(tabla.hoja, P, ',', mensaje));
    const std::vector<std::string> notas = NormalizarFilas(tabla.hoja, ',');
    // Five roundings of at most 0.005 shift a row by at most 0.025, well inside the 0.1 allowed
    // for percentages, so each mismatched row gets its note after the opening one.
    EXPECT_EQ(static_cast<int>(notas.size()), 1 + descuadradas);
    EXPECT_TRUE(ValidarMatriz(tabla.hoja, P, ',', mensaje)) << mensaje;
}

} // namespace
} // namespace quenfor
