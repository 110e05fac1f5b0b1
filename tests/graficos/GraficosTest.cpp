// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The pictures, checked in the SVG they become and in the layout's geometry:
// one circle per state, one arrowhead per shown arrow, the typed texts, no
// overlaps, dashed lines at the stationary values.
#include "graficos/Diagrama.h"
#include "graficos/Grafica.h"
#include "graficos/VistaFigura.h"

#include "base/Errors.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMap>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

using namespace quenfor;

namespace {

// Holds the numbers written on the SVG element itself. Transforms on enclosing groups are not
// applied, so comparing a centre with the layout's coordinates needs a drawing written without
// them.
struct Circulo {
    QPointF centro;
    double radio;
};

// What a test reads back from an SVG: circles, filled closed paths with
// three corners and no outline (arrowheads), texts, and the y of every
// horizontal dashed line.
struct Svg {
    QList<Circulo> circulos;
    // Only the count is kept. The tip positions are not read back from the SVG.
    int puntas = 0;
    QStringList textos;
    // Kept in the order the SVG draws them. The tests index this list, so the plot has to draw its
    // stationary lines in series order.
    QList<double> discontinuas;
    QList<QPolygonF> lineas; // solid polylines of three points or more
};

// Reads in one pass, carrying the styles inherited from the open groups. On malformed XML the loop
// ends, a warning is printed and whatever was read so far is returned, so it is the caller's
// counts that fail.
Svg LeerSvg(const std::string& bytes)
{
    Svg svg;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    // A stack with one entry per open group. The empty map at the bottom keeps last() valid for
    // elements outside any group.
    QList<QMap<QString, QString>> estilos{{}};
    const QStringList heredados{"fill", "stroke", "stroke-dasharray"};
    auto estilo = [&](const QString& clave) { return estilos.last().value(clave); };
    while (!xml.atEnd()) {
        xml.readNext();
        // Pops what the matching start tag pushed. A self-closed group also reports both a start
        // and an end, so the stack stays balanced.
        if (xml.isEndElement() && xml.name() == u"g")
            estilos.removeLast();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"g") {
            // Starts from a copy of the parent's style, so an attribute the group does not set
            // keeps the value inherited from outside.
            QMap<QString, QString> nuevo = estilos.last();
            for (const QString& clave : heredados)
                if (a.hasAttribute(clave))
                    nuevo[clave] = a.value(clave).toString();
            estilos.append(nuevo);
        } else if (xml.name() == u"circle") {
            svg.circulos.append({{a.value("cx").toDouble(), a.value("cy").toDouble()}, a.value("r").toDouble()});
        } else if (xml.name() == u"ellipse") {
            // Takes rx as the radius and ignores ry, so an ellipse is read as if it were round.
            svg.circulos.append({{a.value("cx").toDouble(), a.value("cy").toDouble()}, a.value("rx").toDouble()});
        } else if (xml.name() == u"path") {
            const QString d = a.value("d").toString();
            // Fill and stroke come from the enclosing groups, not from the path's own attributes.
            // Three L commands after the initial move mean a triangle whose last side is written
            // back to its start.
            if (estilo("stroke") == "none" && estilo("fill") != "none" && d.count('L') == 3 && d.count('C') == 0)
                ++svg.puntas;
        } else if (xml.name() == u"polyline") {
            const QStringList puntos = a.value("points").toString().split(' ', Qt::SkipEmptyParts);
            // A dashed polyline never reaches the solid branch: if it slopes or has more than two
            // points it is dropped. The two y values are compared as text, so they must be written
            // identically.
            if (!estilo("stroke-dasharray").isEmpty()) {
                if (puntos.size() == 2 && puntos[0].section(',', 1) == puntos[1].section(',', 1))
                    svg.discontinuas.append(puntos[0].section(',', 1).toDouble());
            } else if (puntos.size() >= 3) {
                QPolygonF linea;
                for (const QString& p : puntos)
                    linea.append({p.section(',', 0, 0).toDouble(), p.section(',', 1).toDouble()});
                svg.lineas.append(linea);
            }
        } else if (xml.name() == u"text") {
            // readElementText moves the reader on to the closing tag of the text. A child element
            // inside it would raise an XML error and end the loop.
            svg.textos.append(xml.readElementText());
        }
    }
    if (xml.hasError())
        qWarning() << xml.errorString();
    return svg;
}

// The SVG writes six significant digits.
bool Cerca(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 0.01; }
// An absolute tolerance that fits six digits: 1234.567 is written 1234.57, and a coordinate below
// 10000 is off by at most 0.005. Larger coordinates could miss by more than 0.01.
bool Cerca(double a, double b) { return std::abs(a - b) < 0.01; }

// True when the point of the box nearest to the centre lies inside the circle. For a box from (0,
// 0) to (10, 10) and a circle at (13, 5) of radius 4, that point is (10, 5), at distance 3, so
// they collide. Touching exactly does not count.
bool ChocaConCirculo(const QRectF& caja, const EstadoColocado& e)
{
    // clamp needs left <= right and top <= bottom, so the box must be normalized. A centre inside
    // the box is its own nearest point, which gives distance 0 and a collision.
    const double x = std::clamp(e.centro.x(), caja.left(), caja.right());
    const double y = std::clamp(e.centro.y(), caja.top(), caja.bottom());
    return std::hypot(e.centro.x() - x, e.centro.y() - y) < e.radio;
}

