// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CapaFluida.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

// Flows the items over as many lines as the width allows. One private routine, Disponer, serves
// both sides of the job: heightForWidth runs it dry to learn a height, and setGeometry runs it
// again to place the items, so the measure and the result agree. The layout owns what addItem
// stores in items_, and takeAt hands that ownership back to its caller.
CapaFluida::CapaFluida(QWidget* padre) : QLayout(padre) {}

CapaFluida::~CapaFluida()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CapaFluida::addItem(QLayoutItem* item) { items_.append(item); }

int CapaFluida::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* CapaFluida::itemAt(int indice) const { return items_.value(indice); }

QLayoutItem* CapaFluida::takeAt(int indice)
{
    // Null for an index out of range is what ends the destructor's loop, as QList::takeAt itself
    // needs a valid index.
    return indice >= 0 && indice < items_.size() ? items_.takeAt(indice) : nullptr;
}

Qt::Orientations CapaFluida::expandingDirections() const { return {}; }

bool CapaFluida::hasHeightForWidth() const { return true; }

int CapaFluida::heightForWidth(int ancho) const { return Disponer(QRect(0, 0, ancho, 0), false); }

QSize CapaFluida::minimumSize() const
{
    QSize s;
    for (const QLayoutItem* item : items_)
        s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// As wide as all the items on one line.
QSize CapaFluida::sizeHint() const
{
    int ancho = 0, alto = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        ancho += item->sizeHint().width() + (ancho > 0 ? spacing() : 0);
        alto = std::max(alto, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {ancho + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void CapaFluida::setGeometry(const QRect& rect)
{
    // The base class keeps the rectangle for geometry().
    QLayout::setGeometry(rect);
    Disponer(rect, true);
}

int CapaFluida::Disponer(const QRect& area, bool colocar) const
{
    const QRect dentro = area.marginsRemoved(contentsMargins());
    const int hueco = std::max(spacing(), 0);
    int x = dentro.x(), y = dentro.y(), altoLinea = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint().boundedTo(QSize(dentro.width(), QWIDGETSIZE_MAX));
        // An item is held to the line's width, yet never gets less than its own minimum while that
        // fits.
        const QSize tam(std::max(s.width(), std::min(item->minimumSize().width(), dentro.width())), s.height());
        // QRect::right() is x + width - 1, hence the + 1: in a line from 0 of width 100, an item
        // ending at 100 still fits. The first item of a line never wraps.
        if (x > dentro.x() && x + tam.width() > dentro.right() + 1) {
            x = dentro.x();
            y += altoLinea + hueco;
            altoLinea = 0;
        }
        if (colocar)
            item->setGeometry(QRect(QPoint(x, y), tam));
        x += tam.width() + hueco;
        altoLinea = std::max(altoLinea, tam.height());
    }
    const QMargins m = contentsMargins();
    return y + altoLinea - dentro.y() + m.top() + m.bottom();
}
