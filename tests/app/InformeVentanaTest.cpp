// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The commands on the report pane as the window runs them: save, save as,
// print, printer setup, font, copy and clear; and the About box.
#include "AboutU.h"
#include "Fixture.h"
#include "ImpresionInforme.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

namespace {

// Both rows sum to 1 and no entry is zero, so the two states form one class. Its steady state
// solves p1 = 0.5 p1 + 0.25 p2, which gives p1 = 1/3 and p2 = 2/3, the figures the tests expect in
// the report.
const QList<QStringList> kIrreductible = {{"0.5", "0.5"}, {"0.25", "0.75"}};

// A file that cannot be opened gives a marker instead of an empty array, so that a test expecting
// an empty file fails when the file is missing.
QByteArray Leer(const QString& nombre)
{
    QFile f(nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The text of a PDF, or nothing when poppler's pdftotext is missing.
QString TextoPdf(const QString& archivo)
{
    // The last argument "-" sends the text to standard output. A failed start, a timeout or an
    // error code all end in an empty string, so two failed readings compare equal; callers need a
    // check on the contents too.
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0)
        return {};
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The table pdffonts prints for the file, with the names of its fonts, or nothing when the tool
// does not start or takes over 30 seconds.
QString FuentesPdf(const QString& archivo)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdffonts"), {archivo});
    if (!proceso.waitForFinished(30000))
        return {};
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

} // namespace

// Records the pages the About box asks the desktop to open.
class Navegador : public QObject {
    Q_OBJECT
public:
    // In the order of the requests, with repeats kept, so a test can count them.
    QList<QUrl> abiertas;
public slots:
    // QDesktopServices finds this method by its name, given as a string in acercaDe(), so it has
    // to stay a slot taking one QUrl.
    void abrir(const QUrl& direccion) { abiertas.append(direccion); }
};

// Each test gets a new window from init(), whose dialogs are replaced by functions that record
// what they were shown and answer from the members below. A test sets the answer first and
// triggers the command afterwards, because the dialog runs inside trigger().
class InformeVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    // One folder for the whole run: files written by a test are still there for the next ones. The
    // subfolder "falta" must not be created by any test, since the failure tests rely on its
    // absence.
    QTemporaryDir dir;
    // What the save, print and font dialogs were shown, and how they answer.
    QStringList propuestos;
    // The printers handed to the print and setup dialogs, in call order. They are not owned here;
    // the tests compare the addresses to see that one printer serves the commands.
    QList<QPrinter*> impresoras;
    // Returning false stands for Cancel, which is the answer unless a test sets another.
    std::function<bool(QPrinter&)> alImprimir = [](QPrinter&) { return false; };

    // A print dialog answered with "print to this PDF file".
    static std::function<bool(QPrinter&)> APdf(const QString& pdf)
    {
        // The path is captured by value because the returned function is kept and called after
        // APdf() has ended.
        return [pdf](QPrinter& impresora) {
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf);
            return true;
        };
    }

