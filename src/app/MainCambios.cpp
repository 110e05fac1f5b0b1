// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's guard against losing work: what changed since it was
// saved, and the question before a command drops it.
#include "Main.h"

#include "problem/Hoja.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

bool TMainForm::ProblemaCambiado() const { return !quenfor::MismosDatos(hoja_, hojaGuardada_); }

bool TMainForm::InformeSinGuardar() const
{
    const QString informe = Memo1->toPlainText();
    return !informe.isEmpty() && informe != informeGuardado_;
}

void TMainForm::RecordarProblemaGuardado() { hojaGuardada_ = hoja_; }

void TMainForm::RecordarInformeGuardado() { informeGuardado_ = Memo1->toPlainText(); }

bool TMainForm::ConfirmarCambios()
{
    const bool problema = ProblemaCambiado(), informe = InformeSinGuardar();
    if (!problema && !informe)
        return true;
    const QString que = problema && informe ? QStringLiteral("del problema y del informe")
                        : problema          ? QStringLiteral("del problema")
                                            : QStringLiteral("del informe");
    switch (interaccion_.PreguntarCambios(this, QStringLiteral("¿Guardar los cambios %1?").arg(que))) {
    case RespuestaCambios::NoGuardar:
        return true;
    case RespuestaCambios::Cancelar:
        return false;
    case RespuestaCambios::Guardar:
        break;
    }
    // Each save asks for a name when it has none; a save declined there
    // keeps the work and the window as they are.
    if (problema) {
        if (!hoja_.MatrizCompleta()) {
            interaccion_.MostrarError(this, QStringLiteral("Error"),
                                      QStringLiteral("El problema no se puede guardar mientras tenga celdas vacías."));
            return false;
        }
        GuardarProblema();
        if (ProblemaCambiado())
            return false;
    }
    if (informe) {
        if (NombreSolucion.isEmpty())
            Grabarsolucioncomo1Click();
        else
            GrabarSolucion();
        if (InformeSinGuardar())
            return false;
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* evento)
{
    // A save that fails is shown here: an error must not leave an event
    // handler, and the window stays open with the work in it.
    bool seguir = false;
    Intentar([&] { seguir = ConfirmarCambios(); });
    if (seguir)
        evento->accept();
    else
        evento->ignore();
}
