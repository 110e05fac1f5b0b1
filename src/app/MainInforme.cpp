// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's commands on the report pane.
#include "Main.h"

#include "report/Tabla.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

void TMainForm::FilePrintSetup() { interaccion_.ConfigurarImpresora(this, impresora_); }

void TMainForm::Fuente1Click()
{
    if (const auto fuente = interaccion_.ElegirFuente(this, Memo1->font()))
        Memo1->setFont(*fuente);
}

void TMainForm::CopiarSolucion()
{
    Memo1->setFocus();
    Memo1->selectAll();
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(quenfor::ConFinesCRLF(Memo1->toPlainText().toStdString())));
}

void TMainForm::BorrarSolucion()
{
    Memo1->clear();
    DesactivarSolucion();
    HaySolucion = false;
}
