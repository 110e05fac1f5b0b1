// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "ImpresionInforme.h"

#include "base/Errors.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

// A font given in pixels would come out at the printer's pixel size, far too
// small; the pane's pixels are screen pixels, 96 to the inch.
QFont FuenteEnPuntos(const QFont& fuente)
{
    QFont f = fuente;
    if (f.pointSizeF() <= 0 && f.pixelSize() > 0)
        f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
    return f;
}

// The report's lines: the empty line after a final line end is not one.
QStringList LineasDe(const QString& texto)
{
    QStringList lineas = texto.split(QLatin1Char('\n'));
    if (lineas.size() > 1 && lineas.last().isEmpty())
        lineas.removeLast();
    else if (lineas.size() == 1 && lineas.first().isEmpty())
        lineas.clear();
    return lineas;
}

class Impresion {
public:
    Impresion(QPrinter& printer, QPainter& painter, const QFont& fuente)
        : printer_(printer), painter_(painter), metricas_(fuente, &printer), ancho_(printer.width()),
          alto_(printer.height()), interlinea_(metricas_.lineSpacing()), tabulador_(8 * metricas_.averageCharWidth())
    {}

    void Linea(const QString& linea)
    {
        SiguienteLinea();
        // The line is cut into runs of text between tabs and breaks; each run
        // is drawn at once so the font's own spacing applies within it.
        qreal x = 0;
        qreal inicioTramo = 0;
        QString tramo;
        QTextBoundaryFinder grafemas(QTextBoundaryFinder::Grapheme, linea);
        qsizetype desde = 0;
        while (desde < linea.size()) {
            qsizetype hasta = grafemas.toNextBoundary();
            if (hasta <= desde)
                hasta = desde + 1;
            const QString grafema = linea.mid(desde, hasta - desde);
            desde = hasta;
            if (grafema == QLatin1String("\t")) {
                Dibujar(inicioTramo, tramo);
                const qreal parada = (std::floor(x / tabulador_ + 1e-9) + 1) * tabulador_;
                if (parada > ancho_ && x > 0) {
                    SiguienteLinea();
                    x = 0;
                } else {
                    x = parada;
                }
                inicioTramo = x;
                continue;
            }
            const qreal avance = metricas_.horizontalAdvance(grafema);
            // The first character of a printed line always goes on it, so a
            // page narrower than one character still ends.
            if (x + avance > ancho_ && x > 0) {
                Dibujar(inicioTramo, tramo);
                SiguienteLinea();
                x = 0;
                inicioTramo = 0;
            }
            tramo += grafema;
            x += avance;
        }
        Dibujar(inicioTramo, tramo);
    }

private:
    void SiguienteLinea()
    {
        if (primera_) {
            primera_ = false;
            y_ = 0;
            return;
        }
        y_ += interlinea_;
        if (y_ + interlinea_ > alto_ && y_ > 0) {
            if (!printer_.newPage())
                throw quenfor::Error("Printing failed: the printer refused a new page");
            y_ = 0;
        }
    }

    void Dibujar(qreal x, QString& tramo)
    {
        if (!tramo.isEmpty())
            painter_.drawText(QPointF(x, y_ + metricas_.ascent()), tramo);
        tramo.clear();
    }

    QPrinter& printer_;
    QPainter& painter_;
    QFontMetricsF metricas_;
    const qreal ancho_;
    const qreal alto_;
    const qreal interlinea_;
    const qreal tabulador_;
    qreal y_ = 0;
    bool primera_ = true;
};

} // namespace

void ImprimirInforme(QPrinter& printer, const QFont& fuente, const QString& texto, const QColor& color)
{
    if (printer.docName().isEmpty())
        printer.setDocName(QStringLiteral("Quenfor"));
    const QFont f = FuenteEnPuntos(fuente);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Printing to a file is the usual case on a machine without a
        // printer, and there the cause is nearly always the file.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            throw quenfor::Error("Printing failed: cannot write the file \"" + printer.outputFileName().toStdString() +
                                 "\"");
        throw quenfor::Error("Printing failed: the printer did not start the job");
    }
    painter.setFont(f);
    painter.setPen(color);
    Impresion impresion(printer, painter, f);
    for (const QString& linea : LineasDe(texto)) {
        QString sinRetorno = linea;
        if (sinRetorno.endsWith(QLatin1Char('\r')))
            sinRetorno.chop(1);
        impresion.Linea(sinRetorno);
    }
    if (!painter.end())
        throw quenfor::Error("Printing failed: the printer did not finish the job");
}
