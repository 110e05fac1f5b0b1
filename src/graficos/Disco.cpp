// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Disco.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quenfor {

namespace {

// Draws complex numbers as dots over the unit circle on a square piece of the plane.
// DiscoAutovalores packs the values, the constructor fixes the square area_ from the font and the
// page size, and Dibujar works from that layout without changing it. Punto maps the plane to the
// page for grid, axes and dots, while the circles take the same scale straight from area_. Leyenda
// decides whether there is a dashed circle: Dibujar draws it when that text is not empty.
constexpr double kMargen = 10;
constexpr double kAlcance = 1.1; // the plane shown: [-kAlcance, kAlcance] on both axes
constexpr double kRadioPunto = 3;
const QColor kTinta(0x30, 0x30, 0x30);
const QColor kAzul(0x1f, 0x77, 0xb4);
const QColor kNaranja(0xff, 0x7f, 0x0e);

} // namespace

DatosDisco DiscoAutovalores(const std::vector<std::complex<double>>& valores, double segundo)
{
    DatosDisco datos;
    datos.titulo = QStringLiteral("Autovalores de P en el disco unidad");
    datos.valores = valores;
    datos.segundo = segundo;
    return datos;
}

// Reserves room for the texts first and gives the square what is left, so the offsets here and
// those in Dibujar must change together.
Disco::Disco(DatosDisco datos) : datos_(std::move(datos))
{
    const QFontMetricsF m(datos_.fuente);
    // "-1,0" has as many characters as "-0,5", the longest tick Dibujar writes; the 6 is the gap
    // it leaves before the square.
    const double anchoMarcas = m.horizontalAdvance(Numero(-1, 1)) + 6;
    const double izquierda = kMargen + m.height() + 4 + anchoMarcas;
    const double arriba = kMargen + (datos_.titulo.isEmpty() ? 0 : m.height() + 6);
    const double abajo = kMargen + 3 * m.height() + 10;
    // The smaller of the free width and height fits the square; on a tiny page it keeps 40 points,
    // even past the edge.
    const double lado =
        std::max(40.0, std::min(datos_.tamano.width() - izquierda - kMargen, datos_.tamano.height() - arriba - abajo));
    area_ = QRectF(izquierda + (datos_.tamano.width() - izquierda - kMargen - lado) / 2, arriba, lado, lado);
}

QPointF Disco::Punto(std::complex<double> z) const
{
    const double escala = area_.width() / (2 * kAlcance);
    // Page y grows downwards, so the imaginary part is subtracted: with a side of 330 the scale is
    // 150 and i lands 150 points above the centre.
    return {area_.center().x() + z.real() * escala, area_.center().y() - z.imag() * escala};
}

QString Disco::Numero(double valor, int decimales) const
{
    QString s = QString::number(valor, 'f', decimales);
    if (datos_.separador != '.')
        s.replace(QLatin1Char('.'), QLatin1Char(datos_.separador));
    return s;
}

QString Disco::Leyenda() const
{
    // Negated as a whole, so NaN, infinity, zero and negative values give an empty line.
    if (!(std::isfinite(datos_.segundo) && datos_.segundo > 0))
        return {};
    return QStringLiteral("Círculo discontinuo: segundo mayor módulo, %1").arg(Numero(datos_.segundo, 4));
}

void Disco::Dibujar(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(datos_.fuente);
    const QFontMetricsF m(datos_.fuente);
    const double escala = area_.width() / (2 * kAlcance);

    if (!datos_.titulo.isEmpty()) {
        painter.setPen(kTinta);
        painter.drawText(QRectF(0, kMargen, datos_.tamano.width(), m.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                         datos_.titulo);
    }
    // The grid at every half, with its ticks on the left and the bottom.
    for (int k = -2; k <= 2; ++k) {
        const double v = k / 2.0;
        const QPointF x = Punto({v, 0}), y = Punto({0, v});
        painter.setPen(QPen(QColor(0xe6, 0xe6, 0xe6), 0.8));
        painter.drawLine(QPointF(x.x(), area_.top()), QPointF(x.x(), area_.bottom()));
        painter.drawLine(QPointF(area_.left(), y.y()), QPointF(area_.right(), y.y()));
        painter.setPen(kTinta);
        // Even k is a whole number and needs no decimals: k = -2 gives "-1", k = -1 gives "-0,5".
        const QString texto = Numero(v, k % 2 == 0 ? 0 : 1);
        const double ancho = m.horizontalAdvance(texto);
        painter.drawText(QRectF(x.x() - ancho / 2 - 2, area_.bottom() + 4, ancho + 4, m.height()), Qt::AlignCenter,
                         texto);
        painter.drawText(QRectF(0, y.y() - m.height() / 2, area_.left() - 6, m.height()),
                         Qt::AlignRight | Qt::AlignVCenter, texto);
    }
    painter.setPen(QPen(kTinta, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area_);
    painter.drawLine(Punto({-kAlcance, 0}), Punto({kAlcance, 0}));
    painter.drawLine(Punto({0, -kAlcance}), Punto({0, kAlcance}));
    painter.drawText(QRectF(area_.left(), area_.bottom() + 4 + m.height(), area_.width(), m.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Parte real"));
    painter.save();
    // After the turn x runs up the page and y to the right; starting at -ascent puts the text's
    // left edge back at kMargen.
    painter.translate(kMargen + m.ascent(), area_.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area_.height() / 2, -m.ascent(), area_.height(), m.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Parte imaginaria"));
    painter.restore();

    // The unit circle, where every eigenvalue of a stochastic matrix lies.
    painter.setPen(QPen(kTinta, 1.2));
    painter.drawEllipse(area_.center(), escala, escala);
    const QString leyenda = Leyenda();
    if (!leyenda.isEmpty()) {
        painter.setPen(QPen(kNaranja, 1.2, Qt::DashLine));
        painter.drawEllipse(area_.center(), datos_.segundo * escala, datos_.segundo * escala);
        painter.setPen(kTinta);
        painter.drawText(QRectF(area_.left(), area_.bottom() + 6 + 2 * m.height(), area_.width(), m.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, leyenda);
    }
    // Last, so the dots cover the lines; set any earlier, the blue brush would fill the circles.
    // The white rim separates dots that overlap.
    painter.setPen(QPen(Qt::white, 0.6));
    painter.setBrush(kAzul);
    for (const std::complex<double>& z : datos_.valores)
        painter.drawEllipse(Punto(z), kRadioPunto, kRadioPunto);
    painter.restore();
}

} // namespace quenfor
