// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QWidget;

// A parameter dialog's edit: named for the tests, at least `ancho` pixels
// at 96 dpi wide.
QLineEdit* EdicionDialogo(QWidget* padre, const QString& nombre, const QString& texto, int ancho);

// The "Aceptar" and "Cancelar" buttons of a parameter dialog, named so and
// wired to accept and reject it.
QDialogButtonBox* BotonesDialogo(QDialog& dialogo, QPushButton*& aceptar, QPushButton*& cancelar);
