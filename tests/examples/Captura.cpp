// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// Draws the main window without a display, on an example problem after a
// classification and a steady state, into a PNG (the README's screenshot):
//   QT_QPA_PLATFORM=offscreen quenfor_captura PROBLEMA.pcm IMAGEN.png
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quenfor_captura PROBLEMA.pcm IMAGEN.png\n");
        return 2;
    }
    // A real message box would wait for a click that never comes.
    Interaccion interaccion = InteraccionReal();
    bool fallo = false;
    interaccion.MostrarError = [&fallo](QWidget*, const QString& titulo, const QString& texto) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        fallo = true;
    };
    TMainForm ventana(interaccion, {QString::fromLocal8Bit(argv[1])});
    PonerTituloAplicacion();
    ventana.resize(900, 400);
    ventana.show();
    for (const char* analisis : {"ClasificacindelaCadenadeMarkov1", "Probabilidadesdetransicindeestadoestable1"})
        ventana.findChild<QAction*>(QString::fromLatin1(analisis))->trigger();
    QApplication::processEvents();
    if (fallo || !ventana.Documento().HaySolucion) {
        std::fprintf(stderr, "quenfor_captura: the analyses did not run on %s\n", argv[1]);
        return 1;
    }
    if (!ventana.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "quenfor_captura: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
