// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// Chains with letters in their cells as the window answers them: formulas,
// values, the chain a value changes, and the window as before with the
// option off.
#include "Fixture.h"
#include "OrdenesPrueba.h"

#include "parametrico/Parametrico.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using Filas = QList<QStringList>;
Q_DECLARE_METATYPE(Filas)

namespace {

// The gambler's ruin on 0 to 5 euros, a bet won with probability p.
const Filas kRuina = {
    {"1", "0", "0", "0", "0", "0"},   {"1-p", "0", "p", "0", "0", "0"}, {"0", "1-p", "0", "p", "0", "0"},
    {"0", "0", "1-p", "0", "p", "0"}, {"0", "0", "0", "1-p", "0", "p"}, {"0", "0", "0", "0", "0", "1"},
};

// The sheet of `filas`, with every text `de` changed to `a`.
quenfor::Hoja HojaDe(const Filas& filas, const QMap<QString, QString>& cambios = {})
{
    std::vector<std::vector<std::string>> texto;
    for (const QStringList& fila : filas) {
        texto.emplace_back();
        for (const QString& celda : fila)
            texto.back().push_back(cambios.value(celda, celda).toStdString());
    }
    quenfor::Hoja hoja;
    hoja.Redimensionar(static_cast<int>(texto.size()));
    hoja.RotularMatriz();
    for (std::size_t r = 0; r < texto.size(); ++r)
        for (std::size_t c = 0; c < texto[r].size(); ++c)
            hoja.PonerCelda(static_cast<int>(c) + 1, static_cast<int>(r) + 1, texto[r][c]);
    return hoja;
}

QString Texto(const std::vector<std::string>& lineas)
{
    QString t;
    for (const std::string& linea : lineas)
        t += QString::fromStdString(linea) + QLatin1Char('\n');
    return t;
}

// What the parametric core answers for the sheet, with or without values.
QString DelNucleo(const quenfor::Hoja& hoja, const std::string& palabra, const std::string& valores,
                  bool supuesto = true)
{
    quenfor::OpcionesParametricas opciones;
    opciones.valores = valores;
    opciones.supuesto = supuesto;
    return Texto(quenfor::AnalizarConParametros(hoja, palabra, {}, opciones).lineas);
}

} // namespace

class ParametrosVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    QAction* Formulas() const { return De("FormulasParametros1"); }
    QAction* Sustituir() const { return De("SustituirValores1"); }
    void Absorcion() { De("Anlisisdeabsorcin1")->trigger(); }
    void DarValores(const QString& texto)
    {
        guion->respuestas.append(texto);
        Sustituir()->trigger();
    }

