// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace quenfor {

namespace {

bool EsHueco(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Runs iconv over the whole text; an input sequence it cannot take is
// replaced by "?" and skipped (`saltar` bytes: one for an 8-bit source, one
// UTF-8 character for a UTF-8 source).
std::string Convertir(const char* hacia, const char* desde, const std::string& texto, bool desdeUtf8)
{
    // ASCII is the same bytes in both encodings, and most texts are only
    // that: no converter to open.
    if (std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return texto;
    iconv_t cd = iconv_open(hacia, desde);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + desde + " to " + hacia);
    std::string salida;
    salida.reserve(texto.size() + texto.size() / 2);
    char* entrada = const_cast<char*>(texto.data());
    std::size_t quedan = texto.size();
    char buf[4096];
    while (quedan > 0) {
        char* out = buf;
        std::size_t libre = sizeof buf;
        const std::size_t r = iconv(cd, &entrada, &quedan, &out, &libre);
        salida.append(buf, out - buf);
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a truncated sequence at the end). The five bytes
        // Windows-1252 leaves undefined travel as U+0081 … U+009D, as Windows
        // itself maps them, so that a file read and saved again keeps them.
        const unsigned char b0 = static_cast<unsigned char>(entrada[0]);
        if (!desdeUtf8 && EsHueco(b0)) {
            salida += '\xC2';
            salida += static_cast<char>(b0);
            ++entrada;
            --quedan;
            continue;
        }
        if (desdeUtf8 && b0 == 0xC2 && quedan >= 2 && EsHueco(static_cast<unsigned char>(entrada[1]))) {
            salida += entrada[1];
            entrada += 2;
            quedan -= 2;
            continue;
        }
        salida += '?';
        std::size_t saltar = 1;
        if (desdeUtf8) {
            const unsigned char b = static_cast<unsigned char>(*entrada);
            const std::size_t largo = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            // Skip a whole character only when its continuation bytes are there.
            saltar = 1;
            while (saltar < largo && saltar < quedan && (static_cast<unsigned char>(entrada[saltar]) & 0xC0) == 0x80)
                ++saltar;
        }
        entrada += saltar;
        quedan -= saltar;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return salida;
}

} // namespace

std::string Utf8ACp1252(const std::string& utf8) { return Convertir("WINDOWS-1252", "UTF-8", utf8, true); }

std::string Cp1252AUtf8(const std::string& cp1252) { return Convertir("UTF-8", "WINDOWS-1252", cp1252, false); }

} // namespace quenfor
