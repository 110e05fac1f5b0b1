// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "FijUnit1.h"

// Supplies the texts and the fixed geometry that DialogoEstados builds the question from, four
// fragments that read as one sentence around the edits, and then sets the object name and window
// flags. The edits themselves come from the base class, and the caller reads them there after OK.
TFijForm::TFijForm(QWidget* parent)
    : DialogoEstados(parent, QStringLiteral("Probabilidad de tiempos de primera pasada"),
                     {QStringLiteral("Probabilidad de que el tiempo de primera psada de e"), QStringLiteral("a  e"),
                      QStringLiteral("sean"), QStringLiteral("pasos")},
                     {QSize(642, 114), QPoint(2, 20), QPoint(369, 20), QPoint(443, 20), QPoint(532, 20),
                      QRect(325, 17, 31, 24), QRect(394, 17, 40, 24), QRect(482, 17, 41, 24), QRect(197, 59, 92, 31),
                      QRect(325, 59, 92, 31)})
{
    setObjectName(QStringLiteral("FijForm"));
    // An ordinary resizable border with minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
}
