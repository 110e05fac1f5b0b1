// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Diagrama.h"

#include "base/Errors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_neato_layout_LTX_library;
}

namespace quenfor {

namespace {

// The layouts are linked in, so the layout never depends on how the
// system's Graphviz plugins are configured.
const lt_symlist_t kPluginsGraphviz[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_neato_layout_LTX_library", &gvplugin_neato_layout_LTX_library},
    {nullptr, nullptr},
};

constexpr double kMargen = 12;      // around the picture, points
constexpr double kHolguraNodo = 10; // between a label and its circle
constexpr double kFlecha = 9;       // arrowhead length
constexpr double kPuntosPorPulgada = 72;

const QColor kColoresCerradas[] = {
    QColor(0xd6, 0xe9, 0xf5), QColor(0xdc, 0xef, 0xd2), QColor(0xfc, 0xe4, 0xc8),
    QColor(0xe8, 0xdc, 0xf2), QColor(0xf6, 0xd6, 0xda), QColor(0xf2, 0xee, 0xc6),
};
const QColor kBordesCerradas[] = {
    QColor(0x3b, 0x7d, 0xb0), QColor(0x4d, 0x8f, 0x3a), QColor(0xc0, 0x70, 0x1c),
    QColor(0x7a, 0x52, 0xa3), QColor(0xb0, 0x3a, 0x4a), QColor(0x9a, 0x8a, 0x1e),
};
constexpr int kNumColores = static_cast<int>(std::size(kColoresCerradas));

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
    return {std::string(static_cast<std::size_t>(letras), 'x'), std::to_string(tamano)};
}

char* C(const char* s) { return const_cast<char*>(s); }
char* C(const std::string& s) { return const_cast<char*>(s.c_str()); }

QPointF Punto(pointf p, const boxf& bb) { return {p.x - bb.LL.x + kMargen, bb.UR.y - p.y + kMargen}; }

QPolygonF Punta(QPointF base, QPointF punta)
{
    const QPointF d = punta - base;
    const double largo = std::hypot(d.x(), d.y());
    if (largo < 1e-9)
        return {};
    const QPointF normal(-d.y() / largo, d.x() / largo);
    const double media = 0.38 * largo;
    return QPolygonF({punta, base + normal * media, base - normal * media});
}

QPointF Unitario(QPointF d)
{
    const double largo = std::hypot(d.x(), d.y());
    return largo < 1e-9 ? QPointF(1, 0) : d / largo;
}

} // namespace

DatosDiagrama DatosDeHoja(const Hoja& hoja, const Matriz100& P)
{
    const int n = hoja.Estados();
    DatosDiagrama datos;
    datos.etiquetas.resize(static_cast<std::size_t>(n));
    datos.textos.assign(static_cast<std::size_t>(n), std::vector<std::string>(n));
    datos.P.assign(static_cast<std::size_t>(n), std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        datos.etiquetas[i] = hoja.Celda(0, i + 1);
        for (int j = 0; j < n; ++j) {
            datos.textos[i][j] = hoja.Celda(j + 1, i + 1);
            datos.P[i][j] = P[i][j];
        }
    }
    return datos;
}

std::vector<FlechaElegida> ElegirFlechas(const std::vector<std::vector<double>>& P, const OpcionesDiagrama& opciones,
                                         int& ocultas, int& maximo)
{
    const int n = static_cast<int>(P.size());
    int total = 0;
    for (const auto& fila : P)
        total += static_cast<int>(std::count_if(fila.begin(), fila.end(), [](double p) { return p > 0; }));
    maximo = opciones.maximoPorEstado;
    if (maximo <= 0 && opciones.umbral <= 0 && total > opciones.limiteAutomatico && n > 0)
        maximo = std::max(1, opciones.limiteAutomatico / n);

    std::vector<FlechaElegida> elegidas;
    std::vector<int> orden(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto& fila = P[i];
        std::iota(orden.begin(), orden.end(), 0);
        // Strongest first; equal ones in column order, so the choice is stable.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return fila[a] > fila[b]; });
        std::vector<int> fila_elegida;
        for (int j : orden) {
            if (!(fila[j] > 0) || fila[j] < opciones.umbral)
                break;
            if (maximo > 0 && static_cast<int>(fila_elegida.size()) >= maximo)
                break;
            fila_elegida.push_back(j);
        }
        std::sort(fila_elegida.begin(), fila_elegida.end());
        for (int j : fila_elegida)
            elegidas.push_back({i, j});
    }
    ocultas = total - static_cast<int>(elegidas.size());
    return elegidas;
}

