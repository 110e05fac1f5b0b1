// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QString>

#include <memory>

class QInputDialog;
class QWidget;

// The input box of the number of states and the number of steps, wide enough
// for its whole title in the current font (the title bar would cut it short
// otherwise), with room left for the title bar's own buttons.
std::unique_ptr<QInputDialog> CrearCajaEntrada(QWidget* padre, const QString& titulo, const QString& indicacion,
                                               const QString& defecto);

// The width a window needs for `titulo` in its title bar.
int AnchoParaTitulo(const QWidget& ventana, const QString& titulo);
