// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// Draws the main window without a display, on an example problem after a
// classification and a steady state, into a PNG (the README's screenshot):
//   QT_QPA_PLATFORM=offscreen quenfor_captura PROBLEMA.pcm IMAGEN.png [ACCION...]
// Each ACCION, an action's objectName (VerDiagrama…), is triggered last, so
// the picture can show a dock open beside the report.
#include "VentanaCaptura.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    SinPantallaSiHaceFalta();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quenfor_captura PROBLEMA.pcm IMAGEN.png [ACCION...]\n");
        return 2;
    }
    const auto ventana = VentanaConInforme("quenfor_captura", argv[1], argc > 3 ? QSize(1300, 560) : QSize(900, 400));
    if (!ventana)
        return 1;
    for (int k = 3; k < argc; ++k) {
        auto* accion = ventana->findChild<QAction*>(QString::fromLatin1(argv[k]));
        if (!accion) {
            std::fprintf(stderr, "quenfor_captura: the window has no action %s\n", argv[k]);
            return 2;
        }
        accion->trigger();
    }
    QApplication::processEvents();
    if (!ventana->grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "quenfor_captura: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
