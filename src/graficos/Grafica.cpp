// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Grafica.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quenfor {

namespace {

// Colours told apart by most readers, colour-blind ones included.
const QColor kColores[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf),
    QColor(0xbc, 0xbd, 0x22), QColor(0x7f, 0x7f, 0x7f),
};
// Colour indices are taken modulo this, so an eleventh legend entry starts over at the first
// colour.
constexpr int kNumColores = static_cast<int>(std::size(kColores));
const QColor kGris(0xc8, 0xc8, 0xc8);

constexpr double kMargen = 10;
constexpr double kMuestra = 22; // the line drawn beside a legend entry
// The dots of each step, drawn when steps are at least this far apart.
constexpr double kSeparacionPuntos = 6;
// Must stay below the 2 points Dibujar adds around its clip, or dots on the edge are cut.
constexpr double kRadioPunto = 1.8;
// What the dashed lines are: where each value settles, or its long-run mean.
const QString kALaLarga = QStringLiteral("a la larga");

// Rounds up to 1, 2, 5 or 10 times a power of ten: 0.16 has power 0.1 and f = 1.6, giving 0.2.
// `bruto` must be above 0 for the logarithm.
double PasoRedondo(double bruto)
{
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double f = bruto / potencia;
    const double redondo = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return redondo * potencia;
}

// Counts how often the step must be multiplied by ten to become whole, at most 8 times: 0.05 goes
// to 0.5 and then 5, so 2 decimals. The relative tolerance absorbs the rounding errors of those
// products.
int Decimales(double paso)
{
    int d = 0;
    for (double escalado = paso; d < 8 && std::abs(escalado - std::round(escalado)) > 1e-9 * escalado; escalado *= 10)
        ++d;
    return d;
}

// The points of a series as lines broken where a value is not finite, a
// long stretch reduced to the first, lowest, highest and last value of each
// column it spans: the same line on the page, drawn far faster.
std::vector<QPolygonF> Tramos(const Grafica& g, const std::vector<double>& v, double columnasPorPunto)
{
    std::vector<QPolygonF> tramos;
    const int cuenta = static_cast<int>(v.size());
    // Each turn skips one non-finite value or consumes one whole finite run, which becomes its own
    // line.
    for (int k = 0; k < cuenta;) {
        if (!std::isfinite(v[k])) {
            ++k;
            continue;
        }
        int fin = k;
        while (fin < cuenta && std::isfinite(v[fin]))
            ++fin;
        QPolygonF linea;
        const int largo = fin - k;
        // Dibujar passes the page width one value takes, so this is the run's width in columns one
        // point wide. 10001 values at 0.03 give 301 columns, at most 1204 vertices instead of
        // 10001.
        const int columnas = std::max(1, static_cast<int>(std::ceil(largo * columnasPorPunto)));
        // Up to two values per column are drawn as they are. Beyond that each column below holds
        // at least two, so `hasta - 1` is never before `inicio`.
        if (largo <= 2 * columnas) {
            for (; k < fin; ++k)
                linea.append(g.Punto(g.X(static_cast<std::size_t>(k)), v[k]));
        } else {
            const int desde = k;
            for (int c = 0; c < columnas && k < fin; ++c) {
                // Measured from the run's start, so rounding does not add up and the last column
                // ends exactly at `fin`; the product is widened because it can pass the range of
                // int.
                const int hasta = desde + static_cast<int>((static_cast<long long>(largo) * (c + 1)) / columnas);
                const int inicio = k;
                int menor = k, mayor = k;
                for (; k < hasta; ++k) {
                    if (v[k] < v[menor])
                        menor = k;
                    if (v[k] > v[mayor])
                        mayor = k;
                }
                // Lowest and highest go in the order they occur, so the vertices stay in index
                // order; an index may repeat, which adds nothing to the line.
                for (int i : {inicio, std::min(menor, mayor), std::max(menor, mayor), hasta - 1})
                    linea.append(g.Punto(g.X(static_cast<std::size_t>(i)), v[i]));
            }
        }
        tramos.push_back(std::move(linea));
        k = fin;
    }
    return tramos;
}

} // namespace