namespace {

// What both layouts share and fill.
struct Colocacion {
    std::vector<EstadoColocado>& estados;
    std::vector<FlechaColocada>& flechas;
    std::vector<ClaseColocada>& clases;
    const std::vector<ClaseDiagrama>& datosClases;
    const QFontMetricsF& metricas;
};

struct Contexto {
    GVC_t* gvc = nullptr;
    Agraph_t* g = nullptr;
    bool colocado = false;
    std::vector<Agnode_t*> nodos;
    ~Contexto()
    {
        if (colocado)
            gvFreeLayout(gvc, g);
        if (g)
            agclose(g);
        if (gvc)
            gvFreeContext(gvc);
    }
};

// A graph of the states as circles of their radius, ready for attributes.
void AbrirGrafo(Contexto& ctx, const std::vector<EstadoColocado>& estados)
{
    agseterr(AGMAX); // Graphviz's warnings would go to the terminal
    ctx.gvc = gvContextPlugins(kPluginsGraphviz, 0);
    ctx.g = agopen(C("cadena"), Agdirected, nullptr);
    if (!ctx.gvc || !ctx.g)
        throw Error("No se pudo dibujar el diagrama");
    agattr(ctx.g, AGNODE, C("shape"), C("circle"));
    agattr(ctx.g, AGNODE, C("fixedsize"), C("true"));
    agattr(ctx.g, AGNODE, C("label"), C(""));
    Agsym_t* ancho = agattr(ctx.g, AGNODE, C("width"), C("0.5"));
    Agsym_t* alto = agattr(ctx.g, AGNODE, C("height"), C("0.5"));
    ctx.nodos.resize(estados.size());
    for (std::size_t i = 0; i < estados.size(); ++i) {
        ctx.nodos[i] = agnode(ctx.g, C("e" + std::to_string(i)), 1);
        const std::string pulgadas = std::to_string(2 * estados[i].radio / kPuntosPorPulgada);
        agxset(ctx.nodos[i], ancho, C(pulgadas));
        agxset(ctx.nodos[i], alto, C(pulgadas));
    }
}

void Colocar(Contexto& ctx, const char* motor)
{
    if (gvLayout(ctx.gvc, ctx.g, motor) != 0)
        throw Error("No se pudo dibujar el diagrama");
    ctx.colocado = true;
}

QRectF CajaTexto(const QFontMetricsF& metricas, QPointF centro, const QString& texto)
{
    const double ancho = metricas.horizontalAdvance(texto);
    return {centro.x() - ancho / 2, centro.y() - metricas.height() / 2, ancho, metricas.height()};
}

// dot: classes as clusters, edges routed as splines with their labels placed
// by the layout. Returns the size of the drawing.
QSizeF ColocarConDot(Colocacion& c)
{
    Contexto ctx;
    AbrirGrafo(ctx, c.estados);
    Agraph_t* g = ctx.g;
    agattr(g, AGRAPH, C("rankdir"), C("LR"));
    agattr(g, AGRAPH, C("nodesep"), C("0.3"));
    agattr(g, AGRAPH, C("ranksep"), C("0.45"));
    // Fewer rounds of crossing reduction: a full 10-state chain in a
    // quarter less time.
    agattr(g, AGRAPH, C("mclimit"), C("0.3"));
    agattr(g, AGRAPH, C("fontname"), C("Courier"));
    agattr(g, AGRAPH, C("labeljust"), C("l"));
    Agsym_t* gEtiqueta = agattr(g, AGRAPH, C("label"), C(""));
    Agsym_t* gTamano = agattr(g, AGRAPH, C("fontsize"), C("10"));
    Agsym_t* eEtiqueta = agattr(g, AGEDGE, C("label"), C(""));
    agattr(g, AGEDGE, C("fontname"), C("Courier"));
    Agsym_t* eTamano = agattr(g, AGEDGE, C("fontsize"), C("10"));
    agattr(g, AGEDGE, C("arrowsize"), C("0.9"));
    const int n = static_cast<int>(c.estados.size());

    // Each class is a cluster of its own; its title is reserved like a label.
    // A state goes into the first class that lists it and a class without
    // states gets no box: Graphviz needs disjoint, non-empty clusters.
    for (std::size_t k = 0; k < c.clases.size(); ++k) {
        std::vector<Agnode_t*> miembros;
        for (int i = 0; i < n; ++i)
            if (c.estados[i].clase == static_cast<int>(k))
                miembros.push_back(ctx.nodos[i]);
        if (miembros.empty())
            continue;
        Agraph_t* sg = agsubg(g, C("cluster_" + std::to_string(k)), 1);
        const Reserva r = ReservaPara(c.metricas, c.clases[k].titulo);
        agxset(sg, gEtiqueta, C(r.texto));
        agxset(sg, gTamano, C(r.tamano));
        for (Agnode_t* nodo : miembros)
            agsubnode(sg, nodo, 1);
    }

    std::vector<Agedge_t*> aristas;
    aristas.reserve(c.flechas.size());
    for (const FlechaColocada& flecha : c.flechas) {
        Agedge_t* e = agedge(g, ctx.nodos[flecha.desde], ctx.nodos[flecha.hasta], nullptr, 1);
        const Reserva r = ReservaPara(c.metricas, flecha.texto);
        agxset(e, eEtiqueta, C(r.texto));
        agxset(e, eTamano, C(r.tamano));
        aristas.push_back(e);
    }

    Colocar(ctx, "dot");

    const boxf bb = GD_bb(g);
    for (int i = 0; i < n; ++i)
        c.estados[i].centro = Punto(ND_coord(ctx.nodos[i]), bb);

    for (int k = 1; k <= GD_n_cluster(g); ++k) {
        Agraph_t* sg = GD_clust(g)[k];
        ClaseColocada& clase = c.clases[std::stoul(std::string(agnameof(sg)).substr(8))];
        const boxf caja = GD_bb(sg);
        clase.caja = QRectF(Punto(caja.LL, bb), Punto(caja.UR, bb)).normalized();
        if (const textlabel_t* titulo = GD_label(sg)) {
            const QPointF centro = Punto(titulo->pos, bb);
            const double alto = c.metricas.height();
            clase.cajaTitulo =
                QRectF(clase.caja.left() + 4, centro.y() - alto / 2, c.metricas.horizontalAdvance(clase.titulo), alto);
        }
    }

    for (std::size_t k = 0; k < aristas.size(); ++k) {
        FlechaColocada& flecha = c.flechas[k];
        Agedge_t* e = aristas[k];
        const EstadoColocado& a = c.estados[flecha.desde];
        const EstadoColocado& b = c.estados[flecha.hasta];
        const splines* spl = ED_spl(e);
        if (spl && spl->size > 0 && spl->list[0].size >= 4) {
            const bezier& bz = spl->list[0];
            flecha.trazo.moveTo(Punto(bz.list[0], bb));
            for (int p = 1; p + 2 < bz.size; p += 3)
                flecha.trazo.cubicTo(Punto(bz.list[p], bb), Punto(bz.list[p + 1], bb), Punto(bz.list[p + 2], bb));
            const QPointF fin = Punto(bz.list[bz.size - 1], bb);
            if (bz.eflag) {
                flecha.punta = Punta(fin, Punto(bz.ep, bb));
            } else {
                const QPointF antes = Punto(bz.list[bz.size - 2], bb);
                flecha.punta = Punta(fin - Unitario(fin - antes) * kFlecha, fin);
            }
        } else {
            // Graphviz could not route this edge: a straight arrow between the circles.
            const QPointF d = Unitario(b.centro - a.centro);
            const QPointF tip = b.centro - d * b.radio;
            flecha.trazo.moveTo(a.centro + d * a.radio);
            flecha.trazo.lineTo(tip - d * kFlecha);
            flecha.punta = Punta(tip - d * kFlecha, tip);
        }
        QPointF centro = flecha.trazo.pointAtPercent(0.5);
        if (const textlabel_t* etiqueta = ED_label(e); etiqueta && etiqueta->set)
            centro = Punto(etiqueta->pos, bb);
        flecha.cajaTexto = CajaTexto(c.metricas, centro, flecha.texto);
    }
    return {bb.UR.x - bb.LL.x + 2 * kMargen, bb.UR.y - bb.LL.y + 2 * kMargen};
}

bool ChocaConCirculo(const QRectF& caja, const EstadoColocado& e)
{
    const double x = std::clamp(e.centro.x(), caja.left(), caja.right());
    const double y = std::clamp(e.centro.y(), caja.top(), caja.bottom());
    return std::hypot(e.centro.x() - x, e.centro.y() - y) < e.radio + 1;
}

// Draws every arrow between the placed circles, slightly bent so that i→j
// and j→i stay apart, and writes each probability at the first spot along it
// that overlaps no circle and no earlier text. Returns false when some text
// found no free spot.
bool TrazarFlechas(Colocacion& c)
{
    std::vector<QRectF> textos;
    textos.reserve(c.flechas.size());
    bool todas = true;
    const double alto = c.metricas.height();
    struct Opcion {
        QPointF texto;
        QPainterPath trazo;
        QPolygonF punta;
    };
    // Loops first: each has only a few places, beside its own circle.
    std::vector<std::size_t> orden(c.flechas.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::stable_partition(orden.begin(), orden.end(),
                          [&](std::size_t k) { return c.flechas[k].desde == c.flechas[k].hasta; });
    for (std::size_t k : orden) {
        FlechaColocada& flecha = c.flechas[k];
        const EstadoColocado& a = c.estados[flecha.desde];
        const EstadoColocado& b = c.estados[flecha.hasta];
        const double ancho = c.metricas.horizontalAdvance(flecha.texto);
        std::vector<Opcion> opciones;
        if (flecha.desde == flecha.hasta) {
            // A loop above, right of, below or left of the circle, its text beyond it.
            const double r = a.radio;
            for (const QPointF& fuera : {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)}) {
                const QPointF lado(-fuera.y(), fuera.x());
                const QPointF o = a.centro;
                const QPointF fin = o + fuera * (0.8 * r) + lado * (0.6 * r);
                const QPointF c2 = o + fuera * (2.6 * r) + lado * (1.4 * r);
                const QPointF antes = fin + Unitario(c2 - fin) * kFlecha;
                Opcion opcion;
                opcion.trazo.moveTo(o + fuera * (0.8 * r) - lado * (0.6 * r));
                opcion.trazo.cubicTo(o + fuera * (2.6 * r) - lado * (1.4 * r), c2, antes);
                opcion.punta = Punta(antes, fin);
                const double aparte = std::abs(fuera.x()) * ancho / 2 + std::abs(fuera.y()) * alto / 2;
                opcion.texto = o + fuera * (2.3 * r + aparte);
                opciones.push_back(opcion);
            }
        } else {
            const QPointF d = b.centro - a.centro;
            const QPointF u = Unitario(d);
            const QPointF normal(u.y(), -u.x());
            const double largo = std::hypot(d.x(), d.y());
            const QPointF control = (a.centro + b.centro) / 2 + normal * (0.12 * largo);
            const QPointF desde = a.centro + Unitario(control - a.centro) * a.radio;
            const QPointF tip = b.centro - Unitario(b.centro - control) * b.radio;
            const QPointF antes = tip - Unitario(tip - control) * kFlecha;
            Opcion opcion;
            opcion.trazo.moveTo(desde);
            opcion.trazo.quadTo(control, antes);
            opcion.punta = Punta(antes, tip);
            const double aparte = (std::abs(normal.x()) * ancho + std::abs(normal.y()) * alto) / 2 + 1;
            for (double t : {0.5, 0.42, 0.58, 0.34, 0.66, 0.26, 0.74, 0.18, 0.82})
                for (double lado : {1.0, -1.0}) {
                    opcion.texto = opcion.trazo.pointAtPercent(t) + normal * (lado * aparte);
                    opciones.push_back(opcion);
                }
        }
        const Opcion* elegida = nullptr;
        for (const Opcion& opcion : opciones) {
            const QRectF caja = CajaTexto(c.metricas, opcion.texto, flecha.texto);
            const bool libre =
                std::none_of(c.estados.begin(), c.estados.end(),
                             [&](const EstadoColocado& e) { return ChocaConCirculo(caja, e); }) &&
                std::none_of(textos.begin(), textos.end(), [&](const QRectF& t) { return t.intersects(caja); });
            if (libre) {
                elegida = &opcion;
                break;
            }
        }
        if (!elegida) {
            todas = false;
            elegida = &opciones.front();
        }
        flecha.trazo = elegida->trazo;
        flecha.punta = elegida->punta;
        flecha.cajaTexto = CajaTexto(c.metricas, elegida->texto, flecha.texto);
        textos.push_back(flecha.cajaTexto);
    }
    return todas;
}

// neato: the states placed as a spring system of the shown arrows; the
// arrows and their texts are ours. Returns the size of the drawing.
QSizeF ColocarConNeato(Colocacion& c)
{
    std::vector<QPointF> posiciones;
    {
        Contexto ctx;
        AbrirGrafo(ctx, c.estados);
        // No "sep": with overlap removal it makes Graphviz 2.42 crash; the
        // spreading below keeps the circles apart instead.
        agattr(ctx.g, AGRAPH, C("overlap"), C("false"));
        agattr(ctx.g, AGRAPH, C("splines"), C("false"));
        for (const FlechaColocada& flecha : c.flechas)
            if (flecha.desde != flecha.hasta)
                agedge(ctx.g, ctx.nodos[flecha.desde], ctx.nodos[flecha.hasta], nullptr, 1);
        Colocar(ctx, "neato");
        for (Agnode_t* nodo : ctx.nodos)
            posiciones.emplace_back(ND_coord(nodo).x, -ND_coord(nodo).y);
    }
    // Spread the states until every text finds a free spot (or give up after
    // a few tries: the picture is then only crowded, never wrong).
    double escala = 1.6;
    for (int intento = 0; intento < 10; ++intento, escala *= 1.25) {
        for (std::size_t i = 0; i < posiciones.size(); ++i)
            c.estados[i].centro = posiciones[i] * escala;
        if (TrazarFlechas(c))
            break;
    }
    QRectF todo;
    for (const EstadoColocado& e : c.estados)
        todo |= QRectF(e.centro.x() - e.radio, e.centro.y() - e.radio, 2 * e.radio, 2 * e.radio);
    for (const FlechaColocada& f : c.flechas)
        todo |= f.trazo.boundingRect() | f.cajaTexto;
    const QPointF mover = QPointF(kMargen, kMargen) - todo.topLeft();
    for (EstadoColocado& e : c.estados)
        e.centro += mover;
    for (FlechaColocada& f : c.flechas) {
        f.trazo.translate(mover);
        f.punta.translate(mover);
        f.cajaTexto.translate(mover);
    }
    return todo.size() + QSizeF(2 * kMargen, 2 * kMargen);
}

} // namespace

