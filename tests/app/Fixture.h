// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// What the window tests share: scripted answers for every modal exchange,
// a watchdog against modal dialogs nobody answers, and helpers that fill
// the sheet.

#include "Interaccion.h"
#include "Main.h"
#include "ModeloHoja.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The answers a test gives, in order, and what the window asked or showed.
struct Guion {
    struct Pregunta {
        QString titulo, indicacion, defecto;
    };
    struct Mensaje {
        QString titulo, texto;
        bool ventanaVisible;
    };
    // Input box answers; when none is left the box is cancelled.
    QStringList respuestas;
    // File names chosen in the open and save dialogs; empty: Cancel.
    QStringList abrir, guardar;
    // The answers to "¿Guardar los cambios…?", in order; when none is left,
    // "No guardar", so a test that does not care loses the work as before.
    QList<RespuestaCambios> cambios;
    QStringList preguntasCambios;
    // How the parameter dialogs are answered; by default, Cancel.
    std::function<bool(QDialog&)> dialogo = [](QDialog&) { return false; };

    QList<Pregunta> preguntas;
    QList<Mensaje> mensajes;
    QStringList filtros, sufijos;
    int dialogosAbiertos = 0;
    // The print preview: how often it was shown, and what a test does with it.
    int vistasPreliminares = 0;
    std::function<void(QPrinter&, const std::function<void(QPrinter&)>&)> alPrevisualizar;

    Interaccion interaccion()
    {
        Interaccion i;
        i.InputBox = [this](QWidget*, const QString& t, const QString& p, const QString& d) {
            preguntas.append({t, p, d});
            return respuestas.isEmpty() ? d : respuestas.takeFirst();
        };
        i.AbrirArchivo = [this](QWidget*, const QString& filtro) {
            filtros.append(filtro);
            return abrir.isEmpty() ? QString() : abrir.takeFirst();
        };
        i.GuardarArchivo = [this](QWidget*, const QString& filtro, const QString& sufijo, const QString&) {
            filtros.append(filtro);
            sufijos.append(sufijo);
            return guardar.isEmpty() ? QString() : guardar.takeFirst();
        };
        i.MostrarError = [this](QWidget* padre, const QString& t, const QString& texto) {
            mensajes.append({t, texto, padre && padre->isVisible()});
        };
        i.MostrarModal = [this](QDialog& d) {
            ++dialogosAbiertos;
            return dialogo(d);
        };
        i.DialogoImprimir = [](QWidget*, QPrinter&) { return false; };
        i.ConfigurarImpresora = [](QWidget*, QPrinter&) {};
        i.VistaPreliminar = [this](QWidget*, QPrinter& impresora, const std::function<void(QPrinter&)>& dibujar) {
            ++vistasPreliminares;
            if (alPrevisualizar)
                alPrevisualizar(impresora, dibujar);
        };
        i.ElegirFuente = [](QWidget*, const QFont&, QColor&) { return std::optional<QFont>(); };
        i.PreguntarTexto = [this](QWidget*, const QString& t, const QString& p,
                                  const QString& d) -> std::optional<QString> {
            preguntas.append({t, p, d});
            if (respuestas.isEmpty())
                return std::nullopt;
            return respuestas.takeFirst();
        };
        i.PreguntarCambios = [this](QWidget*, const QString& texto) {
            preguntasCambios.append(texto);
            return cambios.isEmpty() ? RespuestaCambios::NoGuardar : cambios.takeFirst();
        };
        return i;
    }
};

// Fails, and closes, any modal window left open for more than a second: a
// test must never hang on a dialog it did not expect.
class Vigilante {
public:
    Vigilante()
    {
        QObject::connect(&temporizador_, &QTimer::timeout, [this] { Revisar(); });
        temporizador_.start(100);
    }
    QStringList intrusos;

private:
    void Revisar()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != visto_) {
            visto_ = modal;
            vueltas_ = 0;
            return;
        }
        if (!modal || ++vueltas_ < 10)
            return;
        intrusos.append(QString::fromLatin1(modal->metaObject()->className()) + " \"" + modal->windowTitle() + "\"");
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
    }
    QTimer temporizador_;
    QPointer<QWidget> visto_;
    int vueltas_ = 0;
};

