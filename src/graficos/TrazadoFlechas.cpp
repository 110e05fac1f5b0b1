// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/TrazadoFlechas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quenfor {

// Routes arrows between circles already in place and finds a spot for each text. TrazarFlechas
// takes the loops first, gets candidates in order of preference from OpcionesLazo or OpcionesArco,
// and keeps the first whose text box is free. Each chosen box then blocks the texts that follow,
// so the order of work changes the result. Lines stop kLargoPunta short of the tip, and
// PuntaFlecha fills that gap with a triangle, or gives an empty polygon when its two points
// coincide.
QPolygonF PuntaFlecha(QPointF base, QPointF punta)
{
    const QPointF d = punta - base;
    const double largo = std::hypot(d.x(), d.y());
    if (largo < 1e-9)
        return {};
    const QPointF normal(-d.y() / largo, d.x() / largo);
    const double media = 0.38 * largo;
    return QPolygonF({punta, base + normal * media, base - normal * media});
}

// A length under 1e-9 counts as null, so two circles on the same centre still get a direction and
// nothing is divided by zero.
QPointF Unitario(QPointF d)
{
    const double largo = std::hypot(d.x(), d.y());
    return largo < 1e-9 ? QPointF(1, 0) : d / largo;
}

QRectF CajaTexto(const QFontMetricsF& metricas, QPointF centro, const QString& texto)
{
    const double ancho = metricas.horizontalAdvance(texto);
    return {centro.x() - ancho / 2, centro.y() - metricas.height() / 2, ancho, metricas.height()};
}

namespace {

// Clamping the centre to the box gives the box's nearest point, which is the centre itself when it
// lies inside. One unit of air is required: with radius 20, a box 20.5 away collides and one 21
// away does not.
bool ChocaConCirculo(const QRectF& caja, const CirculoEstado& e)
{
    const double x = std::clamp(e.centro.x(), caja.left(), caja.right());
    const double y = std::clamp(e.centro.y(), caja.top(), caja.bottom());
    return std::hypot(e.centro.x() - x, e.centro.y() - y) < e.radio + 1;
}

struct Opcion {
    QPointF texto;
    QPainterPath trazo;
    QPolygonF punta;
};

// A loop above, right of, below or left of the circle, its text beyond it.
std::vector<Opcion> OpcionesLazo(const CirculoEstado& a, double ancho, double alto)
{
    std::vector<Opcion> opciones;
    const double r = a.radio;
    for (const QPointF& fuera : {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)}) {
        // A quarter turn from the outward direction: for the loop above, lado points right, so the
        // loop leaves on the left and comes back on the right.
        const QPointF lado(-fuera.y(), fuera.x());
        const QPointF o = a.centro;
        // 0.8 and 0.6 put both ends exactly on the circle, since 0.64 + 0.36 = 1.
        const QPointF fin = o + fuera * (0.8 * r) + lado * (0.6 * r);
        const QPointF c2 = o + fuera * (2.6 * r) + lado * (1.4 * r);
        const QPointF antes = fin + Unitario(c2 - fin) * kLargoPunta;
        Opcion opcion;
        opcion.trazo.moveTo(o + fuera * (0.8 * r) - lado * (0.6 * r));
        opcion.trazo.cubicTo(o + fuera * (2.6 * r) - lado * (1.4 * r), c2, antes);
        opcion.punta = PuntaFlecha(antes, fin);
        // Half the text's size along the outward direction, so its near edge stays 2.3 radii from
        // the centre on whichever side: above, only the height counts.
        const double aparte = std::abs(fuera.x()) * ancho / 2 + std::abs(fuera.y()) * alto / 2;
        opcion.texto = o + fuera * (2.3 * r + aparte);
        opciones.push_back(opcion);
    }
    return opciones;
}

