// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/CamposTexto.h"

#include "base/CodePage.h"
#include "base/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace quenfor {

namespace {

// Turns the bytes of a delimited text file into records of trimmed or quoted fields. The steps
// build on each other: LeerBytesAcotado fetches the bytes under a size limit, DecodificarTexto
// makes them UTF-8, asking EsUtf8 whether a conversion is needed, and PartirCampos cuts the text
// into records. The steps share no state, so each works on just what it is handed, and failures
// leave as exceptions. Each field carries its line and column, from which RechazarCampo builds its
// message.
bool EsUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t largo = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 would encode ASCII in two bytes, which UTF-8 forbids. The length test also
        // keeps the next loop inside the string: in the bytes 61 F1 6F, F1 announces 4 bytes with
        // 2 left, so the text is not UTF-8.
        if (largo == 0 || (largo == 2 && b < 0xC2) || i + largo > s.size())
            return false;
        for (std::size_t k = 1; k < largo; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += largo;
    }
    return true;
}

// Closes the descriptor however the read ends.
struct Descriptor {
    // Negative when the open failed; there is then nothing to close.
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::string Posicion(int linea, int columna)
{
    return "Línea " + std::to_string(linea) + ", columna " + std::to_string(columna);
}

void RechazarCampo(const Campo& campo, const std::string& que)
{
    throw EEntradaNoValida(Posicion(campo.linea, campo.columna) + ": " + que);
}

std::string RecortarBlancos(const std::string& texto)
{
    const auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t a = 0, b = texto.size();
    while (a < b && blanco(texto[a]))
        ++a;
    // The bound is a, not 0, so an all-blank text ends with a == b and gives an empty string.
    while (b > a && blanco(texto[b - 1]))
        --b;
    return texto.substr(a, b - a);
}

std::string EnUnaLinea(const std::string& texto)
{
    std::string s = texto;
    // The cast matters where char is signed: bytes of 0x80 and above, as in accented UTF-8
    // letters, would compare as negative and be blanked.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return RecortarBlancos(s);
}

std::string DecodificarTexto(const std::string& bytes, std::vector<std::string>& notas)
{
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return bytes.substr(3);
    // Tested before the fallback below, which would otherwise take these bytes for Windows-1252,
    // since FF and FE never occur in UTF-8.
    if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0)
        throw EEntradaNoValida(
            "El archivo está en UTF-16: guárdelo como UTF-8 o como texto de Windows (CSV) y "
            "vuelva a abrirlo");
    if (EsUtf8(bytes))
        return bytes;
    notas.push_back("El archivo no está en UTF-8: se ha leído como texto de Windows (Windows-1252).");
    return Cp1252AUtf8(bytes);
}