// A sheet read from the examples folder, with its validated matrix.
DatosDiagrama DatosDelEjemplo(const QString& archivo, Hoja& hoja)
{
    // QUENFOR_EXAMPLES has to be a string literal, because the preprocessor output joins it to
    // "/%1" inside QStringLiteral.
    LeerProblema(QStringLiteral(QUENFOR_EXAMPLES "/%1").arg(archivo).toStdString(), hoja);
    Matriz100 P{};
    std::string mensaje;
    // QVERIFY would not compile here, since it returns without a value. qFatal ends the whole test
    // program, not just the current row.
    if (!ValidarMatriz(hoja, P, ',', mensaje))
        qFatal("%s: %s", qPrintable(archivo), mensaje.c_str());
    return DatosDeHoja(hoja, P);
}

// "C 1 2 /2 | T 3 4": classes, closed (C) or transient (T), states counted
// from 1, an optional period after "/". A closed class of one state whose
// p_ii is 1 is absorbing.
void PonerClases(DatosDiagrama& datos, const QString& clases)
{
    // An empty string yields no pieces and leaves the classes as they were, which is how a row
    // asks for a diagram without classes. Each piece needs its letter, because partes[0] is read
    // unconditionally.
    for (const QString& texto : clases.split('|', Qt::SkipEmptyParts)) {
        ClaseDiagrama clase;
        const QStringList partes = texto.split(' ', Qt::SkipEmptyParts);
        clase.cerrada = partes[0] == "C";
        // With "C 1 2 /2" this gives states 0 and 1 and period 2. Without a "/" the period keeps
        // the struct's default.
        for (const QString& p : partes.mid(1)) {
            if (p.startsWith('/'))
                clase.periodo = p.mid(1).toInt();
            else
                clase.estados.push_back(p.toInt() - 1);
        }
        // Reads the matrix, so datos.P must be filled before the classes are set. The comparison
        // with 1 is exact.
        if (clase.cerrada && clase.estados.size() == 1 && datos.P[clase.estados[0]][clase.estados[0]] == 1)
            datos.absorbentes.push_back(clase.estados[0]);
        datos.clases.push_back(clase);
    }
}

// Builds a chain with labels e1, e2, … and no classes. The texts are what QString::number gives,
// with a point and six significant digits, so 1/30 becomes "0.0333333".
DatosDiagrama DatosDe(const std::vector<std::vector<double>>& P)
{
    DatosDiagrama datos;
    datos.P = P;
    for (std::size_t i = 0; i < P.size(); ++i) {
        datos.etiquetas.push_back("e" + std::to_string(i + 1));
        datos.textos.emplace_back();
        for (double p : P[i])
            datos.textos.back().push_back(QString::number(p).toStdString());
    }
    return datos;
}

// What every diagram must satisfy: one circle per state and one arrowhead
// per shown arrow in its SVG, the labels and probabilities as typed, no two
// circles overlapping, no probability over a circle or another probability,
// everything inside the picture.
void ComprobarDiagrama(const DatosDiagrama& datos)
{
    // The checks below are made in a helper: one that fails returns from here to the test slot,
    // which would carry on. Both callers therefore make this call their last statement.
    const int n = static_cast<int>(datos.etiquetas.size());
    const Diagrama diagrama(datos);
    const Svg svg = LeerSvg(BytesSvg(diagrama, ""));

    // The reader collects every circle and ellipse, so a decoration drawn as a second circle would
    // break this count.
    QCOMPARE(svg.circulos.size(), n);
    QCOMPARE(svg.puntas, static_cast<int>(diagrama.Flechas().size()));
    const QRectF pagina(QPointF(0, 0), diagrama.TamanoNatural());
    for (int i = 0; i < svg.circulos.size(); ++i) {
        const Circulo& c = svg.circulos[i];
        QVERIFY(pagina.contains(QRectF(c.centro - QPointF(c.radio, c.radio), QSizeF(2 * c.radio, 2 * c.radio))));
        for (int j = i + 1; j < svg.circulos.size(); ++j) {
            const QPointF d = c.centro - svg.circulos[j].centro;
            // Circles may touch, since a distance equal to the two radii passes.
            QVERIFY2(std::hypot(d.x(), d.y()) >= c.radio + svg.circulos[j].radio,
                     qPrintable(QStringLiteral("circles %1 and %2 overlap").arg(i).arg(j)));
        }
    }

    // Every state's label and every shown probability as typed, each written once.
    QStringList esperados;
    for (int i = 0; i < n; ++i) {
        const QString etiqueta = QString::fromStdString(datos.etiquetas[i]).trimmed();
        QCOMPARE(diagrama.Estados()[i].etiqueta, etiqueta);
        esperados << etiqueta;
    }
    // Positive entries minus hidden arrows must equal the arrows placed. A full matrix of 30
    // states has 900 positive entries, so shown and hidden must add up to 900 however many are
    // dropped.
    int mostradas = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            mostradas += datos.P[i][j] > 0;
    mostradas -= diagrama.FlechasOcultas();
    QCOMPARE(static_cast<int>(diagrama.Flechas().size()), mostradas);
    for (const FlechaColocada& f : diagrama.Flechas()) {
        QCOMPARE(f.texto, QString::fromStdString(datos.textos[f.desde][f.hasta]).trimmed());
        esperados << f.texto;
    }
    // Each expected text removes one occurrence, so two arrows marked 0.5 need 0.5 written twice.
    // What remains, such as class titles or the note, is not an error.
    QStringList escritos = svg.textos;
    for (const QString& t : esperados)
        QVERIFY2(escritos.removeOne(t), qPrintable(t));

    const auto& flechas = diagrama.Flechas();
    // These boxes come from the layout rather than from the SVG. Boxes that merely share an edge
    // do not intersect for QRectF.
    for (std::size_t k = 0; k < flechas.size(); ++k) {
        QVERIFY(pagina.contains(flechas[k].cajaTexto));
        for (const EstadoColocado& e : diagrama.Estados())
            QVERIFY2(!ChocaConCirculo(flechas[k].cajaTexto, e), qPrintable(flechas[k].texto + " over " + e.etiqueta));
        for (std::size_t m = k + 1; m < flechas.size(); ++m)
            QVERIFY2(!flechas[k].cajaTexto.intersects(flechas[m].cajaTexto),
                     qPrintable(QStringLiteral("texts of arrows %1 and %2").arg(k).arg(m)));
    }
    // The note must be empty exactly when there is nothing to explain: no arrow hidden, and the
    // classes either drawn in boxes or not given. Classes that could not be boxed therefore
    // require a note.
    QCOMPARE(diagrama.Nota().isEmpty(),
             diagrama.FlechasOcultas() == 0 && (diagrama.ClasesEnCajas() || datos.clases.empty()));
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. The class has no fields, so no test depends on what another
// one left behind.
class GraficosTest : public QObject {
    Q_OBJECT

private slots:
    void diagramaDeLosEjemplos_data();
    void diagramaDeLosEjemplos();
    void diagramasRaros_data();
    void diagramasRaros();
    void clasesEnCajas();
    void eleccionDeFlechas_data();
    void eleccionDeFlechas();
    void diagramaConDatosMalos();
    void lineasEstacionarias();
    void leyendaConMuchasSeries();
    void graficasDelPrograma();
    void valoresRaros();
    void curvaSobreUnEjeReal();
    void escalaRedonda_data();
    void escalaRedonda();
    void guardarEnCadaFormato();
    void guardarMal();
    void vista();
};

void GraficosTest::diagramaDeLosEjemplos_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("clases");
    // clang-format off
    QTest::newRow("tiempo") << "tiempo.pcm" << "C 1 2";
    QTest::newRow("marcas") << "marcas.pcm" << "C 1 2";
    QTest::newRow("marcas3") << "marcas3.pcm" << "C 1 2 3";
    QTest::newRow("periodica") << "periodica.pcm" << "C 1 2 3 4 /2";
    QTest::newRow("ruina") << "ruina.pcm" << "C 1 | C 5 | T 2 3 4";
    // The same sheet without classes, so the note must be empty unless arrows are hidden.
    QTest::newRow("ruina sin clases") << "ruina.pcm" << "";
    QTest::newRow("paseo10") << "paseo10.pcm" << "C 1 2 3 4 5 6 7 8 9 10";
    // clang-format on
    QString todos = "C";
    // Builds "C 1 2 … 100", a single closed class with every state of the 100-state sheets.
    for (int i = 1; i <= 100; ++i)
        todos += QStringLiteral(" %1").arg(i);
    QTest::newRow("dispersa100") << "dispersa100.pcm" << todos;
    QTest::newRow("densa100") << "densa100.pcm" << todos;
}

