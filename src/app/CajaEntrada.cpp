// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CajaEntrada.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>

int AnchoParaTitulo(const QWidget& ventana, const QString& titulo)
{
    // Many desktops draw titles in bold; the close, minimize and maximize
    // buttons and the window icon take about six lines' height more.
    QFont negrita = ventana.font();
    negrita.setBold(true);
    const QFontMetrics medidas(negrita);
    return medidas.horizontalAdvance(titulo) + 6 * medidas.height();
}

std::unique_ptr<QInputDialog> CrearCajaEntrada(QWidget* padre, const QString& titulo, const QString& indicacion,
                                               const QString& defecto)
{
    auto caja = std::make_unique<QInputDialog>(padre);
    caja->setObjectName(QStringLiteral("CajaEntrada"));
    caja->setWindowTitle(titulo);
    caja->setLabelText(indicacion);
    caja->setInputMode(QInputDialog::TextInput);
    caja->setTextValue(defecto);
    // The box sizes itself to its layout on showing, so the width goes to
    // the edit, which spans the box.
    caja->sizeHint();
    if (auto* edicion = caja->findChild<QLineEdit*>(); edicion && caja->layout()) {
        const QMargins margenes = caja->layout()->contentsMargins();
        edicion->setMinimumWidth(
            std::max(edicion->minimumWidth(), AnchoParaTitulo(*caja, titulo) - margenes.left() - margenes.right()));
    }
    return caja;
}