Diagrama::Diagrama(const DatosDiagrama& datos, const OpcionesDiagrama& opciones) : fuente_(opciones.fuente)
{
    const int n = static_cast<int>(datos.etiquetas.size());
    if (n < 1 || static_cast<int>(datos.P.size()) != n || static_cast<int>(datos.textos.size()) != n ||
        std::any_of(datos.P.begin(), datos.P.end(), [n](const auto& f) { return static_cast<int>(f.size()) != n; }) ||
        std::any_of(datos.textos.begin(), datos.textos.end(),
                    [n](const auto& f) { return static_cast<int>(f.size()) != n; }))
        throw EEntradaNoValida("El diagrama necesita una matriz cuadrada con una etiqueta por estado");

    int maximo = 0;
    const std::vector<FlechaElegida> elegidas = ElegirFlechas(datos.P, opciones, ocultas_, maximo);
    const QFontMetricsF metricas(fuente_);

    std::vector<bool> absorbente(static_cast<std::size_t>(n), false);
    for (int a : datos.absorbentes)
        if (a >= 0 && a < n)
            absorbente[a] = true;

    estados_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        EstadoColocado& e = estados_[i];
        e.etiqueta = Recortado(datos.etiquetas[i]);
        e.absorbente = absorbente[i];
        const double ancho = std::max(metricas.horizontalAdvance(e.etiqueta), metricas.height());
        e.radio = std::max(14.0, ancho / 2 + kHolguraNodo / 2 + (e.absorbente ? 3 : 0));
    }

    int colorSiguiente = 0;
    clases_.reserve(datos.clases.size());
    for (std::size_t k = 0; k < datos.clases.size(); ++k) {
        const ClaseDiagrama& clase = datos.clases[k];
        const bool absorbe = clase.cerrada && clase.estados.size() == 1 && clase.estados[0] >= 0 &&
                             clase.estados[0] < n && absorbente[clase.estados[0]];
        ClaseColocada colocada;
        colocada.titulo = TituloClase(clase, absorbe);
        colocada.cerrada = clase.cerrada;
        colocada.color = clase.cerrada ? colorSiguiente++ % kNumColores : 0;
        clases_.push_back(colocada);
        for (int s : clase.estados)
            if (s >= 0 && s < n && estados_[s].clase < 0)
                estados_[s].clase = static_cast<int>(k);
    }

    flechas_.reserve(elegidas.size());
    for (const FlechaElegida& f : elegidas) {
        FlechaColocada flecha;
        flecha.desde = f.desde;
        flecha.hasta = f.hasta;
        flecha.texto = Recortado(datos.textos[f.desde][f.hasta]);
        if (flecha.texto.isEmpty())
            flecha.texto = Numero(datos.P[f.desde][f.hasta], opciones.separador);
        flechas_.push_back(std::move(flecha));
    }

    Colocacion colocacion{estados_, flechas_, clases_, datos.clases, metricas};
    enCajas_ = n <= kEstadosDot && static_cast<int>(flechas_.size()) <= kFlechasDot;
    const QSizeF dibujo = enCajas_ ? ColocarConDot(colocacion) : ColocarConNeato(colocacion);
    double ancho = dibujo.width();
    double alto = dibujo.height();

    QStringList notas;
    if (!enCajas_ && !clases_.empty())
        notas << QStringLiteral("Cada clase cerrada lleva su color; los estados transitorios van en blanco.");
    if (ocultas_ > 0) {
        QString filtro;
        if (maximo > 0)
            filtro = QStringLiteral("Se muestran las %1 flechas más probables de cada estado").arg(maximo);
        if (opciones.umbral > 0)
            filtro += (filtro.isEmpty() ? QStringLiteral("Se muestran las flechas") : QString()) +
                      QStringLiteral(" de probabilidad %1 o mayor").arg(Numero(opciones.umbral, opciones.separador));
        const int total = ocultas_ + static_cast<int>(flechas_.size());
        notas << QStringLiteral("%1; se ocultan %2 de las %3.").arg(filtro).arg(ocultas_).arg(total);
    }
    nota_ = notas.join(QLatin1Char(' '));
    if (!nota_.isEmpty()) {
        ancho = std::max(ancho, 2 * kMargen + std::min(metricas.horizontalAdvance(nota_), 420.0));
        const QRectF disponible(kMargen, alto, ancho - 2 * kMargen, 1e6);
        const QRectF ocupa = metricas.boundingRect(disponible, Qt::TextWordWrap, nota_);
        cajaNota_ = QRectF(kMargen, alto - kMargen / 2, disponible.width(), ocupa.height());
        alto = cajaNota_.bottom() + kMargen;
    }
    tamano_ = QSizeF(ancho, alto);
}