// Each turn of the outer loop reads one record and each turn of the inner loop one field; i is
// always the next unread byte and linea the line it stands on.
std::vector<Registro> PartirCampos(const std::string& t, char sep, const LimitesCampos& limites)
{
    // With TAB as the separator a TAB is no blank, or skipping blanks would swallow empty fields.
    const auto blanco = [sep](char c) { return c == ' ' || (c == '\t' && sep != '\t'); };
    const auto separa = [sep, &blanco](char c) { return sep == kSeparadorBlancos ? blanco(c) : c == sep; };
    const auto finLinea = [](char c) { return c == '\r' || c == '\n'; };
    // A quoted empty field counts as content, so a line holding just "" is a record.
    const auto vacio = [](const Registro& r) {
        return std::all_of(r.begin(), r.end(), [](const Campo& c) { return c.texto.empty() && !c.comillas; });
    };
    std::vector<Registro> registros;
    std::size_t total = 0;
    const std::size_t n = t.size();
    std::size_t i = 0;
    int linea = 1;
    while (i < n) {
        Registro registro;
        for (;;) {
            Campo campo;
            // The column is the field's ordinal in its record, from 1, not a character position.
            campo.columna = static_cast<int>(registro.size()) + 1;
            std::size_t j = i;
            while (j < n && blanco(t[j]))
                ++j;
            // Taken before the field is read, so a quoted field spanning several lines reports the
            // one where it opens.
            campo.linea = linea;
            if (j < n && t[j] == '"') {
                campo.comillas = true;
                i = j + 1;
                for (;;) {
                    if (i >= n)
                        RechazarCampo(campo, "las comillas que abren este campo no se cierran");
                    const char c = t[i++];
                    if (c == '"') {
                        // A doubled quote stands for one and the field goes on: "a""b" gives a"b.
                        if (i < n && t[i] == '"') {
                            campo.texto += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        // CR, LF and CRLF all become one '\n' and count as one line.
                        if (c == '\r' && i < n && t[i] == '\n')
                            ++i;
                        campo.texto += '\n';
                        ++linea;
                        continue;
                    }
                    campo.texto += c;
                }
                while (i < n && blanco(t[i]))
                    ++i;
                if (i < n && !separa(t[i]) && !finLinea(t[i]))
                    RechazarCampo(campo, "tras las comillas que cierran el campo viene «" + std::string(1, t[i]) +
                                             "»; unas comillas dentro de un campo se escriben dobles (\"\")");
            } else {
                // Leading blanks are dropped here, or an indented line would begin with an empty
                // field.
                if (sep == kSeparadorBlancos)
                    i = j;
                while (i < n && !finLinea(t[i]) && !separa(t[i]))
                    campo.texto += t[i++];
                campo.texto = RecortarBlancos(campo.texto);
            }
            // Checked before the push, so a record may reach the limit exactly but not pass it.
            if (registro.size() == limites.porRegistro)
                throw EEntradaNoValida(limites.muchosPorRegistro(campo.linea));
            if (total == limites.total)
                throw EEntradaNoValida(limites.muchosTotal(campo.linea));
            registro.push_back(std::move(campo));
            // Counts every field read, including those of empty records discarded below.
            ++total;
            // Takes the whole run of blanks, so those at the end of a line add no empty field.
            if (sep == kSeparadorBlancos)
                while (i < n && blanco(t[i]))
                    ++i;
            if (i >= n)
                break;
            if (finLinea(t[i])) {
                // CRLF is consumed as a pair; its LF would otherwise pass for an empty line.
                if (t[i++] == '\r' && i < n && t[i] == '\n')
                    ++i;
                ++linea;
                break;
            }
            // Past the separator; blanks were skipped already.
            if (sep != kSeparadorBlancos)
                ++i;
        }
        if (!vacio(registro)) {
            registros.push_back(std::move(registro));
        } else if (limites.conVacios) {
            registro.resize(1);
            registros.push_back(std::move(registro));
        }
        if (registros.size() > limites.registros)
            throw EEntradaNoValida(limites.muchosRegistros(linea));
    }
    // Some spreadsheets end every row with a separator.
    const auto ultimoVacio = [&vacio](const Registro& r) {
        return vacio(r) || (r.size() > 1 && r.back().texto.empty() && !r.back().comillas);
    };
    // One record with text in its last field is enough to keep all of them whole. "a;b;" and
    // "c;d;" lose their third field, but with "c;d;e" in the second row neither is cut. Empty
    // records kept as gaps neither prevent the cut nor lose their single field.
    if (!registros.empty() && std::all_of(registros.begin(), registros.end(), ultimoVacio) &&
        !std::all_of(registros.begin(), registros.end(), vacio))
        for (Registro& r : registros)
            if (!vacio(r))
                r.pop_back();
    return registros;
}

std::string NombreSeparador(char sep)
{
    switch (sep) {
    case '\t':
        return "TAB";
    case kSeparadorBlancos:
        return "espacios";
    default:
        return "«" + std::string(1, sep) + "»";
    }
}

std::string LeerBytesAcotado(const std::string& ruta, std::size_t maximo, const std::string& noNormal,
                             const std::string& grande)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor fd{::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.fd < 0)
        throw EInOutError(errno);
    // Asks about the open descriptor rather than the path, so the checks apply to the very file
    // that is read.
    struct stat estado {};
    if (::fstat(fd.fd, &estado) != 0)
        throw EInOutError(errno);
    if (S_ISDIR(estado.st_mode))
        throw EInOutError(EISDIR);
    if (!S_ISREG(estado.st_mode))
        throw EInOutError(EINVAL, noNormal);
    if (static_cast<std::uintmax_t>(estado.st_size) > maximo)
        throw EEntradaNoValida(grande);
    std::string bytes;
    char bloque[64 * 1024];
    for (;;) {
        const ssize_t leidos = ::read(fd.fd, bloque, sizeof bloque);
        if (leidos < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(errno);
        }
        if (leidos == 0)
            break;
        bytes.append(bloque, static_cast<std::size_t>(leidos));
        // Checked again because the file may grow after fstat; the excess held is at most one
        // block.
        if (bytes.size() > maximo)
            throw EEntradaNoValida(grande);
    }
    return bytes;
}

} // namespace quenfor
