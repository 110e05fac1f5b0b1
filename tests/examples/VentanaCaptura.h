// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// What both screenshot tools start from: the main window on an example
// problem, after a classification and a steady state.

#include "Main.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

#include <memory>

// The window, or null (after saying why on stderr, as `programa`) when the
// problem does not load or the analyses fail. A real message box would wait
// for a click that never comes, so errors are printed instead.
// Before the QApplication: without a display the tools draw offscreen, as
// they are meant to run on a build machine.
inline void SinPantallaSiHaceFalta()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline std::unique_ptr<TMainForm> VentanaConInforme(const char* programa, const char* problema, QSize tamano)
{
    // A window of its own settings: the user's remembered options and docks
    // stay out of the pictures.
    static QTemporaryDir ajustes;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
    auto fallo = std::make_shared<bool>(false);
    Interaccion interaccion = InteraccionReal();
    interaccion.MostrarError = [fallo](QWidget*, const QString& titulo, const QString& texto) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        *fallo = true;
    };
    auto ventana = std::make_unique<TMainForm>(interaccion, QStringList{QString::fromLocal8Bit(problema)});
    PonerTituloAplicacion();
    ventana->resize(tamano);
    ventana->show();
    for (const char* analisis : {"ClasificacindelaCadenadeMarkov1", "Probabilidadesdetransicindeestadoestable1"})
        ventana->findChild<QAction*>(QString::fromLatin1(analisis))->trigger();
    if (*fallo || !ventana->Documento().HaySolucion) {
        std::fprintf(stderr, "%s: the analyses did not run on %s\n", programa, problema);
        return nullptr;
    }
    return ventana;
}
