// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/TablaDatos.h"

#include "problem/CamposTexto.h"
#include "problem/NombresEstados.h"

#include "base/Aritmetica.h"
#include "base/Errors.h"
#include "problem/Conversion.h"
#include "problem/Validacion.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace quenfor {

namespace {

// The most fields a record may have: a names column, 100 states and an
// empty field after a separator at the end.
constexpr std::size_t kMaxCampos = Hoja::MaxEstados + 2;

constexpr char kBlancos = kSeparadorBlancos;

[[noreturn]] void Rechazar(const Campo& campo, const std::string& que) { RechazarCampo(campo, que); }

std::string Recortar(const std::string& texto) { return RecortarBlancos(texto); }

// Beyond any table of 100 states, with its names and a separator at the end,
// the splitter stops, so that memory stays bounded.
std::vector<Registro> Partir(const std::string& t, char sep)
{
    // The record limit is 101: a names row and 100 states. A table without a names row can
    // therefore still arrive with 101 rows, which is why Interpretar checks the number of states
    // again.
    LimitesCampos limites;
    limites.porRegistro = kMaxCampos;
    limites.registros = static_cast<std::size_t>(Hoja::MaxEstados) + 1;
    limites.muchosPorRegistro = [](int linea) {
        return "Línea " + std::to_string(linea) + ": tiene más de " + std::to_string(kMaxCampos) +
               " valores, y una tabla admite como mucho " + std::to_string(Hoja::MaxEstados) + " estados y sus nombres";
    };
    limites.muchosRegistros = [](int) {
        return "La tabla tiene más de " + std::to_string(Hoja::MaxEstados + 1) + " filas, y admite como mucho " +
               std::to_string(Hoja::MaxEstados) + " estados y la fila de nombres";
    };
    return PartirCampos(t, sep, limites);
}

// A text is a number exactly when LeerCelda takes it, so the header and names tests below and the
// check of each cell follow one rule. A blank text is not a number: it can pass as part of a
// header or names column, and ponerNombre then refuses it where a name is needed.
bool EsNumero(const std::string& texto)
{
    if (Recortar(texto).empty())
        return false;
    try {
        LeerCelda(Recortar(texto), '.');
        return true;
    } catch (const Error&) {
        return false;
    }
}

// A state's name as the sheet keeps it: on one line, without blanks around.
std::string Nombre(const std::string& texto) { return EnUnaLinea(texto); }

// Works out the table's layout from the records of one separator, then fills the sheet: sizes
// first, then header and names column, names, cells, and last the percentages. An EEntradaNoValida
// thrown here also tells LeerTablaDatosDeBytes that this separator does not read the table, so it
// goes on to the next one.
TablaDatos Interpretar(const std::vector<Registro>& registros, char sep)
{
    if (registros.empty())
        throw EEntradaNoValida("El archivo no tiene ninguna fila de datos");
    const std::size_t R = registros.size();
    // The width comes from the second record, since the first may be a header one field short. A
    // lone record sets its own width.
    const std::size_t F = registros[R > 1 ? 1 : 0].size();
    for (std::size_t r = 1; r < R; ++r)
        if (registros[r].size() != F) {
            const Campo& c = registros[r].front();
            throw EEntradaNoValida("Línea " + std::to_string(c.linea) + ": tiene " +
                                   std::to_string(registros[r].size()) + " valores y la línea " +
                                   std::to_string(registros[1].front().linea) + " tiene " + std::to_string(F) +
                                   "; todas las filas de la tabla deben tener los mismos");
        }
    const Registro& primero = registros[0];
    // The header may leave out the corner above the names.
    const bool sinEsquina = R > 1 && F >= 2 && primero.size() + 1 == F;
    if (primero.size() != F && !sinEsquina)
        throw EEntradaNoValida("Línea " + std::to_string(primero.front().linea) + ": tiene " +
                               std::to_string(primero.size()) + " valores y la línea " +
                               std::to_string(registros[1].front().linea) + " tiene " + std::to_string(F) +
                               "; todas las filas de la tabla deben tener los mismos");
    bool cabecera = false;
    // A single record is always data. The first field is left out of the test because it may be
    // the corner, unless the corner is missing and the field is already a name. In a table one
    // field wide nothing is left to test, so it never has a header.
    if (R > 1) {
        const std::size_t desde = sinEsquina ? 0 : 1;
        cabecera = primero.size() > desde && std::none_of(primero.begin() + desde, primero.end(),
                                                          [](const Campo& c) { return EsNumero(c.texto); });
    }
    // One field fewer is accepted only in a header; in a row of probabilities it means a value is
    // missing.
    if (sinEsquina && !cabecera)
        throw EEntradaNoValida("Línea " + std::to_string(primero.front().linea) + ": tiene " +
                               std::to_string(primero.size()) + " valores y las demás " + std::to_string(F) +
                               "; todas las filas de la tabla deben tener los mismos");
    const std::size_t h = cabecera ? 1 : 0;
    // One number in the first column, below the header, is enough to make it a column of
    // probabilities. Rows labelled 1, 2, 3 are thus not taken as named: the labels count as a
    // column, and the table is refused as not square or, with a short header, just below.
    const bool nombres = F >= 2 && R > h && std::none_of(registros.begin() + h, registros.end(), [](const Registro& r) {
                             return EsNumero(r.front().texto);
                         });
    if (sinEsquina && !nombres)
        throw EEntradaNoValida("Línea " + std::to_string(primero.front().linea) + ": la cabecera tiene " +
                               std::to_string(primero.size()) + " nombres y las filas " + std::to_string(F) +
                               " valores, pero la primera columna no es de nombres");
    // With a header and a names column, 4 records of 4 fields give h = 1 and c0 = 1, so 3 rows by
    // 3 columns of probabilities.
    const std::size_t c0 = nombres ? 1 : 0;
    const std::size_t filas = R - h, columnas = F - c0;
    std::string rotulos;
    if (cabecera && nombres)
        rotulos = " (sin contar la fila de nombres y la columna de nombres)";
    else if (cabecera)
        rotulos = " (sin contar la fila de nombres)";
    else if (nombres)
        rotulos = " (sin contar la columna de nombres)";
    if (filas != columnas)
        throw EEntradaNoValida("La tabla no es cuadrada: tiene " + std::to_string(filas) + " filas y " +
                               std::to_string(columnas) + " columnas de probabilidades" + rotulos +
                               "; una matriz de transición tiene tantas filas como columnas");
    const int n = static_cast<int>(filas);
    if (n > Hoja::MaxEstados)
        throw EEntradaNoValida("La tabla tiene " + std::to_string(n) + " estados, y el programa admite como mucho " +
                               std::to_string(Hoja::MaxEstados));

    // The labels set here stay when the table gives no names; otherwise ponerNombre replaces each
    // one in row 0 and column 0.
    TablaDatos tabla;
    tabla.hoja.Redimensionar(n);
    tabla.hoja.RotularMatriz();
    tabla.rotulada = cabecera && nombres;

    // The names, from the header, the names column or both.
    std::vector<std::string> vistos(n);
    // From each name to the state that took it, so that a repeated name can be refused with the
    // number of the first state.
    std::map<std::string, int> usados;
    // Runs twice for a state named in both the header and the names column. The first call stores
    // the name; the second only compares. An empty entry in vistos means "not named yet", which
    // holds because empty names are refused before the entry is looked at.
    const auto ponerNombre = [&](int i, const Campo& campo) {
        const std::string nombre = Nombre(campo.texto);
        if (nombre.empty())
            Rechazar(campo, "falta el nombre del estado " + std::to_string(i));
        if (!vistos[i - 1].empty()) {
            if (vistos[i - 1] != nombre)
                Rechazar(campo, "el estado " + std::to_string(i) + " se llama aquí «" + nombre +
                                    "» y en la fila de nombres «" + vistos[i - 1] +
                                    "»; los nombres de las filas y de las columnas deben coincidir");
            // Leaving here keeps the state's own name from being reported as a duplicate when it
            // comes the second time.
            return;
        }
        if (const auto [it, nuevo] = usados.emplace(nombre, i); !nuevo)
            Rechazar(campo, "el nombre «" + nombre + "» ya es el del estado " + std::to_string(it->second) +
                                "; cada estado necesita un nombre distinto");
        // The rule every name keeps (length, what a problem file can hold),
        // said here with the line and column rather than at the first save.
        if (const std::string motivo = MotivoNombreNoValido(RecortarNombre(nombre), {}, i); !motivo.empty())
            Rechazar(campo, motivo);
        vistos[i - 1] = nombre;
        tabla.hoja.PonerCelda(i, 0, nombre);
        tabla.hoja.PonerCelda(0, i, nombre);
    };
    if (cabecera) {
        // With a names column the header's first field is the corner, unless
        // it was left out.
        const std::size_t desde = nombres && !sinEsquina ? 1 : 0;
        for (int i = 1; i <= n; ++i)
            ponerNombre(i, primero[desde + static_cast<std::size_t>(i) - 1]);
    }
    if (nombres)
        for (int i = 1; i <= n; ++i)
            ponerNombre(i, registros[h + static_cast<std::size_t>(i) - 1].front());

    // The cells, as written.
    bool coma = false, punto = false;
    // Pointers into registros, which outlives them. They keep each cell's place in the file, so a
    // failure in the division by 100 can still be reported against the right field.
    std::vector<std::vector<const Campo*>> celdas(n, std::vector<const Campo*>(n));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const Campo& campo = registros[h + static_cast<std::size_t>(i) - 1][c0 + static_cast<std::size_t>(j) - 1];
            const std::string texto = Recortar(campo.texto);
            // EsNumero would refuse a blank cell too; testing it first gives the user the more
            // useful message.
            if (texto.empty())
                Rechazar(campo, "la celda está vacía; escriba 0 donde no se pasa de un estado al otro");
            if (!EsNumero(texto))
                Rechazar(campo, "«" + Citar(texto) + "» no es una probabilidad (un número como 0,25, 0.25 o 1/4)");
            // Fractions have no say in which decimal mark the table uses.
            if (texto.find('/') == std::string::npos) {
                coma = coma || texto.find(',') != std::string::npos;
                punto = punto || texto.find('.') != std::string::npos;
            }
            celdas[i - 1][j - 1] = &campo;
            // The sheet takes the column first and the row second, while celdas is indexed by row
            // and then column.
            tabla.hoja.PonerCelda(j, i, texto);
        }