    // The setup dialog has no result to return; changes are made directly on the printer it
    // receives.
    std::function<void(QPrinter&)> alConfigurar = [](QPrinter&) {};
    QList<QFont> fuentesMostradas;
    // No value means that the font dialog is cancelled.
    std::optional<QFont> fuenteElegida;
    QList<QColor> coloresMostrados;
    // An invalid colour means that the dialog leaves the offered colour as it is.
    QColor colorElegido;

    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    QStringList Mensajes() const
    {
        // Title and text are joined so that one comparison with a list checks captions, wording,
        // order and number of messages.
        QStringList r;
        for (const auto& m : guion->mensajes)
            r << m.titulo + ": " + m.texto;
        return r;
    }
    // True only when all six commands are enabled. A false result does not say that all are
    // disabled, which is why borrar() checks them one by one.
    bool SolucionHabilitada() const
    {
        for (QAction* a : {De("TBImprimir"), De("TBCopiar"), De("TBBorrar"), De("FilePrintItem"), De("Grabarsolucion1"),
                           De("Grabarsolucioncomo1")})
            if (!a->isEnabled())
                return false;
        return true;
    }
    // Three lines of an analysis, one of them with an accent.
    void EstadoEstable()
    {
        LlenarHoja(kIrreductible);
        // The classification's lines are cleared so that the pane holds only the steady state
        // report. Clearing also resets HaySolucion, so the check at the end shows that the last
        // analysis set it.
        De("ClasificacindelaCadenadeMarkov1")->trigger();
        De("TBBorrar")->trigger();
        De("Probabilidadesdetransicindeestadoestable1")->trigger();
        QVERIFY(ventana->Documento().HaySolucion);
    }
    void GuardarComo(const QString& nombre)
    {
        // The answer has to be queued before the command, which opens the dialog at once.
        guion->guardar = QStringList{nombre};
        De("Grabarsolucioncomo1")->trigger();
    }
    static QByteArray kTresLineas()
    {
        // The file has one byte per letter: 0xF3 is the accented o in Windows-1252. In UTF-8 it
        // would take two bytes and the comparison would fail.
        return QByteArray("Probabilidades de transici\xF3n de estado estable\r\np1 = 0.333333\r\np2 = 0.666667\r\n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        PonerTituloAplicacion();
        // Fixes the number format, so that results do not depend on the language of the machine.
        QLocale::setDefault(QLocale::c());
        // Closing the window of one test would otherwise ask the application to quit while others
        // are still to run.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // Qt Test runs all tests and data rows on the same object, so records and answers left by
        // the previous one have to be reset here.
        propuestos.clear();
        impresoras.clear();
        fuentesMostradas.clear();
        fuenteElegida.reset();
        coloresMostrados.clear();
        colorElegido = QColor();
        alImprimir = [](QPrinter&) { return false; };
        alConfigurar = [](QPrinter&) {};

        guion = std::make_unique<Guion>();
        vigilante = std::make_unique<Vigilante>();
        // The hooks are set on this copy before the window is built from it, since the window
        // receives them in its constructor.
        Interaccion i = guion->interaccion();
        // The script's own function is kept so that the replacement can note the proposed name and
        // then pass the call on, leaving the queued answers and the script's records working.
        const auto guardar = i.GuardarArchivo;
        i.GuardarArchivo = [this, guardar](QWidget* p, const QString& f, const QString& s, const QString& propuesto) {
            propuestos.append(propuesto);
            return guardar(p, f, s, propuesto);
        };
        i.DialogoImprimir = [this](QWidget*, QPrinter& impresora) {
            impresoras.append(&impresora);
            return alImprimir(impresora);
        };
        i.ConfigurarImpresora = [this](QWidget*, QPrinter& impresora) {
            impresoras.append(&impresora);
            alConfigurar(impresora);
        };
        // The colour goes in and out by reference. It is recorded before any change, so
        // coloresMostrados holds what the dialog opened with, and it is replaced only when a font
        // was chosen too.
        i.ElegirFuente = [this](QWidget*, const QFont& actual, QColor& color) {
            fuentesMostradas.append(actual);
            coloresMostrados.append(color);
            if (fuenteElegida && colorElegido.isValid())
                color = colorElegido;
            return fuenteElegida;
        };
        ventana = std::make_unique<TMainForm>(i);
    }
    void cleanup() { Cerrar(); }

    // The proposal is the core's rule (its odd names are tested there) applied
    // to the problem's name; cancelling the dialog changes nothing.
    void nombrePropuesto_data()
    {
        QTest::addColumn<QString>("problema");
        QTest::addColumn<QString>("propuesto");
        // The folder and the base name are kept and only the ending changes. With no problem open,
        // the proposal is the bare word "sol".
        QTest::newRow("con carpeta") << Ruta(QStringLiteral("cadena.pcm")) << Ruta(QStringLiteral("cadena.sol"));
        QTest::newRow("con acento") << Ruta(QStringLiteral("transición.pcm")) << Ruta(QStringLiteral("transición.sol"));
        QTest::newRow("sin problema") << ""
                                      << "sol";
    }
    void nombrePropuesto()
    {
        QFETCH(QString, problema);
        QFETCH(QString, propuesto);
        if (!problema.isEmpty())
            AbrirComo(problema, "1\r\n1\r\n");
        // The report is written by hand and the solution commands are enabled directly, because a
        // disabled action ignores trigger() and no analysis is needed here.
        Memo()->setPlainText(QStringLiteral("informe"));
        ventana->ActivarSolucion();
        // A first save sets a solution name. The second dialog must still propose the problem's
        // name, not "antes.sol", and its cancelling must leave "antes.sol" as the current one.
        GuardarComo(Ruta(QStringLiteral("antes.sol")));
        // Drops the records of the first save, so the comparisons below see the second dialog
        // alone.
        propuestos.clear();
        guion->filtros.clear();
        guion->sufijos.clear();
        De("Grabarsolucioncomo1")->trigger();
        QCOMPARE(propuestos, QStringList{propuesto});
        QCOMPARE(guion->filtros, QStringList{"Solución problema de Carga (*.sol)"});
        QCOMPARE(guion->sufijos, QStringList{"sol"});
        QCOMPARE(ventana->Documento().NombreSolucion, Ruta(QStringLiteral("antes.sol")));
        QVERIFY(guion->mensajes.isEmpty());
    }

    // The report's lines with CR LF, one byte per accented letter; a typed
    // last line without a line end is saved without one.
    void grabarComoYGrabar()
    {
        EstadoEstable();
        const QString nombre = Ruta(QStringLiteral("informe.sol"));
        GuardarComo(nombre);
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(ventana->Documento().NombreSolucion, nombre);
        QCOMPARE(Leer(nombre), kTresLineas());

        // Later saves go to the same file without asking, also after New.
        Memo()->moveCursor(QTextCursor::End);
        Memo()->insertPlainText(QStringLiteral("nota añadida €"));
        De("Grabarsolucion1")->trigger();
        // The literal is split after \xF1 because the following "a" and "d" are hexadecimal digits
        // and would be read as part of the escape. 0x80 is the euro sign in Windows-1252.
        QCOMPARE(Leer(nombre), kTresLineas() +
                                   "nota a\xF1"
                                   "adida \x80");
        De("FileNewItem")->trigger();
        EstadoEstable();
        De("Grabarsolucion1")->trigger();
        // The new report is shorter than the one saved before, so equality also shows that the old
        // ending with the note is gone.
        QCOMPARE(Leer(nombre), kTresLineas());
        // One entry in total: the dialog was opened for the first save and for none of the later
        // ones.
        QCOMPARE(guion->sufijos.size(), 1);
        QVERIFY(guion->mensajes.isEmpty());
    }

    // "Exportar informe..." writes the pane's report in UTF-8, in the form the
    // name's ending says (text for any other); it follows the solution
    // commands' enabling, and a failure is told and changes nothing.
    void exportarInforme()
    {
        QVERIFY(!De("Exportarinforme1")->isEnabled());
        EstadoEstable();
        // The second analysis adds its lines below the first, so the report holds plain lines and
        // a table, which the formats write differently.
        De("ClasificacindelaCadenadeMarkov1")->trigger();
        QVERIFY(De("Exportarinforme1")->isEnabled());
        const QString informe = Memo()->toPlainText();
        const QByteArray lineas =
            "Probabilidades de transición de estado estable\np1 = 0.333333\np2 = 0.666667\n"
            "Accesibilidad de estados (+ accesible) (- no accesible)\n\te1\te2\t\n"
            "e1\t+\t+\t\ne2\t+\t+\t\nCadena de Markov irreductible\n";
        // Each case gives a name and the beginning expected in its file. "informe.dat" falls back
        // to text, and "informe.CSV" shows that capitals in the ending do not matter. In the CSV
        // the header row starts with an empty cell and the pane's trailing TAB is dropped.
        const QList<std::pair<QString, QByteArray>> casos = {
            {QStringLiteral("informe.txt"), lineas},
            {QStringLiteral("informe.dat"), lineas},
            {QStringLiteral("informe.CSV"),
             "Probabilidades de transición de estado estable\r\np1 = 0.333333\r\np2 = 0.666667\r\n"
             "Accesibilidad de estados (+ accesible) (- no accesible)\r\n,e1,e2\r\ne1,+,+\r\ne2,+,+\r\n"
             "Cadena de Markov irreductible\r\n"},
            {QStringLiteral("informe.tex"), "\\documentclass{article}\n"},
            {QStringLiteral("informe.md"), "Probabilidades de transición de estado estable\n\np1 = 0.333333\n"},
        };
        for (const auto& [nombre, principio] : casos) {
            guion->guardar = QStringList{Ruta(nombre)};
            De("Exportarinforme1")->trigger();
            // Only the beginning is compared, so the rest of the LaTeX and Markdown files is not
            // fixed by this line.
            QVERIFY2(Leer(Ruta(nombre)).startsWith(principio), qPrintable(nombre));
        }
        // The table lies beyond the beginning compared above, so it is looked for separately.
        QVERIFY(Leer(Ruta(QStringLiteral("informe.md"))).contains("| :-- | --: | --: |\n| e1 | + | + |\n"));
        QCOMPARE(guion->filtros.constLast(),
                 QStringLiteral("Texto UTF-8 (*.txt);;CSV (*.csv);;LaTeX (*.tex);;Markdown (*.md)"));
        QCOMPARE(guion->sufijos.constLast(), QStringLiteral("txt"));
        QVERIFY(guion->mensajes.isEmpty());

        const QString enNada = Ruta(QStringLiteral("no-hay/informe.csv"));
        guion->guardar = QStringList{enNada};
        De("Exportarinforme1")->trigger();
        QCOMPARE(Mensajes(),
                 QStringList{"Quenfor: No se pudo exportar el informe a \"" + enNada + "\": la carpeta no existe."});
        QCOMPARE(Memo()->toPlainText(), informe);
        // Exporting does not set the name that "Grabarsolucion1" writes to, neither in the
        // successful cases nor after the failure.
        QCOMPARE(ventana->Documento().NombreSolucion, QString());
        QVERIFY(ventana->Documento().HaySolucion);

        De("TBBorrar")->trigger();
        QVERIFY(!De("Exportarinforme1")->isEnabled());
    }

    // Open empties the pane but keeps the solution commands: a later save
    // writes an empty file over the chosen one.
    void abrirTrasUnAnalisis()
    {
        EstadoEstable();
        const QString solucion = Ruta(QStringLiteral("vaciada.sol"));
        GuardarComo(solucion);
        QCOMPARE(Leer(solucion), kTresLineas());
        const QString problema = Ruta(QStringLiteral("otro.pcm"));
        {
            // The block closes the file, and so writes out its contents, before the window opens
            // it.
            QFile f(problema);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1\r\n1\r\n");
        }
        guion->abrir = QStringList{problema};
        De("FileOpenItem")->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(Memo()->toPlainText(), QString());
        QVERIFY(SolucionHabilitada());
        QVERIFY(ventana->Documento().HaySolucion);
        // The File menu's handler must leave the commands enabled as well, although the pane is
        // now empty.
        ventana->FileMenuClick();
        QVERIFY(SolucionHabilitada());
        De("Grabarsolucion1")->trigger();
        // Leer() would return its marker for a missing file, so an empty array means that the file
        // is there with zero bytes.
        QCOMPARE(Leer(solucion), QByteArray());
    }

    void grabarFallido_data()
    {
        QTest::addColumn<bool>("conDialogo");
        QTest::addColumn<QString>("nombre"); // relative to the test's folder
        // No dialog is opened in this row: the plain save runs while the solution has no name yet,
        // and the message then shows an empty pair of quotes.
        QTest::newRow("antes de elegir un nombre") << false << QString();
        QTest::newRow("carpeta que no existe") << true << QStringLiteral("falta/informe.sol");
    }
    // The error names the file; nothing is written and the report stays;
    // the name chosen in the dialog is kept.
    void grabarFallido()
    {
        QFETCH(bool, conDialogo);
        QFETCH(QString, nombre);
        EstadoEstable();
        const QString texto = Memo()->toPlainText();
        const QString ruta = nombre.isEmpty() ? QString() : Ruta(nombre);
        if (conDialogo)
            GuardarComo(ruta);
        else
            De("Grabarsolucion1")->trigger();
        const QString mensaje = QStringLiteral("Quenfor: Cannot create file \"%1\". No such file or directory.");
        QCOMPARE(Mensajes(), QStringList{mensaje.arg(ruta)});
        // The name stays set even though the write failed, so it is the one a later plain save
        // would use.
        QCOMPARE(ventana->Documento().NombreSolucion, ruta);
        // A failed save must not create the missing folder either.
        QVERIFY(!QFile::exists(Ruta(QStringLiteral("falta"))));
        QCOMPARE(Memo()->toPlainText(), texto);
        QVERIFY(ventana->Documento().HaySolucion);
        QVERIFY(SolucionHabilitada());
    }

    void copiar()
    {
        // Keyboard focus is checked below, and a widget only has it while its window is active.
        ventana->show();
        ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        // Focus starts on the grid, so finding it on the pane afterwards shows that the command
        // moved it.
        Matriz()->setFocus();
        EstadoEstable();
        Memo()->insertPlainText(QStringLiteral("escrito a mano"));
        // Emptied first, so that text left by an earlier copy cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        De("TBCopiar")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Probabilidades de transición de estado estable\r\np1 = 0.333333\r\n"
                                "p2 = 0.666667\r\nescrito a mano"));
        QVERIFY(Memo()->hasFocus());
        const QTextCursor cursor = Memo()->textCursor();
        QCOMPARE(cursor.selectionStart(), 0);
        // characterCount() includes the final paragraph mark, which cannot be selected: a text of
        // 5 characters counts 6 and a full selection ends at 5.
        QCOMPARE(cursor.selectionEnd(), Memo()->document()->characterCount() - 1);
    }

    // Clear leaves the chosen solution file name alone.
    void borrar()
    {
        EstadoEstable();
        GuardarComo(Ruta(QStringLiteral("elegido.sol")));
        De("TBBorrar")->trigger();
        QCOMPARE(Memo()->toPlainText(), QString());
        QVERIFY(!ventana->Documento().HaySolucion);
        // Tested one by one, since a single disabled command would be enough to make
        // SolucionHabilitada() false. The name of the one that fails is printed.
        for (QAction* a : {De("TBImprimir"), De("TBCopiar"), De("TBBorrar"), De("FilePrintItem"), De("Grabarsolucion1"),
                           De("Grabarsolucioncomo1")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QCOMPARE(ventana->Documento().NombreSolucion, Ruta(QStringLiteral("elegido.sol")));
    }

    // The dialog opens on the pane's current font; the chosen font is the
    // pane's, and the one printed with.
    void fuente()
    {
        QFont propia = Memo()->font();
        propia.setPointSize(15);
        Memo()->setFont(propia);
        De("Fuente1")->trigger(); // cancelled
        QCOMPARE(fuentesMostradas, QList<QFont>{propia});
        QCOMPARE(Memo()->font(), propia);

        QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fija.setPointSize(11);
        fuenteElegida = fija;
        De("Fuente1")->trigger();
        QCOMPARE(fuentesMostradas.size(), 2);
        // The second dialog still opens on the font set by hand, which shows that the cancelled
        // one changed nothing.
        QCOMPARE(fuentesMostradas.last(), propia);
        QCOMPARE(Memo()->font(), fija);

        // The skip comes after the checks on the pane, so these run even without the tool.
        if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
            QSKIP("pdffonts (poppler-utils) is not installed; scripts/setup.sh installs it");
        EstadoEstable();
        const QString pdf = Ruta(QStringLiteral("fuente.pdf"));
        alImprimir = APdf(pdf);
        De("TBImprimir")->trigger();
        // QFontInfo gives the family really used, which may differ from the one asked for. Font
        // names inside a PDF have no spaces, so they are removed before the search.
        const QString familia = QFontInfo(fija).family().remove(QLatin1Char(' '));
        QVERIFY2(FuentesPdf(pdf).contains(familia), qPrintable(FuentesPdf(pdf)));
    }

    // The font dialog offers a colour too: it opens on the pane's, and the
    // chosen one colours the pane and the printout; Cancel keeps both.
    void colorDeLaFuente()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed; scripts/setup.sh installs it");
        const QColor antes = Memo()->palette().color(QPalette::Text);
        // A colour is ready but no font is chosen, so the dialog counts as cancelled and the pane
        // must keep its own colour.
        colorElegido = QColor(200, 0, 0);
        De<QAction>("Fuente1")->trigger(); // cancelled
        QCOMPARE(Memo()->palette().color(QPalette::Text), antes);

        QFont grande = Memo()->font();
        // The page is drawn at 20 dots per inch below, where 40 points come to about 11 pixels (40
        // / 72 x 20). Small letters would blur into the paper and leave hardly any clear red.
        grande.setPointSize(40);
        fuenteElegida = grande;
        De<QAction>("Fuente1")->trigger();
        QCOMPARE(coloresMostrados, QList<QColor>({antes, antes}));
        QCOMPARE(Memo()->palette().color(QPalette::Text), colorElegido);
        // With no new colour the dialog returns the one it was offered, so this third opening
        // serves to record that it starts from the red chosen before.
        colorElegido = QColor();
        De<QAction>("Fuente1")->trigger();
        QCOMPARE(coloresMostrados.last(), QColor(200, 0, 0));

        EstadoEstable();
        const QString pdf = Ruta(QStringLiteral("color.pdf"));
        alImprimir = APdf(pdf);
        De<QAction>("TBImprimir")->trigger();
        QProcess proceso;
        proceso.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"),
                                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                   QStringLiteral("-png"), pdf, Ruta(QStringLiteral("color"))});
        QVERIFY(proceso.waitForFinished(30000) && proceso.exitCode() == 0);
        QImage pagina(Ruta(QStringLiteral("color-1.png")));
        // pdftoppm pads the page number to the width of the last one: "color-1.png" for up to 9
        // pages, "color-01.png" from 10 on.
        if (pagina.isNull())
            pagina.load(Ruta(QStringLiteral("color-01.png")));
        QVERIFY(!pagina.isNull());
        int rojos = 0;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x) {
                const QColor c = pagina.pixelColor(x, y);
                // The limits count the ink and leave out the rest: (200, 0, 0) passes, black fails
                // on red, white fails on green, and an edge pixel half mixed with white, about
                // (227, 127, 127), is left out as well.
                rojos += c.red() > 120 && c.green() < 100 && c.blue() < 100;
            }
        QVERIFY(rojos > 10);
    }

    // Both print commands print the pane to the printer the dialog set up,
    // the printer that the setup command configured.
    void imprimir()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
        EstadoEstable();
        // Landscape is set only in the setup dialog, so finding it after both prints shows that
        // they used the configured printer.
        alConfigurar = [](QPrinter& impresora) { impresora.setPageOrientation(QPageLayout::Landscape); };
        De("FilePrintSetupItem")->trigger();

        QStringList pdfs;
        alImprimir = [&pdfs, this](QPrinter& impresora) {
            // The list's size numbers the files, impreso0.pdf and then impreso1.pdf, so the second
            // print does not overwrite the first.
            pdfs << Ruta(QStringLiteral("impreso%1.pdf").arg(pdfs.size()));
            return APdf(pdfs.last())(impresora);
        };
        De("TBImprimir")->trigger();
        De("FilePrintItem")->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(pdfs.size(), 2);
        // One call from the setup command and one from each print command.
        QCOMPARE(impresoras.size(), 3);
        QCOMPARE(impresoras[1], impresoras[0]);
        QCOMPARE(impresoras[2], impresoras[0]);
        QCOMPARE(impresoras[0]->pageLayout().orientation(), QPageLayout::Landscape);
        for (const QString& pdf : pdfs) {
            const QStringList lineas = TextoPdf(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lineas.value(0).trimmed(), QStringLiteral("Probabilidades de transición de estado estable"));
            QCOMPARE(lineas.value(1).trimmed(), QStringLiteral("p1 = 0.333333"));
            QCOMPARE(lineas.value(2).trimmed(), QStringLiteral("p2 = 0.666667"));
        }
    }

    // The preview shows the pages "Imprimir" prints: the same lines on the
    // same printer, and it is there exactly when "Imprimir" is.
    void vistaPreliminar()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
        QVERIFY(!De<QAction>("FilePrintPreviewItem")->isEnabled());
        EstadoEstable();
        QVERIFY(De<QAction>("FilePrintPreviewItem")->isEnabled());
        // Tabs and a line of 300 letters make the comparison cover tab stops and a line too long
        // for the page, not just short lines.
        Memo()->appendPlainText(QStringLiteral("\ttabla\tcon\tcolumnas\n") + QString(300, QLatin1Char('x')));

        const QString impreso = Ruta(QStringLiteral("impreso.pdf")), previsto = Ruta(QStringLiteral("previsto.pdf"));
        alImprimir = APdf(impreso);
        De<QAction>("FilePrintItem")->trigger();
        QPrinter* usada = nullptr;
        guion->alPrevisualizar = [&](QPrinter& impresora, const std::function<void(QPrinter&)>& dibujar) {
            usada = &impresora;
            // The window's drawing function is run on a second printer with the same page layout,
            // which turns the preview into a PDF whose text can be compared with the printed one.
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setPageLayout(impresora.pageLayout());
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(previsto);
            dibujar(pdf);
        };
        De<QAction>("FilePrintPreviewItem")->trigger();
        QCOMPARE(guion->vistasPreliminares, 1);
        QCOMPARE(usada, impresoras.constFirst());
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(TextoPdf(previsto), TextoPdf(impreso));
        // Two empty texts would also be equal, so this line makes sure that the report was really
        // read.
        QVERIFY(TextoPdf(previsto).contains(QStringLiteral("p2 = 0.666667")));

        De<QAction>("TBBorrar")->trigger();
        De<QMenu>("FileMenu")->popup(QPoint()); // rule 2 as the menu opens
        De<QMenu>("FileMenu")->close();
        QVERIFY(!De<QAction>("FilePrintPreviewItem")->isEnabled());
    }

    // The real preview dialog draws the report's pages.
    void vistaPreliminarReal()
    {
        QPrinter impresora(QPrinter::HighResolution);
        int paginas = 0;
        // Queued before the preview opens, because VistaPreliminar() blocks until the dialog
        // closes. The timer fires inside the dialog's own event loop, reads the page count and
        // closes it.
        QTimer::singleShot(0, [&paginas] {
            auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto* vista = d->findChild<QPrintPreviewWidget*>();
            QVERIFY(vista);
            paginas = vista->pageCount();
            d->reject();
        });
        int dibujos = 0;
        InteraccionReal().VistaPreliminar(nullptr, impresora, [&dibujos](QPrinter& destino) {
            ++dibujos;
            // 200 line ends are more than one page holds, so the count must reach 2.
            ImprimirInforme(destino, QFont(), QString(200, QLatin1Char('\n')));
        });
        // The preview may ask for its pages more than once, so the number of drawings has only a
        // lower bound.
        QVERIFY(dibujos >= 1);
        QVERIFY(paginas >= 2);
    }

    void imprimirCanceladoOFallido()
    {
        EstadoEstable();
        De("FilePrintItem")->trigger(); // the dialog is cancelled
        // The dialog did open; cancelling it is not an error, so no message follows.
        QCOMPARE(impresoras.size(), 1);
        QVERIFY(guion->mensajes.isEmpty());

        // The dialog is accepted this time, but the folder of the file does not exist, so the
        // failure comes from the printing itself.
        const QString pdf = Ruta(QStringLiteral("falta/impreso.pdf"));
        alImprimir = APdf(pdf);
        De("FilePrintItem")->trigger();
        const QString mensaje = QStringLiteral("Quenfor: Printing failed: cannot write the file \"%1\"");
        QCOMPARE(Mensajes(), QStringList{mensaje.arg(pdf)});
        QVERIFY(ventana->Documento().HaySolucion);
        QVERIFY(!Memo()->toPlainText().isEmpty());
    }

    // The one About box, shown modally each time, whose links reach the
    // desktop's services.
    void acercaDe()
    {
        Navegador navegador;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegador, "abrir");
        QList<QDialog*> mostradas;
        // Runs in place of the modal dialog, while the box is being shown: it notes the box's
        // address and presses the label that holds the link.
        guion->dialogo = [&](QDialog& d) {
            mostradas << &d;
            QTest::mousePress(static_cast<TAboutBox&>(d).Label1, Qt::RightButton);
            return true;
        };
        De("HelpAboutItem")->trigger();
        De("HelpAboutItem")->trigger();
        // The handler points to a local object, so it is removed before that object is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(mostradas.size(), 2);
        QVERIFY(qobject_cast<TAboutBox*>(mostradas[0]));
        // The same object both times: the box is reused, not built again for each showing.
        QCOMPARE(mostradas[0], mostradas[1]);
        QCOMPARE(mostradas[0], static_cast<QDialog*>(De<TAboutBox>("AboutBox")));
        QCOMPARE(navegador.abiertas, QList<QUrl>(2, TAboutBox::WebAutor));
    }

    // The mail failure comes through the window's message box, centred on
    // the screen and captioned "Error". The offscreen platform opens no
    // mail program, so the request fails there.
    void correoFallido()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("needs the offscreen platform, which opens no mail program");
        guion->dialogo = [](QDialog& d) {
            // Pressing this label is what sends the mail request.
            QTest::mousePress(static_cast<TAboutBox&>(d).Label2, Qt::LeftButton);
            return true;
        };
        De("HelpAboutItem")->trigger();
        QCOMPARE(Mensajes(), QStringList{"Error: Error sending mail"});
        // init() builds the window without showing it, so the message is recorded with no visible
        // window behind it.
        QVERIFY(!guion->mensajes[0].ventanaVisible);
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code of the two Q_OBJECT classes defined in this source.
QTEST_MAIN(InformeVentanaTest)
#include "InformeVentanaTest.moc"
