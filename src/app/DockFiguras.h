// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The "&Ver" menu: each of its items, one per picture of TablaFiguras in
// its order, shows that picture of the sheet's chain in a dock beside the
// report. A dock is made the first time it is shown;
// until then the window is exactly as without pictures. A shown picture is
// redrawn after a pause in the user's typing, never on each keystroke, and a
// hidden one only notes that it is out of date.

#include "Interaccion.h"
#include "graficos/Figura.h"
#include "markov/TablaFiguras.h"
#include "problem/Hoja.h"

#include <QDockWidget>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace quenfor {
class VistaFigura;
}

// One picture in a dock: the view, a row of controls for what the picture
// depends on, and a row of buttons to save, print and copy it.
class DockFigura : public QDockWidget {
    Q_OBJECT
public:
    // How long the sheet must stay untouched before the picture is redrawn.
    static constexpr int kPausaMs = 400;

    using Dibujo = std::function<std::shared_ptr<const quenfor::Figura>()>;
    DockFigura(const QString& titulo, const QString& nombre, QWidget* controles, Dibujo dibujo,
               const Interaccion& interaccion, QWidget* padre);

    // Something the picture depends on changed: redraw after the pause if
    // shown, else when next shown.
    void Programar();
    // Redraws now; a sheet that cannot be drawn shows why, in the view.
    void Actualizar();
    quenfor::VistaFigura* Vista() const { return vista_; }

private:
    void GuardarComo();
    void Imprimir();
    void Copiar();

    quenfor::VistaFigura* vista_;
    QString titulo_;
    Dibujo dibujo_;
    const Interaccion& interaccion_;
    QTimer pausa_;
    bool pendiente_ = true;
    std::vector<QAction*> herramientas_;
};

class DockFiguras : public QObject {
    Q_OBJECT
public:
    DockFiguras(QMainWindow& ventana, const quenfor::Hoja& hoja, const Interaccion& interaccion, char separador);

    // The "&Ver" menu, added at the end of `barra`.
    QMenu* CrearMenu(QMenuBar& barra);
    void HojaCambiada();
    // The docks shown now, by the names of their pictures; and the same
    // docks made and shown again, so QMainWindow::restoreState finds them.
    QStringList Abiertos() const;
    void Abrir(const QStringList& nombres);
    // The i, j, n the user just gave one of the two i→j commands: the plot of
    // that kind, p_ij(n) (PasoN) or f_ij(n) (PrimeraPasada), takes them.
    void PonerTrayecto(quenfor::TipoFigura tipo, const std::vector<std::string>& valores);
    // The parameters' intervals ("a=0..10"; empty, every one in (0, 1)) the
    // plot of an answer over a parameter runs over.
    void PonerDominio(const std::string& dominio);

private:
    // k: the picture's place in TablaFiguras, and in the menu.
    DockFigura* Crear(std::size_t k);
    void Mostrar(std::size_t k, bool mostrar);
    QWidget* ControlesTrayecto(int trayecto, const QString& nombre);

    QMainWindow& ventana_;
    const quenfor::Hoja& hoja_;
    const Interaccion& interaccion_;
    char separador_;
    std::string dominio_;
    std::vector<QAction*> acciones_;
    std::vector<DockFigura*> docks_;
    // i, j, n for p_ij(n) and f_ij(n), in that order, kept until their dock
    // exists.
    std::array<std::vector<std::string>, 2> trayectos_{{{"1", "1", "20"}, {"1", "1", "20"}}};
    std::array<std::array<QLineEdit*, 3>, 2> camposTrayecto_{};
};