    // Percentages: every row sums to about 100.
    bool porcentajes = true;
    // The first row outside 90 to 110 settles it, and the whole table stays as written. A row
    // 44,97 and 55,03 sums to 100 and passes; a row 0,5 and 0,5 sums to 1 and does not.
    for (int i = 1; i <= n && porcentajes; ++i) {
        Extendido suma = 0;
        for (int j = 1; j <= n; ++j)
            suma += LeerCelda(tabla.hoja.Celda(j, i), '.');
        porcentajes = suma >= 90 && suma <= 110;
    }
    // Used only for cells without a mark of their own: beside "12,5", the cell "45" becomes
    // "0,45". With both marks in the table, or neither, it is the point.
    const char separadorDecimal = coma && !punto ? ',' : '.';
    // The division waits until every row has passed the test, since it overwrites the very texts
    // that the sums are read from.
    if (porcentajes) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // TextoEntreCien knows only the text, so its error is raised again with the field
                // it came from.
                try {
                    tabla.hoja.PonerCelda(j, i, TextoEntreCien(tabla.hoja.Celda(j, i), separadorDecimal));
                } catch (const Error& e) {
                    Rechazar(*celdas[i - 1][j - 1], e.what());
                }
            }
    }

    std::string nota = "Tabla de datos: " + std::to_string(n) + (n == 1 ? " estado" : " estados");
    // A single cell has nothing to separate, so the separator that happened to read it is not
    // mentioned.
    if (n > 1)
        nota += ", separados por " + NombreSeparador(sep);
    if (coma || punto)
        nota += coma && punto ? ", con coma y punto decimales" : coma ? ", con coma decimal" : ", con punto decimal";
    if (cabecera || nombres)
        nota += cabecera && nombres ? "; los nombres, de la primera fila y la primera columna"
                : cabecera          ? "; los nombres, de la primera fila"
                                    : "; los nombres, de la primera columna";
    tabla.notas.push_back(nota + ".");
    if (porcentajes)
        tabla.notas.push_back(
            "Las filas suman alrededor de 100: son porcentajes, y cada celda se ha dividido "
            "entre 100.");
    return tabla;
}