void GraficosTest::diagramaDeLosEjemplos()
{
    QFETCH(QString, archivo);
    QFETCH(QString, clases);
    Hoja hoja;
    DatosDiagrama datos = DatosDelEjemplo(archivo, hoja);
    PonerClases(datos, clases);
    // Checks that the typed texts arrive unchanged, blanks included; trimming happens later, in
    // the diagram. Celda takes the column first: labels are in column 0, and p_21, which is
    // textos[1][0], is Celda(1, 2).
    for (int i = 0; i < hoja.Estados(); ++i) {
        QCOMPARE(datos.etiquetas[i], hoja.Celda(0, i + 1));
        for (int j = 0; j < hoja.Estados(); ++j)
            QCOMPARE(datos.textos[i][j], hoja.Celda(j + 1, i + 1));
    }
    ComprobarDiagrama(datos);
}

void GraficosTest::diagramasRaros_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("forma");
    QTest::newRow("un estado") << 1 << "identidad";
    QTest::newRow("40 absorbentes") << 40 << "identidad";
    QTest::newRow("dos ciclos sueltos") << 40 << "ciclos";
    QTest::newRow("camino de 30") << 30 << "camino";
    QTest::newRow("llena de 12") << 12 << "llena";
    QTest::newRow("llena de 30") << 30 << "llena";
}

// Shapes that stress the layouts: no arrows between states, two pieces, a
// long path, every arrow.
void GraficosTest::diagramasRaros()
{
    QFETCH(int, n);
    QFETCH(QString, forma);
    std::vector<std::vector<double>> P(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
        if (forma == "identidad")
            P[i][i] = 1;
        // Two separate rings of n / 2 states. With n = 40, state 19 goes to 20 % 20 + 0 = 0 and
        // state 39 to 40 % 20 + 20 = 20, so neither half reaches the other.
        if (forma == "ciclos")
            P[i][(i + 1) % (n / 2) + (i < n / 2 ? 0 : n / 2)] = 1;
        // The last state has no successor, so min sends it to itself and its row still adds up to
        // 1.
        if (forma == "camino")
            P[i][std::min(i + 1, n - 1)] = 1;
        if (forma == "llena")
            std::fill(P[i].begin(), P[i].end(), 1.0 / n);
    }
    DatosDiagrama datos = DatosDe(P);
    if (forma == "identidad")
        for (int i = 0; i < n; ++i) {
            // The braces fill ClaseDiagrama by position: states, closed, period. Reordering its
            // fields would silently change what this means.
            datos.clases.push_back({{i}, true, 1});
            datos.absorbentes.push_back(i);
        }
    ComprobarDiagrama(datos);
}

