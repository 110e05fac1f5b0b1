// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// Files the desktop way: the recent files of "Archivo" and a problem dropped
// on the window.
#include "ArchivosRecientes.h"
#include "Fixture.h"

#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

namespace {

void Escribir(const QString& nombre, const QByteArray& bytes)
{
    QFile f(nombre);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class EscritorioTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    // The recent files as the "Archivo" menu lists them, and what follows them.
    QStringList Recientes() const
    {
        QStringList r;
        const QList<QAction*> acciones = De<QMenu>("FileMenu")->actions();
        for (int k = 0; k < acciones.size(); ++k)
            if (acciones[k]->objectName().startsWith(QLatin1String("ArchivoReciente")))
                r << acciones[k]->objectName() + " " + acciones[k]->text();
        return r;
    }
    QAction* Reciente(int k) const
    {
        return De<QMenu>("FileMenu")->findChild<QAction*>(QStringLiteral("ArchivoReciente%1").arg(k));
    }
    // Drags `urls` over `destino` and drops them; true when the drag was taken.
    bool Soltar(QWidget* destino, const QList<QUrl>& urls)
    {
        QMimeData datos;
        datos.setUrls(urls);
        datos.setText(urls.isEmpty() ? QString() : urls.first().toString());
        const QPoint punto = destino->rect().center();
        QDragEnterEvent entrar(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(destino, &entrar);
        if (!entrar.isAccepted())
            return false;
        QDropEvent soltar(QPointF(punto), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(destino, &soltar);
        return soltar.isAccepted();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        PonerTituloAplicacion();
        QApplication::setQuitOnLastWindowClosed(false);
        Escribir(Ruta("a.pcm"), "2\r\n0.5\t0.5\r\n1/4\t3/4\r\n");
        Escribir(Ruta("b & c.pcm"), "1\r\n1\r\n");
    }
    void init() { Crear(); }
    void cleanup()
    {
        const QStringList intrusos = Destruir();
        QVERIFY2(intrusos.isEmpty(), qPrintable(intrusos.join(", ")));
    }

    // Opened and saved problems go first in the list, once each, above
    // "Salir", and stay for the next window; choosing one opens it as "Abrir"
    // does.
    void archivosRecientes()
    {
        QCOMPARE(Recientes(), QStringList());
        QCOMPARE(De<QMenu>("FileMenu")->actions().constLast(), De<QAction>("FileExitItem"));
        guion->abrir = QStringList{Ruta("a.pcm"), Ruta("b & c.pcm"), Ruta("a.pcm")};
        for (int k = 0; k < 3; ++k)
            De<QAction>("FileOpenItem")->trigger();
        QCOMPARE(Recientes(),
                 QStringList({"ArchivoReciente1 &1 " + Ruta("a.pcm"), "ArchivoReciente2 &2 " + Ruta("b && c.pcm")}));
        const QList<QAction*> acciones = De<QMenu>("FileMenu")->actions();
        QCOMPARE(acciones.at(acciones.size() - 6), De<QAction>("FilePrintSetupItem"));
        QVERIFY(acciones.at(acciones.size() - 5)->isSeparator());
        QVERIFY(acciones.at(acciones.size() - 2)->isSeparator());

        guion->guardar = QStringList{Ruta("nuevo.pcm")};
        De<QAction>("FileSaveAsItem")->trigger();
        QCOMPARE(Reciente(1)->text(), "&1 " + Ruta("nuevo.pcm"));
        QCOMPARE(Reciente(3)->text(), "&3 " + Ruta("b && c.pcm"));
    }

    // Another window (the next start of the program) shows the same list.
    void recientePersiste()
    {
        guion->abrir = QStringList{Ruta("b & c.pcm")};
        De<QAction>("FileOpenItem")->trigger();
        auto otra = std::make_unique<TMainForm>(guion->interaccion());
        QCOMPARE(otra->findChild<QMenu*>(QStringLiteral("FileMenu"))
                     ->findChild<QAction*>(QStringLiteral("ArchivoReciente1"))
                     ->text(),
                 "&1 " + Ruta("b && c.pcm"));

        De<QAction>("FileNewItem")->trigger();
        Reciente(1)->trigger();
        QCOMPARE(ventana->Documento().NombreProblema, Ruta("b & c.pcm"));
        QCOMPARE(De<QLabel>("FProblema")->text(), Ruta("b & c.pcm"));
        QCOMPARE(ventana->Hoja().Estados(), 1);
        QVERIFY(guion->mensajes.isEmpty());
    }

    // A recent file gone since: the message of "Abrir", and nothing changes.
    void recienteQueYaNoExiste()
    {
        Escribir(Ruta("borrado.pcm"), "1\r\n1\r\n");
        guion->abrir = QStringList{Ruta("borrado.pcm")};
        De<QAction>("FileOpenItem")->trigger();
        QVERIFY(QFile::remove(Ruta("borrado.pcm")));
        De<QAction>("FileNewItem")->trigger();
        Poner(1, 1, QStringLiteral("x"));
        Reciente(1)->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes.constFirst().texto, QStringLiteral("File not found."));
        QCOMPARE(Celda(1, 1), QStringLiteral("x"));
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
    }

    void soloLosUltimos()
    {
        for (int k = 0; k < ArchivosRecientes::Maximo + 2; ++k) {
            const QString nombre = Ruta(QStringLiteral("p%1.pcm").arg(k));
            Escribir(nombre, "1\r\n1\r\n");
            guion->abrir = QStringList{nombre};
            De<QAction>("FileOpenItem")->trigger();
        }
        QCOMPARE(Recientes().size(), ArchivosRecientes::Maximo);
        QCOMPARE(Reciente(1)->text(), "&1 " + Ruta(QStringLiteral("p%1.pcm").arg(ArchivosRecientes::Maximo + 1)));
    }

    // A .pcm dropped on the window, or on the report pane, opens as "Abrir"
    // would, and the pane gets no text; the window refuses anything else.
    void soltarProblema_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::newRow("ventana") << "TMainForm";
        QTest::newRow("informe") << "Memo1";
    }
    void soltarProblema()
    {
        QFETCH(QString, destino);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        QWidget* w = destino == QLatin1String("Memo1") ? Memo()->viewport() : ventana.get();
        Memo()->setPlainText(QStringLiteral("informe"));

        // The pane takes other drops as text, as any text pane does.
        if (w == ventana.get()) {
            QVERIFY(!Soltar(w, {QUrl::fromLocalFile(Ruta("notas.txt"))}));
            QVERIFY(!Soltar(w, {QUrl(QStringLiteral("https://example.org/a.pcm"))}));
        }
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());

        QVERIFY(Soltar(w, {QUrl::fromLocalFile(Ruta("notas.txt")), QUrl::fromLocalFile(Ruta("a.pcm"))}));
        QCOMPARE(ventana->Documento().NombreProblema, Ruta("a.pcm"));
        QCOMPARE(Celda(2, 2), QStringLiteral("3/4"));
        QCOMPARE(Memo()->toPlainText(), QString());
        QCOMPARE(Reciente(1)->text(), "&1 " + Ruta("a.pcm"));

        // A broken one gives the message of "Abrir".
        Escribir(Ruta("roto.pcm"), "x\r\n");
        QVERIFY(Soltar(w, {QUrl::fromLocalFile(Ruta("roto.pcm"))}));
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes.constFirst().texto, QStringLiteral("''x'' is not a valid integer value."));
        QCOMPARE(ventana->Documento().NombreProblema, Ruta("a.pcm"));
    }
};

QTEST_MAIN(EscritorioTest)
#include "EscritorioTest.moc"