// Picks a round step and widens the range to whole multiples of it: 0 to 0.83 with 5 marks asks
// for 0.166, gets 0.2 and ends at 1. A range of no length becomes one unit long, because Punto
// divides by that length.
Escala EscalaRedonda(double minimo, double maximo, int marcas, bool enteros)
{
    if (!(maximo > minimo))
        maximo = minimo + 1;
    double paso = PasoRedondo((maximo - minimo) / std::max(1, marcas));
    // A short range of n would get a fractional step: 1 / 8 rounds up to 0.2, but whole n needs 1.
    if (enteros)
        paso = std::max(1.0, std::round(paso));
    Escala e;
    e.paso = paso;
    // The 1e-9 holds a limit that is already a multiple in place: 0.3 / 0.1 comes out just below
    // 3, and a plain floor would give 2.
    e.desde = std::floor(minimo / paso + 1e-9) * paso;
    e.hasta = std::ceil(maximo / paso - 1e-9) * paso;
    return e;
}

// Builds a new figure from a copy of the data, so the constructor redoes the whole layout and this
// one is unchanged. Width and height are raised separately: 200 × 500 becomes 320 × 500.
std::shared_ptr<const Figura> Grafica::Redisponer(QSizeF puntos) const
{
    // Below this the axes' labels and the legend crowd out the data: a
    // smaller place gets this page scaled down.
    constexpr QSizeF kMenor(320, 200);
    DatosGrafica datos = datos_;
    datos.tamano = puntos.expandedTo(kMenor);
    return std::make_shared<Grafica>(std::move(datos));
}

// Settles the layout Dibujar paints, in an order that matters: the values give the scales, the
// scales give the tick labels, and their width and the legend's leave the size of area_.
Grafica::Grafica(DatosGrafica datos) : datos_(std::move(datos))
{
    const int nSeries = static_cast<int>(datos_.series.size());
    std::size_t largo = 0;
    // Starting both at 0 keeps zero on the axis; non-finite values would spoil the scale and are
    // passed over.
    double menor = 0, mayor = 0;
    for (const SerieGrafica& s : datos_.series) {
        largo = std::max(largo, s.valores.size());
        for (double v : s.valores)
            if (std::isfinite(v))
                menor = std::min(menor, v), mayor = std::max(mayor, v);
        if (std::isfinite(s.estacionario))
            menor = std::min(menor, s.estacionario), mayor = std::max(mayor, s.estacionario);
    }
    // Probabilities near 1 get the whole unit interval, the usual picture.
    if (menor >= 0 && mayor > 0.8 && mayor <= 1)
        mayor = 1;
    if (datos_.abscisas.empty()) {
        // At least one step wide, for series with one value or none, because Punto divides by this
        // length.
        const int ultimoN = datos_.primerN + std::max<int>(1, static_cast<int>(largo) - 1);
        x_ = EscalaRedonda(datos_.primerN, ultimoN, 8, true);
        // Keeps the round step but not the round ends, so the curves fill the width: n from 1 to
        // 20 has step 5 and would otherwise start at 0.
        x_.desde = datos_.primerN;
        x_.hasta = ultimoN;
    } else {
        const auto [primera, ultima] = std::minmax_element(datos_.abscisas.begin(), datos_.abscisas.end());
        x_ = EscalaRedonda(*primera, *ultima, 8, false);
    }
    y_ = EscalaRedonda(menor, mayor, 5, false);

    // The legend: every named series, or the strongest few by their last value.
    std::vector<int> orden(static_cast<std::size_t>(nSeries));
    std::iota(orden.begin(), orden.end(), 0);
    auto ultimo = [&](int k) {
        const auto& v = datos_.series[k].valores;
        return v.empty() ? -INFINITY : v.back();
    };
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return ultimo(a) > ultimo(b); });
    // The series that must be named go first, so they are never grey.
    std::stable_partition(orden.begin(), orden.end(), [&](int k) {
        return std::find(datos_.siempreEnLeyenda.begin(), datos_.siempreEnLeyenda.end(), k) !=
               datos_.siempreEnLeyenda.end();
    });
    const bool todas = nSeries <= datos_.maximoLeyenda;
    // -1 stands for grey and stays on the series the loop below does not reach.
    color_.assign(static_cast<std::size_t>(nSeries), -1);
    for (int i = 0; i < nSeries; ++i) {
        const int k = todas ? i : orden[i];
        if (!todas && i >= datos_.maximoLeyenda)
            break;
        // The colour follows the legend's length, so an unnamed series uses none up: it takes
        // colour 0 and gets no entry.
        color_[k] = static_cast<int>(leyenda_.size()) % kNumColores;
        if (!datos_.series[k].nombre.isEmpty())
            leyenda_.push_back(k);
        else
            color_[k] = 0;
    }
    if (todas)
        std::sort(leyenda_.begin(), leyenda_.end());

    const QFontMetricsF m(datos_.fuente);
    double anchoLeyenda = 0;
    for (int k : leyenda_)
        anchoLeyenda = std::max(anchoLeyenda, m.horizontalAdvance(datos_.series[k].nombre));
    const int resto = nSeries - static_cast<int>(leyenda_.size());
    const QString otras = QStringLiteral("y otras %1 en gris").arg(resto);
    // This row has no line sample in front, so the sample and its gap, added for the whole legend
    // below, are taken off beforehand.
    if (!todas)
        anchoLeyenda = std::max(anchoLeyenda, m.horizontalAdvance(otras) - kMuestra - 6);
    discontinuas_ = std::any_of(datos_.series.begin(), datos_.series.end(),
                                [](const SerieGrafica& s) { return std::isfinite(s.estacionario); });
    if (discontinuas_) {
        // When no series is named, the room for the dashed sample is added here, since the test
        // below skips an empty legend.
        anchoLeyenda = std::max(anchoLeyenda, m.horizontalAdvance(kALaLarga));
        if (leyenda_.empty())
            anchoLeyenda += kMuestra + 6 + kMargen;
    }
    if (!leyenda_.empty())
        anchoLeyenda += kMuestra + 6 + kMargen;

    double anchoMarcas = 0;
    // Half a step of slack lets the last tick in when the repeated sum lands just past the end.
    // Dibujar runs the same loop, so the labels measured here are the ones it writes.
    for (double v = y_.desde; v <= y_.hasta + y_.paso / 2; v += y_.paso)
        anchoMarcas = std::max(anchoMarcas, m.horizontalAdvance(Marca(v, y_.paso)));
    const double izquierda = kMargen + (datos_.ejeY.isEmpty() ? 0 : m.height() + 4) + anchoMarcas + 6;
    // Without a title half a line remains, as the top tick's label is centred on the area's upper
    // edge.
    const double arriba = kMargen + (datos_.titulo.isEmpty() ? m.height() / 2 : m.height() + 6);
    const double abajo = kMargen + 2 * m.height() + 8;
    area_ = QRectF(izquierda, arriba, std::max(40.0, datos_.tamano.width() - izquierda - kMargen - anchoLeyenda),
                   std::max(40.0, datos_.tamano.height() - arriba - abajo));
    cajaLeyenda_ = QRectF(area_.right() + kMargen, area_.top(), anchoLeyenda - kMargen,
                          (leyenda_.size() + (todas ? 0 : 1) + (discontinuas_ ? 1 : 0)) * m.height());
}

