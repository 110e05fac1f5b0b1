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
    QLabel* Label1 = nullptr;
    QLineEdit* ei = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* ej = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* npasos = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    // Positions and sizes at the design resolution (120 pixels per inch).
    struct Disposicion {
        QSize cliente;
        QPoint label1, label2, label3, label4;
        QRect ei, ej, npasos, aceptar, cancelar;
    };
    DialogoEstados(QWidget* parent, const QString& titulo, const QStringList& rotulos, const Disposicion& disposicion);
    // A fixed border: the dialog keeps the size its texts need.
    void FijarTamano();
    void changeEvent(QEvent* evento) override;

private:
    // Labels as wide as their text in the current font, each edit after its
    // label; see the .cpp.
    void Disponer();

    Disposicion disposicion_;
    bool tamanoFijo_ = false;
};
