// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

namespace quenfor {

constexpr double kLargoPunta = 9; // arrowhead length, points

// The arrowhead from `base` to `punta`: a triangle whose first point is the tip.
QPolygonF PuntaFlecha(QPointF base, QPointF punta);

// `d` of length 1 (to the right when `d` is null).
QPointF Unitario(QPointF d);

// Where a text of `metricas`'s font, centred on `centro`, is written.
QRectF CajaTexto(const QFontMetricsF& metricas, QPointF centro, const QString& texto);

// What the router needs of a state: a circle.
struct CirculoEstado {
    QPointF centro;
    double radio = 0;
};

struct FlechaPorTrazar {
    int desde = 0;
    int hasta = 0;
    QString texto;
};

struct FlechaTrazada {
    QPainterPath trazo;
    QPolygonF punta;
    QRectF cajaTexto;
};

struct TrazadoFlechas {
    std::vector<FlechaTrazada> flechas; // in the order given
    bool textosLibres = true;           // false when some text found no free spot
};

// Draws every arrow between the placed circles, slightly bent so that i→j
// and j→i stay apart, a loop on one of four sides of its circle, and writes
// each probability at the first spot along it that overlaps no circle and no
// earlier text (loops first: they have fewest spots). A text with no free
// spot goes to its first spot.
TrazadoFlechas TrazarFlechas(const std::vector<CirculoEstado>& circulos, const std::vector<FlechaPorTrazar>& flechas,
                             const QFontMetricsF& metricas);

} // namespace quenfor
