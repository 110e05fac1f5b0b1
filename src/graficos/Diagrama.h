// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "graficos/Figura.h"

#include "base/Matrices.h"
#include "problem/Hoja.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

#include <string>
#include <vector>

namespace quenfor {

// One class of communicating states, as the classification finds it.
struct ClaseDiagrama {
    std::vector<int> estados; // counted from 0
    bool cerrada = false;
    int periodo = 1; // 1 (or 0) when the class is aperiodic
};

// What the diagram shows: the state labels and cell texts as typed, the
// numeric matrix, and what the classification knows. Without classes the
// states are drawn ungrouped.
struct DatosDiagrama {
    std::vector<std::string> etiquetas;           // n labels, UTF-8
    std::vector<std::vector<std::string>> textos; // n × n typed texts, UTF-8
    std::vector<std::vector<double>> P;           // n × n
    std::vector<ClaseDiagrama> clases;
    std::vector<int> absorbentes; // counted from 0
};

// The labels, texts and numbers of the sheet's n states; no classes yet.
DatosDiagrama DatosDeHoja(const Hoja& hoja, const Matriz100& P);

// Which arrows a dense chain shows. An arrow i→j (p_ij > 0) is shown when
// p_ij is at least `umbral` and it is among the `maximoPorEstado` strongest
// arrows leaving i (0: no limit). With neither filter set and more than
// `limiteAutomatico` arrows, each state keeps its strongest
// limiteAutomatico / n (at least 1), so a full 100-state chain stays legible.
struct OpcionesDiagrama {
    double umbral = 0;
    int maximoPorEstado = 0;
    int limiteAutomatico = 300;
    char separador = ','; // the decimal separator of the note's numbers
    QFont fuente = QFont(QStringLiteral("DejaVu Sans"), 9);
};

struct FlechaElegida {
    int desde = 0;
    int hasta = 0;
};

// The arrows the options show, row by row and left to right; `ocultas` gets
// how many arrows with p_ij > 0 are left out. `maximo` gets the per-state
// limit in force (0: none).
std::vector<FlechaElegida> ElegirFlechas(const std::vector<std::vector<double>>& P, const OpcionesDiagrama& opciones,
                                         int& ocultas, int& maximo);

struct EstadoColocado {
    QPointF centro;
    double radio = 0;
    QString etiqueta;
    bool absorbente = false;
    int clase = -1; // index into Clases(), -1 when the state has none
};

struct FlechaColocada {
    int desde = 0;
    int hasta = 0;
    QString texto;
    QPainterPath trazo;
    QPolygonF punta;  // the arrowhead, a triangle whose first point is the tip
    QRectF cajaTexto; // where the probability is written
};

struct ClaseColocada {
    QRectF caja; // empty when the class is shown by its states' colour only
    QString titulo;
    QRectF cajaTitulo;
    bool cerrada = false;
    int color = 0; // index into the closed classes' colours
};

// The chain as a transition diagram, laid out at construction and drawn by
// Dibujar. Small chains are laid out by Graphviz's dot, classes boxed and
// arrows routed around the circles; larger ones (more than kEstadosDot states
// or kFlechasDot arrows, where dot takes seconds) place the states with
// Graphviz's neato, show classes by colour and write each probability where
// it overlaps nothing. Coordinates are points from the
// picture's top-left corner. Throws Error when the layout fails.
class Diagrama : public Figura {
public:
    static constexpr int kEstadosDot = 30;
    static constexpr int kFlechasDot = 120;

    explicit Diagrama(const DatosDiagrama& datos, const OpcionesDiagrama& opciones = {});

    QSizeF TamanoNatural() const override { return tamano_; }
    void Dibujar(QPainter& painter) const override;

    const std::vector<EstadoColocado>& Estados() const { return estados_; }
    const std::vector<FlechaColocada>& Flechas() const { return flechas_; }
    const std::vector<ClaseColocada>& Clases() const { return clases_; }
    // True when the classes are drawn as boxes around their states.
    bool ClasesEnCajas() const { return enCajas_; }
    int FlechasOcultas() const { return ocultas_; }
    // The sentence under the picture that says what is hidden; empty when
    // every arrow is shown.
    const QString& Nota() const { return nota_; }
    QRectF CajaNota() const { return cajaNota_; }

private:
    QFont fuente_;
    QSizeF tamano_;
    std::vector<EstadoColocado> estados_;
    std::vector<FlechaColocada> flechas_;
    std::vector<ClaseColocada> clases_;
    int ocultas_ = 0;
    bool enCajas_ = false;
    QString nota_;
    QRectF cajaNota_;
};

} // namespace quenfor
