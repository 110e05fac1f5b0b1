// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QIcon>
#include <QSize>

class QToolBar;

// The toolbar's pictures are the program's own, drawn as SVG so they stay
// sharp at any scale and look the same on every desktop, with or without an
// icon theme. `nombre` is one of: nuevo, abrir, guardar, copiar, imprimir,
// estados, borrar, salir.
QIcon IconoBarra(const char* nombre);

// Gives every button of `barra` one size: the largest any of them needs for
// its picture and caption, and at least `minimo`.
void IgualarBotones(QToolBar& barra, QSize minimo);