void GraficosTest::clasesEnCajas()
{
    Hoja hoja;
    DatosDiagrama datos = DatosDelEjemplo("ruina.pcm", hoja);
    PonerClases(datos, "C 1 | C 5 | T 2 3 4");
    const Diagrama ruina(datos);
    QVERIFY(ruina.ClasesEnCajas());
    const Svg svg = LeerSvg(BytesSvg(ruina, "ruina"));
    // States 1 and 5 form one-state closed classes with p_ii = 1, hence two absorbing titles. The
    // three transient states share one box and one title.
    QCOMPARE(svg.textos.count("Absorbente"), 2);
    QCOMPARE(svg.textos.count("Transitoria"), 1);
    // Placed classes are matched with the given ones by index, so the layout must keep their
    // order.
    for (std::size_t k = 0; k < ruina.Clases().size(); ++k)
        for (int s : datos.clases[k].estados) {
            const EstadoColocado& e = ruina.Estados()[s];
            const QRectF circulo(e.centro - QPointF(e.radio, e.radio), QSizeF(2 * e.radio, 2 * e.radio));
            QVERIFY(ruina.Clases()[k].caja.contains(circulo));
            QCOMPARE(e.absorbente, s == 0 || s == 4);
        }
    QVERIFY(!ruina.Clases()[0].caja.intersects(ruina.Clases()[2].caja));
    QVERIFY(!ruina.Clases()[1].caja.intersects(ruina.Clases()[2].caja));

    DatosDiagrama periodica = DatosDelEjemplo("periodica.pcm", hoja);
    PonerClases(periodica, "C 1 2 3 4 /2");
    QVERIFY(LeerSvg(BytesSvg(Diagrama(periodica), "")).textos.contains("Cerrada, de período 2"));
}

// A maximum of 0 means no cap per state, as the first row shows. The expected texts list arrows as
// tail and head digits, row by row, and the shown and hidden arrows add up to the 7 positive
// entries.
void GraficosTest::eleccionDeFlechas_data()
{
    QTest::addColumn<double>("umbral");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("limite");
    QTest::addColumn<QString>("mostradas");
    QTest::addColumn<int>("ocultas");
    // Rows: 0.5 0.3 0.2 | 0 1 0 | 0.25 0.5 0.25 (zeros are never arrows).
    QTest::newRow("todas") << 0.0 << 0 << 300 << "11 12 13 22 31 32 33" << 0;
    QTest::newRow("umbral") << 0.3 << 0 << 300 << "11 12 22 32" << 3;
    // An arrow equal to the threshold is kept: the two 0.25 stay and only the 0.2 goes.
    QTest::newRow("umbral exacto") << 0.25 << 0 << 300 << "11 12 22 31 32 33" << 1;
    QTest::newRow("la más fuerte") << 0.0 << 1 << 300 << "11 22 32" << 4;
    // Row 3 has 0.5 and two equal 0.25. After the 0.5 one place is left, and the lower column
    // takes it, so 31 stays and 33 goes.
    QTest::newRow("empate en orden de columna") << 0.0 << 2 << 300 << "11 12 22 31 32" << 2;
    QTest::newRow("ambos") << 0.3 << 1 << 300 << "11 22 32" << 4;
    // Seven arrows exceed the limit of 6. The result is that of a cap of two per state, which
    // leaves five arrows; the sixth place is not filled with one more.
    QTest::newRow("límite automático") << 0.0 << 0 << 6 << "11 12 22 31 32" << 2;
    // Exactly as many arrows as the limit is still within it, so nothing is hidden.
    QTest::newRow("límite no alcanzado") << 0.0 << 0 << 7 << "11 12 13 22 31 32 33" << 0;
}

void GraficosTest::eleccionDeFlechas()
{
    QFETCH(double, umbral);
    QFETCH(int, maximo);
    QFETCH(int, limite);
    QFETCH(QString, mostradas);
    QFETCH(int, ocultas);
    OpcionesDiagrama opciones;
    opciones.umbral = umbral;
    opciones.maximoPorEstado = maximo;
    opciones.limiteAutomatico = limite;
    const std::vector<std::vector<double>> P{{0.5, 0.3, 0.2}, {0, 1, 0}, {0.25, 0.5, 0.25}};
    // No valid count is -1, so a hidden count that was never written cannot match the expected one
    // by accident.
    int ocultasHechas = -1, enVigor = -1;
    QStringList hechas;
    for (const FlechaElegida& f : ElegirFlechas(P, opciones, ocultasHechas, enVigor))
        hechas << QStringLiteral("%1%2").arg(f.desde + 1).arg(f.hasta + 1);
    QCOMPARE(hechas.join(' '), mostradas);
    QCOMPARE(ocultasHechas, ocultas);

    // The picture says what it hides.
    const Diagrama diagrama(DatosDe(P), opciones);
    QCOMPARE(diagrama.FlechasOcultas(), ocultas);
    if (ocultas > 0) {
        // The 7 counts the positive entries of P, not its nine cells. The threshold is expected
        // with a decimal comma, hence the replacement below.
        QVERIFY(diagrama.Nota().contains(QStringLiteral("se ocultan %1 de las 7").arg(ocultas)));
        if (umbral > 0)
            QVERIFY(diagrama.Nota().contains(QString::number(umbral).replace('.', ',')));
    }
}

