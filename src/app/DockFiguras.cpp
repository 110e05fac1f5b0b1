// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DockFiguras.h"

#include "base/Errors.h"
#include "figuras/FigurasCadena.h"
#include "graficos/VistaFigura.h"

#include <QAction>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const QString kFiltroFigura = QStringLiteral("Imagen SVG (*.svg);;Imagen PNG (*.png);;Documento PDF (*.pdf)");

QLineEdit* Campo(const QString& nombre, const QString& texto, int ancho, QWidget* padre)
{
    auto* campo = new QLineEdit(texto, padre);
    campo->setObjectName(nombre);
    campo->setMaximumWidth(ancho);
    return campo;
}

// A row of labelled controls, left-aligned.
QWidget* Fila(const std::vector<std::pair<QString, QWidget*>>& partes)
{
    auto* fila = new QWidget;
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(4, 2, 4, 2);
    for (const auto& [etiqueta, control] : partes) {
        capa->addWidget(new QLabel(etiqueta, fila));
        control->setParent(fila);
        capa->addWidget(control);
    }
    capa->addStretch(1);
    return fila;
}

} // namespace

// ---- One dock --------------------------------------------------------------

DockFigura::DockFigura(const QString& titulo, const QString& nombre, QWidget* controles, Dibujo dibujo,
                       const Interaccion& interaccion, QWidget* padre)
    : QDockWidget(titulo, padre), vista_(new quenfor::VistaFigura), titulo_(titulo), dibujo_(std::move(dibujo)),
      interaccion_(interaccion)
{
    setObjectName(QStringLiteral("Dock") + nombre);
    vista_->setObjectName(QStringLiteral("Vista") + nombre);

    auto* contenido = new QWidget(this);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* barra = new QToolBar(contenido);
    barra->setObjectName(QStringLiteral("Herramientas") + nombre);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto herramienta = [&](const QString& prefijo, const QString& texto, void (DockFigura::*orden)()) {
        QAction* accion = barra->addAction(texto, this, orden);
        accion->setObjectName(prefijo + nombre);
        herramientas_.push_back(accion);
    };
    herramienta(QStringLiteral("Guardar"), QStringLiteral("Guardar como..."), &DockFigura::GuardarComo);
    herramienta(QStringLiteral("Imprimir"), QStringLiteral("Imprimir..."), &DockFigura::Imprimir);
    herramienta(QStringLiteral("Copiar"), QStringLiteral("Copiar"), &DockFigura::Copiar);
    columna->addWidget(barra);
    if (controles) {
        controles->setParent(contenido);
        columna->addWidget(controles);
    }
    vista_->setParent(contenido);
    columna->addWidget(vista_, 1);
    setWidget(contenido);

    pausa_.setSingleShot(true);
    pausa_.setInterval(kPausaMs);
    connect(&pausa_, &QTimer::timeout, this, &DockFigura::Actualizar);
    // A picture left out of date while hidden is brought up to date as it shows.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && pendiente_)
            Actualizar();
    });
}

void DockFigura::Programar()
{
    pendiente_ = true;
    if (isVisible())
        pausa_.start();
}

void DockFigura::Actualizar()
{
    pausa_.stop();
    pendiente_ = false;
    try {
        vista_->PonerFigura(dibujo_(), titulo_);
    } catch (const std::exception& error) {
        vista_->PonerAviso(QString::fromStdString(quenfor::MensajeError(error.what())));
    }
    for (QAction* accion : herramientas_)
        accion->setEnabled(vista_->FiguraActual() != nullptr);
}

// Saving and printing are the user's own commands: their failures get the
// error box, as the report's do.
void DockFigura::GuardarComo()
{
    const QString nombre = interaccion_.GuardarArchivo(this, kFiltroFigura, QStringLiteral("svg"), QString());
    if (nombre.isEmpty())
        return;
    try {
        vista_->Guardar(nombre);
    } catch (const std::exception& error) {
        interaccion_.MostrarError(this, QCoreApplication::applicationName(),
                                  QString::fromStdString(quenfor::MensajeError(error.what())));
    }
}

