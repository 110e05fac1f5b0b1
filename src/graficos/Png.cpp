// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Png.h"

#include "base/Errors.h"

#include <QSysInfo>

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace quenfor {

namespace {

void Escribir(png_structp png, png_bytep datos, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(datos), n);
}

void Vaciar(png_structp) {}

// Kept apart from CodificarPng so that nothing with a destructor lives
// between setjmp and libpng's longjmp on an error.
bool Codificar(const QImage& imagen, std::string* salida)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, salida, Escribir, Vaciar);
    png_set_IHDR(png, info, static_cast<png_uint_32>(imagen.width()), static_cast<png_uint_32>(imagen.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A drawing is mostly flat colour: the fastest level after the "sub"
    // filter packs it smaller than the default level after trying every
    // filter on every row, in a fraction of the time.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    // RGB32 rows are 0xffRRGGBB words: B, G, R, 0xff in memory on a
    // little-endian machine, the filler byte after.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_bgr(png);
    png_set_filler(png, 0, QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    for (int y = 0; y < imagen.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(imagen.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string CodificarPng(const QImage& imagen)
{
    const QImage rgb = imagen.format() == QImage::Format_RGB32 ? imagen : imagen.convertToFormat(QImage::Format_RGB32);
    std::string salida;
    // About a third of the raw pixels for a drawing; grown as needed.
    salida.reserve(static_cast<std::size_t>(rgb.sizeInBytes() / 8));
    if (rgb.isNull() || !Codificar(rgb, &salida))
        throw Error("No se pudo crear la imagen PNG");
    return salida;
}

} // namespace quenfor
