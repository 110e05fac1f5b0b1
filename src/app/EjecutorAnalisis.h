// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Analisis.h"

#include <functional>

class QWidget;

// Runs one analysis off the window's thread. A large power can take minutes:
// the work runs on Qt's thread pool (QtConcurrent) while the window keeps
// painting, and a QFutureWatcher says when it ends; user input waits, and
// after half a second a modal progress dialog offers "Cancelar", which stops
// the analysis at its next check.
class EjecutorAnalisis {
public:
    explicit EjecutorAnalisis(QWidget* ventana) : ventana_(ventana) {}

    // Runs `trabajo`, which calls into `analisis`, and returns what it
    // returned: an empty Salida when the user cancelled. Any other error the
    // work raises is raised again here, on the window's thread.
    quenfor::Salida Ejecutar(quenfor::Analisis& analisis, const std::function<quenfor::Salida()>& trabajo);

private:
    QWidget* ventana_;
};
