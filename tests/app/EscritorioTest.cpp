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
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void Escribir(const QString& nombre, const QByteArray& bytes)
{
    QFile f(nombre);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// While it lives, a read that waits on the FIFO `ruta` is freed after a few
// seconds by opening the FIFO's other end, so that a window that blocks in
// open() fails its test instead of hanging it.
class Liberador {
public:
    explicit Liberador(const QString& ruta)
        : hilo_([this, nombre = QFile::encodeName(ruta)] {
              std::unique_lock<std::mutex> cerrojo(mutex_);
              if (condicion_.wait_for(cerrojo, std::chrono::seconds(5), [this] { return fin_; }))
                  return;
              const int fd = ::open(nombre.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {}
    ~Liberador()
    {
        {
            std::lock_guard<std::mutex> cerrojo(mutex_);
            fin_ = true;
        }
        condicion_.notify_one();
        hilo_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable condicion_;
    bool fin_ = false;
    std::thread hilo_;
};

const QString kNoEsArchivo =
    QStringLiteral("No es un archivo, sino una tubería (FIFO): un problema solo se abre desde un archivo.");
const QString kRecientes = QStringLiteral("archivosRecientes");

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
    void cleanup() { Cerrar(); }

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

    // A FIFO named as a problem, at start-up, as a recent file or dropped,
    // is refused at once with a message: the window shows, and keeps its
    // sheet and name.
    void tuberiaComoProblema()
    {
        const QString tuberia = Ruta("tuberia.pcm");
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0644) == 0 || errno == EEXIST);
        QVERIFY(Destruir().isEmpty());
        {
            Liberador liberador(tuberia);
            Crear({tuberia});
        }
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes.constFirst().texto, kNoEsArchivo);
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QCOMPARE(ventana->Hoja().Estados(), 3);

        AjustesDePrueba().setValue(kRecientes, QStringList{tuberia, Ruta("a.pcm")});
        QVERIFY(Destruir().isEmpty());
        conservarAjustes = true;
        Crear();
        conservarAjustes = false;
        Poner(1, 1, QStringLiteral("x"));
        {
            Liberador liberador(tuberia);
            Reciente(1)->trigger();
        }
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        {
            Liberador liberador(tuberia);
            QVERIFY(Soltar(ventana.get(), {QUrl::fromLocalFile(tuberia)}));
        }
        QCOMPARE(guion->mensajes.size(), 2);
        for (const Guion::Mensaje& m : guion->mensajes)
            QCOMPARE(m.texto, kNoEsArchivo);
        QCOMPARE(Celda(1, 1), QStringLiteral("x"));
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());
        QCOMPARE(Reciente(1)->text(), "&1 " + tuberia);
    }

    // However many names the settings hold, the menu shows the first six
    // (empty and repeated ones left out), and the next one added leaves six
    // in the settings too.
    void listaRecienteEnorme()
    {
        // Thousands are enough to tell a list cut on reading from one shown
        // whole; Qt's settings writer takes minutes over 100,000 under the
        // address sanitizer.
        QStringList enorme{Ruta("a.pcm"), QString(), Ruta("a.pcm")};
        for (int k = 0; k < 5000; ++k)
            enorme << Ruta(QStringLiteral("p%1.pcm").arg(k));
        AjustesDePrueba().setValue(kRecientes, enorme);
        QVERIFY(Destruir().isEmpty());
        conservarAjustes = true;
        Crear();
        conservarAjustes = false;
        QCOMPARE(Recientes().size(), ArchivosRecientes::Maximo);
        QCOMPARE(Reciente(1)->text(), "&1 " + Ruta("a.pcm"));
        QCOMPARE(Reciente(2)->text(), "&2 " + Ruta("p0.pcm"));
        QCOMPARE(Reciente(6)->text(), "&6 " + Ruta("p4.pcm"));

        guion->abrir = QStringList{Ruta("b & c.pcm")};
        De<QAction>("FileOpenItem")->trigger();
        const QStringList guardada = AjustesDePrueba().value(kRecientes).toStringList();
        QCOMPARE(guardada.size(), ArchivosRecientes::Maximo);
        QCOMPARE(guardada.constFirst(), Ruta("b & c.pcm"));
        QCOMPARE(guardada.constLast(), Ruta("p3.pcm"));
    }

    // Settings that cannot be written (here their folder would lie under a
    // file, which stops root too) are told once, in a note at the foot of the
    // window and not in a box; the commands go on as before.
    void ajustesQueNoSeGuardan()
    {
        guion->abrir = QStringList{Ruta("a.pcm")};
        De<QAction>("FileOpenItem")->trigger();
        QVERIFY(!ventana->findChild<QLabel*>(QStringLiteral("AvisoAjustes")));

        Escribir(Ruta("no-es-carpeta"), "x");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Ruta("no-es-carpeta/ajustes"));
        const auto avisos = [this] { return ventana->findChildren<QLabel*>(QStringLiteral("AvisoAjustes")); };
        De<QAction>("FraccionesExactas1")->trigger();
        QCOMPARE(avisos().size(), 1);
        guion->abrir = QStringList{Ruta("b & c.pcm"), Ruta("a.pcm")};
        De<QAction>("FileOpenItem")->trigger();
        QCOMPARE(ventana->Documento().NombreProblema, Ruta("b & c.pcm"));
        QCOMPARE(Reciente(1)->text(), "&1 " + Ruta("b && c.pcm"));
        De<QAction>("FileOpenItem")->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(avisos().size(), 1);
        QLabel* aviso = avisos().constFirst();
        QVERIFY2(aviso->text().startsWith(QStringLiteral("No se pueden guardar los ajustes en ") +
                                          Ruta("no-es-carpeta/ajustes")),
                 qPrintable(aviso->text()));
        QVERIFY(ventana->statusBar()->isAncestorOf(aviso));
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
