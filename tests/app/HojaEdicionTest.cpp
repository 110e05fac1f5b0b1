// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The grid as a spreadsheet: paste, copy, Delete, undo and redo through the
// keys of the real grid, the tooltip of a cut cell and the column fitting.
#include "Fixture.h"
#include "problem/ProblemFile.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>

class HojaEdicionTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    QModelIndex Indice(int columna, int fila) const { return Modelo()->index(fila - 1, columna - 1); }
    void Seleccionar(int columna1, int fila1, int columna2, int fila2)
    {
        Matriz()->setCurrentIndex(Indice(columna1, fila1));
        Matriz()->selectionModel()->select(QItemSelection(Indice(columna1, fila1), Indice(columna2, fila2)),
                                           QItemSelectionModel::ClearAndSelect);
    }
    // The data cells row by row, "|" between rows.
    QString Hoja() const
    {
        QStringList filas;
        for (int f = 1; f <= ventana->Hoja().Estados(); ++f) {
            QStringList celdas;
            for (int c = 1; c <= ventana->Hoja().Estados(); ++c)
                celdas << Celda(c, f);
            filas << celdas.join(QLatin1Char(' '));
        }
        return filas.join(QLatin1Char('|'));
    }
    void Tecla(QKeySequence::StandardKey tecla) { QTest::keySequence(Matriz(), QKeySequence(tecla)); }

