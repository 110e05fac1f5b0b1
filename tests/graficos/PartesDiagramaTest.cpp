// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The diagram's parts on their own: the Graphviz adapter (clusters and edges
// come back by index), the arrow router over placed circles, and the painter
// drawing a layout it is handed.
#include "graficos/Diagrama.h"
#include "graficos/GraphvizLayout.h"
#include "graficos/TrazadoFlechas.h"

#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include <QFontMetricsF>
#include <QTest>

#include <cmath>

using namespace quenfor;

namespace {

double Distancia(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

QRectF Circulo(QPointF centro, double radio) { return {centro - QPointF(radio, radio), QSizeF(2 * radio, 2 * radio)}; }

bool ChocaConCirculo(const QRectF& caja, QPointF centro, double radio)
{
    const double x = std::clamp(centro.x(), caja.left(), caja.right());
    const double y = std::clamp(centro.y(), caja.top(), caja.bottom());
    return std::hypot(centro.x() - x, centro.y() - y) < radio;
}

// Draws a layout it is given, as the diagram does.
class Pintada : public Figura {
public:
    explicit Pintada(DisposicionDiagrama d) : d_(std::move(d)) {}
    QSizeF TamanoNatural() const override { return d_.tamano; }
    void Dibujar(QPainter& painter) const override { PintarDiagrama(painter, d_); }

private:
    DisposicionDiagrama d_;
};

} // namespace

class PartesDiagramaTest : public QObject {
    Q_OBJECT

private slots:
    void clustersPorIndice();
    void aristasDeDot();
    void clasesConHuecos();
    void trazadoEntreCirculos();
    void trazadoSinSitio();
    void pintorDibujaLoQueRecibe();
};

// Twelve clusters of one node each, listed in the reverse of the nodes'
// order and all with the same title: each box comes back with its own node,
// whatever names Graphviz gives them, and in the same place every time.
void PartesDiagramaTest::clustersPorIndice()
{
    GraphvizGraph grafo;
    const int n = 12;
    grafo.diameters.assign(n, 28);
    for (int k = 0; k < n; ++k)
        grafo.clusters.push_back({{n - 1 - k}, {"xxxxxxxx", "10"}});
    for (int i = 0; i + 1 < n; ++i)
        grafo.edges.push_back({i, i + 1, {"xxx", "10"}});
    const GraphvizLayout hecho = LayOut(grafo);
    // Names interned at other addresses lay out the same.
    std::vector<std::string> relleno(50, std::string(40, 'x'));
    const GraphvizLayout otra = LayOut(grafo);
    for (int k = 0; k < n; ++k)
        QCOMPARE(otra.clusters[k].box, hecho.clusters[k].box);
    QCOMPARE(static_cast<int>(hecho.clusters.size()), n);
    QCOMPARE(static_cast<int>(hecho.nodes.size()), n);
    const QRectF todo(0, 0, hecho.width, hecho.height);
    for (int k = 0; k < n; ++k) {
        const QRectF caja = hecho.clusters[k].box;
        QVERIFY(todo.adjusted(-0.01, -0.01, 0.01, 0.01).contains(caja));
        QVERIFY(hecho.clusters[k].label.has_value());
        for (int i = 0; i < n; ++i)
            QVERIFY2(caja.contains(hecho.nodes[i]) == (i == n - 1 - k),
                     qPrintable(QStringLiteral("cluster %1, node %2").arg(k).arg(i)));
    }
}

// Every edge, a loop among them, comes back routed from its own tail to its
// own head, in the order given, with its label placed.
void PartesDiagramaTest::aristasDeDot()
{
    GraphvizGraph grafo;
    grafo.diameters = {28, 40, 28};
    grafo.graphAttributes = {{"rankdir", "LR"}};
    grafo.edges = {{2, 0, {"xx", "10"}}, {0, 1, {"xxxx", "10"}}, {1, 1, {"x", "10"}}, {1, 2, {"xx", "10"}}};
    const GraphvizLayout hecho = LayOut(grafo);
    QCOMPARE(hecho.edges.size(), grafo.edges.size());
    for (std::size_t k = 0; k < grafo.edges.size(); ++k) {
        const GraphvizLayout::Edge& e = hecho.edges[k];
        const QPointF desde = hecho.nodes[grafo.edges[k].from];
        const QPointF hasta = hecho.nodes[grafo.edges[k].to];
        const double rDesde = grafo.diameters[grafo.edges[k].from] / 2;
        const double rHasta = grafo.diameters[grafo.edges[k].to] / 2;
        QVERIFY(e.spline.size() >= 4 && (e.spline.size() - 1) % 3 == 0);
        QVERIFY2(std::abs(Distancia(e.spline.front(), desde) - rDesde) < 1, qPrintable(QString::number(k)));
        QVERIFY(e.arrowTip.has_value());
        QVERIFY2(std::abs(Distancia(*e.arrowTip, hasta) - rHasta) < 1, qPrintable(QString::number(k)));
        QVERIFY(e.label.has_value());
    }
    // Left to right: 0 before 1 before 2.
    QVERIFY(hecho.nodes[0].x() < hecho.nodes[1].x() && hecho.nodes[1].x() < hecho.nodes[2].x());
}

// A class with no states gets no box and shifts no other class's box.
void PartesDiagramaTest::clasesConHuecos()
{
    Hoja hoja;
    LeerProblema(QUENFOR_EXAMPLES "/ruina.pcm", hoja);
    Matriz100 P{};
    std::string mensaje;
    QVERIFY(ValidarMatriz(hoja, P, ',', mensaje));
    DatosDiagrama datos = DatosDeHoja(hoja, P);
    datos.clases = {{{}, true, 1}, {{0}, true, 1}, {{}, false, 1}, {{1, 2, 3}, false, 1}, {{4}, true, 1}};
    datos.absorbentes = {0, 4};
    const DisposicionDiagrama d = Disponer(datos);
    QVERIFY(d.enCajas);
    QVERIFY(d.clases[0].caja.isEmpty() && d.clases[2].caja.isEmpty());
    for (int k : {1, 3, 4}) {
        for (std::size_t i = 0; i < d.estados.size(); ++i) {
            const EstadoColocado& e = d.estados[i];
            const bool miembro = e.clase == k;
            QVERIFY2(d.clases[k].caja.intersects(Circulo(e.centro, e.radio)) == miembro,
                     qPrintable(QStringLiteral("class %1, state %2").arg(k).arg(i)));
        }
    }
    QCOMPARE(d.clases[1].titulo, QStringLiteral("Absorbente"));
    QCOMPARE(d.clases[4].titulo, QStringLiteral("Absorbente"));
    QVERIFY(d.clases[1].cajaTitulo.intersects(d.clases[1].caja));
    QVERIFY(d.clases[4].cajaTitulo.intersects(d.clases[4].caja));
}

// Two circles with arrows both ways and a loop: each arrow runs from its
// tail's circle to its head's, i→j and j→i bend to opposite sides, and no
// text covers a circle or another text.
void PartesDiagramaTest::trazadoEntreCirculos()
{
    const QFontMetricsF metricas(OpcionesDiagrama().fuente);
    const std::vector<CirculoEstado> circulos{{{0, 0}, 15}, {{120, 0}, 15}};
    const std::vector<FlechaPorTrazar> flechas{{0, 1, "1/3"}, {1, 0, "0,75"}, {0, 0, "2/3"}, {1, 1, "0,25"}};
    const TrazadoFlechas t = TrazarFlechas(circulos, flechas, metricas);
    QVERIFY(t.textosLibres);
    QCOMPARE(t.flechas.size(), flechas.size());
    for (std::size_t k = 0; k < flechas.size(); ++k) {
        const FlechaTrazada& f = t.flechas[k];
        const CirculoEstado& a = circulos[flechas[k].desde];
        const CirculoEstado& b = circulos[flechas[k].hasta];
        QCOMPARE(f.punta.size(), 3);
        QVERIFY2(std::abs(Distancia(f.punta[0], b.centro) - b.radio) < 1.5, qPrintable(QString::number(k)));
        QVERIFY2(std::abs(Distancia(f.trazo.pointAtPercent(0), a.centro) - a.radio) < 1.5,
                 qPrintable(QString::number(k)));
        for (const CirculoEstado& c : circulos)
            QVERIFY(!ChocaConCirculo(f.cajaTexto, c.centro, c.radio));
        for (std::size_t m = k + 1; m < flechas.size(); ++m)
            QVERIFY(!f.cajaTexto.intersects(t.flechas[m].cajaTexto));
        QCOMPARE(f.cajaTexto.width(), metricas.horizontalAdvance(flechas[k].texto));
    }
    const double ida = t.flechas[0].trazo.pointAtPercent(0.5).y();
    const double vuelta = t.flechas[1].trazo.pointAtPercent(0.5).y();
    QVERIFY(ida * vuelta < 0);
}

// Circles on top of each other leave no free spot: the router says so and
// still draws every arrow, its text at the first spot.
void PartesDiagramaTest::trazadoSinSitio()
{
    const QFontMetricsF metricas(OpcionesDiagrama().fuente);
    std::vector<CirculoEstado> circulos;
    for (int i = 0; i < 9; ++i)
        circulos.push_back({{static_cast<double>(i % 3) * 10, static_cast<double>(i / 3) * 10}, 30});
    std::vector<FlechaPorTrazar> flechas;
    for (int i = 0; i < 9; ++i)
        flechas.push_back({i, (i + 4) % 9, "0,123456"});
    const TrazadoFlechas t = TrazarFlechas(circulos, flechas, metricas);
    QVERIFY(!t.textosLibres);
    QCOMPARE(t.flechas.size(), flechas.size());
    for (const FlechaTrazada& f : t.flechas) {
        QVERIFY(!f.trazo.isEmpty());
        QVERIFY(!f.cajaTexto.isEmpty());
    }
}

// The painter draws what it is handed and nothing else: its circles, class
// box title, arrow text and note.
void PartesDiagramaTest::pintorDibujaLoQueRecibe()
{
    DisposicionDiagrama d;
    d.fuente = OpcionesDiagrama().fuente;
    d.tamano = QSizeF(200, 120);
    EstadoColocado a;
    a.centro = {40, 50};
    a.radio = 15;
    a.etiqueta = "A";
    a.clase = 0;
    EstadoColocado b = a;
    b.centro = {140, 50};
    b.etiqueta = "B";
    d.estados = {a, b};
    FlechaColocada f;
    f.desde = 0;
    f.hasta = 1;
    f.texto = "1/2";
    f.trazo.moveTo(55, 50);
    f.trazo.lineTo(116, 50);
    f.punta = PuntaFlecha({116, 50}, {125, 50});
    f.cajaTexto = CajaTexto(QFontMetricsF(d.fuente), {90, 40}, f.texto);
    d.flechas = {f};
    ClaseColocada c;
    c.caja = QRectF(10, 20, 180, 60);
    c.titulo = "Cerrada";
    c.cajaTitulo = QRectF(14, 20, 60, 12);
    c.cerrada = true;
    d.clases = {c};
    d.enCajas = true;
    d.nota = "Nota al pie.";
    d.cajaNota = QRectF(12, 90, 176, 20);
    const QString svg = QString::fromStdString(BytesSvg(Pintada(d), ""));
    for (const char* texto : {">A<", ">B<", ">1/2<", ">Cerrada<", ">Nota al pie.<"})
        QVERIFY2(svg.contains(texto), texto);
    QCOMPARE(svg.count("<circle") + svg.count("<ellipse"), 2);
}

QTEST_MAIN(PartesDiagramaTest)
#include "PartesDiagramaTest.moc"
