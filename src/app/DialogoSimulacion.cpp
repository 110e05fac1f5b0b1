// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoSimulacion.h"

#include "PiezasDialogo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a form of four text fields and a check box, and Valores reads them back as plain strings
// in a fixed order. Nothing is checked or converted here, so wrong text passes through as typed.
// Left untouched, the dialog answers "1", "20", "10", "5489" and an empty string. A caller tells
// the five values apart only by position, so a new field has to be added to the list with that
// order in mind.
DialogoSimulacion::DialogoSimulacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoSimulacion"));
    setWindowTitle(QStringLiteral("Simular trayectorias"));

    auto* columna = new QVBoxLayout(this);
    auto* formulario = new QFormLayout;
    inicio = EdicionDialogo(this, QStringLiteral("inicio"), QStringLiteral("1"), 160);
    // addRow makes the label the field's buddy, so Alt with the letter after & moves the focus
    // there. The letters p, s, t, m and a differ, which keeps each key unambiguous within the
    // form.
    formulario->addRow(QStringLiteral("Estado de &partida:"), inicio);
    auto* ayuda = new QLabel(QStringLiteral("Un estado (su número o su nombre), o una probabilidad por estado "
                                            "separadas por espacios (1/2 1/4 1/4) para sortear el de partida."),
                             this);
    ayuda->setObjectName(QStringLiteral("AyudaInicio"));
    ayuda->setWordWrap(true);
    formulario->addRow(ayuda);
    npasos = EdicionDialogo(this, QStringLiteral("npasos"), QStringLiteral("20"), 80);
    formulario->addRow(QStringLiteral("Número de pa&sos:"), npasos);
    trayectorias = EdicionDialogo(this, QStringLiteral("trayectorias"), QStringLiteral("10"), 80);
    formulario->addRow(QStringLiteral("Número de &trayectorias:"), trayectorias);
    semilla = EdicionDialogo(this, QStringLiteral("semilla"), QStringLiteral("5489"), 160);
    semilla->setToolTip(QStringLiteral("La misma semilla da las mismas trayectorias; cámbiela para otras."));
    formulario->addRow(QStringLiteral("Se&milla:"), semilla);
    columna->addLayout(formulario);
    parar = new QCheckBox(QStringLiteral("Parar cada trayectoria al entrar en un estado &absorbente"), this);
    parar->setObjectName(QStringLiteral("parar"));
    columna->addWidget(parar);

    QDialogButtonBox* botones = BotonesDialogo(*this, Aceptar, Cancelar);
    columna->addWidget(botones);
    inicio->setFocus();
}

std::vector<std::string> DialogoSimulacion::Valores() const
{
    return {inicio->text().toStdString(), npasos->text().toStdString(), trayectorias->text().toStdString(),
            semilla->text().toStdString(), parar->isChecked() ? "1" : ""};
}
