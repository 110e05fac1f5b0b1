// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// What the user answers to "¿Guardar los cambios…?".
enum class RespuestaCambios {
    Guardar,
    NoGuardar,
    Cancelar,
};

// Every modal exchange the main window has with the user, gathered so that a
// test can answer it without opening a real modal dialog. InteraccionReal()
// fills every member with the real dialog.
struct Interaccion {
    // The input box: the edited text on OK, the default text on Cancel or close.
    std::function<QString(QWidget* padre, const QString& titulo, const QString& indicacion, const QString& defecto)>
        InputBox;
    // The open-file dialog: the chosen name, or an empty text on Cancel.
    std::function<QString(QWidget* padre, const QString& filtro)> AbrirArchivo;
    // A save-file dialog that never asks before replacing: the chosen name, or
    // an empty text on Cancel.
    std::function<QString(QWidget* padre, const QString& filtro, const QString& sufijo, const QString& propuesto)>
        GuardarArchivo;
    // A message box with an error icon and a single OK button.
    std::function<void(QWidget* padre, const QString& titulo, const QString& texto)> MostrarError;
    // Shows a dialog modally; true when it was closed with OK.
    std::function<bool(QDialog& dialogo)> MostrarModal;
    // The print dialog: true when the user chose to print.
    std::function<bool(QWidget* padre, QPrinter& impresora)> DialogoImprimir;
    // The printer-setup dialog; its settings stay in the printer.
    std::function<void(QWidget* padre, QPrinter& impresora)> ConfigurarImpresora;
    // The print preview on `impresora`: `dibujar` lays the pages out, for the
    // preview and for its own print button alike.
    std::function<void(QWidget* padre, QPrinter& impresora, const std::function<void(QPrinter&)>& dibujar)>
        VistaPreliminar;
    // The font dialog opened on `actual` and `color`: the chosen font, with
    // the chosen colour left in `color`, or nothing on Cancel.
    std::function<std::optional<QFont>(QWidget* padre, const QFont& actual, QColor& color)> ElegirFuente;
    // The input box as a question the user may decline: the edited text on
    // OK, nothing on Cancel, Escape or the close box.
    std::function<std::optional<QString>(QWidget* padre, const QString& titulo, const QString& indicacion,
                                         const QString& defecto)>
        PreguntarTexto;
    // Asks whether to save what would be lost: `texto` is the question.
    std::function<RespuestaCambios(QWidget* padre, const QString& texto)> PreguntarCambios;
};

Interaccion InteraccionReal();
