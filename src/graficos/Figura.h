// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>

class QPainter;
class QPrinter;

namespace quenfor {

// A picture the program draws itself: it has a natural size in points
// (1/72 inch) and draws itself scaled into any rectangle, so the same
// drawing goes to the screen, a file, the printer and the clipboard.
class Figura {
public:
    virtual ~Figura() = default;
    virtual QSizeF TamanoNatural() const = 0;
    // Draws the picture at its natural size with its top-left corner at the
    // painter's origin; the callers scale the painter.
    virtual void Dibujar(QPainter& painter) const = 0;
    // The picture laid out afresh at `puntos`, its letters keeping their
    // size, for a figure whose layout follows its size (a plot); null for
    // one that is only ever scaled (a diagram).
    virtual std::shared_ptr<const Figura> Redisponer(QSizeF puntos) const
    {
        (void)puntos;
        return nullptr;
    }
};

// Draws `figura` scaled to fit `destino` and centred in it, its aspect kept.
void DibujarAjustada(const Figura& figura, QPainter& painter, const QRectF& destino);

// The picture's bytes in each format. The raster image is `escala` pixels per
// point on a white background.
std::string BytesSvg(const Figura& figura, const QString& titulo);
std::string BytesPdf(const Figura& figura, const QString& titulo);
QImage ImagenDe(const Figura& figura, double escala = 2.0);
// A PNG file has `escala` pixels per point, less for a picture that would
// pass kPixelesPng (a 100-state diagram): a screenful or two is what such a
// file is for, and SVG and PDF keep every detail.
inline constexpr double kPixelesPng = 4e6;
std::string BytesPng(const Figura& figura, double escala = 2.0);

// The picture's bytes in the format `nombre` ends with (.svg, .png or .pdf, in
// any case). Throws EEntradaNoValida for another ending. A `pagina` (in
// points) gives the file that size, the picture fitted and centred in it;
// an empty one keeps the picture's natural size.
std::string BytesSegunNombre(const Figura& figura, const QString& nombre, const QString& titulo,
                             const QSizeF& pagina = {});

// Saves the picture in the format its name ends with (.svg, .png or .pdf, in
// any case), replacing an earlier file only once the new one is complete.
// Throws EEntradaNoValida for another ending and EInOutError when the file
// cannot be written.
void GuardarFigura(const Figura& figura, const QString& nombre, const QString& titulo);

// Prints the picture on one page, fitted into the printable area. Throws
// Error when the printing system refuses the job.
void ImprimirFigura(const Figura& figura, QPrinter& printer);

// Puts the picture on the clipboard as an image.
void CopiarFigura(const Figura& figura);

} // namespace quenfor
