// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "EjecutorAnalisis.h"

#include "base/Errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

quenfor::Salida EjecutorAnalisis::Ejecutar(quenfor::Analisis& analisis, const std::function<quenfor::Salida()>& trabajo)
{
    std::atomic<bool> cancelar{false};
    quenfor::Salida salida;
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
        const std::lock_guard bloqueo(aviso->mutex);
        aviso->texto = QString::fromStdString(texto);
    });
    std::unique_ptr<QThread> hilo(QThread::create([&] {
        try {
            salida = trabajo();
        } catch (...) {
            error = std::current_exception();
        }
    }));

    QEventLoop primerMedioSegundo;
    QObject::connect(hilo.get(), &QThread::finished, &primerMedioSegundo, &QEventLoop::quit);
    QTimer::singleShot(500, &primerMedioSegundo, &QEventLoop::quit);
    hilo->start();
    primerMedioSegundo.exec(QEventLoop::ExcludeUserInputEvents);

    if (!hilo->isFinished()) {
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
        QObject::connect(hilo.get(), &QThread::finished, &resto, &QEventLoop::quit);
        progreso.show();
        if (!hilo->isFinished())
            resto.exec();
    }
    hilo->wait();
    analisis.setCancelar(nullptr);
    analisis.setAviso(nullptr);

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const quenfor::ECancelado&) {
            return {}; // cancelled: nothing to append
        }
    }
    return salida;
}
