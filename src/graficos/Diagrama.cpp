// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Diagrama.h"

#include "graficos/GraphvizLayout.h"
#include "graficos/TrazadoFlechas.h"

#include "base/Errors.h"
#include "problem/NombresEstados.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quenfor {

namespace {

constexpr double kMargen = 12;      // around the picture, points
constexpr double kHolguraNodo = 10; // between a label and its circle
// The widest label a circle takes, in average characters: a long name is
// cut short with "…" rather than blow its circle up over its neighbours.
constexpr double kLetrasEtiqueta = 24;

QString Recortado(const std::string& texto) { return QString::fromStdString(texto).trimmed(); }

QString Numero(double valor, char separador)
{
    QString s = QString::number(valor, 'g', 6);
    if (separador != '.')
        s.replace(QLatin1Char('.'), QLatin1Char(separador));
    return s;
}

QString TituloClase(const ClaseDiagrama& clase, bool absorbente)
{
    if (!clase.cerrada)
        return QStringLiteral("Transitoria");
    if (absorbente)
        return QStringLiteral("Absorbente");
    if (clase.periodo > 1)
        return QStringLiteral("Cerrada, de período %1").arg(clase.periodo);
    return QStringLiteral("Cerrada");
}

// Graphviz sizes a label from its own font tables. A label of Courier
// "x"s, whose every character is 0.6 em wide, reserves a box at least as
// large as our text in our font, whatever font the system has.
struct Reserva {
    std::string texto;
    std::string tamano;
};

Reserva ReservaPara(const QFontMetricsF& metricas, const QString& texto)
{
    const double alto = metricas.height();
    const double tamano = alto / 1.2; // Graphviz's line spacing
    const double ancho = metricas.horizontalAdvance(texto);
    const int letras = std::max(1, static_cast<int>(std::ceil(ancho / (0.6 * tamano))));
    return {std::string(static_cast<std::size_t>(letras), 'x'), GraphvizNumber(tamano)};
}

QPointF Punto(QPointF p) { return {p.x() + kMargen, p.y() + kMargen}; }

} // namespace

DatosDiagrama DatosDeHoja(const Hoja& hoja, const Matriz100& P)
{
    const int n = hoja.Estados();
    DatosDiagrama datos;
    datos.etiquetas.resize(static_cast<std::size_t>(n));
    datos.textos.assign(static_cast<std::size_t>(n), std::vector<std::string>(n));
    datos.P.assign(static_cast<std::size_t>(n), std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        datos.etiquetas[i] = NombreEstado(hoja, i + 1);
        for (int j = 0; j < n; ++j) {
            datos.textos[i][j] = hoja.Celda(j + 1, i + 1);
            datos.P[i][j] = P[i][j];
        }
    }
    return datos;
}

