// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QDialog>
#include <QRect>

class QLabel;
class QLineEdit;
class QPushButton;

// What the two parameter dialogs share: one sentence with the edits `ei`,
// `ej` and `npasos` set into it, then "Aceptar" and "Cancelar". The edits
// accept any text and keep it from one showing to the next; the handler that
// shows the dialog reads and converts them.
class DialogoEstados : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* ei;
    QLabel* Label2;
    QLineEdit* ej;
    QLabel* Label3;
    QLineEdit* npasos;
    QLabel* Label4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    // Positions and sizes at the design resolution (120 pixels per inch).
    struct Disposicion {
        QSize cliente;
        QPoint label1, label2, label3, label4;
        QRect ei, ej, npasos, aceptar, cancelar;
    };
    DialogoEstados(QWidget* parent, const QString& titulo, const QStringList& rotulos,
                   const Disposicion& disposicion);
};
