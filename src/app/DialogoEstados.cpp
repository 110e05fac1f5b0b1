// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoEstados.h"

#include "gui/Escala.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

QLabel* Rotulo(QWidget* padre, const char* nombre, const QString& texto, QPoint posicion)
{
    auto* rotulo = new QLabel(texto, padre);
    rotulo->setObjectName(QString::fromLatin1(nombre));
    rotulo->move(Escalar(posicion.x()), Escalar(posicion.y()));
    rotulo->adjustSize();
    return rotulo;
}

QLineEdit* Edicion(QWidget* padre, const char* nombre, const QString& texto, QRect r)
{
    auto* edicion = new QLineEdit(texto, padre);
    edicion->setObjectName(QString::fromLatin1(nombre));
    edicion->setGeometry(Escalar(r.x(), r.y(), r.width(), r.height()));
    return edicion;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QIcon& icono, QRect r)
{
    auto* boton = new QPushButton(icono, texto, padre);
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setGeometry(Escalar(r.x(), r.y(), r.width(), r.height()));
    return boton;
}

} // namespace

DialogoEstados::DialogoEstados(QWidget* parent, const QString& titulo, const QStringList& rotulos,
                               const Disposicion& d)
    : QDialog(parent)
{
    setWindowTitle(titulo);
    resize(Escalar(d.cliente.width(), d.cliente.height()));

    // Created in tab order: ei, ej, npasos, Aceptar, Cancelar.
    Label1 = Rotulo(this, "Label1", rotulos.value(0), d.label1);
    ei = Edicion(this, "ei", QStringLiteral("1"), d.ei);
    Label2 = Rotulo(this, "Label2", rotulos.value(1), d.label2);
    ej = Edicion(this, "ej", QStringLiteral("2"), d.ej);
    Label3 = Rotulo(this, "Label3", rotulos.value(2), d.label3);
    npasos = Edicion(this, "npasos", QStringLiteral("3"), d.npasos);
    Label4 = Rotulo(this, "Label4", rotulos.value(3), d.label4);

    const QIcon marca = QIcon::fromTheme(QStringLiteral("dialog-ok"), style()->standardIcon(QStyle::SP_DialogOkButton));
    const QIcon cruz =
        QIcon::fromTheme(QStringLiteral("dialog-cancel"), style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn1 = Boton(this, "BitBtn1", QStringLiteral("Aceptar"), marca, d.aceptar);
    BitBtn2 = Boton(this, "BitBtn2", QStringLiteral("Cancelar"), cruz, d.cancelar);

    // Enter anywhere presses Aceptar; Escape and the close box reject.
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(ei, ej);
    setTabOrder(ej, npasos);
    setTabOrder(npasos, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    ei->setFocus();
}
