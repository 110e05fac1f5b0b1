// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Interaccion.h"

#include "CajaEntrada.h"
#include "DialogoFuente.h"
#include "DialogoImpresora.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>
#include <QPushButton>

namespace {

// Implements the user's side of the main window with real Qt dialogs. Each function runs one
// dialog modally and turns its outcome into a plain value, so the window never handles a dialog's
// result code. A refusal comes back in the form its return type allows: the default text, an empty
// name, false, nullopt or Cancelar. InteraccionReal gathers the functions into the struct through
// which the window calls them.
QString PedirTexto(QWidget* padre, const QString& titulo, const QString& indicacion, const QString& defecto)
{
    const auto caja = CrearCajaEntrada(padre, titulo, indicacion, defecto);
    return caja->exec() == QDialog::Accepted ? caja->textValue() : defecto;
}

// The same box as PedirTexto, but a refusal gives nullopt, so an empty text accepted with OK still
// counts as an answer.
std::optional<QString> PreguntarTexto(QWidget* padre, const QString& titulo, const QString& indicacion,
                                      const QString& defecto)
{
    const auto caja = CrearCajaEntrada(padre, titulo, indicacion, defecto);
    if (caja->exec() != QDialog::Accepted)
        return std::nullopt;
    return caja->textValue();
}

// The buttons are custom ones, so the answer is found by comparing clickedButton with each of
// them. Escape and the close box count as the cancel button, and whatever is not one of the first
// two falls through to Cancelar, the answer that discards nothing.
RespuestaCambios PreguntarCambios(QWidget* padre, const QString& texto)
{
    QMessageBox caja(QMessageBox::Warning, QCoreApplication::applicationName(), texto, QMessageBox::NoButton, padre);
    caja.setObjectName(QStringLiteral("PreguntaCambios"));
    caja.setInformativeText(QStringLiteral("Si no los guarda, se perderán."));
    QPushButton* guardar = caja.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
    QPushButton* noGuardar = caja.addButton(QStringLiteral("No guardar"), QMessageBox::DestructiveRole);
    QPushButton* cancelar = caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    caja.setDefaultButton(guardar);
    caja.setEscapeButton(cancelar);
    caja.exec();
    if (caja.clickedButton() == guardar)
        return RespuestaCambios::Guardar;
    if (caja.clickedButton() == noGuardar)
        return RespuestaCambios::NoGuardar;
    return RespuestaCambios::Cancelar;
}

QString Abrir(QWidget* padre, const QString& filtro)
{
    // Any typed name is accepted: a file that does not exist is reported by
    // the reader, in the program's own message.
    QFileDialog dialogo(padre, QString(), QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString Guardar(QWidget* padre, const QString& filtro, const QString& sufijo, const QString& propuesto)
{
    QFileDialog dialogo(padre, QString(), QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt adds the suffix only to a name typed without one: with "pcm", "caso" becomes "caso.pcm"
    // and "caso.txt" stays as it is.
    dialogo.setDefaultSuffix(sufijo);
    if (!propuesto.isEmpty())
        dialogo.selectFile(propuesto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

void Error(QWidget* padre, const QString& titulo, const QString& texto)
{
    QMessageBox caja(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, padre);
    caja.exec();
}

bool Modal(QDialog& dialogo) { return dialogo.exec() == QDialog::Accepted; }

bool Imprimir(QWidget* padre, QPrinter& impresora)
{
    QPrintDialog dialogo(&impresora, padre);
    return dialogo.exec() == QDialog::Accepted;
}

void Vista(QWidget* padre, QPrinter& impresora, const std::function<void(QPrinter&)>& dibujar)
{
    QPrintPreviewDialog dialogo(&impresora, padre);
    dialogo.setObjectName(QStringLiteral("VistaPreliminar"));
    // Keeping dibujar by reference works because the connection ends with the dialog, inside this
    // call.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&dibujar](QPrinter* destino) { dibujar(*destino); });
    // Large enough to read a page: most of the screen, the page fitted to it.
    if (const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen())
        dialogo.resize(pantalla->availableGeometry().size() * 0.8);
    // The dialog has no accessor for its preview widget, so it is looked up among the children.
    if (auto* vista = dialogo.findChild<QPrintPreviewWidget*>())
        vista->fitInView();
    dialogo.exec();
}

void Configurar(QWidget* padre, QPrinter& impresora)
{
    // Aplicar runs only after OK; on Cancel the dialog's choices are dropped with it.
    DialogoImpresora dialogo(impresora, padre);
    if (dialogo.exec() == QDialog::Accepted)
        dialogo.Aplicar(impresora);
}

std::optional<QFont> Fuente(QWidget* padre, const QFont& actual, QColor& color)
{
    DialogoFuente dialogo(actual, color, padre);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    // Written only once the dialog was accepted, so on Cancel the caller's colour is not replaced
    // here.
    color = dialogo.Color();
    return dialogo.Fuente();
}

} // namespace

Interaccion InteraccionReal()
{
    // The members are filled by position, so this list must follow the order of the struct.
    // InputBox and GuardarArchivo have the same signature: swapping PedirTexto and Guardar would
    // still compile.
    return Interaccion{PedirTexto, Abrir, Guardar, Error,          Modal,           Imprimir,
                       Configurar, Vista, Fuente,  PreguntarTexto, PreguntarCambios};
}
