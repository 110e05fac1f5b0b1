// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The analysis commands as the window runs them: what they ask, what they
// append to the report pane, and what they enable.
#include "DeiAjUnit.h"
#include "DialogoCampos.h"
#include "DialogoDistribucion.h"
#include "DialogoSimulacion.h"
#include "EjecutorAnalisis.h"
#include "FijUnit1.h"
#include "Fixture.h"
#include "OrdenesPrueba.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "markov/ComandosCadena.h"

#include <atomic>
#include <QSettings>
#include <QStandardPaths>

using Filas = QList<QStringList>;
// The sheets travel through QTest data columns as QVariants, which needs the type declared as a
// metatype. The declaration has to stay at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(Filas)

namespace {

// Both rows sum to 1 and no entry is 0, so the sheet passes validation and each state reaches the
// other in one step. Most expected numbers below come from this matrix by hand.
const Filas kEjemplo = {{"0.5", "0.5"}, {"0.2", "0.8"}};
// Picked for its round answers: p1 = 0.5·p1 + 0.25·p2 gives p2 = 2·p1, so the steady state is 1/3
// and 2/3.
const Filas kIrreductible = {{"0.5", "0.5"}, {"0.25", "0.75"}};

// A command's report lines as the memo shows them.
QString TextoDe(const quenfor::Salida& salida)
{
    // A line end follows every line, the last one too, so two reports can be joined with + and
    // still match the pane.
    QString t;
    for (const std::string& linea : salida.lineas)
        t += QString::fromStdString(linea) + QLatin1Char('\n');
    return t;
}

// Answers a parameter dialog with the given texts and OK.
std::function<bool(QDialog&)> Responder(const QString& i, const QString& j, const QString& n)
{
    // The texts are captured by value because the function runs later, when the triggered command
    // opens its dialog. The cast is unchecked: use it only with commands that open a
    // DialogoEstados. Returning true stands for OK.
    return [=](QDialog& d) {
        auto& dialogo = static_cast<DialogoEstados&>(d);
        dialogo.ei->setText(i);
        dialogo.ej->setText(j);
        dialogo.npasos->setText(n);
        return true;
    };
}

} // namespace

// QObject has to stay the first base, as moc requires. The window, the pane and the scripted
// answers come from ConVentana; a test puts its answers in guion before it triggers a command,
// since the command asks for them while trigger() runs.
class AnalisisVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
private:
    // Gives null when no action has that name, so callers with a name from a data row check the
    // pointer before using it.
    QAction* Accion(const QString& nombre) const { return ventana->findChild<QAction*>(nombre); }
    void Clasificar() { De("ClasificacindelaCadenadeMarkov1")->trigger(); }
    // True only when the six commands that act on a report are enabled and the document also says
    // it has a solution, so a change that updates one side and not the other shows up here.
    bool SolucionHabilitada() const
    {
        const bool todas = De("TBImprimir")->isEnabled() && De("TBCopiar")->isEnabled() &&
                           De("TBBorrar")->isEnabled() && De("FilePrintItem")->isEnabled() &&
                           De("Grabarsolucion1")->isEnabled() && De("Grabarsolucioncomo1")->isEnabled();
        return todas && ventana->Documento().HaySolucion;
    }
    // The two items are expected to change together. A disagreement prints a warning, and the
    // value returned is that of the steady-state item.
    bool EstadoEstableYTiempos() const
    {
        const bool ee = De("Probabilidadesdetransicindeestadoestable1")->isEnabled();
        if (ee != De("Tiemposesperadosdeprimerapasada1")->isEnabled())
            qWarning("the steady-state and expected-times items disagree");
        return ee;
    }