namespace {

// dot: classes as clusters, edges routed as splines with their labels placed
// by the layout. Fills the geometry in `d` and returns the drawing's size.
QSizeF ColocarConDot(DisposicionDiagrama& d, const QFontMetricsF& metricas)
{
    GraphvizGraph grafo;
    grafo.engine = GraphvizGraph::Engine::Dot;
    // Fewer rounds of crossing reduction ("mclimit"): a full 10-state chain
    // in a quarter less time.
    grafo.graphAttributes = {{"rankdir", "LR"},  {"nodesep", "0.3"},      {"ranksep", "0.45"},
                             {"mclimit", "0.3"}, {"fontname", "Courier"}, {"labeljust", "l"}};
    grafo.edgeAttributes = {{"fontname", "Courier"}, {"arrowsize", "0.9"}};
    const int n = static_cast<int>(d.estados.size());
    for (const EstadoColocado& e : d.estados)
        grafo.diameters.push_back(2 * e.radio);

    // Each class is a cluster of its own; its title is reserved like a label.
    // A state goes into the first class that lists it and a class without
    // states gets no box: Graphviz needs disjoint, non-empty clusters.
    std::vector<std::size_t> claseDe; // the class of each cluster
    for (std::size_t k = 0; k < d.clases.size(); ++k) {
        GraphvizGraph::Cluster cluster;
        for (int i = 0; i < n; ++i)
            if (d.estados[i].clase == static_cast<int>(k))
                cluster.nodes.push_back(i);
        if (cluster.nodes.empty())
            continue;
        const Reserva r = ReservaPara(metricas, d.clases[k].titulo);
        cluster.label = {r.texto, r.tamano};
        grafo.clusters.push_back(std::move(cluster));
        claseDe.push_back(k);
    }
    for (const FlechaColocada& flecha : d.flechas) {
        const Reserva r = ReservaPara(metricas, flecha.texto);
        grafo.edges.push_back({flecha.desde, flecha.hasta, {r.texto, r.tamano}});
    }

    const GraphvizLayout colocado = LayOut(grafo);

    for (int i = 0; i < n; ++i)
        d.estados[i].centro = Punto(colocado.nodes[i]);

    for (std::size_t c = 0; c < claseDe.size(); ++c) {
        ClaseColocada& clase = d.clases[claseDe[c]];
        clase.caja = colocado.clusters[c].box.translated(kMargen, kMargen);
        if (const std::optional<QPointF> titulo = colocado.clusters[c].label) {
            const QPointF centro = Punto(*titulo);
            const double alto = metricas.height();
            clase.cajaTitulo =
                QRectF(clase.caja.left() + 4, centro.y() - alto / 2, metricas.horizontalAdvance(clase.titulo), alto);
        }
    }

    for (std::size_t k = 0; k < d.flechas.size(); ++k) {
        FlechaColocada& flecha = d.flechas[k];
        const GraphvizLayout::Edge& arista = colocado.edges[k];
        const EstadoColocado& a = d.estados[flecha.desde];
        const EstadoColocado& b = d.estados[flecha.hasta];
        if (!arista.spline.empty()) {
            const std::vector<QPointF>& s = arista.spline;
            flecha.trazo.moveTo(Punto(s[0]));
            for (std::size_t p = 1; p + 2 < s.size(); p += 3)
                flecha.trazo.cubicTo(Punto(s[p]), Punto(s[p + 1]), Punto(s[p + 2]));
            const QPointF fin = Punto(s.back());
            if (arista.arrowTip) {
                flecha.punta = PuntaFlecha(fin, Punto(*arista.arrowTip));
            } else {
                const QPointF antes = Punto(s[s.size() - 2]);
                flecha.punta = PuntaFlecha(fin - Unitario(fin - antes) * kLargoPunta, fin);
            }
        } else {
            // Graphviz could not route this edge: a straight arrow between the circles.
            const QPointF u = Unitario(b.centro - a.centro);
            const QPointF tip = b.centro - u * b.radio;
            flecha.trazo.moveTo(a.centro + u * a.radio);
            flecha.trazo.lineTo(tip - u * kLargoPunta);
            flecha.punta = PuntaFlecha(tip - u * kLargoPunta, tip);
        }
        const QPointF centro = arista.label ? Punto(*arista.label) : flecha.trazo.pointAtPercent(0.5);
        flecha.cajaTexto = CajaTexto(metricas, centro, flecha.texto);
    }
    return {colocado.width + 2 * kMargen, colocado.height + 2 * kMargen};
}

// neato: the states placed as a spring system of the shown arrows; the
// arrows and their texts are the router's. Returns the drawing's size.
QSizeF ColocarConNeato(DisposicionDiagrama& d, const QFontMetricsF& metricas)
{
    GraphvizGraph grafo;
    grafo.engine = GraphvizGraph::Engine::Neato;
    // No "sep": with overlap removal it makes Graphviz 2.42 crash; the
    // spreading below keeps the circles apart instead.
    grafo.graphAttributes = {{"overlap", "false"}, {"splines", "false"}};
    for (const EstadoColocado& e : d.estados)
        grafo.diameters.push_back(2 * e.radio);
    std::vector<FlechaPorTrazar> porTrazar;
    for (const FlechaColocada& flecha : d.flechas) {
        if (flecha.desde != flecha.hasta)
            grafo.edges.push_back({flecha.desde, flecha.hasta, {}});
        porTrazar.push_back({flecha.desde, flecha.hasta, flecha.texto});
    }
    const std::vector<QPointF> posiciones = LayOut(grafo).nodes;

    // Spread the states until every text finds a free spot (or give up after
    // a few tries: the picture is then only crowded, never wrong).
    std::vector<CirculoEstado> circulos(d.estados.size());
    TrazadoFlechas trazado;
    double escala = 1.6;
    for (int intento = 0; intento < 10; ++intento, escala *= 1.25) {
        for (std::size_t i = 0; i < posiciones.size(); ++i)
            circulos[i] = {posiciones[i] * escala, d.estados[i].radio};
        trazado = TrazarFlechas(circulos, porTrazar, metricas);
        if (trazado.textosLibres)
            break;
    }
    for (std::size_t i = 0; i < d.estados.size(); ++i)
        d.estados[i].centro = circulos[i].centro;
    for (std::size_t k = 0; k < d.flechas.size(); ++k) {
        d.flechas[k].trazo = trazado.flechas[k].trazo;
        d.flechas[k].punta = trazado.flechas[k].punta;
        d.flechas[k].cajaTexto = trazado.flechas[k].cajaTexto;
    }

    QRectF todo;
    for (const EstadoColocado& e : d.estados)
        todo |= QRectF(e.centro.x() - e.radio, e.centro.y() - e.radio, 2 * e.radio, 2 * e.radio);
    for (const FlechaColocada& f : d.flechas)
        todo |= f.trazo.boundingRect() | f.cajaTexto;
    const QPointF mover = QPointF(kMargen, kMargen) - todo.topLeft();
    for (EstadoColocado& e : d.estados)
        e.centro += mover;
    for (FlechaColocada& f : d.flechas) {
        f.trazo.translate(mover);
        f.punta.translate(mover);
        f.cajaTexto.translate(mover);
    }
    return todo.size() + QSizeF(2 * kMargen, 2 * kMargen);
}

} // namespace

