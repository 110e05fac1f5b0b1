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
    // A sentence put first in the note under the picture (what a circle
    // stands for, when it is not a state).
    QString notaInicial;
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

// How many colours tell the closed classes apart; the next one starts over.
constexpr int kColoresClasesCerradas = 6;

// The diagram laid out: everything the painter needs, in points from the
// picture's top-left corner.
struct DisposicionDiagrama {
    QFont fuente;
    QSizeF tamano;
    std::vector<EstadoColocado> estados;
    std::vector<FlechaColocada> flechas;
    std::vector<ClaseColocada> clases;
    bool enCajas = false; // the classes drawn as boxes around their states
    int ocultas = 0;      // arrows with p_ij > 0 left out
    QString nota;         // the sentence under the picture; empty when nothing is hidden
    QRectF cajaNota;
};

// Small chains (up to kEstadosDot states and kFlechasDot arrows) are laid out
// by Graphviz's dot, classes boxed and arrows routed around the circles;
// larger ones, where dot takes seconds, place the states with Graphviz's
// neato, show classes by colour and write each probability where it overlaps
// nothing.
constexpr int kEstadosDot = 30;
constexpr int kFlechasDot = 120;

// Lays the chain out: which arrows, where every circle, arrow, class box and
// text goes, the note and the picture's size. Throws EEntradaNoValida for a
// matrix that is not square or labels that do not match it, and Error when
// the layout fails.
DisposicionDiagrama Disponer(const DatosDiagrama& datos, const OpcionesDiagrama& opciones = {});

// Draws a laid-out diagram at its natural size from the painter's origin.
void PintarDiagrama(QPainter& painter, const DisposicionDiagrama& disposicion);

// The chain as a transition diagram, laid out at construction and drawn by
// Dibujar. Throws as Disponer does.
class Diagrama : public Figura {
public:
    static constexpr int kEstadosDot = quenfor::kEstadosDot;
    static constexpr int kFlechasDot = quenfor::kFlechasDot;

    explicit Diagrama(const DatosDiagrama& datos, const OpcionesDiagrama& opciones = {})
        : disposicion_(Disponer(datos, opciones))
    {}

    QSizeF TamanoNatural() const override { return disposicion_.tamano; }
    void Dibujar(QPainter& painter) const override { PintarDiagrama(painter, disposicion_); }

    const DisposicionDiagrama& Disposicion() const { return disposicion_; }
    const std::vector<EstadoColocado>& Estados() const { return disposicion_.estados; }
    const std::vector<FlechaColocada>& Flechas() const { return disposicion_.flechas; }
    const std::vector<ClaseColocada>& Clases() const { return disposicion_.clases; }
    bool ClasesEnCajas() const { return disposicion_.enCajas; }
    int FlechasOcultas() const { return disposicion_.ocultas; }
    const QString& Nota() const { return disposicion_.nota; }
    QRectF CajaNota() const { return disposicion_.cajaNota; }

private:
    DisposicionDiagrama disposicion_;
};

} // namespace quenfor
