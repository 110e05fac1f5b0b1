// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The pictures of a sheet: the classification reaches the diagram, the
// plots hold the analyses' numbers, and a sheet that cannot be drawn says
// why in Spanish.
#include "figuras/FigurasCadena.h"

#include "base/Errors.h"
#include "markov/Analisis.h"
#include "problem/ProblemFile.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace quenfor;

namespace {

// The name may carry a subfolder, as in parametros/ruina-p.pcm, since it is only joined to
// QUENFOR_EXAMPLES with a slash.
Hoja Ejemplo(const char* nombre)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + nombre, hoja);
    return hoja;
}

// Builds a sheet straight from cell texts, with as many states as there are rows. The texts go in
// as typed, so a test can plant blanks, fractions, parameters or unreadable cells. Each row should
// hold as many texts as there are rows, because nothing here checks it.
Hoja DeFilas(const std::vector<std::vector<std::string>>& filas)
{
    Hoja hoja;
    hoja.Redimensionar(static_cast<int>(filas.size()));
    // PonerCelda takes the column first and then the row, both shifted by one from the vector's
    // indices: filas[0][1] goes to column 2, row 1.
    hoja.RotularMatriz();
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (std::size_t j = 0; j < filas[i].size(); ++j)
            hoja.PonerCelda(static_cast<int>(j) + 1, static_cast<int>(i) + 1, filas[i][j]);
    return hoja;
}

