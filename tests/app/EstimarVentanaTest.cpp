// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// "Archivo › Estimar de observaciones...": the file, the choices, the
// estimated chain in the sheet with its names, the report, and the sheet
// left edited so that nothing is lost without asking.
#include "Fixture.h"

#include "problem/Hoja.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

class EstimarVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    QTemporaryDir dir;

    QString Escribir(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(ruta));
        return ruta;
    }
    // Answers the choices' dialog with these values and OK, keeping what it
    // said about the file.
    void Elegir(const QString& nivel, int sinDatos, const QString& absorbentes, int forma = 0,
                const QString& laplace = QStringLiteral("0"))
    {
        guion->dialogo = [=, this](QDialog& d) {
            leido = d.findChild<QLabel*>()->text();
            d.findChild<QComboBox*>(QStringLiteral("Forma"))->setCurrentIndex(forma);
            d.findChild<QLineEdit*>(QStringLiteral("Nivel"))->setText(nivel);
            d.findChild<QComboBox*>(QStringLiteral("FilasSinDatos"))->setCurrentIndex(sinDatos);
            d.findChild<QLineEdit*>(QStringLiteral("Absorbentes"))->setText(absorbentes);
            d.findChild<QLineEdit*>(QStringLiteral("Laplace"))->setText(laplace);
            return true;
        };
    }
    QString leido;
    QStringList Fila(int i) const
    {
        QStringList f;
        for (int j = 1; j <= ventana->Hoja().Estados(); ++j)
            f << Celda(j, i);
        return f;
    }

