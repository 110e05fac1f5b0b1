// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QDialog>

class QComboBox;
class QPrinter;
class QRadioButton;

// The printer-setup dialog: the printer, the paper and the orientation that
// later printing uses. It works on its own controls, so Cancel leaves the
// printer exactly as it was; Aplicar() hands the choice over after OK.
class DialogoImpresora : public QDialog {
    Q_OBJECT
public:
    DialogoImpresora(const QPrinter& impresora, QWidget* parent = nullptr);

    void Aplicar(QPrinter& impresora) const;

    QComboBox* Impresora;
    QComboBox* Papel;
    QRadioButton* Vertical;
    QRadioButton* Horizontal;
};
