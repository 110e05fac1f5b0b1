// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoFuente.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Sets Qt's font chooser inside a dialog of its own, so that a colour can be chosen beside the
// font under one pair of buttons. The font lives in the embedded chooser and is read from it on
// request, while the colour is kept in color_ and goes through PonerColor, which keeps the
// button's sample in step.
DialogoFuente::DialogoFuente(const QFont& fuente, const QColor& color, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoFuente"));
    setWindowTitle(QStringLiteral("Fuente"));

    // Qt's own font choice, set into this dialog without its buttons.
    Letra = new QFontDialog(fuente, this);
    Letra->setObjectName(QStringLiteral("Letra"));
    // The platform's native dialog could not be embedded, and its own buttons would double those
    // below.
    Letra->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QFontDialog is a window by default; as a plain widget it takes its place in the column.
    Letra->setWindowFlags(Qt::Widget);

    BotonColor = new QPushButton(QStringLiteral("&Color..."), this);
    BotonColor->setObjectName(QStringLiteral("BotonColor"));
    connect(BotonColor, &QPushButton::clicked, this, [this] {
        const QColor elegido = QColorDialog::getColor(color_, this, QStringLiteral("Color del texto"));
        // Cancelling the colour dialog returns an invalid colour, and the earlier one then stays.
        if (elegido.isValid())
            PonerColor(elegido);
    });

    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(BotonColor);
    abajo->addStretch(1);
    abajo->addWidget(botones);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Letra, 1);
    columna->addLayout(abajo);
    // Needs BotonColor, whose icon it draws.
    PonerColor(color);
}

QFont DialogoFuente::Fuente() const { return Letra->currentFont(); }

void DialogoFuente::PonerColor(const QColor& color)
{
    color_ = color;
    // The button shows the colour chosen, as a small sample.
    QPixmap muestra(BotonColor->iconSize());
    muestra.fill(color);
    BotonColor->setIcon(QIcon(muestra));
}