// With 300 points of width, 50 steps are 6 points apart and get dots; 51 steps are 5.9 apart and
// do not.
bool Grafica::ConPuntos() const
{
    // A curve's points are only samples of it: no dots.
    return datos_.abscisas.empty() && area_.width() / std::max(1.0, x_.hasta - x_.desde) >= kSeparacionPuntos;
}

double Grafica::X(std::size_t k) const
{
    if (datos_.abscisas.empty())
        return datos_.primerN + static_cast<double>(k);
    // Values past the last abscissa share its position; the test above rules out an empty list,
    // whose size() - 1 would wrap around.
    return datos_.abscisas[std::min(k, datos_.abscisas.size() - 1)];
}

// Linear on both axes, with y turned over because the page grows downwards. Nothing is clamped: a
// value outside the scales lands outside area_.
QPointF Grafica::Punto(double n, double valor) const
{
    const double fx = (n - x_.desde) / (x_.hasta - x_.desde);
    const double fy = (valor - y_.desde) / (y_.hasta - y_.desde);
    return {area_.left() + fx * area_.width(), area_.bottom() - fy * area_.height()};
}

QColor Grafica::ColorDe(int k) const { return color_[k] < 0 ? kGris : kColores[color_[k]]; }

QString Grafica::Marca(double valor, double paso) const
{
    // Repeated adding can leave a tick such as -1e-17 where 0 is meant, which could print with a
    // minus sign. The decimals follow the step, so with step 0.2 the ends read "0,0" and "1,0".
    QString s = QString::number(std::abs(valor) < paso * 1e-6 ? 0.0 : valor, 'f', Decimales(paso));
    if (datos_.separador != '.')
        s.replace(QLatin1Char('.'), QLatin1Char(datos_.separador));
    return s;
}