// One bent arrow, its text tried at spots from the middle outwards, on either side.
std::vector<Opcion> OpcionesArco(const CirculoEstado& a, const CirculoEstado& b, double ancho, double alto)
{
    std::vector<Opcion> opciones;
    const QPointF d = b.centro - a.centro;
    const QPointF u = Unitario(d);
    // The normal turns with the arrow, which keeps opposite arrows apart: with y down, one going
    // right bends up and its return bends down.
    const QPointF normal(u.y(), -u.x());
    const double largo = std::hypot(d.x(), d.y());
    const QPointF control = (a.centro + b.centro) / 2 + normal * (0.12 * largo);
    // Both ends aim at the control point, not at the other centre, so the curve meets each circle
    // along its own direction.
    const QPointF desde = a.centro + Unitario(control - a.centro) * a.radio;
    const QPointF tip = b.centro - Unitario(b.centro - control) * b.radio;
    const QPointF antes = tip - Unitario(tip - control) * kLargoPunta;
    Opcion opcion;
    opcion.trazo.moveTo(desde);
    opcion.trazo.quadTo(control, antes);
    opcion.punta = PuntaFlecha(antes, tip);
    // Half the box's extent across the chord, plus one unit of gap. For a level arrow and a text
    // 30 by 12 that is 12 / 2 + 1 = 7.
    const double aparte = (std::abs(normal.x()) * ancho + std::abs(normal.y()) * alto) / 2 + 1;
    for (double t : {0.5, 0.42, 0.58, 0.34, 0.66, 0.26, 0.74, 0.18, 0.82})
        for (double lado : {1.0, -1.0}) {
            // The outer side of the bend is tried first at each spot.
            opcion.texto = opcion.trazo.pointAtPercent(t) + normal * (lado * aparte);
            opciones.push_back(opcion);
        }
    return opciones;
}

} // namespace

TrazadoFlechas TrazarFlechas(const std::vector<CirculoEstado>& circulos, const std::vector<FlechaPorTrazar>& flechas,
                             const QFontMetricsF& metricas)
{
    TrazadoFlechas trazado;
    trazado.flechas.resize(flechas.size());
    std::vector<QRectF> textos;
    textos.reserve(flechas.size());
    const double alto = metricas.height();
    std::vector<std::size_t> orden(flechas.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    // Stable, so arrows of the same kind keep their given order: 0→1, 1→1, 1→0 are handled as 1,
    // 0, 2. Results are still stored under k, the caller's index.
    std::stable_partition(orden.begin(), orden.end(),
                          [&](std::size_t k) { return flechas[k].desde == flechas[k].hasta; });
    for (std::size_t k : orden) {
        const FlechaPorTrazar& flecha = flechas[k];
        const CirculoEstado& a = circulos[flecha.desde];
        const CirculoEstado& b = circulos[flecha.hasta];
        const double ancho = metricas.horizontalAdvance(flecha.texto);
        const std::vector<Opcion> opciones =
            flecha.desde == flecha.hasta ? OpcionesLazo(a, ancho, alto) : OpcionesArco(a, b, ancho, alto);
        const Opcion* elegida = nullptr;
        for (const Opcion& opcion : opciones) {
            const QRectF caja = CajaTexto(metricas, opcion.texto, flecha.texto);
            // Only circles and earlier texts are tested; a text may still lie over another arrow's
            // line.
            const bool libre =
                std::none_of(circulos.begin(), circulos.end(),
                             [&](const CirculoEstado& e) { return ChocaConCirculo(caja, e); }) &&
                std::none_of(textos.begin(), textos.end(), [&](const QRectF& t) { return t.intersects(caja); });
            if (libre) {
                elegida = &opcion;
                break;
            }
        }
        if (!elegida) {
            trazado.textosLibres = false;
            elegida = &opciones.front();
        }
        FlechaTrazada& trazada = trazado.flechas[k];
        trazada.trazo = elegida->trazo;
        trazada.punta = elegida->punta;
        trazada.cajaTexto = CajaTexto(metricas, elegida->texto, flecha.texto);
        textos.push_back(trazada.cajaTexto);
    }
    return trazado;
}

} // namespace quenfor