void GraficosTest::diagramaConDatosMalos()
{
    DatosDiagrama vacio;
    QVERIFY_THROWS_EXCEPTION(EEntradaNoValida, Diagrama{vacio});
    DatosDiagrama torcido = DatosDe({{0.5, 0.5}, {1, 0}});
    // The data is valid until this one text is removed, so the exception can come only from the
    // short row.
    torcido.textos[1].pop_back();
    QVERIFY_THROWS_EXCEPTION(EEntradaNoValida, Diagrama{torcido});
    DatosDiagrama sinEtiqueta = DatosDe({{0.5, 0.5}, {1, 0}});
    sinEtiqueta.etiquetas.pop_back();
    QVERIFY_THROWS_EXCEPTION(EEntradaNoValida, Diagrama{sinEtiqueta});

    // Classes that repeat a state, name one outside the chain or name none
    // still give one circle per state.
    DatosDiagrama repetidas = DatosDe({{0.5, 0.5, 0}, {0, 0.5, 0.5}, {0, 0, 1}});
    // State 1 is in the first two classes and stays in the first. States 7 and -1 do not exist,
    // which leaves the second class with nothing of its own, and the last one names state 2 twice.
    repetidas.clases = {{{0, 1}, false, 1}, {{1, 7, -1}, false, 1}, {{}, true, 1}, {{2, 2}, true, 1}};
    const Diagrama conRepetidas(repetidas);
    QCOMPARE(LeerSvg(BytesSvg(conRepetidas, "")).circulos.size(), 3);
    // An empty class keeps its place in the list with an empty box, so the indices still match the
    // input.
    QVERIFY(conRepetidas.Clases()[2].caja.isEmpty());
    QCOMPARE(conRepetidas.Estados()[1].clase, 0);

    // Typed texts keep their form; blanks around them go; a long label gets a wide circle.
    DatosDiagrama datos = DatosDe({{1.0 / 3, 2.0 / 3}, {1, 0}});
    datos.etiquetas = {"Día seco", " Lluvioso y ventoso "};
    // The "0" belongs to a zero probability, which has no arrow, so it is absent from the texts
    // looked for below.
    datos.textos = {{"1/3", " 2/3 "}, {"1,0", "0"}};
    const Diagrama diagrama(datos);
    const QStringList textos = LeerSvg(BytesSvg(diagrama, "")).textos;
    for (const char* t : {"1/3", "2/3", "1,0", "Día seco", "Lluvioso y ventoso"})
        QVERIFY2(textos.contains(t), t);
    const EstadoColocado& largo = diagrama.Estados()[1];
    // The width is measured with the default options' font, the same one the diagram got by being
    // built without options.
    QVERIFY(2 * largo.radio > QFontMetricsF(OpcionesDiagrama().fuente).horizontalAdvance(largo.etiqueta));
}

void GraficosTest::lineasEstacionarias()
{
    DatosGrafica datos;
    datos.titulo = "Distribución";
    for (const auto& [nombre, final, estacionario] :
         {std::tuple{"e1", 0.3, 0.25}, std::tuple{"e2", 0.6, 0.625}, std::tuple{"e3", 0.1, std::nan("")}}) {
        SerieGrafica s;
        s.nombre = nombre;
        // The values swing around final with halving distance: for 0.6 they run 0.7, 0.55, 0.625,
        // … The stationary values differ from those limits, so a dashed line drawn at a series'
        // last value would be caught.
        for (int k = 0; k <= 40; ++k)
            s.valores.push_back(final + 0.1 * std::pow(-0.5, k));
        s.estacionario = estacionario;
        datos.series.push_back(s);
    }
    const Grafica grafica(datos);
    const Svg svg = LeerSvg(BytesSvg(grafica, "plot"));
    // One dashed line per value that settles, and the legend's, which says
    // what they are.
    QCOMPARE(svg.discontinuas.size(), 3);
    QVERIFY(grafica.LeyendaDeDiscontinuas());
    QVERIFY(svg.textos.contains("a la larga"));
    // The series' lines come before the legend's sample. The third series has NaN as its
    // stationary value and draws none, so the three dashed lines are two values plus the legend.
    QVERIFY(Cerca(svg.discontinuas[0], grafica.Punto(0, 0.25).y()));
    QVERIFY(Cerca(svg.discontinuas[1], grafica.Punto(0, 0.625).y()));
    // The values reach 0.7: the axis runs 0 … 0.8, so 0.625 lies 0.625 / 0.8 of the way up.
    const QRectF area = grafica.AreaDatos();
    QCOMPARE(grafica.EscalaY().desde, 0.0);
    QCOMPARE(grafica.EscalaY().hasta, 0.8);
    QVERIFY(Cerca(svg.discontinuas[1], area.bottom() - 0.625 / 0.8 * area.height()));
    for (const char* t : {"e1", "e2", "e3", "0,2", "0,4", "0,8", "40", "n (pasos)"})
        QVERIFY2(svg.textos.contains(t), t);
}

