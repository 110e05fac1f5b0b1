// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DockFiguras.h"

#include "CapaFluida.h"

#include "base/Errors.h"
#include "figuras/FigurasCadena.h"
#include "graficos/VistaFigura.h"
#include "markov/TablaAnalisis.h"
#include "problem/Hoja.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace {

// SVG stands first, in step with the "svg" suffix that GuardarComo passes along with this filter.
const QString kFiltroFigura = QStringLiteral("Imagen SVG (*.svg);;Imagen PNG (*.png);;Documento PDF (*.pdf)");

QLineEdit* Campo(const QString& nombre, const QString& texto, int ancho, QWidget* padre)
{
    // The parent may be null: the fields in Crear and ControlesTrayecto start without one, and
    // Fila adopts them when it lays them out. The width is an upper limit, so a field can still
    // shrink in a narrow dock.
    auto* campo = new QLineEdit(texto, padre);
    campo->setObjectName(nombre);
    campo->setMaximumWidth(ancho);
    return campo;
}

// A row of labelled controls, left-aligned. In a narrow dock the row breaks
// between controls, each with its label, and long labels wrap, so every
// control stays in view.
QWidget* Fila(const std::vector<std::pair<QString, QWidget*>>& partes)
{
    // Made without a parent; the DockFigura constructor takes the row into its contents and
    // thereby its ownership.
    auto* fila = new QWidget;
    auto* capa = new CapaFluida(fila);
    capa->setContentsMargins(4, 2, 4, 2);
    for (const auto& [etiqueta, control] : partes) {
        auto* par = new QWidget(fila);
        auto* juntos = new QHBoxLayout(par);
        juntos->setContentsMargins(0, 0, 0, 0);
        // A control that carries its own text (a check box) has no label.
        if (!etiqueta.isEmpty()) {
            auto* texto = new QLabel(etiqueta, par);
            texto->setWordWrap(true);
            juntos->addWidget(texto);
        }
        // The control moves into its pair's widget, which then owns it. A caller's pointer stays
        // good for as long as the row lives.
        control->setParent(par);
        juntos->addWidget(control);
        capa->addWidget(par);
    }
    return fila;
}

} // namespace

// ---- One dock --------------------------------------------------------------

