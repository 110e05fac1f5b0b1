// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/VistaFigura.h"

#include <QPainter>

namespace quenfor {

VistaFigura::VistaFigura(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setMinimumSize(160, 120);
}

void VistaFigura::PonerFigura(std::shared_ptr<const Figura> figura, const QString& titulo)
{
    figura_ = std::move(figura);
    titulo_ = titulo;
    aviso_.clear();
    update();
}

void VistaFigura::PonerAviso(const QString& aviso)
{
    figura_.reset();
    aviso_ = aviso;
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

QSize VistaFigura::sizeHint() const
{
    if (!figura_)
        return {320, 240};
    return figura_->TamanoNatural().toSize().boundedTo(QSize(900, 700)).expandedTo(QSize(160, 120));
}

void VistaFigura::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (figura_) {
        DibujarAjustada(*figura_, painter, QRectF(rect()).adjusted(4, 4, -4, -4));
    } else if (!aviso_.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, aviso_);
    }
}

} // namespace quenfor
