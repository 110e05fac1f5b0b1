// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Main.h"
#include "Traduccion.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CargarTraduccionQt(app, QLocale());
    // The window is created first: a problem named on the command line that
    // fails to load is reported under the program file's own name.
    TMainForm MainForm(InteraccionReal(), app.arguments().mid(1));
    PonerTituloAplicacion();
    MainForm.showMaximized();
    return app.exec();
}
