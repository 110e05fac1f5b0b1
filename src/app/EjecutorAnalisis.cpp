// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "EjecutorAnalisis.h"

#include "base/Errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

// Runs the work on a pool thread while the calling thread waits in a local event loop, for up to
// half a second with user input held back and after that under a window-modal progress dialog. The
// two sides share a cancel flag, an exception slot and a notice text behind a mutex. The hooks go
// into the analysis before the work starts and come out only after waitForFinished, so the locals
// captured by reference outlive the worker. The error is looked at last.
quenfor::Salida EjecutorAnalisis::Ejecutar(quenfor::Analisis& analisis, const std::function<quenfor::Salida()>& trabajo)
{
    std::atomic<bool> cancelar{false};
    std::exception_ptr error;
    analisis.setCancelar(&cancelar);
    // What the analysis announces of a long wait, from its thread; the
    // progress dialog shows it.
    struct Aviso {
        std::mutex mutex;
        QString texto;
    };
    const auto aviso = std::make_shared<Aviso>();
    analisis.setAviso([aviso](const std::string& texto) {
        // Called on the worker thread, so it only stores the text; the widgets belong to the
        // window's thread, where the timer below picks it up.
        const std::lock_guard bloqueo(aviso->mutex);
        aviso->texto = QString::fromStdString(texto);
    });
    // Errors travel back as an exception_ptr: QtConcurrent only carries
    // QException's own kind across.
    QFutureWatcher<quenfor::Salida> vigilante;
    QEventLoop primerMedioSegundo;
    // Connected before setFuture, so that work ending at once cannot finish unheard.
    QObject::connect(&vigilante, &QFutureWatcherBase::finished, &primerMedioSegundo, &QEventLoop::quit);
    QTimer::singleShot(500, &primerMedioSegundo, &QEventLoop::quit);
    vigilante.setFuture(QtConcurrent::run([&trabajo, &error] {
        try {
            return trabajo();
        } catch (...) {
            error = std::current_exception();
            return quenfor::Salida();
        }
    }));
    if (!vigilante.isFinished())
        primerMedioSegundo.exec(QEventLoop::ExcludeUserInputEvents);

    if (!vigilante.isFinished()) {
        // A range from 0 to 0 makes the bar a busy indicator, as the work reports no percentage.
        QProgressDialog progreso(QStringLiteral("Calculando…"), QStringLiteral("Cancelar"), 0, 0, ventana_);
        progreso.setObjectName(QStringLiteral("Progreso"));
        progreso.setWindowTitle(QCoreApplication::applicationName());
        progreso.setWindowModality(Qt::WindowModal);
        progreso.setMinimumDuration(0);
        // The button, Escape and the close box all cancel.
        QObject::connect(&progreso, &QProgressDialog::canceled, &progreso, [&cancelar] { cancelar = true; });
        QObject::connect(&progreso, &QDialog::rejected, &progreso, [&cancelar] { cancelar = true; });
        const auto mostrarAviso = [&progreso, aviso] {
            const std::lock_guard bloqueo(aviso->mutex);
            if (!aviso->texto.isEmpty())
                progreso.setLabelText(QStringLiteral("Calculando…\n") + aviso->texto + QLatin1Char('.'));
        };
        QTimer sondeo;
        QObject::connect(&sondeo, &QTimer::timeout, &progreso, mostrarAviso);
        mostrarAviso();
        sondeo.start(200);
        QEventLoop resto;
        QObject::connect(&vigilante, &QFutureWatcherBase::finished, &resto, &QEventLoop::quit);
        progreso.show();
        if (!vigilante.isFinished())
            resto.exec();
    }
    vigilante.waitForFinished();
    analisis.setCancelar(nullptr);
    analisis.setAviso(nullptr);

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const quenfor::ECancelado&) {
            return {}; // cancelled: nothing to append
        }
    }
    // Reached only when nothing was thrown: a cancellation returned above, and any other exception
    // has already left through the rethrow.
    return vigilante.result();
}