// A fresh window with scripted answers for each test function.
class ConVentana {
protected:
    std::unique_ptr<Guion> guion;
    std::unique_ptr<TMainForm> ventana;
    std::unique_ptr<Vigilante> vigilante;

    // The window remembers its options with QSettings: tests keep them in a
    // folder of their own process, never the user's (nor another test's
    // running alongside), emptied for every new window unless a test sets
    // this to see what an earlier window left.
    bool conservarAjustes = false;

    static QSettings AjustesDePrueba()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenfor"),
                         QStringLiteral("quenfor"));
    }

    void Crear(const QStringList& argumentos = {})
    {
        // The user's own settings (the recent files, the options) stay out of
        // the tests: each window starts from empty settings in a folder of the
        // test's, unless the test checks what a window remembers.
        static QTemporaryDir ajustes;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
        if (!conservarAjustes)
            AjustesDePrueba().clear();
        guion = std::make_unique<Guion>();
        vigilante = std::make_unique<Vigilante>();
        ventana = std::make_unique<TMainForm>(guion->interaccion(), argumentos);
    }
    // Returns the watchdog's complaints and forgets the window.
    QStringList Destruir()
    {
        ventana.reset();
        QStringList intrusos = vigilante ? vigilante->intrusos : QStringList();
        vigilante.reset();
        guion.reset();
        return intrusos;
    }

    // The window shown and exposed, for tests that click and type in it.
    void CrearVisible()
    {
        Crear();
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }
    // Each test function's end: the window gone, and no dialog was left open
    // behind the script's back.
    void Cerrar()
    {
        const QStringList intrusos = Destruir();
        QVERIFY2(intrusos.isEmpty(), qPrintable(intrusos.join(", ")));
    }

    // A widget, menu or action of the window, found by its objectName; a
    // missing one ends the test.
    template <typename T = QAction>
    T* De(const char* nombre) const
    {
        T* objeto = ventana->findChild<T*>(QString::fromLatin1(nombre));
        if (!objeto)
            qFatal("the window has no %s named %s", T::staticMetaObject.className(), nombre);
        return objeto;
    }
    QPlainTextEdit* Memo() const { return De<QPlainTextEdit>("Memo1"); }
    QTableView* Matriz() const { return De<QTableView>("Matriz"); }
    QAbstractItemModel* Modelo() const { return Matriz()->model(); }

    // Sheet cell (column, row) from 1, written as the grid's editor does.
    void Poner(int columna, int fila, const QString& texto)
    {
        Modelo()->setData(Modelo()->index(fila - 1, columna - 1), texto);
    }
    QString Celda(int columna, int fila) const { return QString::fromStdString(ventana->Hoja().Celda(columna, fila)); }
    // The states' names in the row headers; a column header out of step
    // with its row's follows it marked "≠".
    QStringList Nombres() const
    {
        QStringList n;
        for (int i = 1; i <= ventana->Hoja().Estados(); ++i) {
            n << Celda(0, i);
            if (Celda(i, 0) != Celda(0, i))
                n << QStringLiteral("≠") + Celda(i, 0);
        }
        return n;
    }
    // Writes `bytes` as the problem file `ruta` and opens it through
    // "Abrir...", so that the window takes the name as a user's open does.
    void AbrirComo(const QString& ruta, const QByteArray& bytes)
    {
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        QCOMPARE(fichero.write(bytes), bytes.size());
        fichero.close();
        guion->abrir = QStringList{ruta};
        De("FileOpenItem")->trigger();
        QCOMPARE(ventana->Documento().NombreProblema, ruta);
    }
    // Resizes the sheet through the "Estados" button and fills it by rows.
    void LlenarHoja(const QList<QStringList>& filas)
    {
        guion->respuestas.append(QString::number(filas.size()));
        De("TBEstados")->trigger();
        for (int i = 0; i < filas.size(); ++i)
            for (int j = 0; j < filas[i].size(); ++j)
                Poner(j + 1, i + 1, filas[i][j]);
    }
    bool ResolverHabilitado() const { return De<QMenu>("ResolverMenu")->menuAction()->isEnabled(); }
};
