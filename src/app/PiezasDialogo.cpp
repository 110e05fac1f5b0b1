// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "PiezasDialogo.h"

#include "gui/Escala.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

// Builds the pieces parameter dialogs share, an edit and a button box, each owned by its Qt
// parent, so the caller deletes neither.
QLineEdit* EdicionDialogo(QWidget* padre, const QString& nombre, const QString& texto, int ancho)
{
    auto* edicion = new QLineEdit(texto, padre);
    edicion->setObjectName(nombre);
    // The width goes through Escalar, so callers pass it unscaled.
    edicion->setMinimumWidth(Escalar(ancho));
    return edicion;
}

// Both button pointers are outputs: whatever they held is overwritten, and the box owns the
// buttons.
QDialogButtonBox* BotonesDialogo(QDialog& dialogo, QPushButton*& aceptar, QPushButton*& cancelar)
{
    auto* botones = new QDialogButtonBox(&dialogo);
    aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    // The style's own icon is the fallback when the icon theme has none by that name.
    aceptar->setIcon(
        QIcon::fromTheme(QStringLiteral("dialog-ok"), dialogo.style()->standardIcon(QStyle::SP_DialogOkButton)));
    cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    cancelar->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel"),
                                       dialogo.style()->standardIcon(QStyle::SP_DialogCancelButton)));
    // The box only emits signals by role; these connections are what close the dialog.
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    return botones;
}