// The message a builder throws, or "" when it draws.
template <typename Constructor>
QString Motivo(Constructor&& constructor)
{
    // Only the library's Error becomes a message. Any other exception passes through and reaches
    // the test itself, so it is not mistaken for a refusal to draw.
    try {
        constructor();
    } catch (const Error& error) {
        // fromStdString reads the bytes as UTF-8, which keeps the accents of the Spanish messages
        // comparable with the literals in the tests.
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

// Qt Test runs the private slots one by one. A slot ending in _data fills a table first, and its
// namesake then runs once per row, fetching the columns by name. Most tests go from a sheet
// through one of the ...DeHoja builders and check the numbers in the resulting picture data; the
// refusal tests check the start of the thrown message instead.
class FigurasCadenaTest : public QObject {
    Q_OBJECT
private slots:
    // Gambler's ruin: e1 and e5 absorbing, e2 … e4 one open class.
    void EstructuraDeLaRuina()
    {
        const Hoja hoja = Ejemplo("ruina.pcm");
        Matriz100 p{};
        std::string mensaje;
        // The validation also fills p with the numeric matrix, so it has to come before the two
        // calls that read p.
        QVERIFY(ValidarEstocastica(hoja, p, '.', mensaje));
        DatosDiagrama datos = DatosDeHoja(hoja, p);
        PonerEstructura(datos, AnalizarEstructura(p, hoja.Estados()));
        // States are counted from 0 in the diagram's data: e1 and e5 are 0 and 4, and the open
        // class e2, e3, e4 is 1, 2, 3.
        QCOMPARE(datos.absorbentes, (std::vector<int>{0, 4}));
        QCOMPARE(datos.clases.size(), std::size_t(3));
        int cerradas = 0;
        for (const ClaseDiagrama& clase : datos.clases) {
            cerradas += clase.cerrada;
            if (!clase.cerrada)
                QCOMPARE(clase.estados, (std::vector<int>{1, 2, 3}));
        }
        // Three classes of which two are closed leave exactly one open, so the comparison inside
        // the loop has run once and was not skipped.
        QCOMPARE(cerradas, 2);

        // DiagramaDeHoja takes only the sheet, so this checks that the structure put together by
        // hand above also arrives when one call does it all.
        const auto diagrama = DiagramaDeHoja(hoja, '.');
        QCOMPARE(diagrama->Clases().size(), std::size_t(3));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(diagrama->Estados()[k].absorbente, k == 0 || k == 4);
    }

    void PeriodoEnElTitulo()
    {
        const auto diagrama = DiagramaDeHoja(Ejemplo("periodica.pcm"), '.');
        // An irreducible chain is a single class, so the period can only be shown in the title of
        // class 0.
        QCOMPARE(diagrama->Clases().size(), std::size_t(1));
        QVERIFY2(diagrama->Clases()[0].titulo.contains(QStringLiteral("período 2")),
                 qPrintable(diagrama->Clases()[0].titulo));
    }

    // The plotted points are the numbers the i→j commands report, bit for
    // bit, and the dashed line of p_ij(n) is the steady state of j.
    void PuntosComoLosInformes_data()
    {
        QTest::addColumn<QString>("ejemplo");
        // i and j are state numbers counted from 1, as a person types them, and pasos is the last
        // step plotted.
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<int>("pasos");
        QTest::newRow("marcas3, 1→3") << "marcas3.pcm" << 1 << 3 << 60;
        QTest::newRow("periódica, 1→3") << "periodica.pcm" << 1 << 3 << 40;
        QTest::newRow("paseo10, 10→1") << "paseo10.pcm" << 10 << 1 << 150;
        QTest::newRow("ruina, 3→1") << "ruina.pcm" << 3 << 1 << 30;
    }
    void PuntosComoLosInformes()
    {
        QFETCH(QString, ejemplo);
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(int, pasos);
        const Hoja hoja = Ejemplo(ejemplo.toStdString().c_str());
        // The chart builders take states and steps as text, while the analysis called below takes
        // the same values as integers.
        const std::string ei = std::to_string(i), ej = std::to_string(j), n = std::to_string(pasos);
        const DatosGrafica pasoN = GraficaPasoNDeHoja(hoja, '.', ei, ej, n);
        const DatosGrafica primera = GraficaPrimeraPasadaDeHoja(hoja, '.', ei, ej, n);
        // The first point is step 1, so step k is found at valores[k - 1] in both series.
        QCOMPARE(pasoN.primerN, 1);
        QCOMPARE(pasoN.series.at(0).valores.size(), std::size_t(pasos));
        QCOMPARE(primera.series.at(0).valores.size(), std::size_t(pasos));
        Analisis analisis('.');
        std::string mensaje;
        // The sheet is read into the analysis object's own matrix. ProbNPasos and
        // ProbPrimeraPasada take only sizes and indices, so the matrix must be in place before
        // they are called.
        QVERIFY(ValidarEstocastica(hoja, analisis.MatrizP(), '.', mensaje));
        const int m = hoja.Estados();
        for (int k = 1; k <= pasos; ++k) {
            const double p = analisis.ProbNPasos(m, i, j, k), f = analisis.ProbPrimeraPasada(m, i, j, k);
            // The bytes are compared because QCOMPARE on doubles accepts a small relative
            // difference, and == would take 0.0 and -0.0 as equal. The failing row prints the step
            // k.
            QVERIFY2(std::memcmp(&pasoN.series[0].valores[k - 1], &p, sizeof p) == 0, qPrintable(QString::number(k)));
            QVERIFY2(std::memcmp(&primera.series[0].valores[k - 1], &f, sizeof f) == 0, qPrintable(QString::number(k)));
        }
        // NaN marks a series with no dashed line, as first-passage probabilities have no steady
        // state to approach. It needs isnan, since NaN is not equal even to itself.
        QVERIFY(std::isnan(primera.series[0].estacionario));
    }

    void LineaDelEstadoEstable()
    {
        const DatosGrafica pasoN = GraficaPasoNDeHoja(Ejemplo("marcas3.pcm"), '.', "1", "3", "12");
        // The line depends on the destination only: 2/9 is the long-run share of e3, not of the
        // starting state e1.
        QVERIFY(std::abs(pasoN.series[0].estacionario - 2.0 / 9) < 1e-15);
    }

    // Periodic: the distribution never settles, and the dashed lines are the
    // long-run fractions of time it swings around.
    void DistribucionPeriodica()
    {
        // The start is given here as a single state, e1, and the last step is 9. One series comes
        // back for each of the four states.
        const DatosGrafica datos = GraficaDistribucionDeHoja(Ejemplo("periodica.pcm"), '.', "1", "9");
        QCOMPARE(datos.series.size(), std::size_t(4));
        // Over 14 these are 5, 3, 2 and 4, which add up to 14, as the shares of a whole must.
        const double esperado[] = {5.0 / 14, 3.0 / 14, 1.0 / 7, 2.0 / 7};
        for (int k = 0; k < 4; ++k) {
            // Nine steps give ten values because the distribution at step 0 is plotted too, unlike
            // the i→j charts, which begin at step 1.
            QCOMPARE(datos.series[k].valores.size(), std::size_t(10));
            QVERIFY(std::abs(datos.series[k].estacionario - esperado[k]) < 1e-15);
        }
        // At step 0 all the probability is on e1. With period 2 the chain cannot be back there
        // after one step, so the next value is 0.
        QCOMPARE(datos.series[0].valores[0], 1.0);
        QCOMPARE(datos.series[0].valores[1], 0.0);
        QCOMPARE(datos.series[0].nombre, QStringLiteral("e1"));
    }

    // The eigenvalues as "Autovalores y mezcla" reports them: 1 and -1 of
    // the period-2 chain on the unit circle, 1 and 1 - 1/2 - 1/4 of a
    // two-state chain, its second inside at 0.25 with its dashed circle.
    void AutovaloresEnElDisco()
    {
        const DatosDisco periodica = DiscoAutovaloresDeHoja(Ejemplo("periodica.pcm"), '.');
        QCOMPARE(periodica.valores.size(), std::size_t(4));
        // The order matters as well as the values: the eigenvalue 1 comes first and the others
        // follow it.
        QVERIFY(std::abs(periodica.valores[0] - std::complex<double>(1, 0)) < 1e-12);
        QVERIFY(std::abs(periodica.valores[1] - std::complex<double>(-1, 0)) < 1e-12);
        // segundo is a modulus, not an eigenvalue: for -1 it is 1.
        QVERIFY(std::abs(periodica.segundo - 1) < 1e-12);

        // The trace is 1/2 + 3/4 = 5/4 and one eigenvalue is 1, so the other is 1/4. The comma
        // passed as separator is what makes the legend below read 0,2500.
        const DatosDisco dos = DiscoAutovaloresDeHoja(DeFilas({{"1/2", "1/2"}, {"1/4", "3/4"}}), ',');
        QCOMPARE(dos.valores.size(), std::size_t(2));
        QVERIFY(std::abs(dos.valores[1] - std::complex<double>(0.25, 0)) < 1e-14);
        const Disco disco(dos);
        const QRectF area = disco.AreaDatos();
        // The data area must be square, or the unit circle would come out as an ellipse.
        QVERIFY(std::abs(area.width() - area.height()) < 1e-9);
        // The unit circle fills the square but for a tenth on each side.
        const QPointF uno = disco.Punto(1), arriba = disco.Punto(std::complex<double>(0, 1));
        // The side spans 2.2 units, from -1.1 to 1.1, so one unit measures width / 2.2. With a
        // side of 220 the point 1 lies 100 to the right of the centre.
        QVERIFY(std::abs(uno.x() - (area.center().x() + area.width() / 2.2)) < 1e-9);
        QVERIFY(std::abs(uno.y() - area.center().y()) < 1e-9);
        // Screen y grows downwards, so the point i, which is up in the plane, has the smaller y.
        QVERIFY(std::abs(arriba.y() - (area.center().y() - area.height() / 2.2)) < 1e-9);
        QCOMPARE(disco.Leyenda(), QStringLiteral("Círculo discontinuo: segundo mayor módulo, 0,2500"));
        // Searching the SVG for the words only works while the labels are written as text and not
        // as outlines.
        const QString svg = QString::fromStdString(BytesSvg(disco, QStringLiteral("Autovalores")));
        QVERIFY(svg.contains(QStringLiteral("Autovalores de P en el disco unidad")));
        QVERIFY(svg.contains(QStringLiteral("Parte imaginaria")));
        // One state: only 1, and no second circle to draw.
        QVERIFY(Disco(DiscoAutovaloresDeHoja(DeFilas({{"1"}}), '.')).Leyenda().isEmpty());
        QVERIFY(Motivo([] {
                    DiscoAutovaloresDeHoja(DeFilas({{"1/2", ""}, {"1", "0"}}), '.');
                }).startsWith(QStringLiteral("Hay celdas vacías")));
    }

    // The gambler's ruin with p as the chance of winning a round: from e2,
    // with 1 of 5, the ruin is (q p^4 - q^5) / (p^5 - q^5), q = 1 - p. The
    // curve holds that value exactly (as a double) at the points it samples.
    void RuinaSegunP()
    {
        const std::vector<FormulaRotulada> formulas = FormulasDeHoja(Ejemplo("parametros/ruina-p.pcm"), "absorption");
        QCOMPARE(QString::fromStdString(formulas.front().rotulo), QStringLiteral("Desde e2, acabar en {e1}"));
        // An answer can be asked for by its number, counted from 1, or by its full label. Both
        // must lead to the same curve.
        for (const std::string& respuesta : {std::string("1"), formulas.front().rotulo}) {
            const DatosGrafica d = GraficaParametro(formulas, respuesta, "p", "", ',');
            QCOMPARE(d.titulo, QStringLiteral("Desde e2, acabar en {e1}"));
            QCOMPARE(d.ejeX, QStringLiteral("p"));
            QCOMPARE(d.separador, ',');
            QCOMPARE(d.series.size(), std::size_t{1});
            // The samples are m / (kMuestrasParametro + 1) for m from 1 to kMuestrasParametro, so
            // the ends 0 and 1 are left out.
            QCOMPARE(d.abscisas.size(), std::size_t{kMuestrasParametro});
            QCOMPARE(d.series[0].valores.size(), std::size_t{kMuestrasParametro});
            // The closed form divides by p^5 - q^5, which is 0 at p = 1/2, so no m listed here may
            // be half of kMuestrasParametro + 1.
            for (const int m : {1, 67, 100, 134, 200}) {
                mpq_class p(m, kMuestrasParametro + 1);
                // GMP does not reduce a fraction built from two integers, and its rational
                // arithmetic expects reduced operands.
                p.canonicalize();
                const mpq_class q = 1 - p;
                const mpq_class p4 = p * p * p * p, q4 = q * q * q * q;
                // p * p4 is p^5 and q * q4 is q^5. For p = 1/3 and q = 2/3 this is (2 - 32) / (1 -
                // 32) = 30/31: a player who tends to lose is ruined almost surely.
                const mpq_class ruina = (q * p4 - q * q4) / (p * p4 - q * q4);
                QCOMPARE(d.abscisas[static_cast<std::size_t>(m - 1)], p.get_d());
                QCOMPARE(d.series[0].valores[static_cast<std::size_t>(m - 1)], ruina.get_d());
            }
        }
        // By its label: the expected number of steps from e2.
        const DatosGrafica pasos = GraficaParametroDeHoja(Ejemplo("parametros/ruina-p.pcm"), '.', "absorption",
                                                          "Pasos esperados desde e2", "p", "");
        QVERIFY(pasos.titulo.startsWith(QStringLiteral("Pasos esperados desde e2")));
        // From e2, which is not absorbing, at least one step is needed, so a value below 1 could
        // not be an expected time.
        QVERIFY(std::all_of(pasos.series[0].valores.begin(), pasos.series[0].valores.end(),
                            [](double v) { return v >= 1 && std::isfinite(v); }));
    }

    // With two parameters, the one not on the axis takes its given value:
    // from e2 the walk ends in e1 with probability q, whatever p.
    void OtroParametroFijo()
    {
        // From e2 the walk stays with probability 1 - p and leaves with p, so it ends in e1 with
        // p*q / p = q. The p cancels, which makes the curve flat against p and the diagonal
        // against q.
        const Hoja hoja = DeFilas({{"1", "0", "0"}, {"p*q", "1-p", "p*(1-q)"}, {"0", "0", "1"}});
        const DatosGrafica segunP = GraficaParametroDeHoja(hoja, '.', "absorption", "1", "p", "q=1/3");
        QCOMPARE(segunP.titulo, QStringLiteral("Desde e2, acabar en {e1}, con q = 1/3"));
        for (double v : segunP.series[0].valores)
            QCOMPARE(v, mpq_class(1, 3).get_d());
        // A value for the axis' own parameter is not used; a decimal comma is read.
        const DatosGrafica segunQ = GraficaParametroDeHoja(hoja, ',', "absorption", "1", " q ", "p=0,5; q=1/3,");
        // The axis name was passed with spaces around it and comes back trimmed. In the values,
        // the semicolon separates p from q, the comma in 0,5 is a decimal one, and the trailing
        // comma is accepted.
        QCOMPARE(segunQ.ejeX, QStringLiteral("q"));
        // The fixed value is written as an exact reduced fraction, 1/2, however it was typed.
        QCOMPARE(segunQ.titulo, QStringLiteral("Desde e2, acabar en {e1}, con p = 1/2"));
        for (std::size_t k = 0; k < segunQ.abscisas.size(); ++k)
            QCOMPARE(segunQ.series[0].valores[k], segunQ.abscisas[k]);
    }

    // With --domain, the axis runs over the parameter's interval and the
    // other values must lie inside theirs.
    void IntervaloDado()
    {
        // With a between 0 and 10, a/10 and 1 - a/10 stay between 0 and 1. The default interval
        // from 0 to 1 would cover only a tenth of that.
        const Hoja hoja = DeFilas({{"a/10", "1-a/10"}, {"1/2", "1/2"}});
        const DatosGrafica d = GraficaParametroDeHoja(hoja, '.', "steady", "1", "a", "", "a=0..10");
        QCOMPARE(d.abscisas.size(), std::size_t{kMuestrasParametro});
        for (const int m : {1, 100, 200}) {
            // The same inner points as before, stretched to the interval: 10 m /
            // (kMuestrasParametro + 1).
            mpq_class a(10 * m, kMuestrasParametro + 1);
            a.canonicalize();
            QCOMPARE(d.abscisas[static_cast<std::size_t>(m - 1)], a.get_d());
            // Balance: p(e1)·(1 - a/10) = p(e2)/2.
            const mpq_class p1 = 5 / (15 - a);
            QCOMPARE(d.series[0].valores[static_cast<std::size_t>(m - 1)], p1.get_d());
        }
        // Dividing q by 4 keeps the row a distribution for q up to 4, so q = 3, out of the default
        // interval, becomes a proper value.
        const Hoja dos = DeFilas({{"1", "0", "0"}, {"p*q/4", "1-p", "p*(1-q/4)"}, {"0", "0", "1"}});
        QCOMPARE(GraficaParametroDeHoja(dos, '.', "absorption", "1", "p", "q=3", "q=0..4").titulo,
                 QStringLiteral("Desde e2, acabar en {e1}, con q = 3"));
        const QString fuera =
            Motivo([&] { GraficaParametroDeHoja(dos, '.', "absorption", "1", "p", "q=5", "q=0..4"); });
        // The message names both ends and offers the midpoint, 2, as an example of a value that
        // would do.
        QCOMPARE(fuera, QStringLiteral("El valor de q debe estar entre 0 y 4, sin ser ninguno de los dos (como q=2)"));
    }

    void SinCurva_data()
    {
        // cual is the position in the casos list of SinCurva, so a row added here needs its case
        // at the same place there. motivo is only the start of the expected message, and an empty
        // one accepts whatever message is thrown.
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("hoja sin parámetros") << 0 << "Las celdas no tienen parámetros";
        QTest::newRow("análisis sin fórmulas") << 1 << "La orden 'classify' no da respuestas en fórmulas";
        QTest::newRow("análisis que pide datos") << 2 << "La orden 'prob' no da respuestas en fórmulas";
        QTest::newRow("parámetro que no es de la cadena") << 3 << "'r' no es un parámetro de la cadena";
        QTest::newRow("falta el otro valor") << 4 << "Falta el valor del parámetro q";
        // 99 is taken as an answer's number, while the text of the next row, which is not a
        // number, is looked up among the labels.
        QTest::newRow("respuesta que no existe") << 5 << "La respuesta 99 no existe";
        QTest::newRow("respuesta por un nombre que no es") << 6 << "El análisis no da ninguna respuesta llamada";
        // The case gives q=1, an end of the interval: the ends themselves are refused, not just
        // values beyond them.
        QTest::newRow("valor fuera de (0, 1)") << 7 << "El valor de q debe estar entre 0 y 1";
        QTest::newRow("valor que no es un número") << 8 << "El valor de q ('tres') no se entiende";
        QTest::newRow("valor sin '='") << 9 << "Los valores se escriben como p=2/5,q=1/3: falta '='";
        QTest::newRow("cadena no irreducible") << 10 << "";
        // The case reaches this by passing 1000 as the third argument of FormulasDeHoja. The text
        // is the library's own constant, so rewording it there does not break the row.
        QTest::newRow("fórmulas demasiado largas") << 11 << QString::fromUtf8(kNotaDemasiadoLargo);
        QTest::newRow("celda vacía") << 12 << "Hay celdas vacías";
        QTest::newRow("celda que no se lee") << 13 << "";
    }
    void SinCurva()
    {
        QFETCH(int, cual);
        QFETCH(QString, motivo);
        const Hoja ruina = Ejemplo("parametros/ruina-p.pcm");
        const Hoja dos = DeFilas({{"1", "0", "0"}, {"p*q", "1-p", "p*(1-q)"}, {"0", "0", "1"}});
        // The cases are stored as functions so that only the chosen one runs, inside Motivo, where
        // its exception is caught. Some capture the two sheets by reference, which is fine while
        // both outlive the list.
        const std::vector<std::function<void()>> casos = {
            [] {
                GraficaParametroDeHoja(DeFilas({{"1/2", "1/2"}, {"1", "0"}}), '.', "absorption", "1", "p", "");
            },
            [&] { GraficaParametroDeHoja(ruina, '.', "classify", "1", "p", ""); },
            [&] { GraficaParametroDeHoja(ruina, '.', "prob", "1", "p", ""); },
            [&] { GraficaParametroDeHoja(ruina, '.', "absorption", "1", "r", ""); },
            [&] { GraficaParametroDeHoja(dos, '.', "absorption", "1", "p", ""); },
            [&] { GraficaParametroDeHoja(ruina, '.', "absorption", "99", "p", ""); },
            [&] { GraficaParametroDeHoja(ruina, '.', "absorption", "Desde e9", "p", ""); },
            [&] { GraficaParametroDeHoja(dos, '.', "absorption", "1", "p", "q=1"); },
            [&] { GraficaParametroDeHoja(dos, '.', "absorption", "1", "p", "q=tres"); },
            [&] { GraficaParametroDeHoja(dos, '.', "absorption", "1", "p", "q"); },
            [&] { GraficaParametroDeHoja(ruina, '.', "steady", "1", "p", ""); },
            [&] { FormulasDeHoja(ruina, "absorption", 1000); },
            [] {
                GraficaParametroDeHoja(DeFilas({{"1", ""}, {"p", "1-p"}}), '.', "absorption", "1", "p", "");
            },
            [] {
                GraficaParametroDeHoja(DeFilas({{"1", "0"}, {"p+", "1-p"}}), '.', "absorption", "1", "p", "");
            },
        };
        const QString dicho = Motivo(casos[cual]);
        // This check must stay apart from the next: every text starts with an empty motivo, so
        // without it a case that draws would pass in those rows.
        QVERIFY2(!dicho.isEmpty(), "drawn anyway");
        QVERIFY2(dicho.startsWith(motivo), qPrintable(dicho));
    }

    // The body is below the class, but the declaration has to stay among the private slots for Qt
    // Test to find and run it.
    void PuntasSobreLosCirculosEnCualquierIdioma();

    void NoSeDibuja_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("celda vacía") << 0 << "Hay celdas vacías";
        // The row adds 1/2 + 1/4 = 3/4.
        QTest::newRow("fila que no suma 1") << 1 << "";
        QTest::newRow("estado fuera de la hoja") << 2 << "El estado de destino 3 no existe";
        // This row asks for 0 steps and the next for 10001, one on each side of the range. The
        // expected text stops before the upper limit, so it does not fix that number.
        QTest::newRow("cero pasos") << 3 << "El número de pasos debe estar entre 1 y";
        QTest::newRow("demasiados pasos") << 4 << "El número de pasos debe estar entre 1 y";
        // The start is given as two probabilities, 1/2 and 1/4, which add up to 3/4.
        QTest::newRow("inicio que no es una distribución") << 5 << "";
    }
    void NoSeDibuja()
    {
        QFETCH(int, cual);
        QFETCH(QString, motivo);
        const Hoja buena = DeFilas({{"1/2", "1/2"}, {"1", "0"}});
        // As in SinCurva, the position in this list is the row's cual.
        const std::vector<std::function<void()>> casos = {
            [] {
                DiagramaDeHoja(DeFilas({{"1/2", ""}, {"1", "0"}}), '.');
            },
            [] {
                GraficaDistribucionDeHoja(DeFilas({{"1/2", "1/4"}, {"1", "0"}}), '.', "1", "5");
            },
            [&] { GraficaPasoNDeHoja(buena, '.', "1", "3", "5"); },
            [&] { GraficaPrimeraPasadaDeHoja(buena, '.', "1", "2", "0"); },
            [&] { GraficaPasoNDeHoja(buena, '.', "1", "2", "10001"); },
            [&] { GraficaDistribucionDeHoja(buena, '.', "1/2 1/4", "5"); },
        };
        const QString dicho = Motivo(casos[cual]);
        QVERIFY2(!dicho.isEmpty(), "drawn anyway");
        QVERIFY2(dicho.startsWith(motivo), qPrintable(dicho));
    }
};

// Every arrow of every example ends with its tip on its target's circle,
// whatever the desktop's language: the numbers Graphviz reads and writes
// must not take the locale's decimal comma. The locales are compiled for the
// test into a folder of its own (LOCPATH), so no system setting is needed.
void FigurasCadenaTest::PuntasSobreLosCirculosEnCualquierIdioma()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    // A null locale only asks for the current one. The text is copied at once because later
    // setlocale calls may overwrite the buffer it points to.
    const QString antes = QString::fromLatin1(std::setlocale(LC_ALL, nullptr));
    for (const char* idioma : {"es_ES", "de_DE", "C"}) {
        const QString nombre = QString::fromLatin1(idioma) + QStringLiteral(".UTF-8");
        if (std::strcmp(idioma, "C") != 0) {
            // The output name contains a slash, so localedef writes a folder there instead of
            // adding to the system's locale archive, which would need privileges.
            const int salida = QProcess::execute(
                QStringLiteral("localedef"), {QStringLiteral("-i"), QString::fromLatin1(idioma), QStringLiteral("-f"),
                                              QStringLiteral("UTF-8"), carpeta.filePath(nombre)});
            // execute waits for the program and returns its exit code, or a negative number when
            // it cannot start or crashes, so a machine without localedef is skipped too.
            if (salida != 0)
                QSKIP("localedef cannot compile the locales here (scripts/setup.sh installs them)");
            // The C library looks in LOCPATH when setlocale is called, so it must be set first.
            qputenv("LOCPATH", carpeta.path().toLocal8Bit());
            // setlocale returns null and changes nothing when the locale is not found. Unchecked,
            // the test would go on under the earlier locale and prove nothing about the comma,
            // under which C's strtod reads 12.5 as 12.
            QVERIFY2(std::setlocale(LC_ALL, nombre.toLatin1().constData()), qPrintable(nombre));
        } else {
            std::setlocale(LC_ALL, "C");
        }
        // entryList does not go into subfolders, so the sheets with parameters under parametros,
        // which have no numeric matrix, are not drawn here.
        for (const QString& archivo : QDir(QStringLiteral(QUENFOR_EXAMPLES)).entryList({QStringLiteral("*.pcm")})) {
            const auto diagrama = DiagramaDeHoja(Ejemplo(archivo.toStdString().c_str()), '.');
            for (const FlechaColocada& f : diagrama->Flechas()) {
                // hasta counts from 0, and the message below adds 1 to give the state's usual
                // number.
                const EstadoColocado& destino = diagrama->Estados().at(static_cast<std::size_t>(f.hasta));
                const double distancia =
                    std::hypot(f.punta.at(0).x() - destino.centro.x(), f.punta.at(0).y() - destino.centro.y());
                // The tip should be one radius away from the centre. The margin of 1.5 drawing
                // units leaves room for rounding in the layout, while a coordinate cut at its
                // decimal point could move the tip further.
                QVERIFY2(std::abs(distancia - destino.radio) < 1.5,
                         qPrintable(QStringLiteral("%1, %2: %3→%4, tip %5 from the centre, radius %6")
                                        .arg(nombre, archivo)
                                        .arg(f.desde + 1)
                                        .arg(f.hasta + 1)
                                        .arg(distancia)
                                        .arg(destino.radio)));
            }
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, antes.toLatin1().constData());
    qunsetenv("LOCPATH");
}

// The generated main creates the Qt application before the tests run, which the text measuring and
// drawing need. The moc file is included after it because the Q_OBJECT class is defined in this
// .cpp and not in a header.
QTEST_MAIN(FigurasCadenaTest)
#include "FigurasCadenaTest.moc"
