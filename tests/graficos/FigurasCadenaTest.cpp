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
#include <QTest>

#include <cmath>

using namespace quenfor;

namespace {

Hoja Ejemplo(const char* nombre)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + nombre, hoja);
    return hoja;
}

Hoja DeFilas(const std::vector<std::vector<std::string>>& filas)
{
    Hoja hoja;
    hoja.Redimensionar(static_cast<int>(filas.size()));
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
    try {
        constructor();
    } catch (const Error& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class FigurasCadenaTest : public QObject {
    Q_OBJECT
private slots:
    // Gambler's ruin: e1 and e5 absorbing, e2 … e4 one open class.
    void EstructuraDeLaRuina()
    {
        const Hoja hoja = Ejemplo("ruina.pcm");
        Matriz100 p{};
        std::string mensaje;
        QVERIFY(ValidarEstocastica(hoja, p, '.', mensaje));
        DatosDiagrama datos = DatosDeHoja(hoja, p);
        PonerEstructura(datos, AnalizarEstructura(p, hoja.Estados()));
        QCOMPARE(datos.absorbentes, (std::vector<int>{0, 4}));
        QCOMPARE(datos.clases.size(), std::size_t(3));
        int cerradas = 0;
        for (const ClaseDiagrama& clase : datos.clases) {
            cerradas += clase.cerrada;
            if (!clase.cerrada)
                QCOMPARE(clase.estados, (std::vector<int>{1, 2, 3}));
        }
        QCOMPARE(cerradas, 2);

        const auto diagrama = DiagramaDeHoja(hoja, '.');
        QCOMPARE(diagrama->Clases().size(), std::size_t(3));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(diagrama->Estados()[k].absorbente, k == 0 || k == 4);
    }

    void PeriodoEnElTitulo()
    {
        const auto diagrama = DiagramaDeHoja(Ejemplo("periodica.pcm"), '.');
        QCOMPARE(diagrama->Clases().size(), std::size_t(1));
        QVERIFY2(diagrama->Clases()[0].titulo.contains(QStringLiteral("período 2")),
                 qPrintable(diagrama->Clases()[0].titulo));
    }

    // The plotted points are the numbers the i→j commands report, and the
    // dashed line of p_ij(n) is the steady state of j.
    void PuntosComoLosInformes()
    {
        const Hoja hoja = Ejemplo("marcas3.pcm");
        const DatosGrafica pasoN = GraficaPasoNDeHoja(hoja, '.', "1", "3", "12");
        const DatosGrafica primera = GraficaPrimeraPasadaDeHoja(hoja, '.', "1", "3", "12");
        QCOMPARE(pasoN.primerN, 1);
        QCOMPARE(pasoN.series.at(0).valores.size(), std::size_t(12));
        QCOMPARE(primera.series.at(0).valores.size(), std::size_t(12));
        Analisis analisis('.');
        std::string mensaje;
        QVERIFY(ValidarEstocastica(hoja, analisis.MatrizP(), '.', mensaje));
        for (int n = 1; n <= 12; ++n) {
            QVERIFY(std::abs(pasoN.series[0].valores[n - 1] - analisis.ProbNPasos(3, 1, 3, n)) < 1e-15);
            QVERIFY(std::abs(primera.series[0].valores[n - 1] - analisis.ProbPrimeraPasada(3, 1, 3, n)) < 1e-15);
        }
        QVERIFY(std::abs(pasoN.series[0].estacionario - 2.0 / 9) < 1e-15);
        QVERIFY(std::isnan(primera.series[0].estacionario));
    }

    // Periodic: the distribution never settles, and the dashed lines are the
    // long-run fractions of time it swings around.
    void DistribucionPeriodica()
    {
        const DatosGrafica datos = GraficaDistribucionDeHoja(Ejemplo("periodica.pcm"), '.', "1", "9");
        QCOMPARE(datos.series.size(), std::size_t(4));
        const double esperado[] = {5.0 / 14, 3.0 / 14, 1.0 / 7, 2.0 / 7};
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(datos.series[k].valores.size(), std::size_t(10));
            QVERIFY(std::abs(datos.series[k].estacionario - esperado[k]) < 1e-15);
        }
        QCOMPARE(datos.series[0].valores[0], 1.0);
        QCOMPARE(datos.series[0].valores[1], 0.0);
        QCOMPARE(datos.series[0].nombre, QStringLiteral("e1"));
    }

    void NoSeDibuja_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("celda vacía") << 0 << "Hay celdas vacías";
        QTest::newRow("fila que no suma 1") << 1 << "";
        QTest::newRow("estado fuera de la hoja") << 2 << "El estado de destino 3 no existe";
        QTest::newRow("cero pasos") << 3 << "El número de pasos debe estar entre 1 y";
        QTest::newRow("demasiados pasos") << 4 << "El número de pasos debe estar entre 1 y";
        QTest::newRow("inicio que no es una distribución") << 5 << "";
    }
    void NoSeDibuja()
    {
        QFETCH(int, cual);
        QFETCH(QString, motivo);
        const Hoja buena = DeFilas({{"1/2", "1/2"}, {"1", "0"}});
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

QTEST_MAIN(FigurasCadenaTest)
#include "FigurasCadenaTest.moc"
