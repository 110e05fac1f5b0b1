// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

class QCoreApplication;
class QLocale;

// Loads Qt's own translation for `idioma` (the buttons, file, print and font
// dialogs), so they speak the user's language like the rest of the program.
// The translator belongs to `app`. False when no translation is installed for
// that language: those dialogs then stay in English.
bool CargarTraduccionQt(QCoreApplication& app, const QLocale& idioma);