void GraficosTest::leyendaConMuchasSeries()
{
    DatosGrafica datos;
    datos.maximoLeyenda = 4;
    datos.separador = '.';
    // Of the four places in the legend, state 10 takes one by request. The others go to the
    // largest final values: 0.3 at index 5, 0.2 at index 1 and 0.15 at index 3.
    const double finales[] = {0.02, 0.2, 0.05, 0.15, 0.01, 0.3, 0.04, 0.1, 0.03, 0.06, 0.02, 0.02};
    for (int i = 0; i < 12; ++i) {
        SerieGrafica s;
        s.nombre = QStringLiteral("estado %1").arg(i + 1);
        s.valores = {1.0 / 12, finales[i]};
        s.estacionario = finales[i];
        datos.series.push_back(s);
    }
    // The state the chain starts from is named however small its value.
    datos.siempreEnLeyenda = {10};
    const Grafica grafica(datos);
    QCOMPARE(grafica.EnLeyenda(), (std::vector<int>{10, 5, 1, 3}));
    const Svg svg = LeerSvg(BytesSvg(grafica, ""));
    for (int i = 0; i < 12; ++i) {
        const bool nombrado = i == 10 || i == 5 || i == 1 || i == 3;
        QCOMPARE(svg.textos.contains(QStringLiteral("estado %1").arg(i + 1)), nombrado);
        // Series 0 is not named, so its colour stands for the shared grey: the unnamed ones must
        // match it and the named ones must not.
        QCOMPARE(grafica.ColorDe(i) == grafica.ColorDe(0), !nombrado);
    }
    QVERIFY(svg.textos.contains("y otras 8 en gris"));
    QVERIFY(svg.textos.contains("0.3"));
    // Unnamed series keep their dashed lines too: twelve, plus the legend's sample.
    QCOMPARE(svg.discontinuas.size(), 13);
}

void GraficosTest::graficasDelPrograma()
{
    // One row per step and one column per state, so a plotted line is a column. Lluvia is 0, 0.5,
    // 0.5, 0.375.
    const std::vector<std::vector<double>> distribucion{
        {1, 0, 0}, {0.5, 0.5, 0}, {0.25, 0.5, 0.25}, {0.25, 0.375, 0.375}};
    const Grafica conEstacionaria(GraficaDistribucion({"Seco", " Lluvia ", "Nieve"}, distribucion, {0.25, 0.4, 0.35}));
    Svg svg = LeerSvg(BytesSvg(conEstacionaria, ""));
    QCOMPARE(svg.discontinuas.size(), 3 + 1); // and the legend's
    QVERIFY(svg.textos.contains("a la larga"));
    QCOMPARE(svg.lineas.size(), 3);
    for (const char* t :
         {"Seco", "Lluvia", "Nieve", "Distribución de la cadena después de n pasos", "Probabilidad", "0", "3"})
        QVERIFY2(svg.textos.contains(t), t);
    QCOMPARE(svg.lineas[1].size(), 4);
    // Punto takes the step and the value, so this is Lluvia at n = 2.
    QVERIFY(Cerca(svg.lineas[1][2], conEstacionaria.Punto(2, 0.5)));
    // Without a stationary distribution the legend's sample line must go as well, hence 0 and not
    // 1.
    QCOMPARE(LeerSvg(BytesSvg(Grafica(GraficaDistribucion({"a", "b", "c"}, distribucion, {})), "")).discontinuas.size(),
             0);

    // p_ij(n) and f_ij(n) start at n = 1.
    const Grafica p(GraficaPasoN("e1", "e2", {0.5, 0.375, 0.3125, 0.3}, 0.25));
    svg = LeerSvg(BytesSvg(p, ""));
    QCOMPARE(svg.lineas.size(), 1);
    QVERIFY(Cerca(svg.lineas[0].first().x(), p.AreaDatos().left()));
    // The first value belongs to n = 1, not 0, and the check above puts it on the left edge: the
    // axis starts at 1 as well.
    QVERIFY(Cerca(svg.lineas[0].first(), p.Punto(1, 0.5)));
    QCOMPARE(svg.discontinuas.size(), 1 + 1);
    QVERIFY(svg.textos.contains("Probabilidad de ir de e1 a e2 en n pasos"));
    svg = LeerSvg(BytesSvg(Grafica(GraficaPrimeraPasada("e1", "e2", {0.5, 0.25, 0.125})), ""));
    QCOMPARE(svg.discontinuas.size(), 0);
    QVERIFY(svg.textos.contains("Probabilidad de que el tiempo de primera pasada de e1 a e2 sea n pasos"));
}

void GraficosTest::valoresRaros()
{
    // A value that is not a number breaks the line instead of bending it.
    DatosGrafica datos;
    SerieGrafica rota;
    // Four numbers, a gap, three numbers, a gap and one lone number. The lone one makes no line
    // the reader would record, so two lines are expected.
    rota.valores = {0.1, 0.2, 0.3, 0.4, std::nan(""), 0.5, 0.6, 0.7, INFINITY, 0.2};
    datos.series.push_back(rota);
    datos.series.push_back(SerieGrafica{}); // no values at all
    Svg svg = LeerSvg(BytesSvg(Grafica(datos), ""));
    QCOMPARE(svg.lineas.size(), 2);
    QCOMPARE(svg.lineas[0].size(), 4);
    QCOMPARE(svg.lineas[1].size(), 3);
    QVERIFY(LeerSvg(BytesSvg(Grafica(DatosGrafica{}), "")).textos.contains("n (pasos)"));

    // 100,000 steps: a few points per column, the highest and lowest kept.
    DatosGrafica larga;
    SerieGrafica serie;
    // The sine stays between 0.4 and 0.6, so the single values 0.9 and 0.05 are the extremes.
    // Thinning by taking every so many points would lose them.
    for (int n = 0; n < 100000; ++n)
        serie.valores.push_back(n == 54321 ? 0.9 : 0.5 + 0.1 * std::sin(n));
    serie.valores[77777] = 0.05;
    larga.series.push_back(serie);
    const Grafica grafica(larga);
    svg = LeerSvg(BytesSvg(grafica, ""));
    QCOMPARE(svg.lineas.size(), 1);
    QVERIFY(svg.lineas[0].size() <= 4 * (grafica.AreaDatos().width() + 1));
    // SVG y grows downwards, so the top of the bounding box is the highest value and the bottom
    // the lowest.
    QVERIFY(Cerca(svg.lineas[0].boundingRect().top(), grafica.Punto(54321, 0.9).y()));
    QVERIFY(Cerca(svg.lineas[0].boundingRect().bottom(), grafica.Punto(77777, 0.05).y()));
}