void Diagrama::Dibujar(QPainter& painter) const
{
    painter.save();
    painter.setFont(fuente_);
    const QFontMetricsF metricas(fuente_);

    for (const ClaseColocada& clase : clases_) {
        if (clase.caja.isEmpty())
            continue;
        if (clase.cerrada) {
            painter.setPen(QPen(kBordesCerradas[clase.color], 1.2));
            painter.setBrush(kColoresCerradas[clase.color]);
        } else {
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
        }
        QPainterPath borde;
        borde.addRoundedRect(clase.caja, 8, 8);
        painter.drawPath(borde);
        painter.setPen(clase.cerrada ? kBordesCerradas[clase.color] : QColor(0x50, 0x50, 0x50));
        painter.drawText(clase.cajaTitulo, Qt::AlignLeft | Qt::AlignVCenter, clase.titulo);
    }

    const QColor tinta(0x30, 0x30, 0x30);
    for (const FlechaColocada& flecha : flechas_) {
        painter.setPen(QPen(tinta, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(flecha.trazo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tinta);
        painter.drawPolygon(flecha.punta);
    }
    painter.setPen(Qt::black);
    for (const FlechaColocada& flecha : flechas_)
        painter.drawText(flecha.cajaTexto, Qt::AlignCenter, flecha.texto);

    for (const EstadoColocado& estado : estados_) {
        painter.setPen(QPen(Qt::black, 1.2));
        const bool coloreado = !enCajas_ && estado.clase >= 0 && clases_[estado.clase].cerrada;
        painter.setBrush(coloreado ? kColoresCerradas[clases_[estado.clase].color] : QColor(Qt::white));
        painter.drawEllipse(estado.centro, estado.radio, estado.radio);
        if (estado.absorbente) {
            // The inner ring marks the state the chain never leaves.
            QPainterPath anillo;
            anillo.addEllipse(estado.centro, estado.radio - 3, estado.radio - 3);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(anillo);
        }
        const QRectF caja(estado.centro.x() - estado.radio, estado.centro.y() - estado.radio, 2 * estado.radio,
                          2 * estado.radio);
        painter.drawText(caja, Qt::AlignCenter, estado.etiqueta);
    }

    if (!nota_.isEmpty()) {
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.drawText(cajaNota_, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, nota_);
    }
    painter.restore();
}

} // namespace quenfor