void DockFigura::Imprimir()
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!interaccion_.DialogoImprimir(this, impresora))
        return;
    try {
        vista_->Imprimir(impresora);
    } catch (const std::exception& error) {
        interaccion_.MostrarError(this, QCoreApplication::applicationName(),
                                  QString::fromStdString(quenfor::MensajeError(error.what())));
    }
}

void DockFigura::Copiar() { vista_->Copiar(); }

// ---- The menu and its docks ------------------------------------------------

DockFiguras::DockFiguras(QMainWindow& ventana, const quenfor::Hoja& hoja, const Interaccion& interaccion,
                         char separador)
    : QObject(&ventana), ventana_(ventana), hoja_(hoja), interaccion_(interaccion), separador_(separador)
{}

QMenu* DockFiguras::CrearMenu(QMenuBar& barra)
{
    QMenu* menu = barra.addMenu(QStringLiteral("&Ver"));
    menu->setObjectName(QStringLiteral("VerMenu"));
    const std::array<std::pair<const char*, QString>, kCuantas> items = {{
        {"VerDiagrama", QStringLiteral("&Diagrama de transiciones")},
        {"VerDistribucion", QStringLiteral("D&istribución a lo largo del tiempo")},
        {"VerPasoN", QStringLiteral("&Probabilidad de ir de i a j según n")},
        {"VerPrimeraPasada", QStringLiteral("Probabilidad de primera pasada de i a j &según n")},
    }};
    for (int k = 0; k < kCuantas; ++k) {
        QAction* accion = menu->addAction(items[k].second);
        accion->setObjectName(QString::fromLatin1(items[k].first));
        accion->setCheckable(true);
        connect(accion, &QAction::toggled, this, [this, k](bool si) { Mostrar(static_cast<Cual>(k), si); });
        acciones_[k] = accion;
    }
    return menu;
}

void DockFiguras::Mostrar(Cual cual, bool mostrar)
{
    if (!docks_[cual]) {
        if (!mostrar)
            return;
        docks_[cual] = Crear(cual);
    }
    docks_[cual]->setVisible(mostrar);
    if (mostrar)
        docks_[cual]->raise();
}

void DockFiguras::HojaCambiada()
{
    for (DockFigura* dock : docks_)
        if (dock)
            dock->Programar();
}

void DockFiguras::PonerTrayecto(bool primeraPasada, const std::vector<std::string>& valores)
{
    const int k = primeraPasada ? 1 : 0;
    // A command left with an empty field did nothing; the plot keeps its own.
    if (valores.size() != 3 || std::any_of(valores.begin(), valores.end(), [](const auto& v) { return v.empty(); }))
        return;
    trayectos_[k] = valores;
    for (int c = 0; c < 3; ++c)
        if (camposTrayecto_[k][c])
            camposTrayecto_[k][c]->setText(QString::fromStdString(valores[c]));
}

QWidget* DockFiguras::ControlesTrayecto(Cual cual, const char* nombre)
{
    const int k = cual == PrimeraPasada ? 1 : 0;
    const QString sufijo = QString::fromLatin1(nombre);
    std::array<QLineEdit*, 3>& campos = camposTrayecto_[k];
    for (int c = 0; c < 3; ++c)
        campos[c] =
            Campo(QStringLiteral("IJN").mid(c, 1) + sufijo, QString::fromStdString(trayectos_[k][c]), 60, nullptr);
    return Fila({{QStringLiteral("De i ="), campos[0]},
                 {QStringLiteral("a j ="), campos[1]},
                 {QStringLiteral("hasta n ="), campos[2]}});
}

