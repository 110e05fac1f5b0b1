// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "IconosBarra.h"

#include <QToolBar>
#include <QToolButton>

// Loads the toolbar's icons by name from the program's embedded resources and evens out the size
// of a toolbar's buttons.
QIcon IconoBarra(const char* nombre)
{
    return QIcon(QStringLiteral(":/iconos/%1.svg").arg(QString::fromLatin1(nombre)));
}

void IgualarBotones(QToolBar& barra, QSize minimo)
{
    const QList<QToolButton*> botones = barra.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    QSize tamano = minimo;
    // Width and height grow separately: hints of 60×35 and 50×42 over a minimum of 57×39 give
    // 60×42. A button without a default action, such as the toolbar's overflow arrow, is left out
    // of both passes.
    for (const QToolButton* boton : botones)
        if (boton->defaultAction())
            tamano = tamano.expandedTo(boton->sizeHint());
    for (QToolButton* boton : botones)
        if (boton->defaultAction())
            boton->setFixedSize(tamano);
}
