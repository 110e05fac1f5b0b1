// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Diagrama.h"

#include <QPainter>

#include <iterator>

namespace quenfor {

namespace {

// Paints a diagram whose places are already worked out: class boxes go down first, then the
// arrows, their texts, the state circles and last the note, so a later layer covers an earlier
// one. Closed classes take their fill and border from two parallel tables, read with the same
// colour number. The geometry comes ready from the layout; what is worked out here is the inner
// ring and the square that centres a circle's label.
const QColor kColoresCerradas[] = {
    QColor(0xd6, 0xe9, 0xf5), QColor(0xdc, 0xef, 0xd2), QColor(0xfc, 0xe4, 0xc8),
    QColor(0xe8, 0xdc, 0xf2), QColor(0xf6, 0xd6, 0xda), QColor(0xf2, 0xee, 0xc6),
};
const QColor kBordesCerradas[] = {
    QColor(0x3b, 0x7d, 0xb0), QColor(0x4d, 0x8f, 0x3a), QColor(0xc0, 0x70, 0x1c),
    QColor(0x7a, 0x52, 0xa3), QColor(0xb0, 0x3a, 0x4a), QColor(0x9a, 0x8a, 0x1e),
};
// Adding a colour to one table alone, or without raising the constant, stops the build; the
// painter indexes both with no range check.
static_assert(std::size(kColoresCerradas) == kColoresClasesCerradas &&
              std::size(kBordesCerradas) == kColoresClasesCerradas);

} // namespace

void PintarDiagrama(QPainter& painter, const DisposicionDiagrama& d)
{
    painter.save();
    painter.setFont(d.fuente);

    for (const ClaseColocada& clase : d.clases) {
        // A class with an empty box loses its title too.
        if (clase.caja.isEmpty())
            continue;
        if (clase.cerrada) {
            painter.setPen(QPen(kBordesCerradas[clase.color], 1.2));
            painter.setBrush(kColoresCerradas[clase.color]);
        } else {
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
        }
        QPainterPath borde;
        borde.addRoundedRect(clase.caja, 8, 8);
        painter.drawPath(borde);
        painter.setPen(clase.cerrada ? kBordesCerradas[clase.color] : QColor(0x50, 0x50, 0x50));
        painter.drawText(clase.cajaTitulo, Qt::AlignLeft | Qt::AlignVCenter, clase.titulo);
    }

    const QColor tinta(0x30, 0x30, 0x30);
    for (const FlechaColocada& flecha : d.flechas) {
        painter.setPen(QPen(tinta, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(flecha.trazo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tinta);
        painter.drawPolygon(flecha.punta);
    }
    // The texts wait for a second pass so that no arrow drawn later runs over one already written.
    painter.setPen(Qt::black);
    for (const FlechaColocada& flecha : d.flechas)
        painter.drawText(flecha.cajaTexto, Qt::AlignCenter, flecha.texto);

    for (const EstadoColocado& estado : d.estados) {
        painter.setPen(QPen(Qt::black, 1.2));
        // The circle shows its class colour only when boxes do not. A negative class is ruled out
        // before it is used as an index.
        const bool coloreado = !d.enCajas && estado.clase >= 0 && d.clases[estado.clase].cerrada;
        painter.setBrush(coloreado ? kColoresCerradas[d.clases[estado.clase].color] : QColor(Qt::white));
        painter.drawEllipse(estado.centro, estado.radio, estado.radio);
        if (estado.absorbente) {
            // The inner ring marks the state the chain never leaves.
            QPainterPath anillo;
            // Three units inside the outline: a radius of 20 gives a ring of 17.
            anillo.addEllipse(estado.centro, estado.radio - 3, estado.radio - 3);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(anillo);
        }
        const QRectF caja(estado.centro.x() - estado.radio, estado.centro.y() - estado.radio, 2 * estado.radio,
                          2 * estado.radio);
        painter.drawText(caja, Qt::AlignCenter, estado.etiqueta);
    }

    if (!d.nota.isEmpty()) {
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.drawText(d.cajaNota, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, d.nota);
    }
    painter.restore();
}

} // namespace quenfor