// A curve over a real x: the points at their abscissas, the axis named by
// the caller with round ticks over the range, no dots, a gap where a value
// is missing.
void GraficosTest::curvaSobreUnEjeReal()
{
    DatosGrafica datos;
    datos.titulo = "Desde e2, acabar en e1";
    datos.ejeX = "p";
    SerieGrafica curva;
    // Abscissas from 0.01 to 0.99 with the value missing at 0.5, which leaves 49 points on each
    // side. The axis must round outwards to 0 and 1.
    for (int k = 1; k <= 99; ++k) {
        datos.abscisas.push_back(k / 100.0);
        curva.valores.push_back(k == 50 ? std::nan("") : 1 - k / 100.0);
    }
    datos.series.push_back(curva);
    const Grafica grafica(datos);
    QCOMPARE(grafica.EscalaX().desde, 0.0);
    QCOMPARE(grafica.EscalaX().hasta, 1.0);
    QVERIFY(!grafica.ConPuntos());
    const Svg svg = LeerSvg(BytesSvg(grafica, ""));
    for (const char* t : {"p", "0,0", "0,2", "0,8", "1,0", "Desde e2, acabar en e1"})
        QVERIFY2(svg.textos.contains(t), t);
    QVERIFY(!svg.textos.contains("n (pasos)"));
    QVERIFY(svg.circulos.isEmpty());
    QCOMPARE(svg.lineas.size(), 2);
    QCOMPARE(svg.lineas[0].size(), 49);
    // With abscissas given, Punto takes the real x and not the position in the list.
    QVERIFY(Cerca(svg.lineas[0].first(), grafica.Punto(0.01, 0.99)));
    QVERIFY(Cerca(svg.lineas[1].last(), grafica.Punto(0.99, 0.01)));
}

void GraficosTest::escalaRedonda_data()
{
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<int>("marcas");
    QTest::addColumn<bool>("enteros");
    QTest::addColumn<double>("desde");
    QTest::addColumn<double>("hasta");
    QTest::addColumn<double>("paso");
    QTest::newRow("unidad") << 0.0 << 1.0 << 5 << false << 0.0 << 1.0 << 0.2;
    QTest::newRow("pequeña") << 0.0 << 0.037 << 5 << false << 0.0 << 0.04 << 0.01;
    // 1000 / 8 = 125 is raised to the round step 200, giving five intervals; marcas is a target,
    // not an exact count.
    QTest::newRow("pasos") << 0.0 << 1000.0 << 8 << true << 0.0 << 1000.0 << 200.0;
    QTest::newRow("pocos pasos") << 0.0 << 7.0 << 8 << true << 0.0 << 7.0 << 1.0;
    // A range of zero width would give a step of 0, so the scale falls back to 0 … 1.
    QTest::newRow("plana") << 0.0 << 0.0 << 5 << false << 0.0 << 1.0 << 0.2;
    // Both ends move outwards to multiples of the step: -0.3 to -0.4 and 0.5 to 0.6. That makes
    // five intervals although four were asked for.
    QTest::newRow("negativa") << -0.3 << 0.5 << 4 << false << -0.4 << 0.6 << 0.2;
}

void GraficosTest::escalaRedonda()
{
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(int, marcas);
    QFETCH(bool, enteros);
    QFETCH(double, desde);
    QFETCH(double, hasta);
    QFETCH(double, paso);
    const Escala e = EscalaRedonda(minimo, maximo, marcas, enteros);
    // Multiples of steps like 0.2 are not exact in binary. An absolute tolerance also works where
    // the expected value is 0, which a relative one does not.
    QVERIFY(std::abs(e.desde - desde) < 1e-12);
    QVERIFY(std::abs(e.hasta - hasta) < 1e-12);
    QVERIFY(std::abs(e.paso - paso) < 1e-12);
}

