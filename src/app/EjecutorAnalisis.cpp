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

quenfor::Salida EjecutorAnalisis::Ejecutar(quenfor::Analisis& analisis, const std::function<quenfor::Salida()>& trabajo)
{
    std::atomic<bool> cancelar{false};
    quenfor::Salida salida;
    std::exception_ptr error;
    analisis.setCancelar(&cancelar);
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
        QEventLoop resto;
        QObject::connect(hilo.get(), &QThread::finished, &resto, &QEventLoop::quit);
        progreso.show();
        if (!hilo->isFinished())
            resto.exec();
    }
    hilo->wait();
    analisis.setCancelar(nullptr);

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const quenfor::ECancelado&) {
            return {}; // cancelled: nothing to append
        }
    }
    return salida;
}
