// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DeiAjUnit.h"

// Supplies the sentence's four texts and their design positions to DialogoEstados, which makes and
// arranges the widgets, then freezes the size that arrangement gave. The flags replace the whole
// earlier set, so each wanted part of the title bar is listed.
TDeiAj::TDeiAj(QWidget* parent)
    : DialogoEstados(parent, QStringLiteral("Probabilidad de transición"),
                     {QStringLiteral("Probabilidad de ir de  e"), QStringLiteral("a  e"), QStringLiteral("en"),
                      QStringLiteral("pasos")},
                     {QSize(447, 119), QPoint(14, 20), QPoint(202, 20), QPoint(276, 20), QPoint(354, 20),
                      QRect(158, 17, 30, 24), QRect(226, 17, 41, 24), QRect(305, 17, 41, 24), QRect(98, 59, 93, 31),
                      QRect(226, 59, 93, 31)})
{
    setObjectName(QStringLiteral("DeiAj"));
    // A fixed border: no resizing, no minimize or maximize button.
    FijarTamano();
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}
