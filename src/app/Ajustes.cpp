// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Ajustes.h"

QSettings Ajustes()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenfor"), QStringLiteral("quenfor"));
}

QString GuardarAjustes(QSettings& ajustes)
{
    // QSettings writes later and on its own, and only its status tells of a
    // failure: without asking now, the options and the recent files would be
    // lost without a word.
    ajustes.sync();
    if (ajustes.status() == QSettings::NoError)
        return {};
    return QStringLiteral(
               "No se pueden guardar los ajustes en %1: la lista de archivos recientes y las opciones se "
               "olvidarán al cerrar el programa.")
        .arg(ajustes.fileName());
}