private slots:
    void initTestCase()
    {
        PonerTituloAplicacion();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { CrearVisible(); }
    void cleanup() { Cerrar(); }

    // The weather diary becomes a named sheet of fractions whose steady
    // state the window then shows; leaving asks to save it.
    void ElDiarioDelTiempo()
    {
        guion->abrir = QStringList{QStringLiteral(QUENFOR_EXAMPLES "/tiempo.csv")};
        guion->dialogo = [](QDialog&) { return true; };
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 0);
        QCOMPARE(guion->dialogosAbiertos, 1);
        QCOMPARE(Nombres(), QStringList({"Sol", "Nubes", "Lluvia"}));
        QCOMPARE(Fila(1), QStringList({"117/160", "29/160", "7/80"}));
        QCOMPARE(Fila(2), QStringList({"7/27", "43/108", "37/108"}));
        QCOMPARE(Fila(3), QStringList({"5/32", "3/8", "15/32"}));
        const QString informe = Memo()->toPlainText();
        QVERIFY(informe.contains(QStringLiteral("Sol\t117\t29\t14\t160\t")));
        QVERIFY(informe.contains(QStringLiteral("Intervalos de confianza de Wilson al 95 %")));
        QVERIFY(informe.contains(QStringLiteral("es la fila de títulos")));
        QVERIFY(ResolverHabilitado());
        QVERIFY(ventana->Documento().NombreProblema.isEmpty());

        De("ClasificacindelaCadenadeMarkov1")->trigger();
        De("Probabilidadesdetransicindeestadoestable1")->trigger();
        QCOMPARE(guion->mensajes.size(), 0);
        // The steady state of the estimate: 40/91, 27/91, 24/91.
        const QString estable = Memo()->toPlainText().mid(informe.length());
        for (const char* linea :
             {"p\\(Sol\\) = 0[.,]43956\n", "p\\(Nubes\\) = 0[.,]296703\n", "p\\(Lluvia\\) = 0[.,]263736"})
            QVERIFY2(estable.contains(QRegularExpression(QString::fromLatin1(linea))), qPrintable(estable));

        De("FileNewItem")->trigger();
        QCOMPARE(guion->preguntasCambios,
                 QStringList({QStringLiteral("¿Guardar los cambios del problema y del informe?")}));
    }

    // The choices: a row without data left empty, a state declared
    // absorbing, a level of 90 %.
    void LasEleccionesDelDialogo()
    {
        guion->abrir = QStringList{Escribir(QStringLiteral("obs.csv"), "A,B,A,C\nA,B,B\n")};
        Elegir(QStringLiteral("90"), 2, QStringLiteral("B"));
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 0);
        QCOMPARE(Nombres(), QStringList({"A", "B", "C"}));
        QCOMPARE(Fila(1), QStringList({"0", "2/3", "1/3"}));
        QCOMPARE(Fila(2), QStringList({"0", "1", "0"}));
        QCOMPARE(Fila(3), QStringList({"", "", ""}));
        QVERIFY(!ResolverHabilitado());
        const QString informe = Memo()->toPlainText();
        QVERIFY(informe.contains(QStringLiteral("al 90 %")));
        QVERIFY(informe.contains(QStringLiteral("Fila C sin datos")));
        QVERIFY(informe.contains(QStringLiteral("Fila B: estado declarado absorbente")));
    }

    // Three values a row whose third is a whole number read as pairs with
    // their counts; the same file read a sequence per row has four states.
    // The pseudo-count fills the pairs never seen.
    void LaFormaYLaPseudocuenta()
    {
        const QString pares = Escribir(QStringLiteral("pares.csv"), "A,B,2\nB,A,3\n");
        guion->abrir = QStringList{pares};
        Elegir(QStringLiteral("95"), 0, QString(), 0, QStringLiteral(" 1 "));
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 0);
        QCOMPARE(leido, QStringLiteral("Estados observados: A, B"));
        QCOMPARE(Nombres(), QStringList({"A", "B"}));
        QCOMPARE(Fila(1), QStringList({"1/4", "3/4"}));
        QCOMPARE(Fila(2), QStringList({"4/5", "1/5"}));
        QVERIFY(Memo()->toPlainText().contains(QStringLiteral("pseudocuenta de Laplace 1")));

        guion->abrir = QStringList{pares};
        Elegir(QStringLiteral("95"), 0, QString(), 1);
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 0);
        QCOMPARE(Nombres(), QStringList({"A", "B", "2", "3"}));
        QCOMPARE(Fila(1), QStringList({"0", "1/2", "0", "1/2"}));
    }

    // An edited sheet is asked about before anything else; Cancel there,
    // Cancel in the dialog, a bad file or a bad answer all keep the sheet.
    void NadaSePierde()
    {
        LlenarHoja({{"0.5", "0.5"}, {"1/4", "3/4"}});
        const quenfor::Hoja antes = ventana->Hoja();

        guion->cambios = {RespuestaCambios::Cancelar};
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->preguntasCambios.size(), 1);
        QVERIFY(guion->filtros.isEmpty());

        const QString buena = Escribir(QStringLiteral("buena.csv"), "A\nB\nA\n");
        guion->abrir = QStringList{buena};
        De("EstimarObservaciones")->trigger(); // the dialog is cancelled
        QCOMPARE(guion->dialogosAbiertos, 1);

        // A file the deduced shape cannot read still gets the dialog, which
        // says why; OK with that shape gives the reader's message.
        guion->abrir = QStringList{Escribir(QStringLiteral("mala.csv"), "desde,hasta,veces\nA,B,2\nB,A,dos\n")};
        Elegir(QStringLiteral("95"), 0, QString());
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->dialogosAbiertos, 2);
        QVERIFY2(leido.contains(QStringLiteral("Línea 3, columna 3:")), qPrintable(leido));
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY2(guion->mensajes.last().texto.startsWith(QStringLiteral("Línea 3, columna 3:")),
                 qPrintable(guion->mensajes.last().texto));

        guion->abrir = QStringList{buena};
        Elegir(QStringLiteral("mucho"), 0, QString());
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 2);
        guion->abrir = QStringList{buena};
        Elegir(QStringLiteral("95"), 0, QString(), 0, QStringLiteral("1,5"));
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 3);
        QVERIFY(guion->mensajes.last().texto.startsWith(
            QStringLiteral("La pseudocuenta de Laplace es un número entero de 0 a 1000000")));
        guion->abrir = QStringList{buena};
        Elegir(QStringLiteral("95"), 0, QStringLiteral("Z"));
        De("EstimarObservaciones")->trigger();
        QCOMPARE(guion->mensajes.size(), 4);
        QVERIFY(guion->mensajes.last().texto.contains(QStringLiteral("«Z» no es ninguno de los estados")));

        QVERIFY(quenfor::MismosDatos(ventana->Hoja(), antes));
        QVERIFY(Memo()->toPlainText().isEmpty());
    }
};

QTEST_MAIN(EstimarVentanaTest)
#include "EstimarVentanaTest.moc"