private slots:
    void initTestCase()
    {
        PonerTituloAplicacion();
        // The expected texts are written with a decimal point, so the default locale is fixed
        // whatever the machine uses. separadorDelLocale changes it for a moment and puts it back.
        QLocale::setDefault(QLocale::c());
    }
    // Qt Test calls init and cleanup around every test function and every data row, so no row sees
    // the pane, the sheet or the enabled items of the one before.
    void init() { Crear(); }
    void cleanup() { Cerrar(); }

    // The number of answers in a row selects how they are given: three go to the dialog, one to
    // the input box, and an empty list means the command asks nothing.
    void analisis_data()
    {
        QTest::addColumn<Filas>("hoja");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QStringList>("respuesta"); // input box, or ei/ej/npasos
        QTest::addColumn<QString>("anadido");
        // The expected matrix is P squared: the first entry is 0.5·0.5 + 0.5·0.2 = 0.35 and the
        // last 0.2·0.5 + 0.8·0.8 = 0.74.
        QTest::newRow("matriz 2 etapas")
            << kEjemplo << "Matriz1" << QStringList{"2"}
            << "Matriz de probabilidades de transición de 2 etapas\n\te1\te2\t\ne1\t0.35\t0.65\t\ne2\t0.26\t0.74\t\n";
        // The heading shows the answer as it was typed while the calculation uses its value, so
        // the numbers are those of 2 stages.
        QTest::newRow("matriz 02 etapas repite el texto")
            << kEjemplo << "Matriz1" << QStringList{"02"}
            << "Matriz de probabilidades de transición de 02 etapas\n\te1\te2\t\ne1\t0.35\t0.65\t\ne2\t0.26\t0.74\t\n";
        // A negative number of stages is accepted, not refused: the matrix comes out as P itself
        // under a heading that still says -3.
        QTest::newRow("matriz -3 etapas: P")
            << kEjemplo << "Matriz1" << QStringList{"-3"}
            << "Matriz de probabilidades de transición de -3 etapas\n\te1\te2\t\ne1\t0.5\t0.5\t\ne2\t0.2\t0.8\t\n";
        // The first row of P squared is 0.35 and 0.65, so the third step gives 0.35·0.5 + 0.65·0.8
        // = 0.695.
        QTest::newRow("de e1 a e2 en 3 pasos")
            << kEjemplo << "Probabilidaddeirdeiajennpasos1" << QStringList{"1", "2", "3"}
            << "Probabilidad de ir de e1 a e2 en 3 pasos = 0.695\n";
        // One step reads the entry of row e2 and column e1 straight from P, which would catch
        // origin and destination being swapped: the opposite entry is 0.5. The word "pasos" stays
        // plural for 1.
        QTest::newRow("de e2 a e1 en 1 paso")
            << kEjemplo << "Probabilidaddeirdeiajennpasos1" << QStringList{"2", "1", "1"}
            << "Probabilidad de ir de e2 a e1 en 1 pasos = 0.2\n";
        // The first arrival at e2 on step 3 means staying in e1 twice and then leaving:
        // 0.5·0.5·0.5 = 0.125. Being in e2 after 3 steps is a different question, with 0.695 as
        // its answer.
        QTest::newRow("primera pasada 1 a 2 en 3")
            << kEjemplo << "Probabilidaddequeeltiempodeprimerapasadadeiajsean1" << QStringList{"1", "2", "3"}
            << "Probabilidad de que el tiempo de primera pasada de e1 a e2 sean 3 pasos = 0.125\n";
        // With origin and destination equal the command gives the first return: out to e2 and
        // straight back, 0.5·0.2 = 0.1.
        QTest::newRow("primer regreso a 1 en 2")
            << kEjemplo << "Probabilidaddequeeltiempodeprimerapasadadeiajsean1" << QStringList{"1", "1", "2"}
            << "Probabilidad de que el tiempo de primera pasada de e1 a e1 sean 2 pasos = 0.1\n";
        QTest::newRow("clasificación") << kEjemplo << "ClasificacindelaCadenadeMarkov1" << QStringList{}
                                       << "Accesibilidad de estados (+ accesible) (- no accesible)\n\te1\te2\t\n"
                                          "e1\t+\t+\t\ne2\t+\t+\t\nCadena de Markov irreductible\n";
        QTest::newRow("estado estable") << kIrreductible << "Probabilidadesdetransicindeestadoestable1" << QStringList{}
                                        << "Probabilidades de transición de estado estable\np1 = 0.333333\n"
                                           "p2 = 0.666667\n";
        // The diagonal holds the mean return times, 1/(1/3) = 3 and 1/(2/3) = 1.5. The others are
        // the mean waits to leave a state, 1/0.5 = 2 from e1 and 1/0.25 = 4 from e2.
        QTest::newRow("tiempos de primera pasada")
            << kIrreductible << "Tiemposesperadosdeprimerapasada1" << QStringList{}
            << "Tiempos esperados de primera pasada\n\te1\te2\t\ne1\t3\t2\t\ne2\t4\t1.5\t\n";
    }
    // Each analysis appends its lines after what the pane holds and enables
    // the solution commands, which "Borrar" had disabled.
    void analisis()
    {
        QFETCH(Filas, hoja);
        QFETCH(QString, accion);
        QFETCH(QStringList, respuesta);
        QFETCH(QString, anadido);
        LlenarHoja(hoja);
        Clasificar(); // enables the steady-state and expected-times items
        // The classification has itself left a solution, so it is cleared here. Without this the
        // final check would pass even if the analysis under test enabled nothing.
        De("TBBorrar")->trigger();
        QVERIFY(!ventana->Documento().HaySolucion && !De("TBCopiar")->isEnabled());
        // The note ends in a line end, so the report must follow it directly.
        // lineaTrasTextoSinFinDeLinea covers a note without one.
        Memo()->setPlainText(QStringLiteral("nota\n"));

        if (respuesta.size() == 3)
            guion->dialogo = Responder(respuesta[0], respuesta[1], respuesta[2]);
        else
            guion->respuestas = respuesta;
        QAction* a = Accion(accion);
        QVERIFY(a && a->isEnabled());
        a->trigger();

        QCOMPARE(guion->mensajes.size(), 0);
        QCOMPARE(Memo()->toPlainText(), "nota\n" + anadido);
        QVERIFY(SolucionHabilitada());
    }

    // "Fracciones exactas" adds each value's fraction to the lines the
    // analyses append; the choice outlives the window, kept by QSettings in
    // the tests' own folder.
    void fraccionesExactas()
    {
        QAction* exactas = Accion("FraccionesExactas1");
        // "Fracciones completas" depends on "Fracciones exactas": it is enabled only while the
        // other is checked, as the checks after each trigger confirm.
        QAction* completas = Accion("FraccionesCompletas1");
        QVERIFY(exactas && completas && exactas->isCheckable() && completas->isCheckable());
        QVERIFY(!exactas->isChecked() && !completas->isEnabled());
        // Checked before the first option is triggered, so that the choices stored by this test
        // cannot land in the configuration folder of the person who runs it.
        QVERIFY(
            !AjustesDePrueba().fileName().startsWith(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)));

        // The steady state has short fractions, 4/9, 3/9 and 2/9. For p1: 3/4·4/9 + 1/6·3/9 +
        // 1/4·2/9 = 4/9.
        const Filas marcas = {{"3/4", "1/8", "1/8"}, {"1/6", "2/3", "1/6"}, {"1/4", "1/4", "1/2"}};
        const QString decimales =
            "Probabilidades de transición de estado estable\np1 = 0.444444\n"
            "p2 = 0.333333\np3 = 0.222222\n";
        const QString fracciones =
            "Probabilidades de transición de estado estable\np1 = 0.444444 (4/9)\n"
            "p2 = 0.333333 (1/3)\np3 = 0.222222 (2/9)\n";
        // The classification has to run first because it enables the steady-state item; the pane
        // is cleared after it so that only the second report is returned. The actions are looked
        // up on each call, so the lambda also works with the window created later.
        const auto estadoEstable = [&] {
            LlenarHoja(marcas);
            Clasificar();
            Memo()->clear();
            Accion("Probabilidadesdetransicindeestadoestable1")->trigger();
            return Memo()->toPlainText();
        };
        QCOMPARE(estadoEstable(), decimales);
        exactas->trigger();
        QVERIFY(exactas->isChecked() && completas->isEnabled());
        QCOMPARE(estadoEstable(), fracciones);

        // A new window, as at the next start of the program.
        QVERIFY(Destruir().isEmpty());
        // Raised before Crear because the new window must find the choice stored by the old one,
        // and lowered again at the end of the test so that the following tests do not inherit it.
        conservarAjustes = true;
        Crear();
        // The actions belonged to the window just destroyed, so the old pointers are invalid. This
        // one is fetched again, and the other action is reached by name from here on.
        exactas = Accion("FraccionesExactas1");
        QVERIFY(exactas->isChecked() && Accion("FraccionesCompletas1")->isEnabled());
        QCOMPARE(estadoEstable(), fracciones);
        // Unchecking must bring back the plain decimals and disable the dependent option in the
        // same step.
        exactas->trigger();
        QVERIFY(!Accion("FraccionesCompletas1")->isEnabled());
        QCOMPARE(estadoEstable(), decimales);
        conservarAjustes = false;
    }

    // "Normalizar filas" runs the analyses over the sheet with the rows near
    // 1 divided by their sums, its notes before their lines, and leaves the
    // typed texts alone; off, the row is refused. The choice outlives the
    // window.
    void normalizarFilas()
    {
        QAction* normalizar = Accion("NormalizarFilas1");
        QVERIFY(normalizar && normalizar->isCheckable() && !normalizar->isChecked());
        const auto clasificar = [&] {
            // The first row sums to 0.9997, which lies between 0.999 and 1.001 but is not close
            // enough to 1 to pass without the option.
            LlenarHoja({{"0.4997", "0.5"}, {"0", "1"}});
            Memo()->clear();
            // The messages are cleared on each call, so the counts checked below belong to one
            // classification and not to both.
            guion->mensajes.clear();
            Clasificar();
            return Memo()->toPlainText();
        };
        QCOMPARE(clasificar(), QString());
        QCOMPARE(guion->mensajes.size(), 1);
        normalizar->trigger();
        const QString informe = clasificar();
        QCOMPARE(guion->mensajes.size(), 0);
        // Dividing by 0.9997 turns 0.4997 into about 0.49985 and 0.5 into about 0.50015. Both move
        // by about 0.00015, the second by slightly more, which is why the note names column e2.
        QVERIFY2(informe.startsWith(QStringLiteral("Normalizar filas: cada fila que suma entre 0.999 y 1.001 (100 ± "
                                                   "0.1 en porcentajes) se divide entre su suma.\nFila e1: suma "
                                                   "0.9997, dividida entre su suma; el mayor cambio, 0.00015, en la "
                                                   "columna e2.\nAccesibilidad de estados")),
                 qPrintable(informe));
        // The division works on the values handed to the analysis; the cell still holds the text
        // as typed.
        QCOMPARE(QString::fromStdString(ventana->Hoja().Celda(1, 1)), QStringLiteral("0.4997"));

        QVERIFY(Destruir().isEmpty());
        conservarAjustes = true;
        Crear();
        QVERIFY(Accion("NormalizarFilas1")->isChecked());
        Accion("NormalizarFilas1")->trigger();
        conservarAjustes = false;
    }

    // "Mostrar el planteamiento" puts the equations before the answer, and
    // the choice outlives the window.
    void mostrarPlanteamiento()
    {
        QAction* planteamiento = Accion("MostrarPlanteamiento1");
        QVERIFY(planteamiento && planteamiento->isCheckable() && !planteamiento->isChecked());
        const auto estadoEstable = [&] {
            LlenarHoja({{"3/4", "1/4"}, {"1/2", "1/2"}});
            Clasificar();
            Memo()->clear();
            Accion("Probabilidadesdetransicindeestadoestable1")->trigger();
            return Memo()->toPlainText().split(QLatin1Char('\n'));
        };
        // Four pieces for three lines: the heading, p1 and p2, plus the empty text that split
        // leaves after the last line end.
        QCOMPARE(estadoEstable().size(), 4);
        planteamiento->trigger();
        const QStringList con = estadoEstable();
        // Each equation takes its coefficients from a column of the matrix, not a row: p1 gathers
        // 3/4 from e1 and 1/2 from e2. The last line is the condition that the probabilities add
        // up to 1.
        QCOMPARE(con.mid(2, 3), QStringList({"p1 = 3/4·p1 + 1/2·p2", "p2 = 1/4·p1 + 1/2·p2", "p1 + p2 = 1"}));

        QVERIFY(Destruir().isEmpty());
        conservarAjustes = true;
        Crear();
        QVERIFY(Accion("MostrarPlanteamiento1")->isChecked());
        QCOMPARE(estadoEstable(), con);
        Accion("MostrarPlanteamiento1")->trigger();
        conservarAjustes = false;
    }

    // When the pane does not end in a line end, one is put before the report and the report's own
    // last one is left out, so the pane again ends without it.
    void lineaTrasTextoSinFinDeLinea()
    {
        LlenarHoja({{"1"}});
        Memo()->setPlainText(QStringLiteral("nota"));
        Clasificar();
        QCOMPARE(Memo()->toPlainText(),
                 QStringLiteral("nota\nAccesibilidad de estados (+ accesible) (- no accesible)\n\te1\t\ne1\t+\t\n"
                                "Cadena de Markov irreductible"));
    }

    void matrizPideLasEtapas()
    {
        LlenarHoja(kEjemplo);
        guion->respuestas = QStringList{"1"};
        De("Matriz1")->trigger();
        // The question is looked at after the command has ended, as the scripted input box records
        // its title, prompt and default text.
        const Guion::Pregunta pregunta = guion->preguntas.constLast();
        QCOMPARE(pregunta.titulo, QStringLiteral("Matriz de probabilidades de transición de n etapas"));
        QCOMPARE(pregunta.indicacion, QStringLiteral("Número de etapas"));
        QCOMPARE(pregunta.defecto, QString());
        // The pane started empty, so the count is that of the report alone: heading, column names
        // and two rows.
        QCOMPARE(Memo()->toPlainText().count(QLatin1Char('\n')), 4);
    }

    // Empty answers and cancelled dialogs end the command before the
    // validation: an invalid sheet gives no message.
    void cancelarNoHaceNada_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::newRow("matriz, cancelar") << "Matriz1";
        QTest::newRow("de i a j, cancelar") << "Probabilidaddeirdeiajennpasos1";
        QTest::newRow("primera pasada, cancelar") << "Probabilidaddequeeltiempodeprimerapasadadeiajsean1";
    }
    void cancelarNoHaceNada()
    {
        QFETCH(QString, accion);
        // The first row sums to 0.6, so a validation that ran before the question was cancelled
        // would leave a message and fail the test. No answer is scripted, and that acts as Cancel.
        LlenarHoja({{"0.3", "0.3"}, {"0.5", "0.5"}});
        Memo()->setPlainText(QStringLiteral("informe"));
        Accion(accion)->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("informe"));
        QVERIFY(!ventana->Documento().HaySolucion);
        QVERIFY(!De("TBCopiar")->isEnabled());
    }

    // The titles separate two kinds of error: a sheet that is not a valid chain is reported under
    // "Error", while a text that is not an integer or a failed operation comes under the
    // application's name.
    void errores_data()
    {
        QTest::addColumn<Filas>("hoja");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QStringList>("respuesta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("fila que no suma 1")
            << Filas{{"0.5", "0.5"}, {"0.3", "0.3"}} << "ClasificacindelaCadenadeMarkov1" << QStringList{} << "Error"
            << "Las probabilidades de transición de 1 paso del estado e2 no suman 1";
        QTest::newRow("etapas 2.5") << kEjemplo << "Matriz1" << QStringList{"2.5"} << "Quenfor"
                                    << "''2.5'' is not a valid integer value.";
        QTest::newRow("ej no entero") << kEjemplo << "Probabilidaddeirdeiajennpasos1" << QStringList{"1", "b", "3"}
                                      << "Quenfor"
                                      << "''b'' is not a valid integer value.";
        QTest::newRow("npasos no entero") << kEjemplo << "Probabilidaddequeeltiempodeprimerapasadadeiajsean1"
                                          << QStringList{"1", "2", "x"} << "Quenfor"
                                          << "''x'' is not a valid integer value.";
        // The cell is a fraction whose value is worked out when the command runs, so the error
        // appears on classifying and not on typing.
        QTest::newRow("división por cero")
            << Filas{{"1/0", "0"}, {"0", "1"}} << "ClasificacindelaCadenadeMarkov1" << QStringList{} << "Quenfor"
            << "Floating point division by zero.";
    }
    // An error ends the command with its message; nothing is appended, and
    // the window carries on with the next command.
    void errores()
    {
        QFETCH(Filas, hoja);
        QFETCH(QString, accion);
        QFETCH(QStringList, respuesta);
        QFETCH(QString, titulo);
        QFETCH(QString, mensaje);
        LlenarHoja(hoja);
        Memo()->setPlainText(QStringLiteral("informe"));
        if (respuesta.size() == 3)
            guion->dialogo = Responder(respuesta[0], respuesta[1], respuesta[2]);
        else
            guion->respuestas = respuesta;
        Accion(accion)->trigger();

        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].titulo, titulo);
        QCOMPARE(guion->mensajes[0].texto, mensaje);
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("informe"));
        QVERIFY(!ventana->Documento().HaySolucion);
        QVERIFY(!De("TBCopiar")->isEnabled());

        // A valid one-state sheet follows in the same window. The message count has to stay at 1
        // and the report has to land after the old text, on a line of its own.
        LlenarHoja({{"1"}});
        Clasificar();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY(Memo()->toPlainText().startsWith(QStringLiteral("informe\nAccesibilidad")));
        QVERIFY(Memo()->toPlainText().endsWith(QStringLiteral("Cadena de Markov irreductible")));
    }

    // Only a classification that finds the chain irreducible enables the two items. Later
    // classifications switch them off or on again with their result.
    void estadoEstableYTiemposSegunLaClasificacion()
    {
        LlenarHoja(kIrreductible);
        QVERIFY(!EstadoEstableYTiempos());
        Clasificar();
        QVERIFY(EstadoEstableYTiempos());
        // Poner takes the column first and then the row, so these two calls turn row e1 into 1 and
        // 0. From e1 there is then no way to e2, and the chain stops being irreducible.
        Poner(2, 1, QStringLiteral("0"));
        Poner(1, 1, QStringLiteral("1"));
        Clasificar();
        QVERIFY(Memo()->toPlainText().endsWith(QStringLiteral("Cadena de Markov NO irreductible\n")));
        QVERIFY(!EstadoEstableYTiempos());
        Poner(1, 1, QStringLiteral("0.5"));
        Poner(2, 1, QStringLiteral("0.5"));
        Clasificar();
        QVERIFY(EstadoEstableYTiempos());

        // A failed validation leaves them as they were.
        Poner(2, 1, QStringLiteral("0.6"));
        Clasificar();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY(EstadoEstableYTiempos());

        // New disables them.
        De("TBNuevo")->trigger();
        QVERIFY(!EstadoEstableYTiempos());
    }

    // Editing cells does not switch the item off, so the command can meet a chain that is no
    // longer irreducible. It must then end in a message, with the pane untouched.
    void estadoEstableTrasEditarLaHoja()
    {
        LlenarHoja(kIrreductible);
        Clasificar();
        // The four edits leave the identity matrix. Its balance equations say only p1 = p1 and p2
        // = p2, so p1 + p2 = 1 has no single solution.
        Poner(1, 1, QStringLiteral("1"));
        Poner(2, 1, QStringLiteral("0"));
        Poner(1, 2, QStringLiteral("0"));
        Poner(2, 2, QStringLiteral("1"));
        const QString antes = Memo()->toPlainText();
        De("Probabilidadesdetransicindeestadoestable1")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].texto, QStringLiteral("Invalid floating point operation."));
        QCOMPARE(Memo()->toPlainText(), antes);
    }

    // The dialogs keep their texts between showings, each its own.
    void dialogosGuardanSusTextos()
    {
        LlenarHoja(kEjemplo);
        QStringList vistos;
        // Each showing records the three texts joined, then changes the first and cancels. The
        // second showing reads "423", so a text is kept even after Cancel, and the other command's
        // dialog still reads "123", so the two do not share their fields.
        guion->dialogo = [&](QDialog& d) {
            auto& dialogo = static_cast<DialogoEstados&>(d);
            vistos << dialogo.ei->text() + dialogo.ej->text() + dialogo.npasos->text();
            dialogo.ei->setText(QStringLiteral("4"));
            return false;
        };
        De("Probabilidaddeirdeiajennpasos1")->trigger();
        De("Probabilidaddeirdeiajennpasos1")->trigger();
        De("Probabilidaddequeeltiempodeprimerapasadadeiajsean1")->trigger();
        QCOMPARE(vistos, QStringList({"123", "423", "123"}));
        QCOMPARE(guion->dialogosAbiertos, 3);
        QCOMPARE(Memo()->toPlainText(), QString());
    }

    // What an analysis announces of a long wait (the first passage of a
    // chain whose rows repeat late) is in the progress dialog.
    void avisoDeEsperaEnElProgreso()
    {
        EjecutorAnalisis ejecutor(ventana.get());
        quenfor::Analisis analisis('.');
        // Atomic because two threads use it: the timer sets it in the window's thread while the
        // work polls it from the one where Ejecutar runs it.
        std::atomic<bool> visto{false};
        QTimer sondeo;
        connect(&sondeo, &QTimer::timeout, this, [&] {
            auto* progreso = ventana->findChild<QProgressDialog*>(QStringLiteral("Progreso"));
            if (progreso && progreso->isVisible() && progreso->labelText().contains(QStringLiteral("tardará unos 7")))
                visto = true;
        });
        sondeo.start(50);
        const quenfor::Salida salida = ejecutor.Ejecutar(analisis, [&] {
            analisis.Avisar("La probabilidad de primera pasada con 1000000 pasos tardará unos 7 segundos");
            // Until the window has shown it, or for ten seconds at most.
            for (int k = 0; k < 1000 && !visto; ++k)
                QThread::msleep(10);
            // A result made by hand, with no calculation behind it; the test only needs it to come
            // back unchanged from Ejecutar.
            quenfor::Salida s;
            s.estado = quenfor::Salida::Estado::Hecho;
            return s;
        });
        sondeo.stop();
        QVERIFY(visto);
        QCOMPARE(salida.estado, quenfor::Salida::Estado::Hecho);
    }

    // A power that takes long shows the progress dialog; its Cancel ends the
    // command with nothing appended and nothing else changed.
    void cancelarUnCalculoLargo()
    {
        // A slowly mixing 100-state cycle: its powers do not repeat for a long time.
        QTemporaryDir dir;
        const QString nombre = dir.filePath(QStringLiteral("lenta.pcm"));
        // The file starts with the number of states, followed by one line per row with tabs
        // between the entries.
        QByteArray bytes = "100\r\n";
        for (int i = 0; i < 100; ++i) {
            for (int j = 0; j < 100; ++j) {
                if (j > 0)
                    bytes += '\t';
                // Each state stays with 0.99 or moves to the next with 0.01, so every row sums to
                // 1. The remainder closes the cycle: state 99 moves to state 0.
                bytes += j == i ? "0.99" : j == (i + 1) % 100 ? "0.01" : "0";
            }
            bytes += "\r\n";
        }
        QFile f(nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before the window opens it, so that all the bytes are on disk.
        f.close();
        Destruir();
        Crear({nombre});
        // Confirms that the file was loaded as a complete sheet; otherwise the command below could
        // end early for another reason.
        QVERIFY(ResolverHabilitado());
        Memo()->setPlainText(QStringLiteral("informe"));

        bool visto = false;
        QTimer sondeo;
        connect(&sondeo, &QTimer::timeout, this, [&] {
            auto* progreso = ventana->findChild<QProgressDialog*>(QStringLiteral("Progreso"));
            // The timer goes on firing after the click, so the flag limits it to a single press of
            // Cancel.
            if (progreso && progreso->isVisible() && !visto) {
                visto = true;
                auto* boton = progreso->findChild<QPushButton*>();
                QCOMPARE(boton->text(), QStringLiteral("Cancelar"));
                boton->click();
            }
        });
        // Started before the command because trigger() returns only when the command is over; the
        // timer has to fire during the wait.
        sondeo.start(50);
        guion->respuestas = QStringList{"100000000"};
        De("Matriz1")->trigger();
        sondeo.stop();

        QVERIFY(visto);
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("informe"));
        QVERIFY(!ventana->Documento().HaySolucion);
        QVERIFY(!De("TBCopiar")->isEnabled());

        // The next command runs normally.
        De("ClasificacindelaCadenadeMarkov1")->trigger();
        QVERIFY(ventana->Documento().HaySolucion);
    }

    void separadorDelLocale()
    {
        Destruir();
        // The window takes its decimal separator when it is created. The default goes back to C
        // straight afterwards, which keeps the other tests unaffected and shows that the window
        // holds on to the comma.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        Crear();
        QLocale::setDefault(QLocale::c());
        // The second cell has a point on purpose: this window reads both separators, while its
        // report is written with commas throughout.
        LlenarHoja({{"0,5", "0.5"}, {"0,2", "0,8"}});
        guion->respuestas = QStringList{"2"};
        De("Matriz1")->trigger();
        QCOMPARE(Memo()->toPlainText(),
                 QStringLiteral("Matriz de probabilidades de transición de 2 etapas\n\te1\te2\t\ne1\t0,35\t0,65\t\n"
                                "e2\t0,26\t0,74\t\n"));
    }

    // The "&Análisis" menu follows the sheet as "&Resolver" does, and its
    // items need no classification first.
    void menuAnalisisSegunLaHoja()
    {
        // Answers the number of states that the next command asks for. The sheet starts empty, so
        // it can be filled cell by cell while the menu is watched.
        guion->respuestas.append(QStringLiteral("2"));
        De("TBEstados")->trigger();
        Poner(1, 1, QStringLiteral("1"));
        Poner(2, 1, QStringLiteral("0"));
        Poner(1, 2, QStringLiteral("1/2"));
        QMenu* menu = De<QMenu>("AnalisisMenu");
        // Three of the four cells are filled, and one empty cell is enough to keep the menu
        // disabled.
        QVERIFY(!menu->menuAction()->isEnabled());
        Poner(2, 2, QStringLiteral("1/2"));
        QVERIFY(menu->menuAction()->isEnabled());
        // The table's analyses of this menu, then a separator, the two
        // fraction options (the second waits for the first), "Normalizar
        // filas", "Mostrar el planteamiento", "Fórmulas con parámetros",
        // "Sustituir valores..." and "Intervalos de los parámetros...".
        QList<const quenfor::EntradaAnalisis*> deEsteMenu;
        for (const quenfor::EntradaAnalisis& e : quenfor::TablaAnalisis())
            if (e.menu == quenfor::MenuAnalisis::Analisis)
                deEsteMenu << &e;
        // The 8 are the separator and the seven options listed above. Adding an item to this part
        // of the menu means changing this number, while a new analysis in the table is counted by
        // itself.
        QCOMPARE(menu->actions().size(), deEsteMenu.size() + 8);
        // Only the table's analyses are checked, since one of the options after them starts
        // disabled.
        for (QAction* accion : menu->actions().mid(0, deEsteMenu.size()))
            QVERIFY2(accion->isEnabled(), qPrintable(accion->objectName()));

        // Each that asks nothing appends its report, the same lines as the
        // core's command.
        const quenfor::Hoja hoja = ventana->Hoja();
        QList<QPair<const char*, quenfor::Salida>> casos;
        // Entries with a dialog are left out because nothing is scripted to answer them. The
        // expected reports come from the core with the same sheet, so a new entry that asks
        // nothing is covered without touching the test.
        for (const quenfor::EntradaAnalisis* e : deEsteMenu)
            if (e->dialogo == quenfor::Dialogo::Ninguno)
                casos.append({e->objeto, quenfor::Analizar('.', e->palabra, hoja)});
        QVERIFY(!casos.isEmpty());
        for (const auto& [nombre, salida] : casos) {
            Memo()->clear();
            De(nombre)->trigger();
            QString esperado;
            for (const std::string& linea : salida.lineas)
                esperado += QString::fromStdString(linea) + QLatin1Char('\n');
            QCOMPARE(Memo()->toPlainText(), esperado);
            QVERIFY(SolucionHabilitada());
        }
        QVERIFY(guion->mensajes.isEmpty());

        Poner(2, 2, QString());
        QVERIFY(!menu->menuAction()->isEnabled());
    }

    // Their analyses need probabilities: a negative entry is refused with a
    // message that names its cell, where "&Resolver" still runs.
    void analisisRechazaUnaEntradaNegativa()
    {
        // The first row still sums to 1.5 - 0.5 = 1, so the row check passes and the sign alone
        // causes the refusal.
        LlenarHoja({{"1.5", "-0.5"}, {"0.5", "0.5"}});
        Memo()->setPlainText(QStringLiteral("informe"));
        De("Estructuradelacadena1")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].titulo, QStringLiteral("Error"));
        QCOMPARE(guion->mensajes[0].texto,
                 QStringLiteral("La probabilidad de pasar de e1 a e2 es negativa (-0.5): este análisis necesita que "
                                "todas las probabilidades sean 0 o mayores"));
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("informe"));
        QVERIFY(!ventana->Documento().HaySolucion);

        Clasificar();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY(ventana->Documento().HaySolucion);
    }

    // The initial distribution's dialog: one edit per state of the sheet, the
    // probabilities or a starting state, then the steps.
    void evolucionPorElDialogo()
    {
        LlenarHoja(kEjemplo);
        int estadosVistos = 0;
        guion->dialogo = [&](QDialog& d) {
            auto& dialogo = static_cast<DialogoDistribucion&>(d);
            // Probabilidad gives null for a state past the last one, so asking for the third and
            // then the second tells how many edits the dialog made.
            estadosVistos = dialogo.Probabilidad(3) ? 3 : dialogo.Probabilidad(2) ? 2 : 0;
            dialogo.desdeProbabilidades->setChecked(true);
            dialogo.Probabilidad(1)->setText(QStringLiteral("1/4"));
            dialogo.Probabilidad(2)->setText(QStringLiteral("3/4"));
            dialogo.npasos->setText(QStringLiteral("2"));
            return true;
        };
        De("Evolucindeladistribucin1")->trigger();
        QCOMPARE(guion->dialogosAbiertos, 1);
        QCOMPARE(estadosVistos, 2);
        const quenfor::Hoja hoja = ventana->Hoja();
        const QString repartida = TextoDe(quenfor::Analizar('.', "distribution", hoja, {"1/4", "3/4", "2"}));
        QVERIFY(repartida.startsWith(QStringLiteral("Evolución de la distribución\n")));
        // After one step: 1/4·0.5 + 3/4·0.2 = 0.275 and 1/4·0.5 + 3/4·0.8 = 0.725.
        QVERIFY2(repartida.contains(QStringLiteral("\n1\t0.275\t0.725\t\n")), qPrintable(repartida));
        QCOMPARE(Memo()->toPlainText(), repartida);
        QVERIFY(SolucionHabilitada());

        // From one state; the dialog kept the texts of the last showing.
        QString probabilidadAntes;
        // Only the starting state is filled in. The number of steps is still the 2 from the last
        // showing, which is why the core is called with {"2", "2"}: state, then steps.
        guion->dialogo = [&](QDialog& d) {
            auto& dialogo = static_cast<DialogoDistribucion&>(d);
            probabilidadAntes = dialogo.Probabilidad(2)->text();
            dialogo.desdeEstado->setChecked(true);
            dialogo.estadoInicial->setText(QStringLiteral("2"));
            return true;
        };
        De("Evolucindeladistribucin1")->trigger();
        QCOMPARE(probabilidadAntes, QStringLiteral("3/4"));
        QCOMPARE(Memo()->toPlainText(), repartida + TextoDe(quenfor::Analizar('.', "distribution", hoja, {"2", "2"})));

        // A state past the sheet is reported; Cancel does nothing.
        const QString antes = Memo()->toPlainText();
        // The dialog still has the starting state selected from the showing before, so changing
        // its text is enough to ask for state 3 of 2.
        guion->dialogo = [](QDialog& d) {
            static_cast<DialogoDistribucion&>(d).estadoInicial->setText(QStringLiteral("3"));
            return true;
        };
        De("Evolucindeladistribucin1")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].texto,
                 QStringLiteral("El estado de origen 3 no existe: los estados van de 1 a 2."));
        guion->dialogo = [](QDialog&) { return false; };
        De("Evolucindeladistribucin1")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(Memo()->toPlainText(), antes);
    }

    // The costs' dialog: one edit for the costs, one for the discount, both
    // empty; an empty discount gives the report without it, Cancel nothing,
    // a discount of 1 its message with the report kept.
    void costesConYSinDescuento()
    {
        LlenarHoja(kIrreductible);
        QStringList vistos;
        QString descuento, titulo;
        // The discount is captured by reference: the same function serves three showings, and the
        // test changes the text between them.
        guion->dialogo = [&](QDialog& d) {
            auto& dialogo = static_cast<DialogoCampos&>(d);
            for (const QLineEdit* campo : dialogo.campos)
                vistos << campo->text();
            titulo = dialogo.windowTitle();
            dialogo.campos.at(0)->setText(QStringLiteral("1 0"));
            dialogo.campos.at(1)->setText(descuento);
            return true;
        };
        const quenfor::Hoja hoja = ventana->Hoja();
        De("Costesyrecompensas1")->trigger();
        QCOMPARE(vistos, QStringList({QString(), QString()}));
        QCOMPARE(titulo, QStringLiteral("Costes y recompensas"));
        const QString sin = TextoDe(quenfor::Analizar('.', "costs", hoja, {"1 0"}));
        QCOMPARE(Memo()->toPlainText(), sin);

        Memo()->clear();
        // With discount 1/2, v1 = 1 + 1/2·(0.5·v1 + 0.5·v2) and v2 = 1/2·(0.25·v1 + 0.75·v2). The
        // second gives v2 = v1/5, and then v1 = 1/0.7 = 1.42857 and v2 = 0.285714.
        descuento = QStringLiteral("1/2");
        De("Costesyrecompensas1")->trigger();
        const QString con = Memo()->toPlainText();
        QVERIFY2(con.startsWith(sin) && con.endsWith(QStringLiteral("Desde e1: 1.42857\nDesde e2: 0.285714\n")),
                 qPrintable(con));

        descuento = QStringLiteral("1");
        De("Costesyrecompensas1")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QVERIFY(guion->mensajes[0].texto.startsWith(QStringLiteral("El factor de descuento 1 no vale")));
        guion->dialogo = [](QDialog&) { return false; };
        De("Costesyrecompensas1")->trigger();
        QCOMPARE(Memo()->toPlainText(), con);
        // The refused discount and the cancelled dialog count as showings too, next to the two
        // that gave a report.
        QCOMPARE(guion->dialogosAbiertos, 4);
    }

    // "Agregar estados" asks its groups in an input box titled as the item.
    void agregarEstados()
    {
        LlenarHoja(kIrreductible);
        guion->respuestas << QStringLiteral("1 | 2");
        const auto antes = guion->preguntas.size();
        De("Agregarestados1")->trigger();
        QCOMPARE(guion->preguntas.size(), antes + 1);
        QCOMPARE(guion->preguntas.last().titulo, QStringLiteral("Agregar estados"));
        QCOMPARE(guion->preguntas.last().indicacion, QStringLiteral("Grupos de estados, separados por |"));
        QVERIFY(Memo()->toPlainText().startsWith(QStringLiteral("Agregación de estados\nGrupos: {e1}, {e2}.\n")));
        // One group that leaves e2 out: every state has to belong to a group, so the command ends
        // in a message.
        guion->respuestas << QStringLiteral("1");
        De("Agregarestados1")->trigger();
        QCOMPARE(guion->mensajes.size(), 1);
        QCOMPARE(guion->mensajes[0].texto,
                 QStringLiteral("El estado e2 no está en ningún grupo: cada estado debe estar en un grupo."));
    }

    // The simulation's dialog answers the start, the steps and the options in
    // the order the command takes them; the report is the core's, seed and
    // all, and an empty start or number of steps does nothing.
    void simulacionPorElDialogo()
    {
        LlenarHoja(kEjemplo);
        QString semillaPorOmision;
        guion->dialogo = [&](QDialog& d) {
            auto& dialogo = static_cast<DialogoSimulacion&>(d);
            // Read before it is overwritten, to check the seed offered when the user types none.
            semillaPorOmision = dialogo.semilla->text();
            dialogo.inicio->setText(QStringLiteral("1/2 1/2"));
            dialogo.npasos->setText(QStringLiteral("7"));
            dialogo.trayectorias->setText(QStringLiteral("3"));
            dialogo.semilla->setText(QStringLiteral("11"));
            dialogo.parar->setChecked(true);
            return true;
        };
        De("Simulartrayectorias1")->trigger();
        QCOMPARE(guion->dialogosAbiertos, 1);
        QCOMPARE(semillaPorOmision, QStringLiteral("5489"));
        QString esperado;
        for (const std::string& linea :
             quenfor::Analizar('.', "simulate", ventana->Hoja(), {"1/2 1/2", "7", "3", "11", "1"}).lineas)
            esperado += QString::fromStdString(linea) + QLatin1Char('\n');
        QVERIFY(esperado.contains(QStringLiteral("semilla 11;")));
        QCOMPARE(Memo()->toPlainText(), esperado);
        QVERIFY(SolucionHabilitada());

        // The other fields still hold the last texts, so the empty number of steps alone must end
        // the command, although the dialog is accepted with OK.
        guion->dialogo = [](QDialog& d) {
            static_cast<DialogoSimulacion&>(d).npasos->clear();
            return true;
        };
        De("Simulartrayectorias1")->trigger();
        QVERIFY(guion->mensajes.isEmpty());
        QCOMPARE(Memo()->toPlainText(), esperado);
    }
};

QTEST_MAIN(AnalisisVentanaTest)
#include "AnalisisVentanaTest.moc"