DockFigura* DockFiguras::Crear(Cual cual)
{
    using namespace quenfor;
    QWidget* controles = nullptr;
    DockFigura::Dibujo dibujo;
    std::vector<QLineEdit*> campos;
    std::function<void(DockFigura*)> enlazar;
    QString titulo, nombre;
    switch (cual) {
    case Diagrama: {
        auto* umbral = new QDoubleSpinBox;
        umbral->setObjectName(QStringLiteral("UmbralDiagrama"));
        umbral->setRange(0, 1);
        umbral->setDecimals(3);
        umbral->setSingleStep(0.05);
        auto* maximo = new QSpinBox;
        maximo->setObjectName(QStringLiteral("MaximoDiagrama"));
        maximo->setRange(0, Hoja::MaxEstados);
        maximo->setSpecialValueText(QStringLiteral("según el tamaño"));
        controles = Fila({{QStringLiteral("Ocultar flechas con probabilidad menor que"), umbral},
                          {QStringLiteral("Flechas por estado como mucho"), maximo}});
        dibujo = [this, umbral, maximo] {
            OpcionesDiagrama opciones;
            opciones.umbral = umbral->value();
            opciones.maximoPorEstado = maximo->value();
            return std::shared_ptr<const Figura>(DiagramaDeHoja(hoja_, separador_, opciones));
        };
        titulo = QStringLiteral("Diagrama de transiciones");
        nombre = QStringLiteral("Diagrama");
        enlazar = [umbral, maximo](DockFigura* dock) {
            connect(umbral, &QDoubleSpinBox::valueChanged, dock, &DockFigura::Programar);
            connect(maximo, &QSpinBox::valueChanged, dock, &DockFigura::Programar);
        };
        break;
    }
    case Distribucion: {
        QLineEdit* inicio = Campo(QStringLiteral("InicioDistribucion"), QStringLiteral("1"), 160, nullptr);
        inicio->setToolTip(
            QStringLiteral("Un estado, o una probabilidad por estado separadas por espacios "
                           "(1/2 1/4 1/4)"));
        QLineEdit* pasos = Campo(QStringLiteral("PasosDistribucion"), QStringLiteral("20"), 60, nullptr);
        controles = Fila({{QStringLiteral("Desde"), inicio}, {QStringLiteral("pasos"), pasos}});
        dibujo = [this, inicio, pasos] {
            return std::shared_ptr<const Figura>(std::make_shared<Grafica>(GraficaDistribucionDeHoja(
                hoja_, separador_, inicio->text().toStdString(), pasos->text().toStdString())));
        };
        campos = {inicio, pasos};
        titulo = QStringLiteral("Distribución a lo largo del tiempo");
        nombre = QStringLiteral("Distribucion");
        break;
    }
    case PasoN:
    case PrimeraPasada: {
        const bool primera = cual == PrimeraPasada;
        nombre = primera ? QStringLiteral("PrimeraPasada") : QStringLiteral("PasoN");
        controles = ControlesTrayecto(cual, primera ? "PrimeraPasada" : "PasoN");
        const std::array<QLineEdit*, 3> ijn = camposTrayecto_[primera ? 1 : 0];
        dibujo = [this, ijn, primera] {
            const std::string i = ijn[0]->text().toStdString(), j = ijn[1]->text().toStdString(),
                              n = ijn[2]->text().toStdString();
            if (primera)
                return std::shared_ptr<const Figura>(
                    std::make_shared<Grafica>(GraficaPrimeraPasadaDeHoja(hoja_, separador_, i, j, n)));
            return std::shared_ptr<const Figura>(
                std::make_shared<Grafica>(GraficaPasoNDeHoja(hoja_, separador_, i, j, n)));
        };
        campos.assign(ijn.begin(), ijn.end());
        titulo = primera ? QStringLiteral("Probabilidad de primera pasada de i a j según n")
                         : QStringLiteral("Probabilidad de ir de i a j según n");
        break;
    }
    case kCuantas:
        return nullptr;
    }
    auto* dock = new DockFigura(titulo, nombre, controles, dibujo, interaccion_, &ventana_);
    for (QLineEdit* campo : campos)
        connect(campo, &QLineEdit::textChanged, dock, &DockFigura::Programar);
    if (enlazar)
        enlazar(dock);
    // The pictures share the right side, one tab each.
    DockFigura* vecino = nullptr;
    for (DockFigura* otro : docks_)
        if (otro && otro->isVisible() && !vecino)
            vecino = otro;
    if (vecino)
        ventana_.tabifyDockWidget(vecino, dock);
    else
        ventana_.addDockWidget(Qt::RightDockWidgetArea, dock);
    connect(dock->toggleViewAction(), &QAction::toggled, acciones_[cual], &QAction::setChecked);
    return dock;
}
