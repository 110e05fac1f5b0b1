// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Traduccion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CargarTraduccionQt(QCoreApplication& app, const QLocale& idioma)
{
    auto* traductor = new QTranslator(&app);
    // "qt_" gathers qtbase and the other modules' texts; it looks for es_ES,
    // then es.
    if (!traductor->load(idioma, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    QCoreApplication::installTranslator(traductor);
    return true;
}
