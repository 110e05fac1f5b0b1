// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Asks what to simulate: where the paths start (`inicio`: a state by number
// or name, or one probability per state, as the batch tool's D), their steps,
// how many paths, the generator's seed, and whether a path stops on entering
// an absorbing state. Like the other parameter dialogs it accepts any text
// and keeps it from one showing to the next; the analysis converts it and
// reports what is wrong.
class DialogoSimulacion : public QDialog {
    Q_OBJECT
public:
    explicit DialogoSimulacion(QWidget* parent = nullptr);

    // The answer as the analysis takes it: the start, the steps, the runs,
    // the seed, and "1" or nothing for the stop.
    std::vector<std::string> Valores() const;

    QLineEdit* inicio;
    QLineEdit* npasos;
    QLineEdit* trayectorias;
    QLineEdit* semilla;
    QCheckBox* parar;
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};
