// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The problems opened or saved lately, newest first, as numbered items of a
// menu placed just above `antesDe` with a separator of their own (nothing at
// all while the list is empty). Choosing one runs `abrir` with its name. The
// list is kept in the user's settings and shared by every window.
class ArchivosRecientes : public QObject {
    Q_OBJECT
public:
    static constexpr int Maximo = 6;

    ArchivosRecientes(QMenu& menu, QAction* antesDe, std::function<void(const QString&)> abrir,
                      QObject* parent = nullptr);

    // Puts `nombre` first, once, and keeps at most Maximo names.
    void Anadir(const QString& nombre);
    // At most Maximo names, however many the settings hold.
    QStringList Lista() const;

signals:
    // The list could not be written to the settings: `mensaje` says so.
    void NoSeGuardan(const QString& mensaje);

private:
    void Mostrar();

    QMenu& menu_;
    QAction* antesDe_;
    std::function<void(const QString&)> abrir_;
    QList<QAction*> acciones_;
};

// Opens a problem file dropped on the window, as "Abrir" would: `abrir` gets
// the first dropped local file whose name ends in .pcm. Other drops are
// refused. `tambien` are child widgets that take drops of their own (the
// report pane would insert the file's name as text).
class SoltarProblema : public QObject {
    Q_OBJECT
public:
    SoltarProblema(QWidget& ventana, const QList<QWidget*>& tambien, std::function<void(const QString&)> abrir);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::function<void(const QString&)> abrir_;
};