private slots:
    void initTestCase()
    {
        PonerTituloAplicacion();
        QLocale::setDefault(QLocale::c());
    }
    void init() { Crear(); }
    void cleanup() { Cerrar(); }

    // Off by default, remembered like the other options; "Sustituir
    // valores..." only while it is on.
    void opcionRecordada()
    {
        QVERIFY(Formulas()->isCheckable() && !Formulas()->isChecked());
        QVERIFY(!Sustituir()->isEnabled());
        QCOMPARE(Sustituir()->text(), QStringLiteral("Sustituir valores..."));
        Formulas()->trigger();
        QVERIFY(Sustituir()->isEnabled());

        QVERIFY(Destruir().isEmpty());
        conservarAjustes = true;
        Crear();
        conservarAjustes = false;
        QVERIFY(Formulas()->isChecked() && Sustituir()->isEnabled());
        Formulas()->trigger();
        QVERIFY(!Sustituir()->isEnabled());
    }

    void formulasYValores_data()
    {
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("esperado");
        const quenfor::Hoja ruina = HojaDe(kRuina);
        QTest::newRow("fórmulas") << QString() << DelNucleo(ruina, "absorption", "");
        QTest::newRow("p=2/5") << QStringLiteral("p=2/5") << DelNucleo(ruina, "absorption", "p=2/5");
        QTest::newRow("p=0.4, con decimales") << QStringLiteral("p=0.4") << DelNucleo(ruina, "absorption", "p=2/5");
        // With p = 1 no bet is lost: the note, then the chain of numbers
        // answered by the exact core as if typed so.
        quenfor::Analisis exacta('.');
        exacta.setExacto(true);
        const QString numeros =
            Texto(quenfor::Analizar(exacta, "absorption", HojaDe(kRuina, {{"p", "1"}, {"1-p", "0"}})).lineas);
        QTest::newRow("p=1 cambia la cadena")
            << QStringLiteral("p=1")
            << "Con p = 1, la celda de e2 a e1 (-p + 1) vale 0: la cadena cambia de estructura y las fórmulas no "
               "valen ahí.\nSe analiza la cadena con esos valores puestos:\n" +
                   numeros;
    }
    // With the option on, an analysis of a sheet with letters appends what
    // the parametric core answers; the assumption is said once for a sheet
    // and its values, and again once the report was cleared.
    void formulasYValores()
    {
        QFETCH(QString, valores);
        QFETCH(QString, esperado);
        LlenarHoja(kRuina);
        Formulas()->trigger();
        if (!valores.isEmpty()) {
            DarValores(valores);
            QCOMPARE(Sustituir()->text(), QStringLiteral("Sustituir valores (%1)...").arg(valores));
        }
        Absorcion();
        QCOMPARE(guion->mensajes.size(), 0);
        QCOMPARE(Memo()->toPlainText(), esperado);
        QVERIFY(ventana->Documento().HaySolucion);

        Absorcion();
        const QString segunda = Memo()->toPlainText().mid(esperado.size());
        if (valores == QStringLiteral("p=1"))
            QCOMPARE(segunda, esperado);
        else
            QCOMPARE(segunda, DelNucleo(HojaDe(kRuina), "absorption", valores.toStdString(), false));
        De("TBBorrar")->trigger();
        Absorcion();
        QCOMPARE(Memo()->toPlainText(), esperado);
    }

    // Exported as LaTeX, each formula is displayed as math after its words.
    void latexConFormulas()
    {
        LlenarHoja(kRuina);
        Formulas()->trigger();
        Absorcion();
        QTemporaryDir dir;
        const QString tex = dir.filePath(QStringLiteral("ruina.tex"));
        guion->guardar = QStringList{tex};
        De("Exportarinforme1")->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        QFile f(tex);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray latex = f.readAll();
        QVERIFY2(
            latex.contains("Desde e2, acabar en \\{e6\\} =\n\\[ \\frac{p^{4}}{p^{4} - 2 p^{3} + 4 p^{2} - 3 p + 1} "
                           "\\]\n"),
            latex.constData());
    }

    // The items with formulas need no classification on a sheet with
    // letters; the core itself says when one does not apply, and an
    // analysis without formulas says it needs numbers before it asks
    // anything.
    void menuConParametros()
    {
        QAction* estable = De("Probabilidadesdetransicindeestadoestable1");
        LlenarHoja(kRuina);
        QVERIFY(!estable->isEnabled());
        Formulas()->trigger();
        QVERIFY(estable->isEnabled());
        estable->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY2(guion->mensajes[0].texto.startsWith(QStringLiteral("La cadena no es irreductible")),
                 qPrintable(guion->mensajes[0].texto));
        QCOMPARE(Memo()->toPlainText(), QString());
        // At p = 1 the chain of numbers is asked the same, by a quiet
        // classification.
        DarValores(QStringLiteral("p=1"));
        estable->trigger();
        QCOMPARE(guion->mensajes.size(), 2);
        QCOMPARE(guion->mensajes[1].texto, QString::fromStdString(quenfor::MensajeError(
                                               quenfor::MotivoRechazo(quenfor::Requisito::CadenaIrreductible))));
        QCOMPARE(Memo()->toPlainText(), QString());

        guion->mensajes.clear();
        De("Costesyrecompensas1")->trigger();
        QCOMPARE(guion->dialogosAbiertos, 0);
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].texto,
                 QStringLiteral("\"Costes y recompensas\" no da sus respuestas como fórmulas: necesita un número en "
                                "cada celda. Escriba números en lugar de las letras o elija otro análisis."));
        QCOMPARE(Memo()->toPlainText(), QString());

        // Without letters, the items follow the classification again.
        for (int i = 2; i <= 5; ++i) {
            Poner(i - 1, i, QStringLiteral("1/2"));
            Poner(i + 1, i, QStringLiteral("1/2"));
        }
        QVERIFY(!estable->isEnabled());
        Poner(1, 2, QStringLiteral("p"));
        QVERIFY(estable->isEnabled());
        Formulas()->trigger();
        QVERIFY(!estable->isEnabled());
    }

    void sinLaOpcionOSinLetras_data()
    {
        QTest::addColumn<Filas>("hoja");
        QTest::addColumn<bool>("formulas");
        const Filas numeros = {{"1/2", "1/2"}, {"1/4", "3/4"}};
        QTest::newRow("letras, opción sin marcar") << kRuina << false;
        QTest::newRow("números, opción marcada") << numeros << true;
        QTest::newRow("números, opción sin marcar") << numeros << false;
    }
    // Off, or with no letter in the sheet, an analysis answers exactly as
    // the ordinary core does: its lines, or the cell's error.
    void sinLaOpcionOSinLetras()
    {
        QFETCH(Filas, hoja);
        QFETCH(bool, formulas);
        LlenarHoja(hoja);
        if (formulas) {
            Formulas()->trigger();
            DarValores(QString());
        }
        std::string error;
        quenfor::Salida salida;
        try {
            salida = quenfor::Analizar('.', "absorption", ventana->Hoja());
        } catch (const quenfor::Error& e) {
            error = quenfor::MensajeError(e.what());
        }
        Absorcion();
        QCOMPARE(Memo()->toPlainText(), Texto(salida.lineas));
        if (error.empty()) {
            QCOMPARE(guion->mensajes.size(), 0);
        } else {
            QCOMPARE(guion->mensajes.size(), 1);
            QCOMPARE(guion->mensajes[0].texto, QString::fromStdString(error));
            QCOMPARE(guion->mensajes[0].texto, QStringLiteral("'1-p' is not a valid floating point value."));
        }
    }

    void valoresMalos_data()
    {
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("otro nombre") << "q=1/2"
                                     << "'q' no es un parámetro de la cadena (los suyos: p)";
        QTest::newRow("sin '='") << "2/5"
                                 << "Los valores se escriben como p=2/5,q=1/3: falta '=' en '2/5'";
        QTest::newRow("celda negativa")
            << "p=3/2"
            << "Con p = 3/2, la celda de e2 a e1 (-p + 1) vale -1/2, que no es una probabilidad.";
    }
    // Values the core refuses are told when typed, and the earlier ones
    // stay; Cancel keeps them too, an empty text goes back to the formulas,
    // and a new problem forgets them.
    void valoresMalos()
    {
        QFETCH(QString, valores);
        QFETCH(QString, mensaje);
        LlenarHoja(kRuina);
        Formulas()->trigger();
        DarValores(QStringLiteral("p=2/5"));
        DarValores(valores);
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].texto, mensaje);
        QCOMPARE(Sustituir()->text(), QStringLiteral("Sustituir valores (p=2/5)..."));
        Sustituir()->trigger(); // Cancel: the input box gives back its text
        QCOMPARE(guion->preguntas.last().defecto, QStringLiteral("p=2/5"));
        Absorcion();
        QCOMPARE(Memo()->toPlainText(), DelNucleo(HojaDe(kRuina), "absorption", "p=2/5"));

        DarValores(QString());
        QCOMPARE(Sustituir()->text(), QStringLiteral("Sustituir valores..."));
        DarValores(QStringLiteral("p=1/3"));
        De("TBNuevo")->trigger();
        QCOMPARE(Sustituir()->text(), QStringLiteral("Sustituir valores..."));
        QCOMPARE(guion->mensajes.size(), 1);
    }

    // A rate a between 0 and 10: the assumption and the values where a cell
    // vanishes are sought in its interval; one where a cell would be
    // negative is refused when typed, and a new problem forgets it.
    void intervalos()
    {
        QAction* intervalos = De("IntervalosParametros1");
        QVERIFY(!intervalos->isEnabled());
        LlenarHoja({{"a/10", "1-a/10"}, {"1/2", "1/2"}});
        Formulas()->trigger();
        QVERIFY(intervalos->isEnabled());
        guion->respuestas.append(QStringLiteral("a=0..10"));
        intervalos->trigger();
        QCOMPARE(intervalos->text(), QStringLiteral("Intervalos de los parámetros (a=0..10)..."));
        De("Probabilidadesdetransicindeestadoestable1")->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        const QString informe = Memo()->toPlainText();
        QVERIFY2(informe.contains(QStringLiteral("Se supone 0 < a < 10, con cada celda")), qPrintable(informe));
        QVERIFY2(informe.contains(QStringLiteral("\n  a = 10: se anula la celda de e1 a e2\n")), qPrintable(informe));

        guion->respuestas.append(QStringLiteral("a=10..20"));
        intervalos->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY2(guion->mensajes[0].texto.startsWith(
                     QStringLiteral("No se encontraron valores de los parámetros con 10 < a < 20")),
                 qPrintable(guion->mensajes[0].texto));
        QCOMPARE(intervalos->text(), QStringLiteral("Intervalos de los parámetros (a=0..10)..."));
        De("TBNuevo")->trigger();
        QCOMPARE(intervalos->text(), QStringLiteral("Intervalos de los parámetros..."));
    }
};

QTEST_MAIN(ParametrosVentanaTest)
#include "ParametrosVentanaTest.moc"
