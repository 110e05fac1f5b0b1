// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The "&Ver" menu: no dock until a picture is first shown, a shown picture
// redrawn only after a pause in typing, a hidden one left alone, a sheet
// that cannot be drawn explained in the dock, and saving through the
// scripted file dialog.
#include "DialogoEstados.h"
#include "DockFiguras.h"
#include "Fixture.h"
#include "graficos/Diagrama.h"
#include "graficos/Grafica.h"
#include "graficos/VistaFigura.h"
#include "markov/TablaFiguras.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

class FigurasVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    QDockWidget* Dock(const char* nombre) const
    {
        return ventana->findChild<QDockWidget*>(QString::fromLatin1(nombre));
    }
    quenfor::VistaFigura* Vista(const char* nombre) const { return De<quenfor::VistaFigura>(nombre); }
    const quenfor::Diagrama* Diagrama() const
    {
        return dynamic_cast<const quenfor::Diagrama*>(Vista("VistaDiagrama")->FiguraActual());
    }
    int EstadosDibujados() const { return Diagrama() ? static_cast<int>(Diagrama()->Estados().size()) : -1; }
    void Mostrar()
    {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }

private slots:
    void initTestCase()
    {
        PonerTituloAplicacion();
        QLocale::setDefault(QLocale::c());
    }
    void init() { Crear(); }
    void cleanup() { Cerrar(); }

    void menuSinDocks()
    {
        // One item per picture of the table, in its order.
        QStringList items, esperados;
        for (QAction* a : De<QMenu>("VerMenu")->actions()) {
            QVERIFY(a->isCheckable() && !a->isChecked());
            items << a->objectName() + " " + a->text();
        }
        for (const quenfor::EntradaFigura& f : quenfor::TablaFiguras())
            esperados << QString::fromUtf8(f.objeto) + " " + QString::fromUtf8(f.texto);
        QCOMPARE(items, esperados);
        QCOMPARE(De<QMenu>("VerMenu")->title(), QStringLiteral("&Ver"));
        QVERIFY(ventana->findChildren<QDockWidget*>().isEmpty());
    }

    // The 10-state walk opens at its own size, its texts as large as the
    // window's, scrolled instead of shrunk; the keys and Ctrl+wheel zoom and
    // "Ajustar" fits it back.
    void diagramaConZoom()
    {
        Mostrar();
        QList<QStringList> paseo;
        for (int i = 0; i < 10; ++i) {
            QStringList fila;
            for (int j = 0; j < 10; ++j)
                fila << (std::abs(i - j) == 1 ? (i == 0 || i == 9 ? QStringLiteral("1") : QStringLiteral("1/2"))
                                              : QStringLiteral("0"));
            paseo << fila;
        }
        LlenarHoja(paseo);
        De("VerDiagrama")->trigger();
        QVERIFY(Diagrama());
        quenfor::VistaFigura* vista = Vista("VistaDiagrama");
        const double porPunto = vista->logicalDpiX() / 72.0;
        QCOMPARE(vista->Zoom(), std::optional<double>(1.0));
        QCOMPARE(vista->Escala(), porPunto);
        QVERIFY(Diagrama()->Disposicion().fuente.pointSizeF() >= QApplication::font().pointSizeF());
        // Wider than the dock: the scroll area scrolls.
        QTRY_VERIFY(vista->width() >= Diagrama()->TamanoNatural().width() * porPunto);
        QVERIFY(De<QScrollArea>("DesplazamientoDiagrama")->horizontalScrollBar()->maximum() > 0);

        De("AcercarDiagrama")->trigger();
        QCOMPARE(vista->Escala(), 1.25 * porPunto);
        De("AlejarDiagrama")->trigger();
        De("AlejarDiagrama")->trigger();
        QCOMPARE(vista->Escala(), 0.8 * porPunto);
        QWheelEvent rueda(QPointF(10, 10), vista->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista, &rueda);
        QCOMPARE(vista->Escala(), porPunto);

        De("AjustarDiagrama")->trigger();
        QCOMPARE(vista->Zoom(), std::nullopt);
        QTRY_COMPARE(De<QScrollArea>("DesplazamientoDiagrama")->horizontalScrollBar()->maximum(), 0);
    }

    // All four docks open in a 1280-pixel window: they share one side as tabs,
    // the report keeps 40 characters and the grid three columns; the next
    // start shows the same docks.
    void docksDejanSitioAlInforme()
    {
        ventana->resize(1280, 1024);
        Mostrar();
        LlenarHoja({{"1/2", "1/2"}, {"1", "0"}});
        for (QAction* a : De<QMenu>("VerMenu")->actions())
            a->trigger();
        const auto columnas = [this] {
            return static_cast<double>(Memo()->width()) / QFontMetrics(Memo()->font()).averageCharWidth();
        };
        QTRY_VERIFY2(columnas() >= 40, qPrintable(QString::number(columnas())));
        QVERIFY(Matriz()->width() >=
                Matriz()->verticalHeader()->width() + 3 * Matriz()->horizontalHeader()->defaultSectionSize());
        QVERIFY(ventana->width() <= 1280);
        // Each dock can be narrow enough to leave both their room at twice
        // the scale too: its controls wrap.
        for (QDockWidget* dock : ventana->findChildren<QDockWidget*>())
            QVERIFY2(dock->minimumSizeHint().width() <= 1280 / 3,
                     qPrintable(dock->objectName() + " " + QString::number(dock->minimumSizeHint().width())));
        QCOMPARE(ventana->tabifiedDockWidgets(Dock("DockDiagrama")).size(),
                 static_cast<qsizetype>(quenfor::TablaFiguras().size() - 1));

        ventana->close();
        QVERIFY(Destruir().isEmpty());
        conservarAjustes = true;
        Crear();
        conservarAjustes = false;
        for (const quenfor::EntradaFigura& f : quenfor::TablaFiguras()) {
            QVERIFY(Dock((QStringLiteral("Dock") + QString::fromLatin1(f.nombre)).toLatin1().constData()));
            QVERIFY(De(f.objeto)->isChecked());
        }
    }

    // The window filling the screen with every dock open: each dock's
    // controls lie on the screen. Run again at 1.5 and twice the scale on a
    // 1280 × 1024 screen, 853 × 682 and 640 × 512 for the window.
    void docksEnPantalla()
    {
        const QRect pantalla = ventana->screen()->availableGeometry();
        ventana->setGeometry(pantalla);
        Mostrar();
        LlenarHoja({{"1/2", "1/2"}, {"1", "0"}});
        for (QAction* a : De<QMenu>("VerMenu")->actions())
            a->trigger();
        const QList<QDockWidget*> docks = ventana->findChildren<QDockWidget*>();
        QCOMPARE(docks.size(), static_cast<qsizetype>(quenfor::TablaFiguras().size()));
        QTRY_VERIFY2(ventana->width() <= pantalla.width(), qPrintable(QString::number(ventana->width())));
        for (QDockWidget* dock : docks) {
            dock->raise();
            QTRY_VERIFY(dock->isVisible() && !dock->visibleRegion().isEmpty());
            int controles = 0;
            for (QWidget* w : dock->widget()->findChildren<QWidget*>()) {
                if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                                         qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)))
                    continue;
                ++controles;
                const QRect donde(w->mapToGlobal(QPoint(0, 0)), w->size());
                QVERIFY2(pantalla.contains(donde),
                         qPrintable(dock->objectName() + " " + w->objectName() + " " + w->metaObject()->className()));
            }
            QVERIFY2(controles > 0, qPrintable(dock->objectName()));
        }
    }

    // A chain of more than 30 states opens by classes; the box shows it
    // state by state, and the user's choice holds afterwards.
    void diagramaGrandePorClases()
    {
        Mostrar();
        QList<QStringList> filas;
        for (int i = 0; i < 40; ++i) {
            QStringList fila;
            for (int j = 0; j < 40; ++j)
                fila << (i < 39 ? (j == i + 1 || j == 0 ? QStringLiteral("1/2") : QStringLiteral("0"))
                                : (j == 39 ? QStringLiteral("1") : QStringLiteral("0")));
            filas << fila;
        }
        LlenarHoja(filas);
        De("VerDiagrama")->trigger();
        QVERIFY(Diagrama());
        auto* porClases = De<QCheckBox>("PorClasesDiagrama");
        QVERIFY(porClases->isChecked());
        // {e1 … e39} open, {e40} absorbing.
        QCOMPARE(EstadosDibujados(), 2);
        QVERIFY(Diagrama()->Nota().startsWith(QStringLiteral("Cada círculo es una clase")));
        porClases->click();
        QTRY_COMPARE(EstadosDibujados(), 40);
        Poner(1, 1, QStringLiteral("1/2"));
        QTRY_COMPARE(EstadosDibujados(), 40);
        QVERIFY(!porClases->isChecked());
    }

    void diagramaTrasLaPausa()
    {
        Mostrar();
        LlenarHoja({{"1/2", "1/2"}, {"1", "0"}});
        De("VerDiagrama")->trigger();
        QVERIFY(Dock("DockDiagrama") && Dock("DockDiagrama")->isVisible());
        QCOMPARE(EstadosDibujados(), 2);

        // Typing does not redraw at once; the pause does, and an empty cell
        // is explained in the dock, not in a box.
        Poner(2, 1, QString());
        QCOMPARE(EstadosDibujados(), 2);
        QTRY_VERIFY(Vista("VistaDiagrama")->Aviso().startsWith(QStringLiteral("Hay celdas vacías")));
        QCOMPARE(EstadosDibujados(), -1);
        Poner(2, 1, QStringLiteral("1/4"));
        QTRY_VERIFY(!Vista("VistaDiagrama")->Aviso().isEmpty() &&
                    !Vista("VistaDiagrama")->Aviso().startsWith(QStringLiteral("Hay celdas vacías")));
        guion->respuestas.append(QStringLiteral("3"));
        De("TBEstados")->trigger();
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                Poner(j, i, QStringLiteral("1/3"));
        QTRY_COMPARE(EstadosDibujados(), 3);
        QVERIFY(guion->mensajes.isEmpty());

        // The threshold hides the weak arrows, and the picture says how many.
        De<QDoubleSpinBox>("UmbralDiagrama")->setValue(0.5);
        QTRY_COMPARE(Diagrama()->FlechasOcultas(), 9);
        QVERIFY(Diagrama()->Flechas().empty());
        QVERIFY(!Diagrama()->Nota().isEmpty());
        De<QDoubleSpinBox>("UmbralDiagrama")->setValue(0);
        QTRY_COMPARE(Diagrama()->FlechasOcultas(), 0);

        // Hidden, the picture is left alone; shown again, it catches up.
        De("VerDiagrama")->trigger();
        QVERIFY(!Dock("DockDiagrama")->isVisible());
        Poner(1, 1, QString());
        QTest::qWait(2 * DockFigura::kPausaMs);
        QCOMPARE(EstadosDibujados(), 3);
        De("VerDiagrama")->trigger();
        QTRY_VERIFY(Vista("VistaDiagrama")->Aviso().startsWith(QStringLiteral("Hay celdas vacías")));
        // Closing the dock itself unchecks its item.
        Dock("DockDiagrama")->close();
        QVERIFY(!De("VerDiagrama")->isChecked());
    }

    void guardarComoSvg()
    {
        Mostrar();
        LlenarHoja({{"1/2", "1/2"}, {"1/4", "3/4"}});
        De("VerDistribucion")->trigger();
        QVERIFY(Vista("VistaDistribucion")->FiguraActual());
        QTemporaryDir carpeta;
        const QString nombre = carpeta.filePath(QStringLiteral("distribución.svg"));
        guion->guardar = QStringList{nombre};
        De("GuardarDistribucion")->trigger();
        QFile fichero(nombre);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        const QByteArray bytes = fichero.readAll();
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("Probabilidad"));
        QVERIFY(guion->filtros.last().contains(QStringLiteral("*.png")));

        // A name with another ending is refused in a box, and nothing is written.
        guion->guardar = QStringList{carpeta.filePath(QStringLiteral("x.gif"))};
        De("GuardarDistribucion")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("x.gif"))));
    }

    // The p_ij(n) plot starts from the i, j, n last given to "Probabilidad
    // de ir de i a j en n pasos", and follows its own fields afterwards.
    // A sheet without letters gets a note; one with two parameters draws
    // the chosen answer once the other parameter has its value, and the
    // choices follow the analysis and the sheet.
    void respuestaSegunUnParametro()
    {
        Mostrar();
        LlenarHoja({{"1/2", "1/2"}, {"1", "0"}});
        De("VerParametro")->trigger();
        QTRY_VERIFY(Vista("VistaParametro")->Aviso().startsWith(QStringLiteral("Las celdas no tienen parámetros")));
        auto* analisis = De<QComboBox>("AnalisisParametro");
        QCOMPARE(analisis->currentData().toString(), QStringLiteral("absorption"));
        QCOMPARE(De<QComboBox>("RespuestaParametro")->count(), 0);

        LlenarHoja({{"1", "0", "0"}, {"p*q", "1-p", "p*(1-q)"}, {"0", "0", "1"}});
        QTRY_VERIFY(Vista("VistaParametro")->Aviso().startsWith(QStringLiteral("Falta el valor del parámetro q")));
        auto* respuesta = De<QComboBox>("RespuestaParametro");
        auto* eje = De<QComboBox>("EjeParametro");
        QCOMPARE(respuesta->itemText(0), QStringLiteral("Desde e2, acabar en {e1}"));
        QCOMPARE(eje->count(), 2);
        QCOMPARE(eje->currentText(), QStringLiteral("p"));
        De<QLineEdit>("OtrosParametro")->setText(QStringLiteral("q=1/3"));
        const auto grafica = [this] {
            return dynamic_cast<const quenfor::Grafica*>(Vista("VistaParametro")->FiguraActual());
        };
        QTRY_VERIFY(grafica());
        QCOMPARE(grafica()->Datos().titulo, QStringLiteral("Desde e2, acabar en {e1}, con q = 1/3"));
        QCOMPARE(grafica()->Datos().series.at(0).valores.at(0), 1.0 / 3);
        QVERIFY(De("GuardarParametro")->isEnabled());

        respuesta->setCurrentIndex(1);
        QTRY_VERIFY(grafica() && grafica()->Datos().titulo.startsWith(QStringLiteral("Desde e2, acabar en {e3}")));
        // The formulas are kept between drawings: a cell edited in a sheet
        // of the same size must still give the new ones (q/2 of ending in e1).
        respuesta->setCurrentIndex(0);
        LlenarHoja({{"1", "0", "0"}, {"p*q/2", "1-p", "p*(1-q/2)"}, {"0", "0", "1"}});
        QTRY_VERIFY(grafica() && grafica()->Datos().series.at(0).valores.at(0) == 1.0 / 6);
        // The steady state needs an irreducible chain: the reason is shown,
        // and the answers' list is emptied.
        analisis->setCurrentIndex(analisis->findData(QStringLiteral("steady")));
        QTRY_VERIFY(!Vista("VistaParametro")->FiguraActual() && !Vista("VistaParametro")->Aviso().isEmpty());
        QCOMPARE(respuesta->count(), 0);
        QVERIFY(guion->mensajes.isEmpty());
    }

    void trayectoDelComando()
    {
        Mostrar();
        LlenarHoja({{"1/2", "1/2", "0"}, {"0", "1/2", "1/2"}, {"1", "0", "0"}});
        guion->dialogo = [](QDialog& d) {
            auto& dialogo = static_cast<DialogoEstados&>(d);
            dialogo.ei->setText(QStringLiteral("2"));
            dialogo.ej->setText(QStringLiteral("3"));
            dialogo.npasos->setText(QStringLiteral("7"));
            return true;
        };
        De("Probabilidaddeirdeiajennpasos1")->trigger();
        De("VerPasoN")->trigger();
        QCOMPARE(De<QLineEdit>("IPasoN")->text(), QStringLiteral("2"));
        QCOMPARE(De<QLineEdit>("JPasoN")->text(), QStringLiteral("3"));
        QCOMPARE(De<QLineEdit>("NPasoN")->text(), QStringLiteral("7"));
        QVERIFY(Vista("VistaPasoN")->FiguraActual());
        QVERIFY(!ventana->findChild<QLineEdit*>(QStringLiteral("IPrimeraPasada")));

        De<QLineEdit>("JPasoN")->setText(QStringLiteral("9"));
        QTRY_VERIFY(Vista("VistaPasoN")->Aviso().contains(QStringLiteral("no existe")));
        QVERIFY(!De("GuardarPasoN")->isEnabled());
    }
};

QTEST_MAIN(FigurasVentanaTest)
#include "FigurasVentanaTest.moc"