private slots:
    void initTestCase()
    {
        PonerTituloAplicacion();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        Crear();
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        Matriz()->setFocus();
    }
    void cleanup() { Cerrar(); }

    // A block from a spreadsheet (TAB) or a text editor (semicolons), with any
    // line end, pasted from the selected cell; a larger block grows the sheet,
    // within the bounds of "Estados".
    void pegar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QPoint>("desde");
        QTest::addColumn<QString>("hoja");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("tabuladores") << "0.5\t0.5\n1\t0\n"
                                     << QPoint(1, 1) << "0.5 0.5 |1 0 |  "
                                     << "";
        QTest::newRow("punto y coma, CR LF") << "1/2;1/2\r\n0,25;0,75\r\n"
                                             << QPoint(2, 2) << "  | 1/2 1/2| 0,25 0,75"
                                             << "";
        QTest::newRow("una celda") << "7" << QPoint(3, 1) << "  7|  |  "
                                   << "";
        QTest::newRow("crece a 4") << "a\tb\nc\td" << QPoint(3, 3) << "   |   |  a b|  c d"
                                   << "";
        QTest::newRow("mas de 100") << QString("x\n").repeated(100) << QPoint(1, 2) << "  |  |  "
                                    << "Número de estados no válido: 101. Debe estar entre 1 y 100.";
        QTest::newRow("vacio") << "" << QPoint(1, 1) << "  |  |  "
                               << "";
    }
    void pegar()
    {
        QFETCH(QString, texto);
        QFETCH(QPoint, desde);
        QFETCH(QString, hoja);
        QFETCH(QString, mensaje);
        Seleccionar(desde.x(), desde.y(), desde.x(), desde.y());
        QGuiApplication::clipboard()->setText(texto);
        Tecla(QKeySequence::Paste);
        QCOMPARE(Hoja(), hoja);
        QCOMPARE(guion->mensajes.isEmpty() ? QString() : guion->mensajes.constFirst().texto, mensaje);
        if (!mensaje.isEmpty())
            QCOMPARE(guion->mensajes.constFirst().titulo, QStringLiteral("Quenfor"));
        QCOMPARE(Modelo()->headerData(ventana->Hoja().Estados() - 1, Qt::Horizontal).toString(),
                 QStringLiteral("e%1").arg(ventana->Hoja().Estados()));
    }

    // A block with a header row and a names column, as a spreadsheet copies
    // it (any line end), is the whole table: the names go into the headers,
    // percentages are divided by 100 with a note, and the sheet is the one
    // opening the same table as a file gives. One undo step takes it back.
    void pegarTablaConNombres_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("CR") << "\r";
        QTest::newRow("LF") << "\n";
    }
    void pegarTablaConNombres()
    {
        QFETCH(QString, fin);
        const QStringList lineas{"\tAAA\tAA\tD", "AAA\t90,5\t9,5\t0", "AA\t5\t90\t5", "D\t0\t0\t100", ""};
        const auto rotulos = [this] {
            QStringList r;
            for (int i = 0; i < Modelo()->columnCount(); ++i)
                r << Modelo()->headerData(i, Qt::Horizontal).toString()
                  << Modelo()->headerData(i, Qt::Vertical).toString();
            return r;
        };
        Seleccionar(2, 2, 2, 2);
        QGuiApplication::clipboard()->setText(lineas.join(fin));
        Tecla(QKeySequence::Paste);
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(Hoja(), QStringLiteral("0,905 0,095 0|0,05 0,9 0,05|0 0 1"));
        QCOMPARE(rotulos(), QStringList({"AAA", "AAA", "AA", "AA", "D", "D"}));
        QVERIFY(Memo()->toPlainText().contains(QStringLiteral("son porcentajes")));

        Tecla(QKeySequence::Undo);
        QCOMPARE(Hoja(), QStringLiteral("  |  |  "));
        QCOMPARE(rotulos(), QStringList({"e1", "e1", "e2", "e2", "e3", "e3"}));
        Tecla(QKeySequence::Redo);
        QCOMPARE(Hoja(), QStringLiteral("0,905 0,095 0|0,05 0,9 0,05|0 0 1"));
        QCOMPARE(rotulos(), QStringList({"AAA", "AAA", "AA", "AA", "D", "D"}));

        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("tabla.csv"));
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        fichero.write(lineas.join(QStringLiteral("\r\n")).toUtf8());
        fichero.close();
        guion->respuestas.append(QStringLiteral("2"));
        De("TBEstados")->trigger();
        guion->abrir = QStringList{ruta};
        De("FileOpenItem")->trigger();
        QCOMPARE(Hoja(), QStringLiteral("0,905 0,095 0|0,05 0,9 0,05|0 0 1"));
        QCOMPARE(rotulos(), QStringList({"AAA", "AAA", "AA", "AA", "D", "D"}));
    }

    // A pasted block that fills the sheet enables "Guardar" and "Resolver"
    // at once, and undoing it disables them; undo also shrinks a grown sheet
    // back, and redo does it all again.
    void pegarDeshacerRehacer()
    {
        Seleccionar(1, 1, 1, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t0\t0\t0\n0\t1\t0\t0\n0\t0\t1\t0\n0\t0\t0\t1\n"));
        Tecla(QKeySequence::Paste);
        QCOMPARE(ventana->Hoja().Estados(), 4);
        QVERIFY(ResolverHabilitado() && De<QAction>("TBGuardar")->isEnabled());
        Tecla(QKeySequence::Undo);
        QCOMPARE(ventana->Hoja().Estados(), 3);
        QCOMPARE(Hoja(), QStringLiteral("  |  |  "));
        QVERIFY(!ResolverHabilitado() && !De<QAction>("TBGuardar")->isEnabled());
        Tecla(QKeySequence::Redo);
        QCOMPARE(ventana->Hoja().Estados(), 4);
        QCOMPARE(Celda(4, 4), QStringLiteral("1"));
        QVERIFY(ResolverHabilitado());
        // Ctrl+Y redoes as well, as in spreadsheets.
        Tecla(QKeySequence::Undo);
        QCOMPARE(ventana->Hoja().Estados(), 3);
        QTest::keySequence(Matriz(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(ventana->Hoja().Estados(), 4);
    }

    // Typed through the grid's own editor: one undo step per cell, whatever
    // the number of keys.
    void deshacerEscritura()
    {
        Matriz()->setCurrentIndex(Indice(2, 1));
        QTest::keyClick(Matriz(), Qt::Key_0);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral(".25"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(Celda(2, 1), QStringLiteral("0.25"));
        Matriz()->setCurrentIndex(Indice(3, 1));
        QTest::keyClick(Matriz(), Qt::Key_X);
        auto* otro = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(otro && otro != editor);
        QTest::keyClick(otro, Qt::Key_Escape);
        QCOMPARE(Celda(3, 1), QString());

        Tecla(QKeySequence::Undo);
        QCOMPARE(Celda(2, 1), QString());
        QVERIFY(!ventana->findChild<QAction*>(QStringLiteral("HojaDeshacer"))->isEnabled());
        Tecla(QKeySequence::Redo);
        QCOMPARE(Celda(2, 1), QStringLiteral("0.25"));
    }

    // Copy gives the selected block as TAB-separated rows; Delete empties the
    // selection, and undo gives the texts back.
    void copiarYVaciar()
    {
        LlenarHoja({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
        Seleccionar(2, 1, 3, 2);
        Tecla(QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("b\tc\ne\tf\n"));
        // Pasted elsewhere, the copy comes out as it was.
        Seleccionar(1, 2, 1, 2);
        Tecla(QKeySequence::Paste);
        QCOMPARE(Hoja(), QStringLiteral("a b c|b c f|e f i"));

        Seleccionar(1, 1, 2, 2);
        Tecla(QKeySequence::Delete);
        QCOMPARE(Hoja(), QStringLiteral("  c|  f|e f i"));
        QVERIFY(!ResolverHabilitado());
        Tecla(QKeySequence::Undo);
        QCOMPARE(Hoja(), QStringLiteral("a b c|b c f|e f i"));
        QVERIFY(ResolverHabilitado());
    }

    // New, Open and "Estados" start a new history: nothing of the old problem
    // can be undone into the new one.
    void nuevoEmpiezaOtraHistoria()
    {
        Seleccionar(1, 1, 1, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("1"));
        Tecla(QKeySequence::Paste);
        QAction* deshacer = ventana->findChild<QAction*>(QStringLiteral("HojaDeshacer"));
        QVERIFY(deshacer->isEnabled());
        De<QAction>("FileNewItem")->trigger();
        QVERIFY(!deshacer->isEnabled());
        Tecla(QKeySequence::Undo);
        QCOMPARE(Celda(1, 1), QString());
    }

    // A row longer than a problem file can hold never enters the sheet, so
    // that every saved problem opens again: typing refuses the key that
    // would pass the bound (the editor shows the text the cell kept), a
    // paste refuses the whole block, and a save refuses a row grown too long
    // by showing hidden texts, leaving the file as it was. Each says why.
    // The long text lies in column 10, out of sight: drawing megabytes of
    // text in a cell is slow and not what is tested here.
    void filaDemasiadoLarga()
    {
        const auto esperado = [](int fila, std::size_t bytes, const char* despues) {
            return QStringLiteral(
                       "La fila e%1 no cabe en un archivo de problema: tendría %2 caracteres, y una fila "
                       "admite %3 como mucho; %4.")
                .arg(fila)
                .arg(bytes)
                .arg(quenfor::kMaxBytesFila)
                .arg(QString::fromUtf8(despues));
        };
        guion->respuestas.append(QStringLiteral("10"));
        De("TBEstados")->trigger();
        // Nine TABs and the long cell leave room for one character more.
        const QString largo(int(quenfor::kMaxBytesFila) - 10, QLatin1Char('1'));
        Poner(10, 1, largo);
        QCOMPARE(Celda(10, 1), largo);
        QVERIFY(guion->mensajes.isEmpty());

        Matriz()->setCurrentIndex(Indice(2, 1));
        QTest::keyClick(Matriz(), Qt::Key_7);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_8);
        QCOMPARE(Celda(2, 1), QStringLiteral("7"));
        QCOMPARE(editor->text(), QStringLiteral("7"));
        QTRY_COMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes.constFirst().texto,
                 esperado(1, quenfor::kMaxBytesFila + 1, "la celda sigue como estaba"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(Celda(2, 1), QStringLiteral("7"));
        QApplication::processEvents();
        QCOMPARE(guion->mensajes.size(), 1);

        // A block whose first cell is too long: nothing of it goes in.
        auto* pila = Matriz()->findChild<QUndoStack*>();
        QVERIFY(pila);
        const int pasos = pila->count();
        Seleccionar(1, 2, 1, 2);
        QGuiApplication::clipboard()->setText(QString(5 << 20, QLatin1Char('5')) + QStringLiteral("\n0"));
        Tecla(QKeySequence::Paste);
        QCOMPARE(guion->mensajes.size(), 2);
        QCOMPARE(guion->mensajes.constLast().texto, esperado(2, (5 << 20) + 9, "no se ha pegado nada"));
        QCOMPARE(Celda(1, 2), QString());
        QCOMPARE(Celda(1, 3), QString());
        QCOMPARE(pila->count(), pasos);

        // Hidden beyond 9 states, the long text shows again when the sheet
        // grows back to 10, and the save refuses its row.
        guion->respuestas.append(QStringLiteral("9"));
        De("TBEstados")->trigger();
        for (int f = 1; f <= 9; ++f)
            for (int c = 1; c <= 9; ++c)
                Poner(c, f, QStringLiteral("0"));
        guion->respuestas.append(QStringLiteral("10"));
        De("TBEstados")->trigger();
        for (int f = 2; f <= 10; ++f)
            Poner(10, f, QStringLiteral("0"));
        for (int c = 1; c <= 9; ++c)
            Poner(c, 10, QStringLiteral("0"));
        QCOMPARE(guion->mensajes.size(), 2);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("p.pcm"));
        guion->guardar = QStringList{ruta};
        De("FileSaveAsItem")->trigger();
        QCOMPARE(guion->mensajes.size(), 3);
        QCOMPARE(guion->mensajes.constLast().texto,
                 esperado(1, quenfor::kMaxBytesFila + 8, "el problema no se ha guardado"));
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(Celda(10, 1), largo);
    }

    // A cell too narrow for its text shows it whole as a tooltip; a text that
    // fits shows none.
    void tooltipDeCeldaCortada()
    {
        const QString largo = QStringLiteral("0.333333333333333333");
        Poner(1, 1, largo);
        Poner(2, 1, QStringLiteral("1"));
        const auto ayuda = [this](int columna) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("<no se oculta>");
            const QRect r = Matriz()->visualRect(Indice(columna, 1));
            QHelpEvent evento(QEvent::ToolTip, r.center(), Matriz()->viewport()->mapToGlobal(r.center()));
            QApplication::sendEvent(Matriz()->viewport(), &evento);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(ayuda(1), largo);
        QCOMPARE(ayuda(2), QString());
    }

    // Columns keep the design width, can be dragged, and a double click on
    // a header's border fits the column to its texts.
    void ajusteDeColumna()
    {
        QHeaderView* cabecera = Matriz()->horizontalHeader();
        QCOMPARE(cabecera->sectionResizeMode(0), QHeaderView::Interactive);
        const int inicial = cabecera->sectionSize(0);
        const QString largo = QStringLiteral("0.333333333333333333");
        Poner(1, 2, largo);
        const int borde = cabecera->sectionViewportPosition(0) + cabecera->sectionSize(0) - 1;
        QTest::mouseDClick(cabecera->viewport(), Qt::LeftButton, {}, QPoint(borde, cabecera->height() / 2));
        QVERIFY(cabecera->sectionSize(0) > inicial);
        QVERIFY(cabecera->sectionSize(0) >= QFontMetrics(Matriz()->font()).horizontalAdvance(largo));
        QCOMPARE(cabecera->sectionSize(1), inicial);
    }

    // Row and column labels in one font, the grid's.
    void cabecerasEnLaMismaLetra()
    {
        QCOMPARE(Matriz()->horizontalHeader()->font(), Matriz()->verticalHeader()->font());
        QCOMPARE(Matriz()->horizontalHeader()->font(), Matriz()->font());
    }
};

QTEST_MAIN(HojaEdicionTest)
#include "HojaEdicionTest.moc"