DockFigura::DockFigura(const QString& titulo, const QString& nombre, QWidget* controles, Dibujo dibujo,
                       const Interaccion& interaccion, QWidget* padre)
    : QDockWidget(titulo, padre), vista_(new quenfor::VistaFigura), titulo_(titulo), dibujo_(std::move(dibujo)),
      interaccion_(interaccion)
{
    // QMainWindow saves and restores docks by their object name, so this one must stay unique and
    // the same from one run to the next.
    setObjectName(QStringLiteral("Dock") + nombre);
    vista_->setObjectName(QStringLiteral("Vista") + nombre);

    auto* contenido = new QWidget(this);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* barra = new QToolBar(contenido);
    barra->setObjectName(QStringLiteral("Herramientas") + nombre);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button made here also goes into herramientas_, which Actualizar walks to enable or
    // disable the tools together. A button added to the bar directly would stay enabled with no
    // picture in the view.
    const auto herramienta = [&](const QString& prefijo, const QString& texto, void (DockFigura::*orden)()) {
        QAction* accion = barra->addAction(texto, this, orden);
        accion->setObjectName(prefijo + nombre);
        herramientas_.push_back(accion);
    };
    herramienta(QStringLiteral("Guardar"), QStringLiteral("Guardar como..."), &DockFigura::GuardarComo);
    herramienta(QStringLiteral("Imprimir"), QStringLiteral("Imprimir..."), &DockFigura::Imprimir);
    herramienta(QStringLiteral("Copiar"), QStringLiteral("Copiar"), &DockFigura::Copiar);
    barra->addSeparator();
    // The zoom: the toolbar's buttons, and their keys while the dock has the
    // focus (Ctrl+wheel over the picture as well).
    const auto zoom = [&](const QString& prefijo, const QString& texto, const QKeySequence& tecla,
                          void (quenfor::VistaFigura::*orden)()) {
        QAction* accion = barra->addAction(texto, vista_, orden);
        accion->setObjectName(prefijo + nombre);
        accion->setShortcut(tecla);
        accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        accion->setToolTip(texto + QStringLiteral(" (") + tecla.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        herramientas_.push_back(accion);
    };
    zoom(QStringLiteral("Acercar"), QStringLiteral("+"), QKeySequence::ZoomIn, &quenfor::VistaFigura::Acercar);
    zoom(QStringLiteral("Alejar"), QStringLiteral("−"), QKeySequence::ZoomOut, &quenfor::VistaFigura::Alejar);
    zoom(QStringLiteral("Ajustar"), QStringLiteral("Ajustar"), QKeySequence(Qt::CTRL | Qt::Key_0),
         &quenfor::VistaFigura::Ajustar);
    columna->addWidget(barra);
    // Null when a picture depends on the sheet alone, as the eigenvalues do; the dock then has no
    // row of controls.
    if (controles) {
        controles->setParent(contenido);
        columna->addWidget(controles);
    }
    auto* desplazamiento = new QScrollArea(contenido);
    desplazamiento->setObjectName(QStringLiteral("Desplazamiento") + nombre);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    desplazamiento->setWidgetResizable(true);
    // The view was created without a parent, and the scroll area owns it from here on.
    desplazamiento->setWidget(vista_);
    // Setting it again makes the area size the picture to what it now asks.
    connect(vista_, &quenfor::VistaFigura::TamanoPedido, desplazamiento,
            [desplazamiento] { desplazamiento->setWidgetResizable(true); });
    columna->addWidget(desplazamiento, 1);
    setWidget(contenido);

    // Starting a running timer again restarts its count, so a burst of changes ends in one
    // drawing. With 400 ms, changes at 0, 200 and 350 ms give a single redraw at about 750 ms.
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
    // Set before visibility is looked at, so a hidden dock remembers the change without running
    // its timer. The visibilityChanged handler picks the mark up later.
    pendiente_ = true;
    if (isVisible())
        pausa_.start();
}

void DockFigura::Actualizar()
{
    // Stopping the timer keeps a direct call from being followed by a second, needless drawing.
    // The mark is cleared before the attempt, so a drawing that fails is not tried again each time
    // the dock shows, only after another change calls Programar.
    pausa_.stop();
    pendiente_ = false;
    try {
        // dibujo_ reads the controls and the sheet as they are at this moment and throws when they
        // give no picture. The exception stops here and becomes a notice inside the view, since a
        // box popping up while the user types would interrupt them.
        vista_->PonerFigura(dibujo_(), titulo_);
    } catch (const std::exception& error) {
        vista_->PonerAviso(QString::fromStdString(quenfor::MensajeError(error.what())));
    }
    // Saving, printing, copying and zooming need a picture, so the whole bar follows whether the
    // view holds one after this attempt.
    for (QAction* accion : herramientas_)
        accion->setEnabled(vista_->FiguraActual() != nullptr);
}

// Saving and printing are the user's own commands: their failures get the
// error box, as the report's do.
void DockFigura::GuardarComo()
{
    // An empty name means that no file was chosen, and the command ends without a message.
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
    // The printer is local to the call: the dialog fills it in, the view prints on it, and its
    // settings are not kept in this class.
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

namespace {

// A plot for a dock, its letters never smaller than the window's own.
std::shared_ptr<const quenfor::Figura> Trazada(quenfor::DatosGrafica datos)
{
    // The larger of the two sizes wins: a plot font of 9 points in a window of 11 becomes 11,
    // while one of 14 stays at 14. The data come by value, so the change touches only this plot.
    datos.fuente.setPointSizeF(std::max(datos.fuente.pointSizeF(), QApplication::font().pointSizeF()));
    return std::make_shared<quenfor::Grafica>(std::move(datos));
}

// A choice whose items follow the sheet: refilled only when they change,
// keeping the item chosen when it is still there, and quietly, so that the
// refill does not ask for another drawing.
void Rellenar(QComboBox* combo, const QStringList& items)
{
    // The present items are gathered first so that an unchanged list returns early and leaves the
    // combo alone, which matters because this runs on each drawing of the parameter plot.
    QStringList actuales;
    for (int k = 0; k < combo->count(); ++k)
        actuales << combo->itemText(k);
    if (actuales == items)
        return;
    // Without the blocker, clear and addItems would emit currentIndexChanged, which is connected
    // to Programar, and a drawing would schedule the next one.
    const QSignalBlocker quieto(combo);
    const QString elegido = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // indexOf gives -1 when the old choice is gone, and max turns that into the first item. With q
    // chosen among p, q, a refill with q, r selects index 0, still q; a refill with r, s also
    // selects index 0, now r. Emptying the combo forgets the choice, so the refill after that
    // starts at the first item.
    combo->setCurrentIndex(std::max(0, static_cast<int>(items.indexOf(elegido))));
}

QComboBox* Eleccion(const QString& nombre, int letras)
{
    auto* combo = new QComboBox;
    combo->setObjectName(nombre);
    // Long answers' labels must not widen the dock: the list shows them whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(letras);
    return combo;
}

// Where a plot over i → j keeps its i, j, n: p_ij(n) first, then f_ij(n).
int Trayecto(quenfor::TipoFigura tipo) { return tipo == quenfor::TipoFigura::PrimeraPasada ? 1 : 0; }

} // namespace

// The window, the sheet and the interaction are held by reference and must outlive this object,
// which the window owns as its child. acciones_ and docks_ get one slot per entry of TablaFiguras,
// so one index k serves all three. The action slots stay null until CrearMenu runs, so it has to
// come before Abrir and before any dock is made; a dock slot stays null until its picture is first
// shown.
DockFiguras::DockFiguras(QMainWindow& ventana, const quenfor::Hoja& hoja, const Interaccion& interaccion,
                         char separador)
    : QObject(&ventana), ventana_(ventana), hoja_(hoja), interaccion_(interaccion), separador_(separador),
      acciones_(quenfor::TablaFiguras().size(), nullptr), docks_(quenfor::TablaFiguras().size(), nullptr)
{}

QMenu* DockFiguras::CrearMenu(QMenuBar& barra)
{
    QMenu* menu = barra.addMenu(QStringLiteral("&Ver"));
    menu->setObjectName(QStringLiteral("VerMenu"));
    const std::vector<quenfor::EntradaFigura>& figuras = quenfor::TablaFiguras();
    for (std::size_t k = 0; k < figuras.size(); ++k) {
        QAction* accion = menu->addAction(QString::fromUtf8(figuras[k].texto));
        accion->setObjectName(QString::fromLatin1(figuras[k].objeto));
        accion->setCheckable(true);
        // toggled rather than triggered, because it also fires when code calls setChecked. Abrir
        // and a dock's own close button both rely on that to keep the menu and the docks in step.
        connect(accion, &QAction::toggled, this, [this, k](bool si) { Mostrar(k, si); });
        acciones_[k] = accion;
    }
    return menu;
}

void DockFiguras::Mostrar(std::size_t k, bool mostrar)
{
    // Hiding a picture that was never shown must not create its dock. Once made, a dock is kept
    // and only hidden, so its controls hold their values when it comes back.
    if (!docks_[k]) {
        if (!mostrar)
            return;
        docks_[k] = Crear(k);
    }
    docks_[k]->setVisible(mostrar);
    // A dock sharing its place with others may lie behind another tab; raising it brings the one
    // just asked for to the front.
    if (mostrar)
        docks_[k]->raise();
}

QStringList DockFiguras::Abiertos() const
{
    QStringList nombres;
    // Docks are reported by the table's names, not by position, so a stored list still fits if the
    // table's order changes.
    for (std::size_t k = 0; k < docks_.size(); ++k)
        if (docks_[k] && docks_[k]->isVisible())
            nombres << QString::fromLatin1(quenfor::TablaFiguras()[k].nombre);
    return nombres;
}

void DockFiguras::Abrir(const QStringList& nombres)
{
    // Checking the action does all the work: toggled calls Mostrar, which makes the dock if
    // needed. Names absent from the table are ignored, docks already shown stay as they are, and
    // docks left out of the list are not closed.
    for (std::size_t k = 0; k < docks_.size(); ++k)
        if (nombres.contains(QString::fromLatin1(quenfor::TablaFiguras()[k].nombre)))
            acciones_[k]->setChecked(true);
}

void DockFiguras::HojaCambiada()
{
    // Docks not yet made need no notice, since they draw from the current sheet when they first
    // appear.
    for (DockFigura* dock : docks_)
        if (dock)
            dock->Programar();
}

void DockFiguras::PonerDominio(const std::string& dominio)
{
    // An equal text returns early and saves a redraw. A change is announced to every existing
    // dock, although only the parameter plot reads dominio_.
    if (dominio == dominio_)
        return;
    dominio_ = dominio;
    HojaCambiada();
}

void DockFiguras::PonerTrayecto(quenfor::TipoFigura tipo, const std::vector<std::string>& valores)
{
    if (tipo != quenfor::TipoFigura::PasoN && tipo != quenfor::TipoFigura::PrimeraPasada)
        return;
    // 0 for p_ij(n) and 1 for f_ij(n): the same index reaches the stored texts and the fields of
    // that plot.
    const int k = Trayecto(tipo);
    // A command left with an empty field did nothing; the plot keeps its own.
    if (valores.size() != 3 || std::any_of(valores.begin(), valores.end(), [](const auto& v) { return v.empty(); }))
        return;
    // Stored even when the dock does not exist yet, so that ControlesTrayecto can start the fields
    // with these values. Given 2, 3 and 15 beforehand, the plot opens on them instead of on 1, 1
    // and 20.
    trayectos_[k] = valores;
    // Writing a field that changes emits textChanged, which Crear connected to Programar, so no
    // redraw is asked for here. Up to three such signals only restart the same pause and end in
    // one drawing.
    for (int c = 0; c < 3; ++c)
        if (camposTrayecto_[k][c])
            camposTrayecto_[k][c]->setText(QString::fromStdString(valores[c]));
}

QWidget* DockFiguras::ControlesTrayecto(int trayecto, const QString& nombre)
{
    std::array<QLineEdit*, 3>& campos = camposTrayecto_[trayecto];
    // mid picks one letter per field, so c = 1 names the second one "J" followed by the picture's
    // name. The pointers go into camposTrayecto_ through the reference, which is how PonerTrayecto
    // finds the fields afterwards.
    for (int c = 0; c < 3; ++c)
        campos[c] = Campo(QStringLiteral("IJN").mid(c, 1) + nombre, QString::fromStdString(trayectos_[trayecto][c]), 60,
                          nullptr);
    return Fila({{QStringLiteral("De i ="), campos[0]},
                 {QStringLiteral("a j ="), campos[1]},
                 {QStringLiteral("hasta n ="), campos[2]}});
}

DockFigura* DockFiguras::Crear(std::size_t k)
{
    using namespace quenfor;
    // Mostrar calls this once per picture, while docks_[k] is still null. The switch fills in what
    // differs between pictures: the controls, the function that draws, the text fields to watch,
    // and any connections that need the finished dock. The common part after it builds the dock
    // and wires everything up. The drawing functions capture bare pointers to controls, which is
    // sound because the dock owns those controls as well as the function.
    const EntradaFigura& figura = TablaFiguras()[k];
    const QString titulo = QString::fromUtf8(figura.titulo), nombre = QString::fromLatin1(figura.nombre);
    QWidget* controles = nullptr;
    DockFigura::Dibujo dibujo;
    std::vector<QLineEdit*> campos;
    std::function<void(DockFigura*)> enlazar;
    switch (figura.tipo) {
    case TipoFigura::Diagrama: {
        auto* umbral = new QDoubleSpinBox;
        umbral->setObjectName(QStringLiteral("Umbral") + nombre);
        umbral->setRange(0, 1);
        umbral->setDecimals(3);
        umbral->setSingleStep(0.05);
        auto* maximo = new QSpinBox;
        maximo->setObjectName(QStringLiteral("Maximo") + nombre);
        maximo->setRange(0, Hoja::MaxEstados);
        // Qt shows this text in place of the minimum, so 0 reads as an automatic limit while the
        // drawing options still receive the number 0.
        maximo->setSpecialValueText(QStringLiteral("según el tamaño"));
        auto* porClases = new QCheckBox(QStringLiteral("Por clases"));
        porClases->setObjectName(QStringLiteral("PorClases") + nombre);
        porClases->setToolTip(QStringLiteral("Un círculo por clase de comunicación en vez de uno por estado"));
        controles = Fila({{QStringLiteral("Ocultar flechas con probabilidad menor que"), umbral},
                          {QStringLiteral("Flechas por estado como mucho"), maximo},
                          {QString(), porClases}});
        // A large chain opens by classes, until the user says otherwise.
        const auto elegido = std::make_shared<bool>(false);
        // clicked comes from the user alone, whereas toggled would also fire for a setChecked in
        // code and could mistake an automatic setting for the user's decision.
        connect(porClases, &QCheckBox::clicked, porClases, [elegido] { *elegido = true; });
        dibujo = [this, umbral, maximo, porClases, elegido] {
            if (!*elegido) {
                // The box is set in the middle of a drawing; with its signals on, toggled would
                // reach Programar and ask for the same picture again.
                const QSignalBlocker quieto(porClases);
                // The comparison is strict: a chain with exactly kEstadosVistaClases states still
                // opens state by state. Until the box is clicked this is decided afresh at each
                // drawing, so a growing or shrinking sheet can switch views by itself.
                porClases->setChecked(hoja_.Estados() > kEstadosVistaClases);
            }
            OpcionesDiagrama opciones;
            // Texts never smaller than the window's own.
            opciones.fuente.setPointSizeF(std::max(opciones.fuente.pointSizeF(), QApplication::font().pointSizeF()));
            opciones.umbral = umbral->value();
            opciones.maximoPorEstado = maximo->value();
            // Both branches convert to the same pointer type, as a lambda with several returns and
            // no declared result type requires.
            if (porClases->isChecked())
                return std::shared_ptr<const Figura>(DiagramaDeClasesDeHoja(hoja_, separador_, opciones));
            return std::shared_ptr<const Figura>(DiagramaDeHoja(hoja_, separador_, opciones));
        };
        // Kept as a function for later, because these connections need a dock and it is only built
        // after the switch. toggled serves here, so any change of the box outside a drawing
        // counts, by mouse or by code.
        enlazar = [umbral, maximo, porClases](DockFigura* dock) {
            connect(umbral, &QDoubleSpinBox::valueChanged, dock, &DockFigura::Programar);
            connect(maximo, &QSpinBox::valueChanged, dock, &DockFigura::Programar);
            connect(porClases, &QCheckBox::toggled, dock, &DockFigura::Programar);
        };
        break;
    }
    case TipoFigura::Distribucion: {
        QLineEdit* inicio = Campo(QStringLiteral("Inicio") + nombre, QStringLiteral("1"), 160, nullptr);
        inicio->setToolTip(
            QStringLiteral("Un estado, o una probabilidad por estado separadas por espacios "
                           "(1/2 1/4 1/4)"));
        QLineEdit* pasos = Campo(QStringLiteral("Pasos") + nombre, QStringLiteral("20"), 60, nullptr);
        controles = Fila({{QStringLiteral("Desde"), inicio}, {QStringLiteral("pasos"), pasos}});
        // The texts go on exactly as typed, and a half-written probability that cannot be read
        // simply shows as a notice until the next change.
        dibujo = [this, inicio, pasos] {
            return Trazada(GraficaDistribucionDeHoja(hoja_, separador_, inicio->text().toStdString(),
                                                     pasos->text().toStdString()));
        };
        campos = {inicio, pasos};
        break;
    }
    case TipoFigura::PasoN:
    case TipoFigura::PrimeraPasada: {
        const bool primera = figura.tipo == TipoFigura::PrimeraPasada;
        // This must come before the next lines: it creates the three fields and stores them in
        // camposTrayecto_, and the copy taken just below would otherwise hold null pointers.
        controles = ControlesTrayecto(Trayecto(figura.tipo), nombre);
        const std::array<QLineEdit*, 3> ijn = camposTrayecto_[Trayecto(figura.tipo)];
        dibujo = [this, ijn, primera] {
            const std::string i = ijn[0]->text().toStdString(), j = ijn[1]->text().toStdString(),
                              n = ijn[2]->text().toStdString();
            return Trazada(primera ? GraficaPrimeraPasadaDeHoja(hoja_, separador_, i, j, n)
                                   : GraficaPasoNDeHoja(hoja_, separador_, i, j, n));
        };
        campos.assign(ijn.begin(), ijn.end());
        break;
    }
    case TipoFigura::Autovalores:
        // No controls and no fields to watch: this picture is redrawn only through HojaCambiada.
        dibujo = [this] {
            return std::shared_ptr<const Figura>(std::make_shared<Disco>(DiscoAutovaloresDeHoja(hoja_, separador_)));
        };
        break;
    case TipoFigura::Parametro: {
        QComboBox* analisis = Eleccion(QStringLiteral("Analisis") + nombre, 12);
        // The visible text is the command's own without its mnemonic &, and the word that
        // identifies the analysis travels as the item's data. Each word listed must be one that
        // BuscarPorPalabra knows, since its result is used directly.
        for (const std::string& palabra : AnalisisConFormulas())
            analisis->addItem(QString::fromUtf8(BuscarPorPalabra(palabra)->texto).remove(QLatin1Char('&')),
                              QString::fromStdString(palabra));
        // Chains with parameters are most often absorbing walks.
        analisis->setCurrentIndex(std::max(0, analisis->findData(QStringLiteral("absorption"))));
        QComboBox* respuesta = Eleccion(QStringLiteral("Respuesta") + nombre, 16);
        QComboBox* eje = Eleccion(QStringLiteral("Eje") + nombre, 3);
        QLineEdit* otros = Campo(QStringLiteral("Otros") + nombre, QString(), 120, nullptr);
        otros->setToolTip(QStringLiteral("Los valores de los demás parámetros, como q=1/3 o q=1/3, r=1/2"));
        otros->setPlaceholderText(QStringLiteral("q=1/3"));
        controles = Fila({{QStringLiteral("Análisis"), analisis},
                          {QStringLiteral("respuesta"), respuesta},
                          {QStringLiteral("según"), eje},
                          {QStringLiteral("con"), otros}});
        // The formulas take up to a second or two of work: they are worked
        // out again only when the sheet, the analysis or the intervals
        // change, not for another answer, axis or value.
        struct Guardadas {
            // Empty while there are no valid formulas. It holds a copy of the sheet, because hoja_
            // refers to the live one and comparing that with itself would never show a change.
            std::optional<Hoja> hoja;
            std::string palabra, dominio;
            std::vector<FormulaRotulada> formulas;
        };
        // Shared so that the stored formulas survive from one drawing to the next and are common
        // to all copies of the drawing function.
        auto guardadas = std::make_shared<Guardadas>();
        dibujo = [this, analisis, respuesta, eje, otros, guardadas] {
            const std::string palabra = analisis->currentData().toString().toStdString();
            // The optional is tested first, which makes it valid to dereference in the comparison
            // that follows. A difference in any one of sheet, word or intervals is enough to work
            // the formulas out again.
            if (!guardadas->hoja || !MismosDatos(*guardadas->hoja, hoja_) || guardadas->palabra != palabra ||
                guardadas->dominio != dominio_) {
                // Dropped before the work starts: if FormulasDeHoja throws, the next drawing tries
                // again instead of taking old formulas for current ones.
                guardadas->hoja.reset();
                try {
                    guardadas->formulas = FormulasDeHoja(hoja_, palabra, kTrabajoParametrico, dominio_);
                } catch (...) {
                    // With no formulas there are no answers or axes to offer, so both lists are
                    // emptied. The exception then goes on to Actualizar, which shows its message
                    // in the view.
                    Rellenar(respuesta, {});
                    Rellenar(eje, {});
                    throw;
                }
                // The keys are recorded only after the formulas have arrived, so a filled optional
                // always means that all four members belong together.
                guardadas->hoja = hoja_;
                guardadas->palabra = palabra;
                guardadas->dominio = dominio_;
            }
            const std::vector<FormulaRotulada>& formulas = guardadas->formulas;
            QStringList rotulos, parametros;
            for (const FormulaRotulada& f : formulas)
                rotulos << QString::fromStdString(f.rotulo);
            // The axis choices come from the first formula alone, so the list must hold at least
            // one.
            for (const std::string& p : formulas.front().formula.Parametros())
                parametros << QString::fromStdString(p);
            // Both lists are refilled before they are read just below, so the index and the
            // parameter name used for the plot belong to the current formulas and not to the
            // previous ones.
            Rellenar(respuesta, rotulos);
            Rellenar(eje, parametros);
            // Answers are numbered from 1 here while the combo counts from 0, so the first item,
            // index 0, is passed as "1".
            return Trazada(GraficaParametro(formulas, std::to_string(respuesta->currentIndex() + 1),
                                            eje->currentText().toStdString(), otros->text().toStdString(), separador_));
        };
        campos = {otros};
        enlazar = [analisis, respuesta, eje](DockFigura* dock) {
            // The three combos only schedule a redraw. A new answer or axis finds the stored
            // formulas still valid and is quick; a new analysis changes the word and has them
            // worked out again.
            for (QComboBox* combo : {analisis, respuesta, eje})
                connect(combo, &QComboBox::currentIndexChanged, dock, &DockFigura::Programar);
        };
        break;
    }
    }
    auto* dock = new DockFigura(titulo, nombre, controles, dibujo, interaccion_, &ventana_);
    // A diagram opens at its own size, its texts as large as the window's,
    // scrolled rather than shrunk; the plots fill the dock.
    if (figura.tipo == TipoFigura::Diagrama)
        dock->Vista()->PonerZoom(1.0);
    // textChanged, unlike textEdited, also reports texts set by code, which PonerTrayecto depends
    // on.
    for (QLineEdit* campo : campos)
        connect(campo, &QLineEdit::textChanged, dock, &DockFigura::Programar);
    if (enlazar)
        enlazar(dock);
    // The pictures share the right side, one tab each.
    DockFigura* vecino = nullptr;
    // Takes the first visible dock in table order. The new dock cannot find itself, since its slot
    // is filled only after this method returns. Hidden docks are passed over, so with none visible
    // the new one is placed afresh on the right.
    for (DockFigura* otro : docks_)
        if (otro && otro->isVisible() && !vecino)
            vecino = otro;
    if (vecino) {
        ventana_.tabifyDockWidget(vecino, dock);
    } else {
        ventana_.addDockWidget(Qt::RightDockWidgetArea, dock);
        // The first dock takes about two fifths of the window; the report and
        // the grid keep the minimum widths the window gives them.
        ventana_.resizeDocks({dock}, {ventana_.width() * 2 / 5}, Qt::Horizontal);
    }
    // Closing the dock by its own button unticks the menu item this way. The item then calls
    // Mostrar, which hides a dock already hidden; toggled fires only on a real change, so the two
    // do not keep calling each other.
    connect(dock->toggleViewAction(), &QAction::toggled, acciones_[k], &QAction::setChecked);
    return dock;
}
