// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QSettings>
#include <QString>

// Where the window remembers its options and the recent files: quenfor.ini
// in the user's configuration folder (tests point QSettings at a folder of
// their own).
QSettings Ajustes();

// Writes what was changed in `ajustes` at once. Empty when it was kept;
// otherwise the message that tells the user it was not (a folder without
// write permission, a path that is not a folder, a full disk).
QString GuardarAjustes(QSettings& ajustes);
