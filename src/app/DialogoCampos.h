// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QLineEdit;

// Asks an analysis' parameters, one labelled edit per question, "campo1",
// "campo2"…, empty at first. Like the other parameter dialogs it accepts any
// text; the analysis converts it and reports what is wrong.
class DialogoCampos : public QDialog {
    Q_OBJECT
public:
    DialogoCampos(QWidget* parent, const QString& titulo, const QStringList& preguntas);

    // The edits' texts, in order.
    std::vector<std::string> Valores() const;

    std::vector<QLineEdit*> campos;
};
