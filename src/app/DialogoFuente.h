// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QColor>
#include <QDialog>

class QFontDialog;
class QPushButton;

// The report's font dialog: Qt's font choice with a colour button beside it,
// so face, size, style, underline, strike-out and colour are chosen together.
class DialogoFuente : public QDialog {
    Q_OBJECT
public:
    DialogoFuente(const QFont& fuente, const QColor& color, QWidget* parent = nullptr);

    QFont Fuente() const;
    QColor Color() const { return color_; }
    void PonerColor(const QColor& color);

    QFontDialog* Letra;
    QPushButton* BotonColor;

private:
    QColor color_;
};
