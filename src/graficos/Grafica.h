// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "graficos/Figura.h"

#include <QFont>
#include <QString>

#include <limits>
#include <string>
#include <vector>

namespace quenfor {

// One line of a plot: values at n = primerN, primerN + 1, …, and the value it
// tends to (drawn dashed), NaN when there is none.
struct SerieGrafica {
    QString nombre;
    std::vector<double> valores;
    double estacionario = std::numeric_limits<double>::quiet_NaN();
};

// A plot of values against the number of steps n: the distribution over time
// (one series per state), p_ij(n) or f_ij(n).
struct DatosGrafica {
    QString titulo;
    QString ejeY;
    int primerN = 0;
    // A curve over a real x in place of the steps: value k of every series
    // is at abscisas[k] (one per value), joined by a plain line, and `ejeX`
    // names the axis. Empty, the x axis is n (pasos).
    std::vector<double> abscisas;
    QString ejeX;
    std::vector<SerieGrafica> series;
    // With more series than this, the legend names only this many, those with
    // the largest last value; the rest are drawn in grey.
    int maximoLeyenda = 8;
    // Series the legend always names and colours, whatever their values: the
    // states the chain starts from.
    std::vector<int> siempreEnLeyenda;
    char separador = ','; // the decimal separator of the ticks
    QFont fuente = QFont(QStringLiteral("DejaVu Sans"), 9);
    QSizeF tamano = QSizeF(600, 360); // points
};

// The plots the program offers, with their titles. Labels are the states'
// names as the caller writes them (UTF-8).
// The distribution after 0 … N steps: distribucion[n][i] is the probability
// of being in state i after n steps; `estacionaria` holds the stationary
// distribution, or is empty when there is none.
DatosGrafica GraficaDistribucion(const std::vector<std::string>& etiquetas,
                                 const std::vector<std::vector<double>>& distribucion,
                                 const std::vector<double>& estacionaria);
// p_ij(n) for n = 1 … N, with the value it tends to (NaN: none).
DatosGrafica GraficaPasoN(const std::string& i, const std::string& j, const std::vector<double>& valores,
                          double limite);
// f_ij(n), the probability that the first passage from i to j takes n steps,
// for n = 1 … N.
DatosGrafica GraficaPrimeraPasada(const std::string& i, const std::string& j, const std::vector<double>& valores);

// Step and limits of an axis with round ticks (1, 2 or 5 times a power of
// ten) covering [minimo, maximo] in about `marcas` steps.
struct Escala {
    double desde = 0;
    double hasta = 1;
    double paso = 0.2;
};
Escala EscalaRedonda(double minimo, double maximo, int marcas, bool enteros);

class Grafica : public Figura {
public:
    explicit Grafica(DatosGrafica datos);

    QSizeF TamanoNatural() const override { return datos_.tamano; }
    void Dibujar(QPainter& painter) const override;
    // The same plot on a page of `puntos` (no smaller than a legible least).
    std::shared_ptr<const Figura> Redisponer(QSizeF puntos) const override;

    // The rectangle of the data, in points from the picture's top-left corner,
    // and where the value `valor` at step `n` lands in it.
    QRectF AreaDatos() const { return area_; }
    const DatosGrafica& Datos() const { return datos_; }
    QPointF Punto(double n, double valor) const;
    // Where value k of a series lies on the x axis: its step, or its abscissa.
    double X(std::size_t k) const;
    const Escala& EscalaX() const { return x_; }
    const Escala& EscalaY() const { return y_; }
    // The series the legend names, strongest first.
    const std::vector<int>& EnLeyenda() const { return leyenda_; }
    // Whether the legend explains the dashed lines ("a la larga").
    bool LeyendaDeDiscontinuas() const { return discontinuas_; }
    // Whether each step's value is marked with a dot (steps far enough apart).
    bool ConPuntos() const;
    // The colour of series k (grey for those the legend leaves out).
    QColor ColorDe(int k) const;

private:
    QString Marca(double valor, double paso) const;

    DatosGrafica datos_;
    Escala x_, y_;
    QRectF area_;
    std::vector<int> leyenda_;
    std::vector<int> color_; // per series: its colour's index, -1 for grey
    QRectF cajaLeyenda_;
    bool discontinuas_ = false;
};

} // namespace quenfor
