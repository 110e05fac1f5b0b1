// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// Naming the states in the window: a double click on a header asks the name,
// both headers take it, undo gives the old one back; the names go into the
// report, the distribution's dialog and the problem file, and survive
// "Estados" but not "Nuevo".
#include "DialogoDistribucion.h"
#include "Fixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

class NombresVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    // Double-clicks section `seccion` (from 0) of the grid's row or column header.
    void DobleClic(Qt::Orientation orientacion, int seccion)
    {
        QHeaderView* cabecera = orientacion == Qt::Vertical ? Matriz()->verticalHeader() : Matriz()->horizontalHeader();
        const int centro = cabecera->sectionViewportPosition(seccion) + cabecera->sectionSize(seccion) / 2;
        const QPoint punto = orientacion == Qt::Vertical ? QPoint(cabecera->width() / 2, centro)
                                                         : QPoint(centro, cabecera->height() / 2);
        QTest::mouseDClick(cabecera->viewport(), Qt::LeftButton, {}, punto);
    }
    QString Cabecera(Qt::Orientation orientacion, int seccion) const
    {
        return Modelo()->headerData(seccion, orientacion).toString();
    }

private slots:
    void initTestCase()
    {
        PonerTituloAplicacion();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { CrearVisible(); }
    void cleanup() { Cerrar(); }

    void renombrarDesdeLaCabeceraYDeshacer()
    {
        guion->respuestas = QStringList{QStringLiteral("  Lluvia "), QStringLiteral("Sol")};
        DobleClic(Qt::Vertical, 1);
        QCOMPARE(guion->preguntas.size(), 1);
        QCOMPARE(guion->preguntas[0].titulo, QStringLiteral("Nombre del estado"));
        QCOMPARE(guion->preguntas[0].indicacion, QStringLiteral("Nombre del estado 2:"));
        QCOMPARE(guion->preguntas[0].defecto, QStringLiteral("e2"));
        QCOMPARE(Nombres(), QStringList({"e1", "Lluvia", "e3"}));
        QCOMPARE(Cabecera(Qt::Horizontal, 1), QStringLiteral("Lluvia"));
        QCOMPARE(Cabecera(Qt::Vertical, 1), QStringLiteral("Lluvia"));
        // A column header renames the same state.
        DobleClic(Qt::Horizontal, 0);
        QCOMPARE(Nombres(), QStringList({"Sol", "Lluvia", "e3"}));

        QAction* deshacer = ventana->findChild<QAction*>(QStringLiteral("HojaDeshacer"));
        QAction* rehacer = ventana->findChild<QAction*>(QStringLiteral("HojaRehacer"));
        deshacer->trigger();
        QCOMPARE(Nombres(), QStringList({"e1", "Lluvia", "e3"}));
        QCOMPARE(Cabecera(Qt::Vertical, 0), QStringLiteral("e1"));
        deshacer->trigger();
        QCOMPARE(Nombres(), QStringList({"e1", "e2", "e3"}));
        rehacer->trigger();
        rehacer->trigger();
        QCOMPARE(Nombres(), QStringList({"Sol", "Lluvia", "e3"}));
        // A renamed state is a change of the problem, asked about before it goes.
        QVERIFY(guion->preguntasCambios.isEmpty());
        De("FileNewItem")->trigger();
        QCOMPARE(guion->preguntasCambios, QStringList({QStringLiteral("¿Guardar los cambios del problema?")}));
    }

    // A name the rule refuses is told and changes nothing; Cancel changes
    // nothing and leaves no step to undo.
    void nombreQueNoValeYCancelar()
    {
        guion->respuestas = QStringList{QStringLiteral("Lluvia"), QStringLiteral("Lluvia"), QStringLiteral("a\tb")};
        DobleClic(Qt::Vertical, 1);
        DobleClic(Qt::Vertical, 0);
        DobleClic(Qt::Vertical, 2);
        QCOMPARE(Nombres(), QStringList({"e1", "Lluvia", "e3"}));
        QCOMPARE(guion->mensajes.size(), 2);
        QCOMPARE(guion->mensajes[0].texto,
                 QStringLiteral("El nombre del estado 1, \"Lluvia\", ya es el del estado 2: cada estado necesita un "
                                "nombre distinto."));
        QCOMPARE(guion->mensajes[1].texto,
                 QStringLiteral("El nombre del estado 3 no puede llevar tabuladores ni saltos de línea."));

        QAction* deshacer = ventana->findChild<QAction*>(QStringLiteral("HojaDeshacer"));
        deshacer->trigger();
        QVERIFY(!deshacer->isEnabled());
        DobleClic(Qt::Vertical, 0); // no answer left: Cancel
        QCOMPARE(Nombres(), QStringList({"e1", "e2", "e3"}));
        QVERIFY(!deshacer->isEnabled());
    }

    // "Estados" keeps the names of the states that stay; "Nuevo" gives the
    // default names back.
    void estadosYNuevo()
    {
        guion->respuestas = QStringList{QStringLiteral("Sol"), QStringLiteral("Nieve"), QStringLiteral("4")};
        DobleClic(Qt::Vertical, 0);
        DobleClic(Qt::Vertical, 2);
        De("TBEstados")->trigger();
        QCOMPARE(Nombres(), QStringList({"Sol", "e2", "Nieve", "e4"}));
        guion->respuestas = QStringList{QStringLiteral("2")};
        De("TBEstados")->trigger();
        QCOMPARE(Nombres(), QStringList({"Sol", "e2"}));
        De("FileNewItem")->trigger();
        QCOMPARE(Nombres(), QStringList({"e1", "e2"}));
    }

    // The names reach the report and the distribution's dialog, go into the
    // problem file after its rows, and come back when it is opened.
    void informeDialogoYArchivo()
    {
        LlenarHoja({{"0.5", "0.5"}, {"0.25", "0.75"}});
        guion->respuestas = QStringList{QStringLiteral("Sol"), QStringLiteral("Lluvia")};
        DobleClic(Qt::Vertical, 0);
        DobleClic(Qt::Horizontal, 1);
        De("ClasificacindelaCadenadeMarkov1")->trigger();
        QVERIFY2(Memo()->toPlainText().contains(QStringLiteral("\tSol\tLluvia\t\nSol\t+\t+\t\nLluvia\t+\t+\t")),
                 qPrintable(Memo()->toPlainText()));

        QStringList rotulos;
        bool porNombre = false;
        guion->dialogo = [&](QDialog& d) {
            auto& dialogo = static_cast<DialogoDistribucion&>(d);
            for (int i = 1; i <= 2; ++i)
                for (const QLabel* rotulo : dialogo.findChildren<QLabel*>())
                    if (rotulo->buddy() == dialogo.Probabilidad(i))
                        rotulos << rotulo->text();
            porNombre = !dialogo.desdeEstado->text().endsWith(QLatin1Char('e'));
            dialogo.desdeEstado->setChecked(true);
            dialogo.estadoInicial->setText(QStringLiteral("Lluvia"));
            dialogo.npasos->setText(QStringLiteral("1"));
            return true;
        };
        De("Evolucindeladistribucin1")->trigger();
        QCOMPARE(rotulos, QStringList({"Sol", "Lluvia"}));
        QVERIFY(porNombre);
        QVERIFY2(Memo()->toPlainText().contains(QStringLiteral("partiendo de Lluvia")),
                 qPrintable(Memo()->toPlainText()));

        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("tiempo.pcm"));
        guion->guardar = QStringList{ruta};
        De("FileSaveAsItem")->trigger();
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        QCOMPARE(fichero.readAll(), QByteArray("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n#nombres\tSol\tLluvia\r\n"));
        De("FileNewItem")->trigger();
        guion->abrir = QStringList{ruta};
        De("FileOpenItem")->trigger();
        QCOMPARE(Nombres(), QStringList({"Sol", "Lluvia"}));
        QCOMPARE(Celda(2, 2), QStringLiteral("0.75"));
    }
};

QTEST_MAIN(NombresVentanaTest)
#include "NombresVentanaTest.moc"
