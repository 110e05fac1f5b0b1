// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "graficos/Figura.h"

#include <QFont>
#include <QString>

#include <complex>
#include <vector>

namespace quenfor {

// Points of the complex plane inside the closed unit disc: a transition
// matrix's eigenvalues, with the circle of the second-largest modulus.
struct DatosDisco {
    QString titulo;
    std::vector<std::complex<double>> valores;
    // Drawn as a dashed circle with its value; not drawn when 0 or not finite.
    double segundo = 0;
    char separador = ','; // the decimal separator of the ticks and the legend
    QFont fuente = QFont(QStringLiteral("DejaVu Sans"), 9);
    QSizeF tamano = QSizeF(420, 440); // points
};

// The eigenvalues of P and its second-largest modulus, titled for the
// program's picture.
DatosDisco DiscoAutovalores(const std::vector<std::complex<double>>& valores, double segundo);

class Disco : public Figura {
public:
    explicit Disco(DatosDisco datos);

    QSizeF TamanoNatural() const override { return datos_.tamano; }
    void Dibujar(QPainter& painter) const override;

    // The square the plane's [-1.1, 1.1] × [-1.1, 1.1] is drawn in, in points
    // from the picture's top-left corner, and where z lands in it.
    QRectF AreaDatos() const { return area_; }
    QPointF Punto(std::complex<double> z) const;
    // The legend's line, empty when there is no dashed circle.
    QString Leyenda() const;

private:
    QString Numero(double valor, int decimales) const;

    DatosDisco datos_;
    QRectF area_;
};

} // namespace quenfor
