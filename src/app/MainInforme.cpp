// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's commands on the report pane.
#include "Main.h"

#include "ImpresionInforme.h"
#include "report/Exportar.h"
#include "report/SolutionFile.h"
#include "report/Tabla.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace {

const QString kFiltroSolucion = QStringLiteral("Solución problema de Carga (*.sol)");
// The save dialog gives the chosen filter's ending to a name typed without one.
const QString kFiltroExportar = QStringLiteral("Texto UTF-8 (*.txt);;CSV (*.csv);;LaTeX (*.tex);;Markdown (*.md)");

// Any other ending is taken for text.
quenfor::FormatoInforme FormatoDeNombre(const QString& nombre)
{
    const QString final = QFileInfo(nombre).suffix().toLower();
    if (final == QLatin1String("csv"))
        return quenfor::FormatoInforme::Csv;
    if (final == QLatin1String("tex"))
        return quenfor::FormatoInforme::Latex;
    if (final == QLatin1String("md") || final == QLatin1String("markdown"))
        return quenfor::FormatoInforme::Markdown;
    return quenfor::FormatoInforme::Texto;
}

// The colour chosen for the report, kept with the pane; until one is chosen
// the screen uses the desktop's text colour and the printout black.
const char* const kColorInforme = "colorInforme";

QColor ColorImpreso(const QWidget& pane)
{
    const QColor elegido = pane.property(kColorInforme).value<QColor>();
    return elegido.isValid() ? elegido : QColor(Qt::black);
}

} // namespace

void TMainForm::GrabarSolucion()
{
    quenfor::GrabarSolucion(RutaLocal(NombreSolucion), Memo1->toPlainText().toStdString());
    RecordarInformeGuardado();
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

void TMainForm::ExportarInforme()
{
    QString propuesto;
    if (!NombreProblema.isEmpty()) {
        const QFileInfo problema(NombreProblema);
        propuesto = problema.dir().filePath(problema.completeBaseName() + QStringLiteral(".txt"));
    }
    const QString nombre = interaccion_.GuardarArchivo(this, kFiltroExportar, QStringLiteral("txt"), propuesto);
    if (nombre.isEmpty())
        return;
    quenfor::GrabarInformeExportado(RutaLocal(nombre), Memo1->toPlainText().toStdString(), FormatoDeNombre(nombre),
                                    analisis_.separador(), formulasInforme_);
}

void TMainForm::ImprimirSolucion()
{
    if (!interaccion_.DialogoImprimir(this, impresora_))
        return;
    ImprimirInforme(impresora_, Memo1->font(), Memo1->toPlainText(), ColorImpreso(*Memo1));
}

// Laid out by the same routine, on the same printer, as "Imprimir" prints.
void TMainForm::VistaPreliminar()
{
    std::string error;
    interaccion_.VistaPreliminar(this, impresora_, [this, &error](QPrinter& destino) {
        // The pages are drawn inside the dialog's own event handling, where an
        // error must not escape; it is shown once the dialog is closed.
        try {
            ImprimirInforme(destino, Memo1->font(), Memo1->toPlainText(), ColorImpreso(*Memo1));
        } catch (const std::exception& fallo) {
            error = fallo.what();
        }
    });
    if (!error.empty())
        MostrarExcepcion(error);
}

void TMainForm::FilePrintSetup() { interaccion_.ConfigurarImpresora(this, impresora_); }

void TMainForm::Fuente1Click()
{
    QColor color = Memo1->property(kColorInforme).value<QColor>();
    if (!color.isValid())
        color = Memo1->palette().color(QPalette::Text);
    if (const auto fuente = interaccion_.ElegirFuente(this, Memo1->font(), color)) {
        Memo1->setFont(*fuente);
        Memo1->setProperty(kColorInforme, color);
        QPalette paleta = Memo1->palette();
        paleta.setColor(QPalette::Text, color);
        Memo1->setPalette(paleta);
        ReservarAnchos();
    }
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
