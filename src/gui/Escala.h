// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>

#include <cmath>

// Window sizes are given at a design resolution of 120 pixels per inch; on
// the current screen one design pixel is this many device-independent pixels.
// Shared by every window of the program.
inline double EscalaDiseno()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double ppp = pantalla ? pantalla->logicalDotsPerInch() : 96.0;
    return ppp / 120.0;
}

inline int Escalar(int disenio) { return static_cast<int>(std::lround(disenio * EscalaDiseno())); }

inline QSize Escalar(int ancho, int alto) { return {Escalar(ancho), Escalar(alto)}; }

inline QRect Escalar(int x, int y, int ancho, int alto)
{
    return {Escalar(x), Escalar(y), Escalar(ancho), Escalar(alto)};
}