DisposicionDiagrama Disponer(const DatosDiagrama& datos, const OpcionesDiagrama& opciones)
{
    const int n = static_cast<int>(datos.etiquetas.size());
    if (n < 1 || static_cast<int>(datos.P.size()) != n || static_cast<int>(datos.textos.size()) != n ||
        std::any_of(datos.P.begin(), datos.P.end(), [n](const auto& f) { return static_cast<int>(f.size()) != n; }) ||
        std::any_of(datos.textos.begin(), datos.textos.end(),
                    [n](const auto& f) { return static_cast<int>(f.size()) != n; }))
        throw EEntradaNoValida("El diagrama necesita una matriz cuadrada con una etiqueta por estado");

    DisposicionDiagrama d;
    d.fuente = opciones.fuente;
    int maximo = 0;
    const std::vector<FlechaElegida> elegidas = ElegirFlechas(datos.P, opciones, d.ocultas, maximo);
    const QFontMetricsF metricas(d.fuente);

    std::vector<bool> absorbente(static_cast<std::size_t>(n), false);
    for (int a : datos.absorbentes)
        if (a >= 0 && a < n)
            absorbente[a] = true;

    d.estados.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        EstadoColocado& e = d.estados[i];
        e.etiqueta = metricas.elidedText(Recortado(datos.etiquetas[i]), Qt::ElideRight,
                                         kLetrasEtiqueta * metricas.averageCharWidth());
        e.absorbente = absorbente[i];
        const double ancho = std::max(metricas.horizontalAdvance(e.etiqueta), metricas.height());
        e.radio = std::max(14.0, ancho / 2 + kHolguraNodo / 2 + (e.absorbente ? 3 : 0));
    }

    int colorSiguiente = 0;
    d.clases.reserve(datos.clases.size());
    for (std::size_t k = 0; k < datos.clases.size(); ++k) {
        const ClaseDiagrama& clase = datos.clases[k];
        const bool absorbe = clase.cerrada && clase.estados.size() == 1 && clase.estados[0] >= 0 &&
                             clase.estados[0] < n && absorbente[clase.estados[0]];
        ClaseColocada colocada;
        colocada.titulo = TituloClase(clase, absorbe);
        colocada.cerrada = clase.cerrada;
        colocada.color = clase.cerrada ? colorSiguiente++ % kColoresClasesCerradas : 0;
        d.clases.push_back(colocada);
        for (int s : clase.estados)
            if (s >= 0 && s < n && d.estados[s].clase < 0)
                d.estados[s].clase = static_cast<int>(k);
    }

    d.flechas.reserve(elegidas.size());
    for (const FlechaElegida& f : elegidas) {
        FlechaColocada flecha;
        flecha.desde = f.desde;
        flecha.hasta = f.hasta;
        flecha.texto = Recortado(datos.textos[f.desde][f.hasta]);
        if (flecha.texto.isEmpty())
            flecha.texto = Numero(datos.P[f.desde][f.hasta], opciones.separador);
        d.flechas.push_back(std::move(flecha));
    }

    d.enCajas = n <= kEstadosDot && static_cast<int>(d.flechas.size()) <= kFlechasDot;
    const QSizeF dibujo = d.enCajas ? ColocarConDot(d, metricas) : ColocarConNeato(d, metricas);
    double ancho = dibujo.width();
    double alto = dibujo.height();

    QStringList notas;
    if (!opciones.notaInicial.isEmpty())
        notas << opciones.notaInicial;
    if (!d.enCajas && !d.clases.empty())
        notas << QStringLiteral("Cada clase cerrada lleva su color; los estados transitorios van en blanco.");
    if (d.ocultas > 0) {
        QString filtro;
        if (maximo > 0)
            filtro = QStringLiteral("Se muestran las %1 flechas más probables de cada estado").arg(maximo);
        if (opciones.umbral > 0)
            filtro += (filtro.isEmpty() ? QStringLiteral("Se muestran las flechas") : QString()) +
                      QStringLiteral(" de probabilidad %1 o mayor").arg(Numero(opciones.umbral, opciones.separador));
        const int total = d.ocultas + static_cast<int>(d.flechas.size());
        notas << QStringLiteral("%1; se ocultan %2 de las %3.").arg(filtro).arg(d.ocultas).arg(total);
    }
    d.nota = notas.join(QLatin1Char(' '));
    if (!d.nota.isEmpty()) {
        ancho = std::max(ancho, 2 * kMargen + std::min(metricas.horizontalAdvance(d.nota), 420.0));
        const QRectF disponible(kMargen, alto, ancho - 2 * kMargen, 1e6);
        const QRectF ocupa = metricas.boundingRect(disponible, Qt::TextWordWrap, d.nota);
        d.cajaNota = QRectF(kMargen, alto - kMargen / 2, disponible.width(), ocupa.height());
        alto = d.cajaNota.bottom() + kMargen;
    }
    d.tamano = QSizeF(ancho, alto);
    return d;
}

} // namespace quenfor
