// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's commands on the report pane.
#include "Main.h"

#include "ImpresionInforme.h"
#include "report/SolutionFile.h"
#include "report/Tabla.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace {

const QString kFiltroSolucion = QStringLiteral("Solución problema de Carga (*.sol)");

} // namespace

void TMainForm::GrabarSolucion()
{
    quenfor::GrabarSolucion(RutaLocal(NombreSolucion), Memo1->toPlainText().toStdString());
}

void TMainForm::Grabarsolucioncomo1Click()
{
    const QString propuesto = NombreDeRuta(quenfor::NombreSolucionPropuesto(RutaLocal(NombreProblema)));
    const QString nombre = interaccion_.GuardarArchivo(this, kFiltroSolucion, QStringLiteral("sol"), propuesto);
    if (nombre.isEmpty())
        return;
    // The name is kept even when the save below fails.
    NombreSolucion = nombre;
    GrabarSolucion();
}

void TMainForm::ImprimirSolucion()
{
    if (!interaccion_.DialogoImprimir(this, impresora_))
        return;
    ImprimirInforme(impresora_, Memo1->font(), Memo1->toPlainText());
}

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
}
