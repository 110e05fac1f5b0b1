// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

// Asks where the chain starts and for how many steps to follow it: on one
// state (`desdeEstado`, typed in `estadoInicial`), or shared out among the
// states (`desdeProbabilidades`, one edit per state, "p1" … "pm", typed like
// the sheet's cells, fractions allowed), and the steps in `npasos`. Like
// the other parameter dialogs it accepts any text and keeps it from one
// showing to the next; the analysis converts it and reports what is wrong.
class DialogoDistribucion : public QDialog {
    Q_OBJECT
public:
    explicit DialogoDistribucion(QWidget* parent = nullptr);

    // One probability edit per state of a sheet of m states; the edits of the
    // states that remain keep their texts.
    void PrepararEstados(int m);
    // The same, with each edit labelled by its state's name; the starting
    // state may then be typed by name too.
    void PrepararEstados(const QStringList& nombres);
    // The answer as the analysis takes it: the state's text and the steps,
    // or the m probabilities and the steps.
    std::vector<std::string> Valores() const;

    QRadioButton* desdeEstado;
    QLineEdit* estadoInicial;
    QLabel* rangoEstados;
    QRadioButton* desdeProbabilidades;
    QScrollArea* zonaProbabilidades;
    QLineEdit* npasos;
    QPushButton* Aceptar;
    QPushButton* Cancelar;

    // The probability edit of state i (from 1), or null past the sheet.
    QLineEdit* Probabilidad(int i) const;

private:
    void Alternar();

    QGridLayout* rejilla_;
    // Every edit made so far; those past the sheet's states are hidden.
    std::vector<QLineEdit*> celdas_;
    int estados_ = 0;
};