// The separator the first line shows outside quotes, TAB before ";" before
// "," (a decimal comma may sit beside the others), or blanks: the one whose
// refusal is told when no separator reads the table.
char SeparadorProbable(const std::string& texto)
{
    // A doubled quote inside a quoted field flips comillas twice and leaves it as it was. Line
    // ends inside quotes do not end the line, and empty lines before the first text are passed
    // over.
    bool vistos[3] = {false, false, false};
    const char candidatos[3] = {'\t', ';', ','};
    bool comillas = false, algo = false;
    for (char c : texto) {
        if (c == '"') {
            comillas = !comillas;
        } else if (!comillas && (c == '\n' || c == '\r')) {
            if (algo)
                break;
        } else if (!comillas) {
            algo = true;
            for (int k = 0; k < 3; ++k)
                vistos[k] = vistos[k] || c == candidatos[k];
        }
    }
    // The order of candidatos decides, not the position in the line: "0,5;0,5" shows both marks
    // and gives ";".
    for (int k = 0; k < 3; ++k)
        if (vistos[k])
            return candidatos[k];
    return kBlancos;
}

} // namespace

// Goes by the name alone; the file is not opened.
bool EsTablaDatos(const std::string& ruta)
{
    const auto punto = ruta.rfind('.');
    // A "/" after the last dot means that the dot belongs to a directory, as in
    // "datos.csv/problema", and the file itself has no extension.
    if (punto == std::string::npos || ruta.find('/', punto) != std::string::npos)
        return false;
    std::string ext = ruta.substr(punto + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "csv" || ext == "tsv" || ext == "txt";
}

TablaDatos LeerTablaDatosDeBytes(const std::string& bytes)
{
    std::vector<std::string> notas;
    const std::string texto = DecodificarTexto(bytes, notas);
    const char probable = SeparadorProbable(texto);
    // Always filled when the loop ends without a table, because SeparadorProbable returns one of
    // the four separators tried. Keep the two lists in step, or the final throw would read an
    // empty optional.
    std::optional<EEntradaNoValida> fallo;
    // Each separator in turn: the first that reads the whole table wins, so
    // a decimal comma never splits a cell where ";" or TAB separate them.
    for (char sep : {'\t', ';', ',', kBlancos}) {
        // For two lines "0,5;0,5", TAB gives 2 rows of 1 field, refused as not square, and ";"
        // then gives the 2 by 2 table. Only EEntradaNoValida moves on to the next separator; any
        // other exception leaves at once.
        try {
            TablaDatos tabla = Interpretar(Partir(texto, sep), sep);
            tabla.notas.insert(tabla.notas.begin(), notas.begin(), notas.end());
            return tabla;
        } catch (const EEntradaNoValida& e) {
            if (sep == probable)
                fallo = e;
        }
    }
    throw *fallo;
}

TablaDatos LeerTablaDatos(const std::string& ruta)
{
    const std::string grande = "El archivo pasa de " + std::to_string(kMaxBytesTabla >> 20) +
                               " MB: no es una tabla de probabilidades de 100 estados como mucho";
    return LeerTablaDatosDeBytes(LeerBytesAcotado(
        ruta, kMaxBytesTabla, "No es un archivo normal: una tabla de datos solo se abre desde un archivo", grande));
}

// Works on the characters and never goes through floating point, so no digit is rounded. It
// expects a text already accepted as a number, as Interpretar makes sure.
std::string TextoEntreCien(const std::string& texto, char separador)
{
    const std::string t = Recortar(texto);
    if (const auto barra = t.find('/'); barra != std::string::npos) {
        // "1/4" becomes "1/400". The product is taken in 64 bits and then compared with the 32-bit
        // range, so the largest denominator that passes is 21474836.
        const std::int64_t b = StrToInt(t.substr(barra + 1));
        if (b * 100 > std::numeric_limits<std::int32_t>::max() || b * 100 < std::numeric_limits<std::int32_t>::min())
            throw EEntradaNoValida("la fracción «" + Citar(t) +
                                   "» no se puede dividir entre 100: su denominador no cabría en una celda");
        return Recortar(t.substr(0, barra)) + "/" + std::to_string(b * 100);
    }
    std::size_t i = 0;
    std::string signo;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        signo = t[i++];
    std::string entera, fraccion;
    // A mark found in the text replaces the caller's, so each cell keeps the one it was written
    // with.
    char sep = separador;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        entera += t[i++];
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        sep = t[i++];
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            fraccion += t[i++];
    }
    // Whatever follows the digits is taken as a one-character exponent mark and an integer:
    // "2.5E1" becomes "2.5E-1".
    if (i < t.size()) {
        // An exponent: lowered by 2, the digits kept.
        const std::int64_t exponente = StrToInt(t.substr(i + 1));
        return t.substr(0, i + 1) + std::to_string(exponente - 2);
    }
    const std::string digitos = entera + fraccion;
    // The mark's new place among the digits, signed because it can fall before the first one.
    // "44,97" gives 0 and "0,4497"; "5" gives -1, so one zero is put in front and the result is
    // "0.05" with a point; "100" gives 1, which splits it into "1" and "00".
    const long coma = static_cast<long>(entera.size()) - 2;
    std::string nuevaEntera, nuevaFraccion;
    if (coma <= 0) {
        nuevaFraccion = std::string(static_cast<std::size_t>(-coma), '0') + digitos;
    } else {
        nuevaEntera = digitos.substr(0, static_cast<std::size_t>(coma));
        nuevaFraccion = digitos.substr(static_cast<std::size_t>(coma));
    }
    // Leading zeros go, but one stays when nothing else is left before the mark. Zeros at the end
    // of the fraction go too, and with an empty fraction the mark is left out, so "100" ends as
    // "1" and "0" as "0".
    const auto primera = nuevaEntera.find_first_not_of('0');
    nuevaEntera = primera == std::string::npos ? "0" : nuevaEntera.substr(primera);
    while (!nuevaFraccion.empty() && nuevaFraccion.back() == '0')
        nuevaFraccion.pop_back();
    return signo + nuevaEntera + (nuevaFraccion.empty() ? "" : sep + nuevaFraccion);
}

} // namespace quenfor
