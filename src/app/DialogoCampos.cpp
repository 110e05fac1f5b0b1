// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoCampos.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds a form from a list of questions, one edit for each, and hands the typed texts back
// unconverted. The order of the questions is the order of `campos` and so of Valores(), which lets
// the caller match answers to questions by position alone.
DialogoCampos::DialogoCampos(QWidget* parent, const QString& titulo, const QStringList& preguntas) : QDialog(parent)
{
    setWindowTitle(titulo);
    auto* forma = new QFormLayout(this);
    // Each question goes above its edit, so long questions do not squeeze the edits.
    forma->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (int k = 0; k < preguntas.size(); ++k) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("campo%1").arg(k + 1));
        // Room for about 40 digits in the dialog's font.
        campo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
        forma->addRow(preguntas[k], campo);
        campos.push_back(campo);
    }
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("Aceptar"));
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    forma->addRow(botones);
}

std::vector<std::string> DialogoCampos::Valores() const
{
    std::vector<std::string> v;
    for (const QLineEdit* campo : campos)
        v.push_back(campo->text().toStdString());
    return v;
}
