// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The printed report, read back from the PDF it is printed to: where each
// word lands on which page.
#include "ImpresionInforme.h"

#include "base/Errors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct Palabra {
    int pagina;
    QRectF caja; // points, from the page's top-left corner
    QString texto;
};

struct Pdf {
    int paginas = 0;
    QList<Palabra> palabras;
};

// The words of a PDF with their boxes, as poppler's pdftotext sees them.
Pdf LeerPdf(const QString& archivo)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
    Pdf pdf;
    if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0)
        return pdf;
    QXmlStreamReader xml(proceso.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++pdf.paginas;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const QPointF desde(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF hasta(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
            pdf.palabras.append({pdf.paginas, QRectF(desde, hasta), xml.readElementText()});
        }
    }
    // pdftotext lists the words of a page in its own reading order, which
    // takes aligned columns for text flows: put them back in lines.
    std::stable_sort(pdf.palabras.begin(), pdf.palabras.end(), [](const Palabra& a, const Palabra& b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        if (std::abs(a.caja.top() - b.caja.top()) > 0.5)
            return a.caja.top() < b.caja.top();
        return a.caja.left() < b.caja.left();
    });
    return pdf;
}

// Words grouped into printed lines: same page, same top.
QList<QList<Palabra>> Lineas(const Pdf& pdf)
{
    QList<QList<Palabra>> lineas;
    for (const Palabra& p : pdf.palabras) {
        if (lineas.isEmpty() || lineas.last().first().pagina != p.pagina ||
            std::abs(lineas.last().first().caja.top() - p.caja.top()) > 0.5)
            lineas.append(QList<Palabra>());
        lineas.last().append(p);
    }
    return lineas;
}

QStringList Textos(const QList<Palabra>& palabras)
{
    QStringList r;
    for (const Palabra& p : palabras)
        r << p.texto;
    return r;
}

} // namespace

class ImpresionInformeTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

    // A small page, so that few lines fill it.
    std::unique_ptr<QPrinter> ImpresoraPdf(const QString& nombre)
    {
        auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(dir.filePath(nombre));
        impresora->setPageSize(QPageSize(QPageSize::A6));
        impresora->setPageMargins(QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter);
        return impresora;
    }
    static QRectF AreaImprimible(const QPrinter& impresora)
    {
        return impresora.pageLayout().paintRect(QPageLayout::Point);
    }
    static QFont Fuente(QFontDatabase::SystemFont tipo, int puntos)
    {
        QFont f = QFontDatabase::systemFont(tipo);
        f.setPointSize(puntos);
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    }

    void tablaEnColumnas()
    {
        auto impresora = ImpresoraPdf(QStringLiteral("tabla.pdf"));
        const QFont fuente = Fuente(QFontDatabase::GeneralFont, 9);
        // Cells of different widths, as a report's table has them.
        ImprimirInforme(*impresora, fuente,
                        QStringLiteral("Matriz de transición\n"
                                       "\te1\te2\te3\t\n"
                                       "e1\t0,5\t0,25\t1\t\n"
                                       "e2\t0,125\t0\t0,875\t\n"
                                       "e3\t1\t0\t0\t\n"));
        const Pdf pdf = LeerPdf(impresora->outputFileName());
        QCOMPARE(pdf.paginas, 1);
        const auto lineas = Lineas(pdf);
        QCOMPARE(lineas.size(), 5);
        QCOMPARE(Textos(lineas[0]), QStringList({"Matriz", "de", "transición"}));
        QCOMPARE(Textos(lineas[1]), QStringList({"e1", "e2", "e3"}));
        QCOMPARE(Textos(lineas[3]), QStringList({"e2", "0,125", "0", "0,875"}));

        // The text starts at the printable area's top-left corner.
        const QRectF area = AreaImprimible(*impresora);
        QVERIFY2(std::abs(lineas[0][0].caja.left() - area.left()) < 0.5,
                 qPrintable(QString::number(lineas[0][0].caja.left())));
        QVERIFY(lineas[0][0].caja.top() >= area.top() - 0.5);
        QVERIFY(lineas[0][0].caja.top() < area.top() + 3);

        // Every cell of a column starts on the same tab stop; the stops lie
        // every eight average character widths.
        const qreal paso =
            8 * QFontMetricsF(fuente, impresora.get()).averageCharWidth() * 72.0 / impresora->resolution();
        for (int l = 1; l < lineas.size(); ++l) {
            const int primeraColumna = l == 1 ? 1 : 0;
            for (int k = 0; k < lineas[l].size(); ++k) {
                const qreal esperado = area.left() + (primeraColumna + k) * paso;
                QVERIFY2(std::abs(lineas[l][k].caja.left() - esperado) < 0.3,
                         qPrintable(QStringLiteral("línea %1, \"%2\" en %3, parada en %4")
                                        .arg(l)
                                        .arg(lineas[l][k].texto)
                                        .arg(lineas[l][k].caja.left())
                                        .arg(esperado)));
            }
        }
    }

    void lineaMasAnchaQueLaPagina()
    {
        auto impresora = ImpresoraPdf(QStringLiteral("larga.pdf"));
        QString larga;
        for (int i = 0; i < 30; ++i)
            larga += QStringLiteral("0123456789");
        // A fixed-pitch font: every character has the same width, so the
        // count of those that fit is known from the page.
        ImprimirInforme(*impresora, Fuente(QFontDatabase::FixedFont, 10),
                        QStringLiteral("antes\n") + larga + QStringLiteral("\ndespués\n"));
        const Pdf pdf = LeerPdf(impresora->outputFileName());
        const auto lineas = Lineas(pdf);
        QVERIFY(lineas.size() >= 4);
        QCOMPARE(Textos(lineas.first()), QStringList{"antes"});
        QCOMPARE(Textos(lineas.last()), QStringList{"después"});

        // The long line goes on in the following printed lines, nothing lost,
        // each piece starting at the left edge and broken at the last
        // character that fits.
        const QRectF area = AreaImprimible(*impresora);
        QString junto;
        for (int l = 1; l + 1 < lineas.size(); ++l) {
            QCOMPARE(lineas[l].size(), 1);
            const Palabra& trozo = lineas[l][0];
            junto += trozo.texto;
            QVERIFY(std::abs(trozo.caja.left() - area.left()) < 0.5);
            QVERIFY2(trozo.caja.right() <= area.right() + 0.1, qPrintable(QString::number(trozo.caja.right())));
            if (l + 2 < lineas.size()) {
                const qreal ancho = trozo.caja.width() / trozo.texto.size();
                QVERIFY2(trozo.caja.right() + ancho > area.right(),
                         qPrintable(QStringLiteral("another character fits after %1").arg(trozo.caja.right())));
            }
        }
        QCOMPARE(junto, larga);
    }

    void paginas()
    {
        auto impresora = ImpresoraPdf(QStringLiteral("paginas.pdf"));
        QStringList esperado;
        QString texto;
        for (int i = 1; i <= 100; ++i) {
            esperado << QStringLiteral("línea_%1").arg(i, 3, 10, QLatin1Char('0'));
            texto += esperado.last() + QLatin1Char('\n');
        }
        ImprimirInforme(*impresora, Fuente(QFontDatabase::GeneralFont, 10), texto);
        const Pdf pdf = LeerPdf(impresora->outputFileName());
        QVERIFY2(pdf.paginas >= 3, qPrintable(QString::number(pdf.paginas)));
        QCOMPARE(Textos(pdf.palabras), esperado);

        // Each page is filled before the next starts: the pages but the last
        // hold the same number of lines, and one more would not fit.
        const QRectF area = AreaImprimible(*impresora);
        const auto lineas = Lineas(pdf);
        const qreal interlinea = lineas[1][0].caja.top() - lineas[0][0].caja.top();
        QVERIFY(interlinea > 0);
        int porPagina = 0;
        while (porPagina < lineas.size() && lineas[porPagina][0].pagina == 1)
            ++porPagina;
        for (int p = 1; p <= pdf.paginas; ++p) {
            QList<Palabra> enPagina;
            for (const auto& linea : lineas)
                if (linea[0].pagina == p)
                    enPagina << linea[0];
            QVERIFY(!enPagina.isEmpty());
            QCOMPARE(enPagina.first().caja.top(), lineas[0][0].caja.top());
            QVERIFY(enPagina.last().caja.bottom() <= area.bottom());
            if (p < pdf.paginas) {
                QCOMPARE(enPagina.size(), porPagina);
                QVERIFY2(enPagina.last().caja.bottom() + interlinea > area.bottom(),
                         qPrintable(QStringLiteral("page %1 had room for another line").arg(p)));
            } else {
                QVERIFY(enPagina.size() <= porPagina);
            }
        }
    }

    void trabajoQueNoEmpieza()
    {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString archivo = dir.filePath(QStringLiteral("no-existe/informe.pdf"));
        impresora.setOutputFileName(archivo);
        try {
            ImprimirInforme(impresora, QFont(), QStringLiteral("informe\n"));
            QFAIL("no error");
        } catch (const quenfor::Error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Printing failed: cannot write the file \"%1\"").arg(archivo));
        }
    }
};

QTEST_MAIN(ImpresionInformeTest)
#include "ImpresionInformeTest.moc"
