// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/VistaFigura.h"

#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quenfor {

// Shows one picture, or a notice in its place, and turns the widget's size and the zoom into a
// scale and a target rectangle. With no zoom the picture gets the whole area inside the margin;
// with one, its natural size times the scale sets both the rectangle and the size asked of the
// layout. Changes of picture, notice or zoom end alike: new geometry, TamanoPedido, repaint.
// Painting is where the fitted layout, redispuesta_, is made and kept.
VistaFigura::VistaFigura(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

void VistaFigura::PonerFigura(std::shared_ptr<const Figura> figura, const QString& titulo)
{
    figura_ = std::move(figura);
    // The paint compares only the room, so a layout left from the old picture would be drawn again
    // at an unchanged size.
    redispuesta_.reset();
    titulo_ = titulo;
    aviso_.clear();
    updateGeometry();
    emit TamanoPedido();
    update();
}

void VistaFigura::PonerAviso(const QString& aviso)
{
    figura_.reset();
    redispuesta_.reset();
    aviso_ = aviso;
    updateGeometry();
    emit TamanoPedido();
    update();
}

void VistaFigura::Guardar(const QString& nombre) const
{
    if (figura_)
        GuardarFigura(*figura_, nombre, titulo_);
}

void VistaFigura::Imprimir(QPrinter& printer) const
{
    if (figura_)
        ImprimirFigura(*figura_, printer);
}

void VistaFigura::Copiar() const
{
    if (figura_)
        CopiarFigura(*figura_);
}

namespace {

constexpr double kPasoZoom = 1.25;
constexpr double kZoomMinimo = 0.1;
constexpr double kZoomMaximo = 8;
constexpr int kMargen = 4;

} // namespace

void VistaFigura::PonerZoom(std::optional<double> zoom)
{
    if (zoom)
        zoom = std::clamp(*zoom, kZoomMinimo, kZoomMaximo);
    zoom_ = zoom;
    updateGeometry();
    emit TamanoPedido();
    update();
}

// Dividing by PixelesPorPunto turns the scale back into a zoom factor, so the first step out of
// fitting starts from the size on screen. At 96 dpi a fitted scale of 2 is a zoom of 1.5, and the
// next is 1.875.
void VistaFigura::Acercar() { PonerZoom(Escala() / PixelesPorPunto() * kPasoZoom); }

void VistaFigura::Alejar() { PonerZoom(Escala() / PixelesPorPunto() / kPasoZoom); }

double VistaFigura::PixelesPorPunto() const { return logicalDpiX() / 72.0; }

double VistaFigura::Escala() const
{
    if (zoom_)
        return *zoom_ * PixelesPorPunto();
    const QSizeF natural = figura_ ? figura_->TamanoNatural() : QSizeF();
    const QRectF area = QRectF(rect()).adjusted(kMargen, kMargen, -kMargen, -kMargen);
    // With no picture or no room left inside the margins there is no ratio to take, so 100 %
    // stands in and nothing is divided by zero.
    if (natural.isEmpty() || area.isEmpty())
        return PixelesPorPunto();
    // The tighter side decides, so the whole picture fits undistorted: 800 by 300 in an area of
    // 400 by 300 gives 0.5.
    return std::min(area.width() / natural.width(), area.height() / natural.height());
}

// Where the picture goes: fitted, centred; zoomed, centred while it is
// smaller than the widget and from the top-left margin once it is larger.
QRectF VistaFigura::Destino() const
{
    const QRectF area = QRectF(rect()).adjusted(kMargen, kMargen, -kMargen, -kMargen);
    if (!zoom_ || !figura_)
        return area;
    const QSizeF tamano = figura_->TamanoNatural() * Escala();
    const double x = tamano.width() < area.width() ? area.center().x() - tamano.width() / 2 : area.left();
    const double y = tamano.height() < area.height() ? area.center().y() - tamano.height() / 2 : area.top();
    return {QPointF(x, y), tamano};
}

QSize VistaFigura::sizeHint() const
{
    if (!figura_)
        return {320, 240};
    if (zoom_)
        return minimumSizeHint();
    return figura_->TamanoNatural().toSize().boundedTo(QSize(900, 700)).expandedTo(QSize(160, 120));
}

QSize VistaFigura::minimumSizeHint() const
{
    if (!figura_ || !zoom_)
        return {160, 120};
    // Rounded up, with both margins added, so that Destino has room for the whole picture. While
    // zoomed, sizeHint returns this same size.
    const QSizeF tamano = figura_->TamanoNatural() * Escala();
    return QSize(static_cast<int>(std::ceil(tamano.width())) + 2 * kMargen,
                 static_cast<int>(std::ceil(tamano.height())) + 2 * kMargen)
        .expandedTo(QSize(160, 120));
}

void VistaFigura::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !figura_) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // A purely sideways turn changes nothing but is still accepted.
    if (event->angleDelta().y() > 0)
        Acercar();
    else if (event->angleDelta().y() < 0)
        Alejar();
    event->accept();
}

void VistaFigura::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (figura_) {
        // Fitted, a plot is laid out for the room it has, so its letters
        // keep their size instead of shrinking with the page.
        const QRectF destino = Destino();
        if (!zoom_) {
            const QSizeF puntos = destino.size() / PixelesPorPunto();
            // Laid out again only when the room changes, not on each repaint. If Redisponer gives
            // nothing, the original is drawn and the next paint asks again.
            if (!redispuesta_ || puntosRedispuesta_ != puntos) {
                redispuesta_ = figura_->Redisponer(puntos);
                puntosRedispuesta_ = puntos;
            }
        } else {
            // Zoomed, the original is drawn, and FiguraDibujada must report it too.
            redispuesta_.reset();
        }
        DibujarAjustada(redispuesta_ ? *redispuesta_ : *figura_, painter, destino);
    } else if (!aviso_.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, aviso_);
    }
}

} // namespace quenfor