void GraficosTest::guardarEnCadaFormato()
{
    QTemporaryDir carpeta;
    const Diagrama diagrama(DatosDe({{0.5, 0.5}, {1, 0}}));
    const QSize natural = diagrama.TamanoNatural().toSize();
    // The format follows the extension whatever its case, as d.PNG shows. Each file is recognized
    // by its first bytes; the P after \x89 is not a hexadecimal digit, so the escape ends where it
    // should.
    for (const auto& [nombre, comienzo] :
         {std::pair{"d.svg", QByteArray("<?xml")}, std::pair{"d.PNG", QByteArray("\x89PNG")},
          std::pair{"d.pdf", QByteArray("%PDF")}}) {
        const QString ruta = carpeta.filePath(nombre);
        GuardarFigura(diagrama, ruta, "Diagrama");
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QVERIFY2(archivo.readAll().startsWith(comienzo), nombre);
    }
    const QImage png(carpeta.filePath("d.PNG"));
    // The PNG has two pixels per natural unit in each direction.
    QCOMPARE(png.size(), (diagrama.TamanoNatural() * 2).toSize());
    QVERIFY(natural.width() > 0);
    // The pixels are the drawing's, bit for bit, through the encoder.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), ImagenDe(diagrama));

    // A picture beyond the pixel budget is drawn smaller, its shape kept.
    const Diagrama enorme(DatosDe(std::vector<std::vector<double>>(60, std::vector<double>(60, 1.0 / 60))));
    QImage reducida;
    const std::string bytes = BytesPng(enorme);
    QVERIFY(reducida.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
    const QSizeF doble = enorme.TamanoNatural() * 2;
    // Guards the test itself: if the full-size image fitted the budget, the checks below would
    // pass without any reduction.
    QVERIFY2(doble.width() * doble.height() > kPixelesPng, "the chain is not large enough to test the budget");
    QVERIFY(reducida.width() * reducida.height() <= kPixelesPng);
    // Both sides must shrink by nearly the same factor. The margin absorbs rounding to whole
    // pixels.
    QVERIFY(std::abs(reducida.width() / doble.width() - reducida.height() / doble.height()) < 0.01);
}

void GraficosTest::guardarMal()
{
    QTemporaryDir carpeta;
    const Diagrama diagrama(DatosDe({{1}}));
    // An extension not supported, no extension, and a bare "svg" without a dot, which is a name
    // and not an extension.
    for (const char* nombre : {"d.jpg", "d", "svg"}) {
        QVERIFY_THROWS_EXCEPTION(EEntradaNoValida, GuardarFigura(diagrama, carpeta.filePath(nombre), ""));
        QVERIFY(!QFile::exists(carpeta.filePath(nombre)));
    }
    // The extension is valid but the folder is missing, so this must be reported as a file error
    // and not as bad input.
    QVERIFY_THROWS_EXCEPTION(EInOutError, GuardarFigura(diagrama, carpeta.filePath("no/existe.svg"), ""));
    // A refused name leaves a file of that name as it was.
    const QString ruta = carpeta.filePath("antes.jpg");
    QFile antes(ruta);
    QVERIFY(antes.open(QIODevice::WriteOnly));
    antes.write("foto");
    antes.close();
    QVERIFY_THROWS_EXCEPTION(EEntradaNoValida, GuardarFigura(diagrama, ruta, ""));
    QVERIFY(antes.open(QIODevice::ReadOnly));
    QCOMPARE(antes.readAll(), QByteArray("foto"));
}

void GraficosTest::vista()
{
    VistaFigura vista;
    vista.setObjectName("VistaDiagrama");
    vista.resize(400, 300);
    vista.Copiar(); // nothing to copy yet: no effect, no crash
    vista.PonerAviso("La matriz no es válida");
    QCOMPARE(vista.Aviso(), QString("La matriz no es válida"));
    QVERIFY(!vista.grab().isNull());

    // The test keeps its own shared pointer, so the raw pointers compared below stay valid.
    auto diagrama = std::make_shared<Diagrama>(DatosDe({{0.5, 0.5}, {1, 0}}));
    vista.PonerFigura(diagrama, "Diagrama");
    QVERIFY(vista.Aviso().isEmpty());
    QCOMPARE(vista.FiguraActual(), diagrama.get());
    QVERIFY(!vista.grab().isNull());

    vista.Copiar();
    QCOMPARE(QApplication::clipboard()->image().size(), ImagenDe(*diagrama).size());

    QTemporaryDir carpeta;
    vista.Guardar(carpeta.filePath("v.svg"));
    QVERIFY(QFile::exists(carpeta.filePath("v.svg")));

    // PDF output lets the printing path run without a physical printer.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(carpeta.filePath("impreso.pdf"));
    vista.Imprimir(printer);
    QFile impreso(carpeta.filePath("impreso.pdf"));
    QVERIFY(impreso.open(QIODevice::ReadOnly));
    QVERIFY(impreso.readAll().startsWith("%PDF"));
    // A diagram is only scaled; a plot fitted into the view is laid out for
    // its room, so its letters keep their size (a point is a point), while
    // saving keeps the plot's own page. Too small a room gets the least page
    // scaled down.
    vista.grab();
    // grab() makes the widget paint itself, so the figure is asked for after a paint and not right
    // after it is set.
    QCOMPARE(vista.FiguraDibujada(), diagrama.get());
    DatosGrafica datos = GraficaPasoN("e1", "e2", {0.5, 0.25, 0.375}, 1.0 / 3);
    datos.fuente.setPointSizeF(11);
    auto grafica = std::make_shared<Grafica>(datos);
    vista.resize(600, 400);
    vista.PonerFigura(grafica, "Grafica");
    vista.grab();
    const auto* dibujada = dynamic_cast<const Grafica*>(vista.FiguraDibujada());
    QVERIFY(dibujada && dibujada != grafica.get());
    // The page is in points, 72 to the inch. At 96 dpi the 600 - 8 = 592 pixels available make a
    // page 444 points wide, and 444 * 96 / 72 gives 592 again.
    const QSizeF puntos = dibujada->TamanoNatural() * vista.logicalDpiX() / 72.0;
    QVERIFY2(std::abs(puntos.width() - (600 - 8)) < 1 && std::abs(puntos.height() - (400 - 8)) < 1,
             qPrintable(QString("%1 x %2").arg(puntos.width()).arg(puntos.height())));
    QCOMPARE(dibujada->Datos().fuente.pointSizeF(), 11.0);
    // Fitting works on a new figure from Redisponer, so the one handed in keeps its page. A room
    // of 10 by 10 is raised to the minimum of 320 by 200.
    QCOMPARE(grafica->TamanoNatural(), datos.tamano);
    QCOMPARE(grafica->Redisponer(QSizeF(10, 10))->TamanoNatural(), QSizeF(320, 200));
    // A fixed zoom ends the fitting, so the view goes back to drawing the very figure it was
    // given.
    vista.PonerZoom(1.0);
    vista.grab();
    QCOMPARE(vista.FiguraDibujada(), grafica.get());
}

// With Qt Widgets linked this creates the QApplication that the fonts, the clipboard and the view
// need. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(GraficosTest)
#include "GraficosTest.moc"
