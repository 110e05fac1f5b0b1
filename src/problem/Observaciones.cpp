// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/Observaciones.h"

#include "base/Errors.h"
#include "problem/CamposTexto.h"
#include "problem/Hoja.h"
#include "problem/NombresEstados.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

namespace quenfor {

namespace {

// The most times one "desde, hasta" row may count: far beyond any diary,
// and small enough that no sum of them overflows.
constexpr std::uint64_t kMaxVeces = 1'000'000'000'000ULL;

std::string Linea(int linea) { return "Línea " + std::to_string(linea); }

// A label as a state's name is kept.
std::string Etiqueta(const std::string& texto) { return EnUnaLinea(texto); }

std::string Minusculas(std::string s)
{
    // std::tolower needs a value in the range of unsigned char; a negative char, as in the bytes
    // of an accented letter, would be undefined.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An empty label, or NA, N/A or NaN in upper or lower case, is a missing value. None of these can
// therefore be a state's label in the observations.
bool Falta(const std::string& etiqueta)
{
    if (etiqueta.empty())
        return true;
    const std::string m = Minusculas(etiqueta);
    return m == "na" || m == "n/a" || m == "nan";
}

// A whole number written with digits only, at most `maximo`.
std::optional<std::uint64_t> Entero(const std::string& texto, std::uint64_t maximo)
{
    // Nineteen digits reach at most 9999999999999999999, which still fits in 64 bits, so the sum
    // below cannot wrap before it is compared with maximo. Signs, points and blanks are refused;
    // leading zeros are taken, so "007" is 7.
    if (texto.empty() || texto.size() > 19 ||
        !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : texto)
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > maximo)
        return std::nullopt;
    return v;
}

bool EsPalabraDesde(const std::string& m)
{
    return m == "desde" || m == "de" || m == "origen" || m == "from" || m == "anterior";
}

bool EsPalabraHasta(const std::string& m)
{
    return m == "hasta" || m == "a" || m == "destino" || m == "to" || m == "siguiente";
}

// The first of TAB, ";" and "," outside quotes, else blanks.
char Separador(const std::string& texto)
{
    // The whole text is scanned and the order of candidatos decides, not the position: "a,b;c" is
    // split at ";". A doubled quote inside a quoted field flips comillas twice and changes
    // nothing.
    bool vistos[3] = {false, false, false};
    const char candidatos[3] = {'\t', ';', ','};
    bool comillas = false;
    for (char c : texto) {
        if (c == '"')
            comillas = !comillas;
        else if (!comillas)
            for (int k = 0; k < 3; ++k)
                vistos[k] = vistos[k] || c == candidatos[k];
    }
    for (int k = 0; k < 3; ++k)
        if (vistos[k])
            return candidatos[k];
    return kSeparadorBlancos;
}

bool Vacio(const Registro& r)
{
    // A record without fields counts as empty too, since all_of is true of nothing. A line holding
    // only "NA" is not empty.
    return std::all_of(r.begin(), r.end(), [](const Campo& c) { return c.texto.empty(); });
}

// The states as they are met, each with its number from 0.
class Estados {
public:
    int Numero(const Campo& campo, const std::string& etiqueta)
    {
        // The number is the count of names so far, and the name is appended only further down, so
        // numbers and positions in nombres_ agree: labels B, A, B give 0, 1, 0. If a check below
        // throws, the map keeps a label without a name, so the object must not be used after that.
        const auto [it, nuevo] = numeros_.try_emplace(etiqueta, static_cast<int>(nombres_.size()));
        if (!nuevo)
            return it->second;
        const int estado = static_cast<int>(nombres_.size()) + 1;
        if (estado > Hoja::MaxEstados)
            throw EEntradaNoValida(Linea(campo.linea) + ": «" + Citar(etiqueta) + "» sería el estado " +
                                   std::to_string(estado) + ", y una cadena admite como mucho " +
                                   std::to_string(Hoja::MaxEstados) +
                                   " estados; si una columna numera o fecha las observaciones, bórrela");
        // The name rules run once, when a label is first met. The list passed is empty because the
        // map already keeps labels distinct.
        if (const std::string motivo = MotivoNombreNoValido(RecortarNombre(etiqueta), {}, estado); !motivo.empty())
            RechazarCampo(campo, motivo);
        nombres_.push_back(etiqueta);
        return it->second;
    }
    const std::vector<std::string>& Nombres() const { return nombres_; }

private:
    std::unordered_map<std::string, int> numeros_;
    std::vector<std::string> nombres_;
};

// The transitions as (from, to, times), numbered as the states were met.
struct Cuenta {
    // Positions from 0 in the order of meeting. The triples wait in a list because neither the
    // size of the matrix nor the final order of the states is known until the last record is read.
    int desde, hasta;
    std::uint64_t veces;
};

std::string TextoForma(FormaObservaciones forma, bool conVeces)
{
    switch (forma) {
    case FormaObservaciones::Columna:
        return "una secuencia en una columna, una observación por línea";
    case FormaObservaciones::Pares:
        return conVeces ? "pares desde, hasta, con el número de veces" : "pares desde, hasta";
    // Stands for Filas: by the time the note is written, Automatica has been replaced by a real
    // shape.
    default:
        return "una secuencia por fila";
    }
}

std::string Veces(std::uint64_t n, const char* una, const char* varias)
{
    return std::to_string(n) + " " + (n == 1 ? una : varias);
}

} // namespace

// Matches the words exactly, lower case included; an unknown word gives nullopt and the caller
// decides what to do.
std::optional<FormaObservaciones> FormaDePalabra(std::string_view palabra)
{
    if (palabra == "auto")
        return FormaObservaciones::Automatica;
    if (palabra == "rows")
        return FormaObservaciones::Filas;
    if (palabra == "column")
        return FormaObservaciones::Columna;
    if (palabra == "pairs")
        return FormaObservaciones::Pares;
    return std::nullopt;
}

// Works in steps that depend on each other: split the text into records, drop empty ends, find a
// title line, find a column that only numbers the rows, choose the shape, gather transitions, then
// order the states and fill the matrix. Each step reads from the bounds set before it: desde is
// the first record with data and c0 the first column with data. Throws when there is nothing to
// count.
Observaciones LeerObservacionesDeBytes(const std::string& bytes, FormaObservaciones forma)
{
    Observaciones obs;
    const std::string texto = DecodificarTexto(bytes, obs.notas);
    const char sep = Separador(texto);
    // Empty fields and lines matter further on, where they mark gaps in a sequence, so the split
    // has to keep them.
    LimitesCampos limites;
    limites.total = kMaxValoresObservaciones;
    limites.conVacios = true;
    limites.muchosTotal = [](int linea) {
        return Linea(linea) + ": el archivo pasa de " + std::to_string(kMaxValoresObservaciones) +
               " valores, los que el programa lee como mucho";
    };
    std::vector<Registro> registros = PartirCampos(texto, sep, limites);
    // Empty lines before the first observation and after the last cut nothing.
    while (!registros.empty() && Vacio(registros.back()))
        registros.pop_back();
    std::size_t primero = 0;
    while (primero < registros.size() && Vacio(registros[primero]))
        ++primero;
    if (primero == registros.size())
        throw EEntradaNoValida("El archivo no tiene ninguna observación");

    // A title line: "desde, hasta", or texts that never appear again.
    const Registro& cabecera = registros[primero];
    // Such a title also settles the automatic shape as pairs. The third column's title may be
    // anything, as in "Desde; Hasta; Veces".
    const bool titulosPares = cabecera.size() >= 2 && cabecera.size() <= 3 &&
                              EsPalabraDesde(Minusculas(Etiqueta(cabecera[0].texto))) &&
                              EsPalabraHasta(Minusculas(Etiqueta(cabecera[1].texto)));
    bool titulo = titulosPares;
    if (!titulo && registros.size() - primero >= 3 &&
        std::none_of(cabecera.begin(), cabecera.end(), [](const Campo& c) { return Falta(Etiqueta(c.texto)); })) {
        // One text of the first line found again below is enough to keep that line as data: "A, B"
        // above "B, C" and "C, A" is no title, while "estado" above A, B, A is.
        std::unordered_set<std::string> resto;
        for (std::size_t r = primero + 1; r < registros.size(); ++r)
            for (const Campo& c : registros[r])
                resto.insert(Etiqueta(c.texto));
        titulo = std::none_of(cabecera.begin(), cabecera.end(),
                              [&](const Campo& c) { return resto.count(Etiqueta(c.texto)) > 0; });
    }
    const std::size_t desde = primero + (titulo ? 1 : 0);
    // Reached only with a "desde, hasta" title, as the other rule asks for three records or more.
    if (desde == registros.size())
        throw EEntradaNoValida(Linea(cabecera.front().linea) +
                               ": después de la fila de títulos no hay ninguna observación");

    // A first column 1, 2, 3… (or from any start) numbers the rows.
    std::size_t c0 = 0;
    std::string numeracion;
    {
        // Fewer than three rows would make a run of consecutive numbers too likely by chance.
        bool numera = registros.size() - desde >= 3;
        std::optional<std::uint64_t> anterior;
        for (std::size_t r = desde; r < registros.size() && numera; ++r) {
            const Registro& reg = registros[r];
            // A record with a single field, or whose first field is not all digits, ends the test,
            // so an empty line among the data also means that the column is not a numbering.
            const std::optional<std::uint64_t> v = reg.size() >= 2 ? Entero(reg[0].texto, kMaxVeces) : std::nullopt;
            numera = v && (!anterior || *v == *anterior + 1);
            anterior = v;
        }
        // Numbers that are also states elsewhere ("1, 2" then "2, 3") are
        // observations, not the rows' numbers.
        if (numera) {
            // Rows "1, A", "2, B", "3, A" pass, as no number returns in another column. Rows "1,
            // 2", "2, 3", "3, 1" fail at the first 2.
            std::unordered_set<std::string> primera;
            for (std::size_t r = desde; r < registros.size(); ++r)
                if (!Vacio(registros[r]))
                    primera.insert(Etiqueta(registros[r][0].texto));
            for (std::size_t r = desde; r < registros.size() && numera; ++r)
                for (std::size_t k = 1; k < registros[r].size() && numera; ++k)
                    numera = primera.count(Etiqueta(registros[r][k].texto)) == 0;
        }
        if (numera) {
            // From here on the values of a record start at c0, so a pair is at c0 and c0 + 1 and
            // its count at c0 + 2.
            c0 = 1;
            numeracion = ("La primera columna numera las filas (" + registros[desde][0].texto + ", " +
                          registros[desde + 1][0].texto + "…): no se ha tomado como observación.");
        }
    }

    // The shape, from the records after the title.
    std::size_t minimo = SIZE_MAX, maximo = 0;
    for (std::size_t r = desde; r < registros.size(); ++r) {
        if (Vacio(registros[r]))
            continue;
        // This cannot wrap: c0 is 1 only after every record from desde on has shown at least two
        // fields.
        const std::size_t valores = registros[r].size() - c0;
        minimo = std::min(minimo, valores);
        maximo = std::max(maximo, valores);
    }
    const auto terceraEntera = [&] {
        // Three whole numbers in every row, such as "1, 2, 3", may just as well be a sequence of
        // numbered states, so the answer is then false. "A, B, 4" gives true. The caller must have
        // checked that the records have three values, as reg[c0 + 2] is read directly.
        bool estadosEnteros = true;
        for (std::size_t r = desde; r < registros.size(); ++r) {
            const Registro& reg = registros[r];
            if (Vacio(reg))
                continue;
            if (!Entero(Etiqueta(reg[c0 + 2].texto), kMaxVeces))
                return false;
            estadosEnteros = estadosEnteros && Entero(Etiqueta(reg[c0].texto), kMaxVeces) &&
                             Entero(Etiqueta(reg[c0 + 1].texto), kMaxVeces);
        }
        return !estadosEnteros;
    };
    // The order of the tests matters: a pairs title comes before the widths. One value per line is
    // a column, exactly two in every line are pairs, and uneven lines, say 2 and 5 values, are
    // sequences by rows. A shape given by the caller is not questioned here, only checked while
    // reading.
    if (forma == FormaObservaciones::Automatica) {
        if (titulosPares)
            forma = FormaObservaciones::Pares;
        else if (maximo <= 1)
            forma = FormaObservaciones::Columna;
        else if (minimo == 2 && maximo == 2)
            forma = FormaObservaciones::Pares;
        else if (minimo == 3 && maximo == 3 && terceraEntera())
            forma = FormaObservaciones::Pares;
        else
            forma = FormaObservaciones::Filas;
    }
    obs.forma = forma;

    Estados estados;
    std::vector<Cuenta> cuentas;
    bool conVeces = false;
    if (forma == FormaObservaciones::Pares) {
        // Each record stands alone: the end of one pair is not joined to the start of the next.
        for (std::size_t r = desde; r < registros.size(); ++r) {
            const Registro& reg = registros[r];
            if (Vacio(reg))
                continue;
            const std::size_t valores = reg.size() - c0;
            if (valores < 2 || valores > 3)
                throw EEntradaNoValida(Linea(reg.front().linea) + ": tiene " + std::to_string(valores) +
                                       (valores == 1 ? " valor" : " valores") +
                                       "; cada par lleva el estado de partida, el de llegada y, si acaso, el "
                                       "número de veces");
            // A pair without a third value counts once.
            std::uint64_t veces = 1;
            if (valores == 3) {
                const Campo& campo = reg[c0 + 2];
                const std::string t = Etiqueta(campo.texto);
                const std::optional<std::uint64_t> v = Entero(t, kMaxVeces);
                if (!v)
                    RechazarCampo(campo, t.empty() ? std::string("falta el número de veces")
                                                   : "«" + Citar(t) + "» no es un número de veces (un entero como 3)");
                veces = *v;
                conVeces = true;
            }
            const std::string a = Etiqueta(reg[c0].texto), b = Etiqueta(reg[c0 + 1].texto);
            // Each missing end adds 1, so a pair may add 2. The pair is then dropped whole, and
            // its other label does not become a state through it.
            obs.faltan += (Falta(a) ? 1 : 0) + (Falta(b) ? 1 : 0);
            if (Falta(a) || Falta(b))
                continue;
            // The initialisers run from left to right, so the starting state is numbered before
            // the one it leads to.
            const int i = estados.Numero(reg[c0], a), j = estados.Numero(reg[c0 + 1], b);
            obs.valores += 2;
            // With a count of 0 both labels are still states and observations, but no transition
            // is recorded.
            if (veces > 0)
                cuentas.push_back({i, j, veces});
        }
    } else {
        // The state just before in the sequence, or -1 when there is none to link from. In a
        // column it lasts from one line to the next; in rows it is cleared at each record, so the
        // end of a row never links to the start of the next.
        int anterior = -1;
        for (std::size_t r = desde; r < registros.size(); ++r) {
            const Registro& reg = registros[r];
            if (forma == FormaObservaciones::Filas)
                anterior = -1;
            if (forma == FormaObservaciones::Columna && reg.size() - c0 > 1 && !Vacio(reg))
                throw EEntradaNoValida(Linea(reg.front().linea) + ": tiene " + std::to_string(reg.size() - c0) +
                                       " valores, y en una columna cada línea lleva una observación");
            if (Vacio(reg) || reg.size() <= c0) {
                // An empty line inside a column is a missing observation and cuts the sequence.
                // Between rows it means nothing, as each row starts afresh anyway.
                if (forma == FormaObservaciones::Columna) {
                    ++obs.faltan;
                    anterior = -1;
                }
                continue;
            }
            for (std::size_t k = c0; k < reg.size(); ++k) {
                const std::string e = Etiqueta(reg[k].texto);
                if (Falta(e)) {
                    // An empty field after the last value of a row is no gap.
                    const bool cola = forma == FormaObservaciones::Filas && e.empty() &&
                                      std::all_of(reg.begin() + static_cast<std::ptrdiff_t>(k), reg.end(),
                                                  [](const Campo& c) { return Etiqueta(c.texto).empty(); });
                    // "A;B;;" ends after B with nothing missing, while "A;;B" counts one missing
                    // value and no transition. A written NA at the end is still counted as
                    // missing.
                    if (cola)
                        break;
                    ++obs.faltan;
                    anterior = -1;
                    continue;
                }
                const int j = estados.Numero(reg[k], e);
                ++obs.valores;
                if (anterior >= 0)
                    cuentas.push_back({anterior, j, 1});
                // Each observation ends one transition and may start the next: A, B, B gives A to
                // B and B to B.
                anterior = j;
            }
        }
    }

    // The numbers 1 … n, when that is what the labels are, in their order.
    std::vector<std::string> nombres = estados.Nombres();
    const int n = static_cast<int>(nombres.size());
    // lugar[k] is the final position of the state met k-th. It starts as the order of meeting and
    // changes only if the labels turn out to be 1 to n.
    std::vector<int> lugar(n);
    for (int k = 0; k < n; ++k)
        lugar[k] = k;
    {
        std::vector<int> numero(n);
        std::vector<bool> visto(n + 1, false);
        bool numeros = true;
        for (int k = 0; k < n && numeros; ++k) {
            const std::optional<std::uint64_t> v = Entero(nombres[k], static_cast<std::uint64_t>(n));
            // The n labels are distinct, so if each is a number from 1 to n they are exactly 1 …
            // n. The comparison with to_string refuses "01", which would otherwise be renamed "1".
            // With labels 1, 2 and 4, the 4 is above n = 3 and the order of meeting stays.
            numeros = v && *v >= 1 && !visto[*v] && nombres[k] == std::to_string(*v);
            if (numeros) {
                visto[*v] = true;
                numero[k] = static_cast<int>(*v);
            }
        }
        if (numeros && n > 0) {
            // Labels met as 3, 1, 2 give lugar = {2, 0, 1} and the names "1", "2", "3". The names
            // can be overwritten in place because numero already holds what they said.
            for (int k = 0; k < n; ++k) {
                lugar[k] = numero[k] - 1;
                nombres[lugar[k]] = std::to_string(numero[k]);
            }
        }
    }
    obs.estados = nombres;
    // Rows are the starting states and columns the arrivals. Every count goes through lugar, so
    // that the matrix follows the same order as obs.estados.
    obs.conteos.assign(n, std::vector<std::uint64_t>(n, 0));
    for (const Cuenta& c : cuentas) {
        obs.conteos[lugar[c.desde]][lugar[c.hasta]] += c.veces;
        obs.transiciones += c.veces;
    }
    // Happens with a single observation, with gaps between all of them, or with pairs whose counts
    // are all 0.
    if (obs.transiciones == 0)
        throw EEntradaNoValida(
            "Las observaciones no tienen ninguna transición: hacen falta al menos dos estados seguidos, sin un "
            "valor que falte entre ellos");

    std::string nota = "Observaciones: " + TextoForma(forma, conVeces);
    // A column has no separator worth naming, and blanks are left out as well.
    if (sep != kSeparadorBlancos && forma != FormaObservaciones::Columna)
        nota += ", separadas por " + NombreSeparador(sep);
    nota += "; " + Veces(static_cast<std::uint64_t>(n), "estado", "estados") + ", " +
            Veces(obs.transiciones, "transición", "transiciones") + ".";
    obs.notas.push_back(nota);
    if (titulo) {
        // The title's texts are joined with commas for the note, whatever separated them in the
        // file.
        std::string textos;
        for (const Campo& c : cabecera)
            textos += (textos.empty() ? "" : ", ") + Etiqueta(c.texto);
        obs.notas.push_back(Linea(cabecera.front().linea) + " («" + Citar(textos) +
                            "») es la fila de títulos: no se ha tomado como observación.");
    }
    if (!numeracion.empty())
        obs.notas.push_back(numeracion);
    if (obs.faltan > 0)
        obs.notas.push_back(
            Veces(obs.faltan, "valor falta", "valores faltan") +
            " (vacíos o NA): cortan la secuencia, y no se cuenta ninguna transición a través de ellos.");
    return obs;
}

Observaciones LeerObservaciones(const std::string& ruta, FormaObservaciones forma)
{
    // The shift by 20 bits turns bytes into units of 1048576, so the message follows the constant
    // if the limit changes.
    const std::string grande = "El archivo pasa de " + std::to_string(kMaxBytesObservaciones >> 20) +
                               " MB, lo más que el programa lee de observaciones";
    // The bytes are read whole, within the limit, before any parsing; an error from either step
    // goes on to the caller.
    return LeerObservacionesDeBytes(
        LeerBytesAcotado(ruta, kMaxBytesObservaciones,
                         "No es un archivo normal: las observaciones solo se leen desde un archivo", grande),
        forma);
}

} // namespace quenfor