void Grafica::Dibujar(QPainter& painter) const
{
    painter.save();
    painter.setFont(datos_.fuente);
    const QFontMetricsF m(datos_.fuente);
    const QColor tinta(0x30, 0x30, 0x30);

    if (!datos_.titulo.isEmpty()) {
        // Over the data when it fits there, else over the whole page, cut
        // short with "…" only on a page narrower than the title.
        QRectF caja(area_.left(), kMargen, area_.width(), m.height());
        if (m.horizontalAdvance(datos_.titulo) > caja.width())
            caja = QRectF(kMargen, kMargen, datos_.tamano.width() - 2 * kMargen, m.height());
        painter.setPen(tinta);
        painter.drawText(caja, Qt::AlignHCenter | Qt::AlignVCenter,
                         m.elidedText(datos_.titulo, Qt::ElideRight, caja.width()));
    }

    // Grid and ticks.
    for (double v = y_.desde; v <= y_.hasta + y_.paso / 2; v += y_.paso) {
        const double y = Punto(x_.desde, v).y();
        painter.setPen(QPen(QColor(0xe6, 0xe6, 0xe6), 0.8));
        painter.drawLine(QPointF(area_.left(), y), QPointF(area_.right(), y));
        painter.setPen(tinta);
        painter.drawText(QRectF(0, y - m.height() / 2, area_.left() - 6, m.height()), Qt::AlignRight | Qt::AlignVCenter,
                         Marca(v, y_.paso));
    }
    // The axis may start off a multiple of the step: from 1 with step 5 the first tick is 5. The
    // 1e-9 keeps a start that is already a multiple.
    const double primeraX = std::ceil(x_.desde / x_.paso - 1e-9) * x_.paso;
    for (double v = primeraX; v <= x_.hasta + x_.paso / 2; v += x_.paso) {
        const double x = Punto(v, y_.desde).x();
        painter.setPen(QPen(tinta, 0.8));
        painter.drawLine(QPointF(x, area_.bottom()), QPointF(x, area_.bottom() + 4));
        const QString texto = Marca(v, x_.paso);
        const double ancho = m.horizontalAdvance(texto);
        painter.drawText(QRectF(x - ancho / 2 - 2, area_.bottom() + 5, ancho + 4, m.height()), Qt::AlignCenter, texto);
    }
    painter.setPen(tinta);
    painter.drawText(QRectF(area_.left(), area_.bottom() + 6 + m.height(), area_.width(), m.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     datos_.ejeX.isEmpty() ? QStringLiteral("n (pasos)") : datos_.ejeX);
    if (!datos_.ejeY.isEmpty()) {
        painter.save();
        painter.translate(kMargen + m.ascent(), area_.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-area_.height() / 2, -m.ascent(), area_.height(), m.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, datos_.ejeY);
        painter.restore();
    }

    // The grey series first, so the named ones stay on top.
    painter.save();
    // The 2 points around the area spare strokes and dots on its edge; the matching restore lifts
    // the clip before the legend, which lies outside.
    painter.setClipRect(area_.adjusted(-2, -2, 2, 2));
    const double columnasPorPunto =
        datos_.abscisas.empty() ? area_.width() / std::max(1.0, x_.hasta - x_.desde)
                                : area_.width() / std::max<double>(1, static_cast<double>(datos_.abscisas.size()) - 1);
    std::vector<int> orden(datos_.series.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_partition(orden.begin(), orden.end(), [&](int k) { return color_[k] < 0; });
    for (int k : orden) {
        const SerieGrafica& s = datos_.series[k];
        const QColor color = ColorDe(k);
        if (std::isfinite(s.estacionario)) {
            painter.setPen(QPen(color, 1, Qt::DashLine));
            const double y = Punto(x_.desde, s.estacionario).y();
            painter.drawLine(QPointF(area_.left(), y), QPointF(area_.right(), y));
        }
        // n is whole: each step's value is a dot, joined by a thin line that
        // only guides the eye; when the steps crowd, the line alone.
        const bool puntos = ConPuntos() && color_[k] >= 0;
        painter.setPen(QPen(color, color_[k] < 0 ? 0.8 : (puntos ? 0.9 : 1.5)));
        for (const QPolygonF& tramo : Tramos(*this, s.valores, columnasPorPunto))
            painter.drawPolyline(tramo);
        if (puntos) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            for (std::size_t t = 0; t < s.valores.size(); ++t)
                if (std::isfinite(s.valores[t]))
                    painter.drawEllipse(Punto(X(t), s.valores[t]), kRadioPunto, kRadioPunto);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.restore();

    painter.setPen(QPen(tinta, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(area_.bottomLeft(), area_.bottomRight());
    painter.drawLine(area_.bottomLeft(), area_.topLeft());

    double y = cajaLeyenda_.top();
    for (int k : leyenda_) {
        painter.setPen(QPen(ColorDe(k), 2));
        painter.drawLine(QPointF(cajaLeyenda_.left(), y + m.height() / 2),
                         QPointF(cajaLeyenda_.left() + kMuestra, y + m.height() / 2));
        painter.setPen(tinta);
        painter.drawText(QRectF(cajaLeyenda_.left() + kMuestra + 6, y, cajaLeyenda_.width(), m.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, datos_.series[k].nombre);
        y += m.height();
    }
    const int resto = static_cast<int>(datos_.series.size() - leyenda_.size());
    // Same condition as `!todas` in the constructor, which reserved this row: 30 series with 8 in
    // the legend give "y otras 22 en gris".
    if (static_cast<int>(datos_.series.size()) > datos_.maximoLeyenda && resto > 0) {
        painter.setPen(tinta);
        painter.drawText(QRectF(cajaLeyenda_.left(), y, cajaLeyenda_.width() + kMuestra, m.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("y otras %1 en gris").arg(resto));
        y += m.height();
    }
    if (discontinuas_) {
        painter.setPen(QPen(tinta, 1, Qt::DashLine));
        painter.drawLine(QPointF(cajaLeyenda_.left(), y + m.height() / 2),
                         QPointF(cajaLeyenda_.left() + kMuestra, y + m.height() / 2));
        painter.setPen(tinta);
        painter.drawText(QRectF(cajaLeyenda_.left() + kMuestra + 6, y, cajaLeyenda_.width(), m.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, kALaLarga);
    }
    painter.restore();
}

// Turns a table with one row per step into one series per label: rows {1, 0} and {0.5, 0.5} give
// the first state 1, 0.5 and the second 0, 0.5.
DatosGrafica GraficaDistribucion(const std::vector<std::string>& etiquetas,
                                 const std::vector<std::vector<double>>& distribucion,
                                 const std::vector<double>& estacionaria)
{
    DatosGrafica datos;
    datos.titulo = QStringLiteral("Distribución de la cadena después de n pasos");
    datos.ejeY = QStringLiteral("Probabilidad");
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
        SerieGrafica serie;
        serie.nombre = QString::fromStdString(etiquetas[i]).trimmed();
        serie.valores.reserve(distribucion.size());
        // A row too short for state i contributes NaN, which breaks the line there while later
        // steps keep their n.
        for (const auto& fila : distribucion)
            serie.valores.push_back(i < fila.size() ? fila[i] : std::nan(""));
        if (i < estacionaria.size())
            serie.estacionario = estacionaria[i];
        datos.series.push_back(std::move(serie));
    }
    return datos;
}

namespace {

// The series stays unnamed, so it gets the first colour and no legend entry. `valores[0]` belongs
// to n = 1, and a limit that is not finite draws no dashed line.
DatosGrafica UnaSerie(QString titulo, const std::vector<double>& valores, double limite)
{
    DatosGrafica datos;
    datos.titulo = std::move(titulo);
    datos.ejeY = QStringLiteral("Probabilidad");
    datos.primerN = 1;
    SerieGrafica serie;
    serie.valores = valores;
    serie.estacionario = limite;
    datos.series.push_back(std::move(serie));
    return datos;
}

} // namespace

DatosGrafica GraficaPasoN(const std::string& i, const std::string& j, const std::vector<double>& valores, double limite)
{
    // Both labels go in through one call of arg: chained calls would replace a "%2" typed inside
    // the first label.
    return UnaSerie(QStringLiteral("Probabilidad de ir de %1 a %2 en n pasos")
                        .arg(QString::fromStdString(i).trimmed(), QString::fromStdString(j).trimmed()),
                    valores, limite);
}

DatosGrafica GraficaPrimeraPasada(const std::string& i, const std::string& j, const std::vector<double>& valores)
{
    // With NaN as the limit there is no dashed line and no legend, so the plot takes the full
    // width.
    return UnaSerie(QStringLiteral("Probabilidad de que el tiempo de primera pasada de %1 a %2 sea n pasos")
                        .arg(QString::fromStdString(i).trimmed(), QString::fromStdString(j).trimmed()),
                    valores, std::nan(""));
}

} // namespace quenfor
