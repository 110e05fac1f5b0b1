// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window: start-up, the sheet and its enabling rules, the number of
// states, New, the problem files and the general error handler.
#include "gui/Escala.h"
#include "Fixture.h"
#include "markov/TablaAnalisis.h"
#include "markov/TablaFiguras.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison
// tells a missing file from an empty one.
QByteArray Leer(const QString& nombre)
{
    QFile f(nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// Written in binary, so the \r\n of the test contents reaches the disk as given, and whatever the
// file held before is truncated. The destructor of f closes it, so the bytes are there when the
// window reads the file. A failed QVERIFY returns from this helper only, and the calling test runs
// on.
void Escribir(const QString& nombre, const QByteArray& bytes)
{
    QFile f(nombre);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each test slot gets a window from init() and gives it up in cleanup(). A test puts the window in
// a state, queues in guion the answers the dialogs will get, triggers actions by object name, and
// then compares the sheet, the report, the enabled actions and what guion recorded. An answer has
// to be queued before the trigger that uses it.
class VentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    // One folder for the whole run, so a file written by one test is still there in the next.
    // Tests that need a file to be absent remove it first.
    QTemporaryDir dir;
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // Column headers come first and row headers after them, so a sheet of three states gives e1,
    // e2, e3, e1, e2, e3, and one comparison covers both.
    QStringList Rotulos() const
    {
        QStringList r;
        for (int c = 0; c < Modelo()->columnCount(); ++c)
            r << Modelo()->headerData(c, Qt::Horizontal).toString();
        for (int f = 0; f < Modelo()->rowCount(); ++f)
            r << Modelo()->headerData(f, Qt::Vertical).toString();
        return r;
    }
    // Title and text are joined in one list, so a single comparison checks the number of messages,
    // their order and both of their parts.
    QStringList Mensajes() const
    {
        QStringList r;
        for (const auto& m : guion->mensajes)
            r << m.titulo + ": " + m.texto;
        return r;
    }
    // The text of a cell is its row followed by its column, while Poner takes the column first:
    // Poner(2, 3, ...) writes "32". A cell that was moved or transposed therefore shows a
    // different text.
    void RellenarTres()
    {
        for (int f = 1; f <= 3; ++f)
            for (int c = 1; c <= 3; ++c)
                Poner(c, f, QStringLiteral("%1%2").arg(f).arg(c));
    }

private slots:
    void initTestCase()
    {
        // When a check fails in initTestCase, Qt Test does not run the test slots, so a missing
        // folder is reported here once and not as a failure of every test that writes files.
        QVERIFY(dir.isValid());
        PonerTituloAplicacion();
        // Qt otherwise asks the application to quit when its last visible window closes. Some
        // tests close the window, and the ones after them go on with the same application.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { Crear(); }
    void cleanup() { Cerrar(); }

    void arranque()
    {
        QCOMPARE(ventana->windowTitle(), QStringLiteral("Velmora"));
        // RowCount and ColCount include the row and the column of labels, so three states make a
        // sheet of 4 by 4, with the cells of the matrix at 1 to 3.
        QCOMPARE(ventana->Hoja().RowCount(), 4);
        QCOMPARE(ventana->Hoja().ColCount(), 4);
        QCOMPARE(Rotulos(), QStringList({"e1", "e2", "e3", "e1", "e2", "e3"}));
        QCOMPARE(Celda(0, 0), QString());
        for (int f = 1; f <= 3; ++f)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(Celda(c, f), QString());
        QCOMPARE(De<QLabel>("FProblema")->text(), QString());
        QCOMPARE(Memo()->toPlainText(), QString());
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QVERIFY(!ventana->Documento().HaySolucion);
        QVERIFY(!ResolverHabilitado());
        QVERIFY(!De("TBGuardar")->isEnabled());
        // These actions need a solution, a report or a classified chain, and at start-up there is
        // none of them.
        for (QAction* a : {De("TBImprimir"), De("TBCopiar"), De("TBBorrar"), De("FilePrintItem"), De("Grabarsolucion1"),
                           De("Grabarsolucioncomo1"), De("Probabilidadesdetransicindeestadoestable1"),
                           De("Tiemposesperadosdeprimerapasada1")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        for (QAction* a :
             {De("TBNuevo"), De("ToolButton3"), De("TBEstados"), De("TBSalir"), De("FileNewItem"), De("FileOpenItem"),
              De("Fuente1"), De("FilePrintSetupItem"), De("FileExitItem"), De("HelpAboutItem")})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(guion->mensajes.isEmpty());

        // Restored, the area below the menu bar is 971 × 645 design pixels.
        ventana->showNormal();
        // The sizes are read after the window is exposed, because a window system may still change
        // the geometry of a window that has just been asked to show.
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        QCOMPARE(ventana->width(), Escalar(971));
        // The height of the menu bar depends on the font and the style, so it is taken out before
        // the comparison with the scaled design height.
        QCOMPARE(ventana->height() - ventana->menuBar()->height(), Escalar(645));
    }

    void barraDeHerramientas()
    {
        // Buttons in order, separators as "|", each with its caption and tooltip.
        const QStringList esperado = {
            "TBNuevo Nuevo/Nuevo problema",
            "ToolButton3 Abrir/Abrir un problema de carga",
            "TBGuardar Guardar/Guardar el problema actual",
            "TBCopiar Copiar/Copiar el cuadro de texto",
            "TBImprimir Imprimir/Imprimir la solución",
            "|",
            "TBEstados Estados/Especificar número de ítems",
            "|",
            "TBBorrar Borrar/Borrar el cuadro de texto",
            "|",
            "TBSalir Salir/Salir de Quenfor",
            "|",
        };
        QStringList visto;
        // The expected list has the form "object caption/tooltip", so a change in the order, a
        // name, a caption or a tooltip each shows up as a different line. A trailing separator
        // after TBSalir is part of it.
        for (QAction* a : De<QToolBar>("ToolBar1")->actions())
            visto << (a->isSeparator() ? QStringLiteral("|")
                                       : a->objectName() + " " + a->iconText() + "/" + a->toolTip());
        QCOMPARE(visto, esperado);
        QCOMPARE(De<QToolBar>("ToolBar1")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

        // The program's own pictures, the same on every desktop, each its own
        // and drawn at any size; and buttons of one size.
        QList<QImage> dibujos;
        QSize tamano;
        for (QAction* a : De<QToolBar>("ToolBar1")->actions()) {
            if (a->isSeparator())
                continue;
            // The pixmap is asked for at three sizes and has to come back at exactly that size, so
            // a picture that exists in one small size only would fail at 48.
            for (int lado : {16, 24, 48}) {
                const QImage dibujo = a->icon().pixmap(QSize(lado, lado)).toImage();
                QVERIFY2(dibujo.size() == QSize(lado, lado), qPrintable(a->objectName()));
                int opacos = 0;
                // Counts the pixels that are more than half opaque. At 16 pixels a side more than
                // 32 of the 256 must be so, at 24 more than 72 and at 48 more than 288, which a
                // blank or nearly transparent icon does not reach.
                for (int y = 0; y < lado; ++y)
                    for (int x = 0; x < lado; ++x)
                        opacos += qAlpha(dibujo.pixel(x, y)) > 128;
                QVERIFY2(opacos > lado * lado / 8, qPrintable(a->objectName()));
            }
            const QImage dibujo = a->icon().pixmap(QSize(24, 24)).toImage();
            // Each picture is compared, pixel by pixel at one common size, with those of the
            // earlier buttons, so two buttons that share a picture fail here with the name of the
            // second.
            QVERIFY2(!dibujos.contains(dibujo), qPrintable(a->objectName()));
            dibujos << dibujo;
            // The lookup needs the button to carry the same object name as its action.
            auto* boton = De<QToolBar>("ToolBar1")->findChild<QToolButton*>(a->objectName());
            QVERIFY(boton);
            // A default QSize counts as empty, so the first button sets the size the later ones
            // are compared with.
            if (tamano.isEmpty())
                tamano = boton->size();
            QCOMPARE(boton->size(), tamano);
            // A button narrower than its size hint would cut its caption, which matters because
            // all of them are forced to one width.
            QVERIFY(boton->width() >= boton->sizeHint().width());
        }
        QVERIFY(tamano.width() >= Escalar(57) && tamano.height() >= Escalar(39));
    }

    void menus()
    {
        // Turns a menu into a list with its title first, then "object text" for an item and "|"
        // for a separator, so one comparison fixes the names, the texts, the mnemonics and the
        // order.
        const auto lista = [](QMenu* menu) {
            QStringList r{menu->title()};
            for (QAction* a : menu->actions())
                r << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + " " + a->text());
            return r;
        };
        QCOMPARE(
            lista(De<QMenu>("FileMenu")),
            QStringList({"&Archivo", "FileNewItem &Nuevo", "FileOpenItem &Abrir...",
                         "EstimarObservaciones Es&timar de observaciones...", "FileSaveItem &Grabar problema",
                         "FileSaveAsItem Grabar problema &como...", "Grabarsolucion1 Grabar &solucion",
                         "Grabarsolucioncomo1 Grabar solucion c&omo...", "Exportarinforme1 &Exportar informe...", "|",
                         "Fuente1 Fuente", "|", "FilePrintItem &Imprimir", "FilePrintPreviewItem &Vista preliminar",
                         "FilePrintSetupItem Con&figurar impresora..", "|", "FileExitItem Sali&r"}));
        QCOMPARE(lista(De<QMenu>("ResolverMenu")),
                 QStringList({"&Resolver", "ClasificacindelaCadenadeMarkov1 &Clasificación de la Cadena de Markov",
                              "Probabilidadesdetransicindeestadoestable1 &Probabilidades de transición de estado "
                              "estable",
                              "Probabilidaddeirdeiajennpasos1 Probabilidad de &ir de i a j en n pasos ...",
                              "Matriz1 &Matriz de probabilidades de transición de n etapas ...",
                              "Probabilidaddequeeltiempodeprimerapasadadeiajsean1 Probabilidad de que el tiempo de "
                              "primera pasada de i a j sea n ...",
                              "Tiemposesperadosdeprimerapasada1 &Tiempos esperados de primera pasada"}));
        // "&Análisis" holds the table's analyses of that menu, in table order.
        QStringList analisisEsperado{QStringLiteral("&Análisis")};
        // The expected items are built from the table the analyses come from, so a new row there
        // needs no change in this test. Rows that belong to another menu are passed over.
        for (const quenfor::EntradaAnalisis& e : quenfor::TablaAnalisis())
            if (e.menu == quenfor::MenuAnalisis::Analisis)
                analisisEsperado << QString::fromUtf8(e.objeto) + " " + QString::fromUtf8(e.texto);
        analisisEsperado << "|"
                         << "FraccionesExactas1 Fracciones exactas"
                         << "FraccionesCompletas1 Fracciones largas completas"
                         << "NormalizarFilas1 Normalizar filas"
                         << "MostrarPlanteamiento1 Mostrar el planteamiento"
                         << "FormulasParametros1 Fórmulas con parámetros"
                         << "SustituirValores1 Sustituir valores..."
                         << "IntervalosParametros1 Intervalos de los parámetros...";
        QCOMPARE(lista(De<QMenu>("AnalisisMenu")), analisisEsperado);
        // "&Ver" holds the table's pictures, in table order.
        QStringList verEsperado{QStringLiteral("&Ver")};
        // As with the analyses, the expectation follows the table, and what is tested is that the
        // menu holds its rows and nothing else.
        for (const quenfor::EntradaFigura& f : quenfor::TablaFiguras())
            verEsperado << QString::fromUtf8(f.objeto) + " " + QString::fromUtf8(f.texto);
        QCOMPARE(lista(De<QMenu>("VerMenu")), verEsperado);
        // The manual and "¿Qué es esto?" come before "Acerca de...".
        QCOMPARE(lista(De<QMenu>("HelpMenu")),
                 QStringList({"&Ayuda", "ManualItem &Manual de Quenfor", "QueEsEstoItem ¿&Qué es esto?", "|",
                              "HelpAboutItem &Acerca de..."}));
        // The options that apply to every analysis close the "&Análisis" menu.
        const QStringList analisis = lista(De<QMenu>("AnalisisMenu"));
        // The last eight entries are the separator and the seven options. They are written out
        // again as a tail, so the check holds however many analyses the table has.
        QCOMPARE(analisis.mid(analisis.size() - 8),
                 QStringList({"|", "FraccionesExactas1 Fracciones exactas",
                              "FraccionesCompletas1 Fracciones largas completas", "NormalizarFilas1 Normalizar filas",
                              "MostrarPlanteamiento1 Mostrar el planteamiento",
                              "FormulasParametros1 Fórmulas con parámetros", "SustituirValores1 Sustituir valores...",
                              "IntervalosParametros1 Intervalos de los parámetros..."}));
        QStringList barra;
        for (QAction* a : ventana->menuBar()->actions())
            barra << a->text();
        QCOMPARE(barra, QStringList({"&Archivo", "&Resolver", "&Análisis", "&Ver", "&Ayuda"}));
    }

    void rejillaEditableConRotulosFijos()
    {
        QTableView* m = Matriz();
        QCOMPARE(m->font().family(), QStringLiteral("Arial"));
        QCOMPARE(m->font().pointSize(), 12);
        QCOMPARE(m->selectionMode(), QAbstractItemView::ContiguousSelection);
        // isVisibleTo asks whether the headers would show if the grid did, so the window need not
        // be on screen.
        QVERIFY(m->horizontalHeader()->isVisibleTo(m) && m->verticalHeader()->isVisibleTo(m));
        QVERIFY(Modelo()->flags(Modelo()->index(0, 0)) & Qt::ItemIsEditable);
    }

    // Typing into the grid through the keyboard, as a user does: filling the
    // last empty cell enables "Guardar" and "Resolver", emptying one disables
    // them, and a blank counts as text.
    void habilitacionAlLlenarCeldas()
    {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        QTableView* m = Matriz();
        m->setFocus();
        // Takes a row and a column from 0, as the model does, while Celda takes the column first
        // and counts from 1; hence the swap and the +1 in the last check. A QVERIFY that fails in
        // here leaves the lambda, not the test.
        const auto teclear = [&](int fila, int columna, const QString& texto) {
            m->setCurrentIndex(Modelo()->index(fila, columna));
            // An empty text has no first key to type, so the editor is opened with F2, its text is
            // selected and deleted, and the new text, if there is one, is typed into it.
            if (texto.isEmpty() || texto.at(0).isSpace()) {
                // F2 opens the cell's editor on its text, as the typed key would replace it.
                QTest::keyClick(m, Qt::Key_F2);
                QWidget* editor = QApplication::focusWidget();
                QVERIFY(editor && editor != m);
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_Delete);
                QTest::keyClicks(editor, texto);
            } else {
                // The first key goes to the grid, which opens an editor and hands the key on to
                // it. The editor then has the focus, so the remaining keys must go to the focus
                // widget and not to the grid.
                QTest::keyClick(m, texto.at(0).toLatin1());
                for (QChar ch : texto.mid(1))
                    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor commits through a queued call
            QCOMPARE(Celda(columna + 1, fila + 1), texto);
        };
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 3; ++c) {
                // Leaves the last cell empty. Up to and including the eighth of the nine cells,
                // the commands must stay disabled.
                if (f == 2 && c == 2)
                    break;
                teclear(f, c, QStringLiteral("0.5"));
                QVERIFY(!ResolverHabilitado());
                QVERIFY(!De("TBGuardar")->isEnabled());
            }
        // A single blank fills the last cell: the rule looks at whether the text is empty, not at
        // whether it is a number.
        teclear(2, 2, QStringLiteral(" "));
        QCOMPARE(Celda(3, 3), QStringLiteral(" "));
        QVERIFY(ResolverHabilitado());
        QVERIFY(De("TBGuardar")->isEnabled());
        QCOMPARE(Celda(1, 1), QStringLiteral("0.5"));

        // Row 1 and column 0 of the model are Celda(1, 2) of the sheet. One emptied cell is enough
        // to disable the commands again.
        teclear(1, 0, QString());
        QCOMPARE(Celda(1, 2), QString());
        QVERIFY(!ResolverHabilitado());
        QVERIFY(!De("TBGuardar")->isEnabled());
    }

    // What is being typed is in the sheet before the editor closes: the
    // enabling follows each keystroke, a command run meanwhile sees the text,
    // and Escape takes it back.
    void textoEnEdicion()
    {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        // Fills eight cells and leaves the one at row 3, column 3 empty, so the enabling checked
        // below can come only from the text being typed there.
        for (int f = 1; f <= 3; ++f)
            for (int c = 1; c <= 3; ++c)
                if (f < 3 || c < 3)
                    Poner(c, f, QStringLiteral("0.5"));
        QTableView* m = Matriz();
        m->setFocus();
        m->setCurrentIndex(Modelo()->index(2, 2));
        // One key, with no Return after it: the editor is still open when the cell is read as "1"
        // and the commands are already enabled.
        QTest::keyClick(m, '1');
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != m);
        QCOMPARE(Celda(3, 3), QStringLiteral("1"));
        QVERIFY(ResolverHabilitado());
        QVERIFY(De("TBGuardar")->isEnabled());
        // Typing before the first character: the cursor stays where it is.
        QTest::keyClick(editor, Qt::Key_Home);
        // With the cursor at the start, "0." typed before "1" gives "0.1". If the first keystroke
        // made the grid write the text back and move the cursor to the end, the result would be
        // "01.".
        QTest::keyClicks(editor, QStringLiteral("0."));
        QCOMPARE(Celda(3, 3), QStringLiteral("0.1"));

        const QString nombre = Ruta(QStringLiteral("en-edicion.pcm"));
        // The folder is shared, so a file of this name is removed first; what is read below was
        // then written by this save.
        QFile::remove(nombre);
        guion->guardar = QStringList{nombre};
        De("TBGuardar")->trigger();
        // The last field is the text still in the editor, so the command saved it without waiting
        // for the edit to be committed.
        QCOMPARE(Leer(nombre), QByteArray("3\r\n0.5\t0.5\t0.5\r\n0.5\t0.5\t0.5\r\n0.5\t0.5\t0.1\r\n"));
        // Saving must not end the edit. The Escape that follows needs the same editor to be open
        // and to have the focus.
        QCOMPARE(QApplication::focusWidget(), editor);

        // Escape brings back the text the cell had before the edit, here the empty one, and the
        // enabling has to follow it back.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(Celda(3, 3), QString());
        QVERIFY(!ResolverHabilitado());
        QVERIFY(!De("TBGuardar")->isEnabled());
    }

    // Three cases: a sheet with an empty cell, a full sheet that has been classified, and the same
    // sheet after its report was cleared. They separate the items that need a full sheet from
    // those that need a solution.
    void regla2_data()
    {
        QTest::addColumn<bool>("completa");
        QTest::addColumn<bool>("borrar");
        QTest::newRow("incompleta") << false << false;
        QTest::newRow("completa, con solución") << true << false;
        QTest::newRow("completa, tras Borrar") << true << true;
    }
    void regla2()
    {
        QFETCH(bool, completa);
        QFETCH(bool, borrar);
        // When the case is incomplete, the last cell gets an empty text, so the sheet has two
        // states but not a full matrix.
        LlenarHoja({{"1", "0"}, {"0", completa ? "1" : ""}});
        if (completa) {
            De("ClasificacindelaCadenadeMarkov1")->trigger();
            QVERIFY(ventana->Documento().HaySolucion);
        }
        if (borrar)
            De("TBBorrar")->trigger();
        // The items start in the opposite state, so the rule is what sets them.
        for (QAction* a : De<QMenu>("FileMenu")->actions())
            a->setEnabled(!a->isEnabled());
        // Showing the menu emits aboutToShow, which gives the window its chance to set the items.
        // popup returns at once, where exec would wait for a choice.
        De<QMenu>("FileMenu")->popup(QPoint(0, 0));
        De<QMenu>("FileMenu")->hide();
        // In the third case completa and borrar are both true: the solution items must be off,
        // while the two that save the problem stay on because the matrix is still full.
        const bool solucion = completa && !borrar;
        QCOMPARE(De("Grabarsolucion1")->isEnabled(), solucion);
        QCOMPARE(De("Grabarsolucioncomo1")->isEnabled(), solucion);
        QCOMPARE(De("FilePrintItem")->isEnabled(), solucion);
        QCOMPARE(De("FileSaveItem")->isEnabled(), completa);
        QCOMPARE(De("FileSaveAsItem")->isEnabled(), completa);
        // Buttons follow ActivarSolucion/DesactivarSolucion only.
        QCOMPARE(De("TBImprimir")->isEnabled(), solucion);
        QCOMPARE(De("TBCopiar")->isEnabled(), solucion);
    }

    void pedirEstados_data()
    {
        // respuestas is what the input box gives back, and an empty list stands for Cancel.
        // estados is the number expected afterwards, which stays 3 whenever the text is refused.
        QTest::addColumn<QStringList>("respuestas");
        QTest::addColumn<int>("estados");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("5") << QStringList{"5"} << 5 << QString();
        QTest::newRow("cancelar: como estaba") << QStringList{} << 3 << QString();
        QTest::newRow("blanco delante") << QStringList{" 7"} << 7 << QString();
        // 1 and 100 are the ends of the accepted range, and 0 and 101 further down are the first
        // values outside it. A blank before the number is accepted and one after it is not.
        QTest::newRow("1") << QStringList{"1"} << 1 << QString();
        QTest::newRow("100") << QStringList{"100"} << 100 << QString();
        QTest::newRow("x") << QStringList{"x"} << 3 << QStringLiteral("''x'' is not a valid integer value.");
        QTest::newRow("blanco detrás") << QStringList{"7 "} << 3
                                       << QStringLiteral("''7 '' is not a valid integer value.");
        QTest::newRow("vacío") << QStringList{""} << 3 << QStringLiteral("'''' is not a valid integer value.");
        QTest::newRow("101") << QStringList{"101"} << 3
                             << QStringLiteral("Número de estados no válido: 101. Debe estar entre 1 y 100.");
        QTest::newRow("0") << QStringList{"0"} << 3
                           << QStringLiteral("Número de estados no válido: 0. Debe estar entre 1 y 100.");
    }
    void pedirEstados()
    {
        QFETCH(QStringList, respuestas);
        QFETCH(int, estados);
        QFETCH(QString, mensaje);
        RellenarTres();
        Memo()->setPlainText(QStringLiteral("informe"));
        guion->respuestas = respuestas;
        De("TBEstados")->trigger();

        QCOMPARE(guion->preguntas.size(), 1);
        QCOMPARE(guion->preguntas[0].titulo, QStringLiteral("Cadena de Markov"));
        QCOMPARE(guion->preguntas[0].indicacion, QStringLiteral("Número de Estados"));
        QCOMPARE(guion->preguntas[0].defecto, QStringLiteral("4"));
        // The expected list is empty when no message is due, so an unexpected message fails the
        // test as much as a missing one.
        QCOMPARE(Mensajes(), mensaje.isEmpty() ? QStringList() : QStringList{"Quenfor: " + mensaje});
        QCOMPARE(ventana->Hoja().Estados(), estados);
        QCOMPARE(Modelo()->rowCount(), estados);
        QCOMPARE(Modelo()->columnCount(), estados);
        // The last header is checked against the new count, so with 5 states the last label is e5
        // in both directions.
        QCOMPARE(Modelo()->headerData(estados - 1, Qt::Horizontal).toString(), QStringLiteral("e%1").arg(estados));
        QCOMPARE(Modelo()->headerData(estados - 1, Qt::Vertical).toString(), QStringLiteral("e%1").arg(estados));
        // Typed texts stay where they were; nothing else is touched.
        QCOMPARE(Celda(3, 3), QStringLiteral("33"));
        QCOMPARE(Celda(1, 2), QStringLiteral("21"));
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("informe"));
        // Up to three states the matrix is full of the typed texts. With more, the added cells are
        // empty, so the commands must be disabled.
        QCOMPARE(ResolverHabilitado(), estados <= 3 && ventana->Hoja().MatrizCompleta());
        if (estados > 3)
            QCOMPARE(Celda(4, 4), QString());
    }

    // An edited sheet or an unsaved report is never dropped without the
    // question: Cancel keeps everything, "No guardar" goes on, "Guardar"
    // saves first (asking for a name) and goes on only when it saved.
    void nadaSePierdeSinPreguntar_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<bool>("hoja");
        QTest::addColumn<bool>("informe");
        QTest::addColumn<QString>("pregunta");
        // Four ways of losing the data, each with an edited sheet, an edited report or both, make
        // twelve rows. The question names exactly what would be lost.
        for (const char* orden : {"FileExitItem", "cierre", "FileNewItem", "FileOpenItem"}) {
            QTest::addRow("%s, hoja", orden)
                << orden << true << false << QStringLiteral("¿Guardar los cambios del problema?");
            QTest::addRow("%s, informe", orden)
                << orden << false << true << QStringLiteral("¿Guardar los cambios del informe?");
            QTest::addRow("%s, los dos", orden)
                << orden << true << true << QStringLiteral("¿Guardar los cambios del problema y del informe?");
        }
    }
    void nadaSePierdeSinPreguntar()
    {
        QFETCH(QString, orden);
        QFETCH(bool, hoja);
        QFETCH(bool, informe);
        QFETCH(QString, pregunta);
        // A folder of its own for each row. In the shared one, a p.pcm or s.sol left by an earlier
        // row would make the existence checks below pass or fail wrongly.
        QTemporaryDir carpeta;
        const QString otro = carpeta.filePath(QStringLiteral("otro.pcm"));
        QFile fichero(otro);
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        // A valid problem of one state, so that the open command has something to load once it is
        // allowed to go on.
        fichero.write("1\r\n1\r\n");
        fichero.close();
        ventana->show();
        if (hoja)
            Poner(1, 1, QStringLiteral("1/2"));
        if (informe)
            Memo()->setPlainText(QStringLiteral("informe"));
        // The file to open is queued anew on each run, and the commands that open nothing have no
        // use for it. "cierre" is not an action but the closing of the window itself.
        const auto ejecutar = [&] {
            guion->abrir = QStringList{otro};
            if (orden == QStringLiteral("cierre"))
                ventana->close();
            else
                De(orden.toLatin1().constData())->trigger();
        };

        guion->cambios = {RespuestaCambios::Cancelar};
        ejecutar();
        // The question must come once, with the wording for this combination of sheet and report.
        QCOMPARE(guion->preguntasCambios, QStringList{pregunta});
        QVERIFY(ventana->isVisible());
        QCOMPARE(Celda(1, 1), hoja ? QStringLiteral("1/2") : QString());
        QCOMPARE(Memo()->toPlainText(), informe ? QStringLiteral("informe") : QString());

        // "Guardar" whose save dialog is cancelled keeps everything too.
        if (hoja) {
            // The sheet has to be full here, because saving an incomplete one does nothing, not
            // even show its dialog, and the cancelled dialog is what this step is about.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    Poner(j, i, QStringLiteral("1/3"));
        }
        guion->cambios = {RespuestaCambios::Guardar};
        // With no name queued, the save dialog counts as cancelled.
        guion->guardar.clear();
        ejecutar();
        QVERIFY(ventana->isVisible());
        QCOMPARE(Memo()->toPlainText(), informe ? QStringLiteral("informe") : QString());

        QCOMPARE(Celda(1, 1), hoja ? QStringLiteral("1/3") : QString());

        // "Guardar" with names: each is saved, and the command goes on.
        guion->cambios = {RespuestaCambios::Guardar};
        // The names are used in order, the problem's first and the report's second. If the sheet
        // was not edited, the first is dropped so that the report does not get the .pcm name.
        guion->guardar =
            QStringList{carpeta.filePath(QStringLiteral("p.pcm")), carpeta.filePath(QStringLiteral("s.sol"))};
        if (!hoja)
            guion->guardar.removeFirst();
        ejecutar();
        // A file must appear exactly for the part that was edited, so saving an untouched sheet or
        // report would fail too.
        QCOMPARE(QFile::exists(carpeta.filePath(QStringLiteral("p.pcm"))), hoja);
        QCOMPARE(QFile::exists(carpeta.filePath(QStringLiteral("s.sol"))), informe);
        // After New and Open the window stays, and after the two ways of leaving it is closed. In
        // the two earlier runs it had to stay visible in every case.
        QCOMPARE(ventana->isVisible(),
                 !orden.startsWith(QStringLiteral("FileExit")) && orden != QStringLiteral("cierre"));
        // One question for each of the three runs; the saves in the last one add no further
        // question.
        QCOMPARE(guion->preguntasCambios.size(), 3);

        // Once saved, nothing is asked.
        if (ventana->isVisible()) {
            // New, run again straight after, finds nothing unsaved, so the count of questions
            // stays at three.
            De("FileNewItem")->trigger();
            QCOMPARE(guion->preguntasCambios.size(), 3);
        }
        QCOMPARE(Mensajes(), QStringList());
    }

    void encogerYAgrandarDevuelveLosTextos()
    {
        // A different letter in each cell, so a text that came back in the wrong place would be
        // noticed.
        LlenarHoja({{"a", "b", "c", "d", "e"},
                    {"f", "g", "h", "i", "j"},
                    {"k", "l", "m", "n", "o"},
                    {"p", "q", "r", "s", "t"},
                    {"u", "v", "w", "x", "y"}});
        QVERIFY(ResolverHabilitado());
        // Two answers for the two triggers below: the first shrinks the sheet to 2 states and the
        // second brings it back to 5.
        guion->respuestas = QStringList{"2", "5"};
        De("TBEstados")->trigger();
        QCOMPARE(Modelo()->rowCount(), 2);
        // The enabling looks at the visible matrix only, and its four cells are full.
        QVERIFY(ResolverHabilitado());
        De("TBEstados")->trigger();
        QCOMPARE(Modelo()->rowCount(), 5);
        QCOMPARE(Celda(5, 5), QStringLiteral("y"));
        // Column 3 of row 1 is "c", and column 1 of row 4 is "p". Both were outside the matrix of
        // 2 states and return to their own places.
        QCOMPARE(Celda(3, 1), QStringLiteral("c"));
        QCOMPARE(Celda(1, 4), QStringLiteral("p"));
        QCOMPARE(Modelo()->data(Modelo()->index(4, 4)).toString(), QStringLiteral("y"));
    }

    void nuevo()
    {
        // Opening a file gives the problem a name, so the checks below can show that New forgets
        // it. The sheet is then replaced by one of five states.
        AbrirComo(Ruta(QStringLiteral("x.pcm")), "1\r\n1\r\n");
        LlenarHoja({{"a", "b", "c", "d", "e"},
                    {"f", "g", "h", "i", "j"},
                    {"k", "l", "m", "n", "o"},
                    {"p", "q", "r", "s", "t"},
                    {"u", "v", "w", "x", "y"}});
        Memo()->setPlainText(QStringLiteral("informe"));
        // The solution and the two analyses are switched on by hand, so every one of them is on
        // before New and the test needs no chain that can be classified.
        ventana->ActivarSolucion();
        De("Probabilidadesdetransicindeestadoestable1")->setEnabled(true);
        De("Tiemposesperadosdeprimerapasada1")->setEnabled(true);
        guion->respuestas = QStringList{"3"};
        De("TBEstados")->trigger(); // cells of rows and columns 4 and 5 now hidden

        De("FileNewItem")->trigger();
        // New keeps the current number of states, 3, and does not go back to a default or to the 5
        // from before.
        QCOMPARE(ventana->Hoja().Estados(), 3);
        QCOMPARE(Rotulos(), QStringList({"e1", "e2", "e3", "e1", "e2", "e3"}));
        for (int f = 1; f <= 3; ++f)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(Celda(c, f), QString());
        // New empties the cells in view. Those hidden by the smaller size keep their texts, so the
        // one at row 5, column 5 still reads "y".
        QCOMPARE(Celda(5, 5), QStringLiteral("y"));
        QCOMPARE(Memo()->toPlainText(), QString());
        QCOMPARE(De<QLabel>("FProblema")->text(), QString());
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QVERIFY(!ventana->Documento().HaySolucion);
        QVERIFY(!ResolverHabilitado());
        QVERIFY(!De("TBGuardar")->isEnabled());
        for (QAction* a : {De("TBImprimir"), De("TBCopiar"), De("TBBorrar"), De("Grabarsolucion1"),
                           De("Probabilidadesdetransicindeestadoestable1"), De("Tiemposesperadosdeprimerapasada1")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    }

    void abrir()
    {
        const QString nombre = Ruta(QStringLiteral("abrir.pcm"));
        // The first line is the number of states, and then comes one line for each row with its
        // cells separated by tabs.
        Escribir(nombre, "2\r\n0.5\t0.5\r\n1/4\t3/4\r\n");
        Memo()->setPlainText(QStringLiteral("informe"));
        ventana->ActivarSolucion();
        // Enabled by hand so that the check at the end can show that opening a file disables it: a
        // classification does not carry over to another chain.
        De("Probabilidadesdetransicindeestadoestable1")->setEnabled(true);
        guion->abrir = QStringList{nombre};
        De("ToolButton3")->trigger();

        QCOMPARE(guion->filtros,
                 QStringList{"Problema de Cadena de Markov (*.pcm);;Tabla de datos (*.csv *.tsv *.txt)"});
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(Modelo()->rowCount(), 2);
        QCOMPARE(Rotulos(), QStringList({"e1", "e2", "e1", "e2"}));
        // Column 1 of row 2: the fraction is kept as written and not turned into 0.25.
        QCOMPARE(Celda(1, 2), QStringLiteral("1/4"));
        QCOMPARE(Celda(2, 2), QStringLiteral("3/4"));
        QCOMPARE(ventana->Documento().NombreProblema, nombre);
        QCOMPARE(De<QLabel>("FProblema")->text(), nombre);
        QVERIFY(ResolverHabilitado());
        QCOMPARE(Memo()->toPlainText(), QString());
        QVERIFY(!De("Probabilidadesdetransicindeestadoestable1")->isEnabled());
        // The solution commands and the flag keep their state.
        QVERIFY(ventana->Documento().HaySolucion);
        QVERIFY(De("TBCopiar")->isEnabled());
    }

    // A table of data opens into the sheet with its names and the reader's
    // notes in the report; it is not the problem's file, so "Guardar" asks
    // for a .pcm name and the table stays as it was. A table it cannot read
    // is told by line and column, and the sheet stays.
    void abrirTabla()
    {
        // The extension is in capitals although the filter is in small letters, so the file must
        // be taken for a table whatever the case.
        const QString nombre = Ruta(QStringLiteral("tabla.CSV"));
        // The first row and the first column hold names, with an empty corner. The rows add up to
        // 100, so the cells are read as percentages: 75 becomes 0.75 and 50 becomes 0.5.
        const QByteArray csv(";Seco;Lluvia\r\nSeco;75;25\r\nLluvia;50;50\r\n");
        Escribir(nombre, csv);
        Memo()->setPlainText(QStringLiteral("informe"));
        guion->abrir = QStringList{nombre};
        De("ToolButton3")->trigger();
        QVERIFY2(guion->mensajes.isEmpty(), qPrintable(Mensajes().join('\n')));
        QCOMPARE(Rotulos(), QStringList({"Seco", "Lluvia", "Seco", "Lluvia"}));
        QCOMPARE(Celda(1, 1), QStringLiteral("0.75"));
        QCOMPARE(Celda(2, 2), QStringLiteral("0.5"));
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QCOMPARE(De<QLabel>("FProblema")->text(), nombre);
        QVERIFY(ResolverHabilitado());
        QCOMPARE(Memo()->toPlainText(),
                 QStringLiteral("Tabla de datos: 2 estados, separados por «;»; los nombres, de la primera fila y la "
                                "primera columna.\nLas filas suman alrededor de 100: son porcentajes, y cada celda se "
                                "ha dividido entre 100.\n"));

        guion->filtros.clear();
        // No name is queued, so the dialog is cancelled. The filter it recorded and the unchanged
        // bytes of the table are what the next two lines check.
        De("TBGuardar")->trigger();
        QCOMPARE(guion->filtros, QStringList{"Problema de Cadena de Markov (*.pcm)"});
        QCOMPARE(Leer(nombre), csv);

        const QString mala = Ruta(QStringLiteral("mala.txt"));
        // The bad text is the second field of the second line, which is the position the message
        // has to give.
        Escribir(mala, "1;0\n0;x\n");
        guion->abrir = QStringList{mala};
        De("FileOpenItem")->trigger();
        QCOMPARE(Mensajes(), QStringList{"Quenfor: Línea 2, columna 2: «x» no es una probabilidad (un número como "
                                         "0,25, 0.25 o 1/4)"});
        QCOMPARE(Celda(1, 1), QStringLiteral("0.75"));
        QCOMPARE(De<QLabel>("FProblema")->text(), nombre);
    }

    void abrirFallido_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // empty: the file does not exist
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no existe") << QByteArray() << QStringLiteral("File not found.");
        QTest::newRow("línea 1 con blanco")
            << QByteArray("3 \r\n1\t2\t3\r\n") << QStringLiteral("''3 '' is not a valid integer value.");
    }
    void abrirFallido()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, mensaje);
        const QString nombre = Ruta(QStringLiteral("fallido.pcm"));
        // Removed first, because a file of the same name may remain from another row; the row with
        // no contents needs it to be absent.
        QFile::remove(nombre);
        if (!contenido.isEmpty())
            Escribir(nombre, contenido);
        const QString antes = Ruta(QStringLiteral("antes.pcm"));
        // Gives the window a problem with a name before the failure. The cells are then
        // overwritten, so the sheet on screen differs from both files and any reloading would
        // show.
        AbrirComo(antes, "3\r\n1\t0\t0\r\n0\t1\t0\r\n0\t0\t1\r\n");
        RellenarTres();
        Memo()->setPlainText(QStringLiteral("informe"));
        guion->abrir = QStringList{nombre};
        De("FileOpenItem")->trigger();

        QCOMPARE(Mensajes(), QStringList{"Quenfor: " + mensaje});
        QCOMPARE(ventana->Documento().NombreProblema, antes);
        QCOMPARE(De<QLabel>("FProblema")->text(), antes);
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("informe"));
        // The refused file begins with 3 as well, so the count alone would prove little; the cell
        // in the next line shows that the texts were not touched.
        QCOMPARE(ventana->Hoja().Estados(), 3);
        QCOMPARE(Celda(2, 3), QStringLiteral("32"));

        // The window carries on: the next command works.
        guion->respuestas = QStringList{"2"};
        De("TBEstados")->trigger();
        QCOMPARE(ventana->Hoja().Estados(), 2);
    }

    // The real open dialog takes a typed name that does not exist and hands
    // it on; the reader then reports it.
    void abrirNombreEscritoQueNoExiste()
    {
        // A copy of the scripted answers in which only the open dialog is the real one, so
        // messages are still recorded and not shown.
        Interaccion interaccion = guion->interaccion();
        interaccion.AbrirArchivo = InteraccionReal().AbrirArchivo;
        ventana = std::make_unique<TMainForm>(interaccion);
        const QString nombre = Ruta(QStringLiteral("escrito.pcm"));
        QFile::remove(nombre);
        QString visto;
        // trigger() below does not return until the modal dialog closes, so the typing has to be
        // scheduled before it. The timer fires inside the dialog's own event loop, once the dialog
        // is the active modal widget.
        QTimer::singleShot(0, ventana.get(), [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // "fileNameEdit" is the name box of Qt's own file dialog. A native dialog of the
            // platform has no such child, and the search would find nothing.
            auto* linea = dialogo ? dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!linea)
                return; // the watchdog closes whatever is open
            visto = dialogo->nameFilters().join(QLatin1Char(';'));
            linea->setText(nombre);
            QTest::keyClick(linea, Qt::Key_Return);
        });
        De("FileOpenItem")->trigger();
        // visto is filled only after the dialog and its name box were found, so this also shows
        // that the timer did its work and that the message below comes from the typed name.
        QCOMPARE(visto, QStringLiteral("Problema de Cadena de Markov (*.pcm);Tabla de datos (*.csv *.tsv *.txt)"));
        QCOMPARE(Mensajes(), QStringList{"Quenfor: File not found."});
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
    }

    void abrirCancelado()
    {
        RellenarTres();
        // No file is queued, which stands for Cancel. The one recorded filter shows that the
        // dialog was in fact asked for.
        De("FileOpenItem")->trigger();
        QCOMPARE(guion->filtros.size(), 1);
        QCOMPARE(ventana->Hoja().Estados(), 3);
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QVERIFY(guion->mensajes.isEmpty());
    }

    void guardarComoYGuardar()
    {
        LlenarHoja({{"0.5", "0.5"}, {"1/3", "2/3"}});
        const QString nombre = Ruta(QStringLiteral("nuevo.pcm"));
        QFile::remove(nombre);
        guion->guardar = QStringList{nombre};
        De("TBGuardar")->trigger(); // unnamed: runs Save As
        QCOMPARE(guion->sufijos, QStringList{"pcm"});
        QCOMPARE(guion->filtros, QStringList{"Problema de Cadena de Markov (*.pcm)"});
        QCOMPARE(ventana->Documento().NombreProblema, nombre);
        QCOMPARE(De<QLabel>("FProblema")->text(), nombre);
        // The file holds the texts as they were typed, so 1/3 stays a fraction and nothing is
        // rounded.
        QCOMPARE(Leer(nombre), QByteArray("2\r\n0.5\t0.5\r\n1/3\t2/3\r\n"));

        // Named and complete: written at once, without a dialog.
        Poner(1, 1, QStringLiteral(" 0.25 "));
        Poner(2, 1, QStringLiteral("0.75"));
        // A label that no save would produce: if it survives, the save under a known name did not
        // go through the Save As path, which writes the label.
        De<QLabel>("FProblema")->setText(QStringLiteral("otro rótulo"));
        De("FileSaveItem")->trigger();
        QCOMPARE(guion->sufijos.size(), 1);
        QCOMPARE(De<QLabel>("FProblema")->text(), QStringLiteral("otro rótulo"));
        QCOMPARE(Leer(nombre), QByteArray("2\r\n 0.25 \t0.75\r\n1/3\t2/3\r\n"));

        // Round trip: a fresh window reads back what was written.
        auto otra = std::make_unique<TMainForm>(guion->interaccion(), QStringList{nombre});
        QCOMPARE(otra->Hoja().Celda(1, 1), std::string(" 0.25 "));
        QCOMPARE(otra->Hoja().Celda(2, 2), std::string("2/3"));
        QCOMPARE(otra->Documento().NombreProblema, nombre);
    }

    void guardarComoSustituyeSinPreguntar()
    {
        LlenarHoja({{"1"}});
        const QString nombre = Ruta(QStringLiteral("existente.pcm"));
        // Longer than what will be written, so a file that was not truncated would keep a tail of
        // the old text.
        Escribir(nombre, "contenido anterior");
        guion->guardar = QStringList{nombre};
        De("FileSaveAsItem")->trigger();
        QCOMPARE(Leer(nombre), QByteArray("1\r\n1\r\n"));
    }

    void guardarHojaIncompleta()
    {
        const QString nombre = Ruta(QStringLiteral("incompleta.pcm"));
        AbrirComo(nombre, "2\r\n1\t0\r\n0\t1\r\n");
        Poner(1, 1, QString());
        // A name is queued although none should be used: if the dialog did open, the suffix would
        // be recorded and the file overwritten, and both checks below would notice.
        guion->guardar = QStringList{nombre};
        De("FileSaveItem")->trigger(); // runs Save As, which does nothing at all
        QVERIFY(guion->sufijos.isEmpty());
        QCOMPARE(Leer(nombre), QByteArray("2\r\n1\t0\r\n0\t1\r\n"));
    }

    void guardarComoFallido()
    {
        LlenarHoja({{"1"}});
        De<QLabel>("FProblema")->setText(QStringLiteral("antes.pcm"));
        // The folders in this path do not exist, so the file cannot be created.
        const QString nombre = Ruta(QStringLiteral("no/existe/carpeta.pcm"));
        guion->guardar = QStringList{nombre};
        De("FileSaveAsItem")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].titulo, QStringLiteral("Quenfor"));
        // The reason comes from the system and changes with the platform, so only its final full
        // stop is compared.
        QVERIFY(guion->mensajes[0].texto.endsWith(QLatin1Char('.')));
        // The chosen name is already the problem's; the label still shows the old one.
        QCOMPARE(ventana->Documento().NombreProblema, nombre);
        QCOMPARE(De<QLabel>("FProblema")->text(), QStringLiteral("antes.pcm"));
    }

    void guardarComoCancelado()
    {
        AbrirComo(Ruta(QStringLiteral("antes.pcm")), "1\r\n1\r\n");
        // No name is queued, so Save As is cancelled: the dialog was asked for once and the
        // problem keeps the name it had.
        De("FileSaveAsItem")->trigger();
        QCOMPARE(guion->sufijos.size(), 1);
        QCOMPARE(ventana->Documento().NombreProblema, Ruta(QStringLiteral("antes.pcm")));
        QVERIFY(guion->mensajes.isEmpty());
    }

    void cargaAlArrancar()
    {
        const QString nombre = Ruta(QStringLiteral("arranque.pcm"));
        Escribir(nombre, "2\r\n0.5\t0.5\r\n1/4\t3/4\r\n");
        // The window made by init() has to go first, since the start-up arguments are taken only
        // when a window is created.
        Destruir();
        // The first argument is the file to open, and the second must have no effect, not even a
        // message.
        Crear({nombre, QStringLiteral("ignorado")});
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(ventana->Documento().NombreProblema, nombre);
        QCOMPARE(De<QLabel>("FProblema")->text(), nombre);
        QCOMPARE(ventana->Hoja().Estados(), 2);
        QVERIFY(ResolverHabilitado());
        QVERIFY(!De("Tiemposesperadosdeprimerapasada1")->isEnabled());
    }

    void cargaAlArrancarFallida()
    {
        Destruir();
        Crear({Ruta(QStringLiteral("no-existe.pcm"))});
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].texto, QStringLiteral("File not found."));
        // The error is told while the window is not yet on screen, so the message must not count
        // on a visible parent.
        QVERIFY(!guion->mensajes[0].ventanaVisible);
        // After the failure the window starts as it would with no argument: three empty states, no
        // name and the commands disabled.
        QCOMPARE(ventana->Hoja().Estados(), 3);
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QCOMPARE(De<QLabel>("FProblema")->text(), QString());
        QVERIFY(!ResolverHabilitado());
    }

    void salir()
    {
        LlenarHoja({{"1"}});
        // Both the sheet and the report are unsaved when the window is asked to leave, and the
        // test expects it to close without a message or a save dialog.
        Memo()->setPlainText(QStringLiteral("sin guardar"));
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        De("TBSalir")->trigger();
        QVERIFY(!ventana->isVisible());
        QVERIFY(guion->mensajes.isEmpty() && guion->sufijos.isEmpty());
    }
};

// Supplies main(), which creates the application and runs the private slots in the order they are
// declared. The .moc file has to be included after it because a class with Q_OBJECT is defined in
// this .cpp and not in a header.
QTEST_MAIN(VentanaTest)
#include "VentanaTest.moc"
