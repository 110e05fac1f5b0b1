// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Main.h"

#include "AboutU.h"
#include "Ajustes.h"
#include "ArchivosRecientes.h"
#include "DeiAjUnit.h"
#include "DialogoCampos.h"
#include "DialogoDistribucion.h"
#include "DialogoSimulacion.h"
#include "DialogoEstados.h"
#include "EdicionHoja.h"
#include "NombresHoja.h"
#include "DockFiguras.h"
#include "gui/Escala.h"
#include "FijUnit1.h"
#include "IconosBarra.h"
#include "Manual.h"
#include "ModeloHoja.h"
#include "base/Errors.h"
#include "problem/NombresEstados.h"
#include "problem/Normalizacion.h"
#include "problem/ProblemFile.h"
#include "problem/TablaDatos.h"
#include "report/Tabla.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Drives the main window, where a transition matrix is edited, saved, analysed and reported on.
// Commands run through Intentar, which turns an exception into a message box. The code here
// changes the sheet through Modelo->Modificar, and the model's signals lead to MatrizDrawCell,
// which brings the menus and figures up to date. An analysis takes its parameters from a dialog,
// runs through ejecutor_ on a copy of the sheet, and hands its Salida to MostrarSalida, which
// writes the report and enables the solution commands.
const QString kFiltroProblema = QStringLiteral("Problema de Cadena de Markov (*.pcm)");
// Offered only when opening: FileSaveAs proposes the .pcm filter alone.
const QString kFiltroTabla = QStringLiteral("Tabla de datos (*.csv *.tsv *.txt)");

// The window's options in its settings (see Ajustes).
const QString kFraccionesExactas = QStringLiteral("Analisis/FraccionesExactas");
// LeerOpcionesExactas and PonerOpcionesExactas share these keys; changing one drops the choice a
// user has already stored under it.
const QString kFraccionesCompletas = QStringLiteral("Analisis/FraccionesCompletas");
const QString kNormalizarFilas = QStringLiteral("Analisis/NormalizarFilas");
const QString kMostrarPlanteamiento = QStringLiteral("Analisis/MostrarPlanteamiento");
const QString kFormulasParametros = QStringLiteral("Analisis/FormulasParametros");

// The analyses are told the separator once; anything but a comma reads as a point.
char SeparadorDecimal() { return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

// The frame belongs to padre through Qt's parent link, so no caller deletes it.
QFrame* PanelHundido(const char* nombre, QWidget* padre)
{
    auto* panel = new QFrame(padre);
    panel->setObjectName(QString::fromLatin1(nombre));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return panel;
}

} // namespace

// File names reach the core as the system's own bytes.
std::string RutaLocal(const QString& nombre) { return QFile::encodeName(nombre).toStdString(); }

// The inverse of RutaLocal. Both use the system's file-name encoding, so a path converted by one
// has to come back through the other.
QString NombreDeRuta(const std::string& ruta) { return QFile::decodeName(QByteArray::fromStdString(ruta)); }

// Error boxes and the progress dialog take their title from this name through applicationName().
void PonerTituloAplicacion() { QCoreApplication::setApplicationName(QStringLiteral("Quenfor")); }

// The order of the steps matters. CrearMenus and CrearBarra place actions that CrearAcciones has
// made, and Recientes and the drop handler need the File menu and the report. The model's signals
// are connected after Figuras exists, because MatrizDrawCell uses it, and before FormCreate, so
// that the first sheet already sets the enabling.
TMainForm::TMainForm(Interaccion interaccion, const QStringList& argumentos, QWidget* parent)
    : QMainWindow(parent), interaccion_(std::move(interaccion)), analisis_(SeparadorDecimal()), ejecutor_(this),
      impresora_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Velmora"));
    move(Escalar(214), Escalar(112));

    Modelo = new ModeloHoja(hoja_, this);
    CrearAcciones();
    CrearMenus();
    CrearBarra();
    CrearAreaTrabajo();
    Recientes = new ArchivosRecientes(
        *FileMenu, FileExitItem, [this](const QString& n) { AbrirNombrado(n); }, this);
    connect(Recientes, &ArchivosRecientes::NoSeGuardan, this, &TMainForm::AvisarAjustes);
    // In a scrolling text widget it is the viewport that receives the drop events, not Memo1
    // itself.
    new SoltarProblema(*this, {Memo1->viewport()}, [this](const QString& n) { AbrirNombrado(n); });
    // 971 × 645 is the client area, below the menu bar.
    resize(Escalar(971), Escalar(645) + menuBar()->sizeHint().height());
    ReservarAnchos();

    // Rule 1 runs whenever the grid has a cell to redraw.
    connect(Modelo, &QAbstractItemModel::dataChanged, this, &TMainForm::MatrizDrawCell);
    connect(Modelo, &QAbstractItemModel::modelReset, this, &TMainForm::MatrizDrawCell);
    connect(Modelo, &QAbstractItemModel::layoutChanged, this, &TMainForm::MatrizDrawCell);
    connect(FileMenu, &QMenu::aboutToShow, this, &TMainForm::FileMenuClick);
    // Queued: the refusal comes from inside the editor's commit, and the box
    // waits until that has ended.
    connect(
        Modelo, &ModeloHoja::CeldaRechazada, this,
        [this](const QString& mensaje) { MostrarExcepcion(mensaje.toStdString()); }, Qt::QueuedConnection);

    FormCreate(argumentos);
    RestaurarDisposicion();

    // The mail failure is one of the program's own messages, through the
    // same box as the others.
    AboutBox = new TAboutBox(this, {}, interaccion_.MostrarError);
    DeiAj = new TDeiAj(this);
    FijForm = new TFijForm(this);
    DistribucionInicial = new DialogoDistribucion(this);
    SimularTrayectorias = new DialogoSimulacion(this);
}

TMainForm::~TMainForm()
{
    // The grid goes first, while the sheet is still alive: closing the window
    // commits an open cell editor into it.
    Modelo->disconnect(this);
    // Left to QMainWindow, the grid would be destroyed in the base class destructor, after hoja_
    // and the other members are gone. The disconnect before it keeps a last commit from calling
    // MatrizDrawCell while the window is being taken apart.
    delete centralWidget();
}

// ---- Construction of the window --------------------------------------------

QAction* TMainForm::NuevaAccion(const char* nombre, const QString& texto, void (TMainForm::*rutina)())
{
    auto* accion = new QAction(texto, this);
    accion->setObjectName(QString::fromLatin1(nombre));
    // A null rutina gives an action without a command: the analyses connect their own handler, and
    // the checkable options connect to toggled.
    if (rutina)
        connect(accion, &QAction::triggered, this, [this, rutina] { EjecutarComando(rutina); });
    return accion;
}

QAction* TMainForm::NuevoBoton(const char* nombre, const QString& texto, const QString& ayuda, const QIcon& icono,
                               void (TMainForm::*rutina)())
{
    QAction* accion = NuevaAccion(nombre, texto, rutina);
    accion->setIcon(icono);
    accion->setToolTip(ayuda);
    return accion;
}

void TMainForm::CrearAcciones()
{
    FileNewItem = NuevaAccion("FileNewItem", QStringLiteral("&Nuevo"), &TMainForm::NuevoProblema);
    FileOpenItem = NuevaAccion("FileOpenItem", QStringLiteral("&Abrir..."), &TMainForm::AbrirProblema);
    EstimarObservaciones = NuevaAccion("EstimarObservaciones", QStringLiteral("Es&timar de observaciones..."),
                                       &TMainForm::EstimarDeObservaciones);
    FileSaveItem = NuevaAccion("FileSaveItem", QStringLiteral("&Grabar problema"), &TMainForm::GuardarProblema);
    FileSaveAsItem = NuevaAccion("FileSaveAsItem", QStringLiteral("Grabar problema &como..."), &TMainForm::FileSaveAs);
    Grabarsolucion1 = NuevaAccion("Grabarsolucion1", QStringLiteral("Grabar &solucion"), &TMainForm::GrabarSolucion);
    Grabarsolucioncomo1 = NuevaAccion("Grabarsolucioncomo1", QStringLiteral("Grabar solucion c&omo..."),
                                      &TMainForm::Grabarsolucioncomo1Click);
    Exportarinforme1 =
        NuevaAccion("Exportarinforme1", QStringLiteral("&Exportar informe..."), &TMainForm::ExportarInforme);
    Fuente1 = NuevaAccion("Fuente1", QStringLiteral("Fuente"), &TMainForm::Fuente1Click);
    FilePrintItem = NuevaAccion("FilePrintItem", QStringLiteral("&Imprimir"), &TMainForm::ImprimirSolucion);
    // Available exactly when "Imprimir" is.
    FilePrintPreviewItem =
        NuevaAccion("FilePrintPreviewItem", QStringLiteral("&Vista preliminar"), &TMainForm::VistaPreliminar);
    // PonerSolucion and FileMenuClick therefore set only FilePrintItem, and the preview follows
    // through this signal.
    connect(FilePrintItem, &QAction::enabledChanged, FilePrintPreviewItem, &QAction::setEnabled);
    FilePrintSetupItem =
        NuevaAccion("FilePrintSetupItem", QStringLiteral("Con&figurar impresora.."), &TMainForm::FilePrintSetup);
    FileExitItem = NuevaAccion("FileExitItem", QStringLiteral("Sali&r"), &TMainForm::Salir);

    for (const quenfor::EntradaAnalisis& entrada : quenfor::TablaAnalisis()) {
        QAction* accion = NuevaAccion(entrada.objeto, QString::fromUtf8(entrada.texto), nullptr);
        // Connected by hand because the handler needs the entry; Intentar gives it the same error
        // handling as the other commands. Both this lambda and accionesAnalisis_ keep the entry's
        // address, so the table's entries must stay in place for as long as the window lives.
        connect(accion, &QAction::triggered, this, [this, &entrada] { Intentar([&] { EjecutarAnalisis(entrada); }); });
        accionesAnalisis_.emplace_back(&entrada, accion);
    }
    PonerEstadoCadena({});

    FraccionesExactas1 = NuevaAccion("FraccionesExactas1", QStringLiteral("Fracciones exactas"), nullptr);
    FraccionesExactas1->setCheckable(true);
    FraccionesExactas1->setToolTip(
        QStringLiteral("Añade a cada probabilidad y valor esperado su fracción exacta, p. ej. 0.444444 (4/9)"));
    FraccionesCompletas1 = NuevaAccion("FraccionesCompletas1", QStringLiteral("Fracciones largas completas"), nullptr);
    FraccionesCompletas1->setCheckable(true);
    FraccionesCompletas1->setToolTip(
        QStringLiteral("Escribe enteras las fracciones largas en vez de resumirlas en sus cifras"));
    NormalizarFilas1 = NuevaAccion("NormalizarFilas1", QStringLiteral("Normalizar filas"), nullptr);
    NormalizarFilas1->setCheckable(true);
    NormalizarFilas1->setToolTip(
        QStringLiteral("Divide entre su suma cada fila que suma entre 0,999 y 1,001 (100 "
                       "± 0,1 en porcentajes) y lo anota en el informe"));
    MostrarPlanteamiento1 = NuevaAccion("MostrarPlanteamiento1", QStringLiteral("Mostrar el planteamiento"), nullptr);
    MostrarPlanteamiento1->setCheckable(true);
    MostrarPlanteamiento1->setToolTip(QStringLiteral(
        "Antes de la respuesta, escribe las ecuaciones que resuelve (p = p·P) o los bloques Q, R e I - Q"));
    FormulasParametros1 = NuevaAccion("FormulasParametros1", QStringLiteral("Fórmulas con parámetros"), nullptr);
    FormulasParametros1->setCheckable(true);
    FormulasParametros1->setToolTip(
        QStringLiteral("Si las celdas llevan letras (p, 1-p), da las respuestas como fórmulas en ellas, "
                       "válidas para cada valor entre 0 y 1"));
    SustituirValores1 = NuevaAccion("SustituirValores1", QString(), &TMainForm::SustituirValores);
    SustituirValores1->setToolTip(
        QStringLiteral("Da un valor a cada parámetro (p=2/5) para que los análisis calculen con él; vacío, "
                       "vuelven las fórmulas"));
    IntervalosParametros1 = NuevaAccion("IntervalosParametros1", QString(), &TMainForm::IntervalosParametros);
    IntervalosParametros1->setToolTip(
        QStringLiteral("Para un parámetro que no va de 0 a 1, como una tasa: su intervalo, como a=0..10"));
    OlvidarParametros();
    // Read before the toggled signals are connected. Otherwise the first option restored as
    // checked would run PonerOpcionesExactas, which stores all five, and those not read yet would
    // be written back as unchecked.
    LeerOpcionesExactas();
    connect(FormulasParametros1, &QAction::toggled, this, &TMainForm::PonerOpcionesExactas);
    connect(MostrarPlanteamiento1, &QAction::toggled, this, &TMainForm::PonerOpcionesExactas);
    connect(NormalizarFilas1, &QAction::toggled, this, &TMainForm::PonerOpcionesExactas);
    connect(FraccionesExactas1, &QAction::toggled, this, &TMainForm::PonerOpcionesExactas);
    connect(FraccionesCompletas1, &QAction::toggled, this, &TMainForm::PonerOpcionesExactas);

    HelpAboutItem = NuevaAccion("HelpAboutItem", QStringLiteral("&Acerca de..."), &TMainForm::MostrarAcercaDe);

    // The buttons have actions of their own: their enabling follows other
    // rules than that of the menu items running the same routine.
    TBNuevo = NuevoBoton("TBNuevo", QStringLiteral("Nuevo"), QStringLiteral("Nuevo problema"), IconoBarra("nuevo"),
                         &TMainForm::NuevoProblema);
    ToolButton3 = NuevoBoton("ToolButton3", QStringLiteral("Abrir"), QStringLiteral("Abrir un problema de carga"),
                             IconoBarra("abrir"), &TMainForm::AbrirProblema);
    TBGuardar = NuevoBoton("TBGuardar", QStringLiteral("Guardar"), QStringLiteral("Guardar el problema actual"),
                           IconoBarra("guardar"), &TMainForm::GuardarProblema);
    TBCopiar = NuevoBoton("TBCopiar", QStringLiteral("Copiar"), QStringLiteral("Copiar el cuadro de texto"),
                          IconoBarra("copiar"), &TMainForm::CopiarSolucion);
    TBImprimir = NuevoBoton("TBImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir la solución"),
                            IconoBarra("imprimir"), &TMainForm::ImprimirSolucion);
    TBImprimir->setEnabled(false);
    TBEstados = NuevoBoton("TBEstados", QStringLiteral("Estados"), QStringLiteral("Especificar número de ítems"),
                           IconoBarra("estados"), &TMainForm::PedirEstados);
    TBBorrar = NuevoBoton("TBBorrar", QStringLiteral("Borrar"), QStringLiteral("Borrar el cuadro de texto"),
                          IconoBarra("borrar"), &TMainForm::BorrarSolucion);
    TBSalir = NuevoBoton("TBSalir", QStringLiteral("Salir"), QStringLiteral("Salir de Quenfor"), IconoBarra("salir"),
                         &TMainForm::Salir);
}

void TMainForm::CrearMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&Archivo"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileMenu->addActions({FileNewItem, FileOpenItem, EstimarObservaciones, FileSaveItem, FileSaveAsItem,
                          Grabarsolucion1, Grabarsolucioncomo1});
    FileMenu->addAction(Exportarinforme1);
    FileMenu->addSeparator();
    FileMenu->addAction(Fuente1);
    FileMenu->addSeparator();
    FileMenu->addActions({FilePrintItem, FilePrintPreviewItem, FilePrintSetupItem});
    FileMenu->addSeparator();
    FileMenu->addAction(FileExitItem);

    ResolverMenu = NuevoMenuAnalisis(quenfor::MenuAnalisis::Resolver, QStringLiteral("&Resolver"), "ResolverMenu");
    AnalisisMenu = NuevoMenuAnalisis(quenfor::MenuAnalisis::Analisis, QStringLiteral("&Análisis"), "AnalisisMenu");
    // The fraction options apply to every analysis, so they close the menu.
    if (!AnalisisMenu) {
        // NuevoMenuAnalisis returns null when the table has no entry for a menu. The options below
        // still need a home, so this menu is made in any case, while ResolverMenu may stay null
        // and HabilitarResolver checks for that.
        AnalisisMenu = menuBar()->addMenu(QStringLiteral("&Análisis"));
        AnalisisMenu->setObjectName(QStringLiteral("AnalisisMenu"));
    }
    AnalisisMenu->addSeparator();
    AnalisisMenu->addActions({FraccionesExactas1, FraccionesCompletas1, NormalizarFilas1, MostrarPlanteamiento1,
                              FormulasParametros1, SustituirValores1, IntervalosParametros1});
    // Both menus start disabled; MatrizDrawCell enables them once the matrix is complete.
    HabilitarResolver(false);
    // Made here because its menu is added to the bar before HelpMenu, and menus stand in the order
    // they are added.
    Figuras = new DockFiguras(*this, hoja_, interaccion_, SeparadorDecimal());
    VerMenu = Figuras->CrearMenu(*menuBar());

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpMenu->addAction(HelpAboutItem);
    new AyudaPrograma(*this, *HelpMenu, HelpAboutItem);
}

// The menu with the table's analyses for it, in table order; none when the
// table has none.
QMenu* TMainForm::NuevoMenuAnalisis(quenfor::MenuAnalisis cual, const QString& texto, const char* nombre)
{
    QMenu* menu = nullptr;
    for (const auto& [entrada, accion] : accionesAnalisis_) {
        if (entrada->menu != cual)
            continue;
        // The menu joins the bar only with the first entry that belongs to it, so a menu without
        // entries never shows.
        if (!menu) {
            menu = menuBar()->addMenu(texto);
            menu->setObjectName(QString::fromLatin1(nombre));
        }
        menu->addAction(accion);
    }
    return menu;
}

void TMainForm::CrearBarra()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(Escalar(20, 20));
    // The button takes its action's object name, so the same name finds either of them. The widget
    // exists only after addAction, which is why it is looked up second.
    const auto boton = [this](QAction* accion) {
        ToolBar1->addAction(accion);
        QWidget* widget = ToolBar1->widgetForAction(accion);
        widget->setObjectName(accion->objectName());
    };
    for (QAction* accion : {TBNuevo, ToolButton3, TBGuardar, TBCopiar, TBImprimir})
        boton(accion);
    ToolBar1->addSeparator();
    boton(TBEstados);
    ToolBar1->addSeparator();
    boton(TBBorrar);
    ToolBar1->addSeparator();
    boton(TBSalir);
    ToolBar1->addSeparator();
    // Comes last because IgualarBotones measures and fixes only the buttons already on the bar;
    // one added later would keep its own size.
    IgualarBotones(*ToolBar1, Escalar(57, 39));
}

void TMainForm::CrearAreaTrabajo()
{
    auto* central = new QWidget(this);
    auto* columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    Panel2 = PanelHundido("Panel2", central);
    // The label inside is placed by hand rather than by a layout, so the panel could not work out
    // a height of its own.
    Panel2->setFixedHeight(Escalar(39));
    FProblema = new QLabel(Panel2);
    FProblema->setObjectName(QStringLiteral("FProblema"));
    FProblema->move(Escalar(10), Escalar(10));
    FProblema->setMinimumWidth(Escalar(900));
    columna->addWidget(Panel2);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(Escalar(4));
    Splitter1->setChildrenCollapsible(false);
    columna->addWidget(Splitter1, 1);

    Panel1 = PanelHundido("Panel1", Splitter1);
    auto* enPanel1 = new QHBoxLayout(Panel1);
    enPanel1->setContentsMargins(1, 1, 1, 1);
    Matriz = new QTableView(Panel1);
    Matriz->setObjectName(QStringLiteral("Matriz"));
    Matriz->setModel(Modelo);
    Matriz->setItemDelegate(new EditorCelda(Matriz));
    Matriz->setFont(QFont(QStringLiteral("Arial"), 12));
    // One rectangular block at a time, the shape in which EdicionHoja copies and pastes cells.
    Matriz->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Matriz->setSelectionBehavior(QAbstractItemView::SelectItems);
    Matriz->setCornerButtonEnabled(false);
    Matriz->setShowGrid(true);
    Matriz->horizontalHeader()->setMinimumSectionSize(Escalar(8));
    Matriz->horizontalHeader()->setDefaultSectionSize(Escalar(50));
    Matriz->horizontalHeader()->setFixedHeight(Escalar(24));
    Matriz->horizontalHeader()->setHighlightSections(false);
    Matriz->verticalHeader()->setMinimumSectionSize(Escalar(8));
    Matriz->verticalHeader()->setDefaultSectionSize(Escalar(24));
    Matriz->verticalHeader()->setFixedWidth(Escalar(50));
    Matriz->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Matriz->verticalHeader()->setHighlightSections(false);
    Matriz->horizontalHeader()->setFont(Matriz->font());
    Matriz->verticalHeader()->setFont(Matriz->font());
    auto* edicion = new EdicionHoja(
        *Matriz, *Modelo, [this](const std::string& texto) { MostrarExcepcion(texto); }, Matriz);
    // The notes of a pasted table are added below whatever the report already holds, whereas
    // CargarTabla clears the report before writing those of a file.
    connect(edicion, &EdicionHoja::TablaPegada, this, [this](const QStringList& notas) {
        for (const QString& nota : notas)
            AnadirLineaMemo(nota.toStdString());
    });
    // Receives the undo stack that edicion owns, so EdicionHoja has to be made first and the two
    // work on a single history.
    new NombresHoja(
        *Matriz, *Modelo, *edicion->Pila(),
        [this](int estado, const QString& actual) {
            return interaccion_.PreguntarTexto(this, QStringLiteral("Nombre del estado"),
                                               QStringLiteral("Nombre del estado %1:").arg(estado), actual);
        },
        [this](const std::string& texto) { MostrarExcepcion(texto); }, Matriz);
    enPanel1->addWidget(Matriz);

    Panel3 = PanelHundido("Panel3", Splitter1);
    auto* enPanel3 = new QHBoxLayout(Panel3);
    enPanel3->setContentsMargins(1, 1, 1, 1);
    Memo1 = new QPlainTextEdit(Panel3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    enPanel3->addWidget(Memo1);

    // Index 0 is the matrix and 1 the report, in the order the panels were created. Extra width
    // goes to the report, and the matrix keeps its own.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // The report starts with what is left of the 971 wide client area after the matrix and the
    // handle: 971 - 336 - 4 = 631, scaled.
    Splitter1->setSizes({Escalar(336), Escalar(971 - 336 - 4)});
    setCentralWidget(central);
}

// ---- Errors ----------------------------------------------------------------

void TMainForm::EjecutarComando(void (TMainForm::*rutina)())
{
    Intentar([this, rutina] { (this->*rutina)(); });
}

// Qt does not support exceptions that leave a slot and cross its event loop, so they have to stop
// here. Nothing is rolled back: whatever the command did before it threw stays done.
void TMainForm::Intentar(const std::function<void()>& orden)
{
    try {
        orden();
    } catch (const std::exception& error) {
        MostrarExcepcion(error.what());
    }
}

void TMainForm::MostrarExcepcion(const std::string& texto)
{
    interaccion_.MostrarError(this, QCoreApplication::applicationName(),
                              QString::fromStdString(quenfor::MensajeError(texto)));
}

// ---- Sheet and start-up ----------------------------------------------------

void TMainForm::FormCreate(const QStringList& argumentos)
{
    // A window opened without a file starts with three states. The resize comes first, so that the
    // labels are written for the final size.
    Modelo->Modificar([this] {
        hoja_.Redimensionar(3);
        hoja_.RotularMatriz();
    });
    DesactivarSolucion();
    FProblema->clear();
    Memo1->clear();
    if (!argumentos.isEmpty()) {
        // An exception let out of here would end the constructor and the window with it. Caught,
        // it becomes a message and the window still opens. Only the first argument is used.
        try {
            CargarProblema(argumentos.constFirst());
        } catch (const std::exception& error) {
            MostrarExcepcion(error.what());
        }
    }
    // Comes last, when the sheet has its starting content, and also runs when the load failed.
    RecordarProblemaGuardado();
}

// Open and the start-up load alike: read, then take the name; a failed read
// leaves the name, the report and the menus as they were.
void TMainForm::CargarProblema(const QString& nombre)
{
    // A data table takes its own path because it never becomes the file that GuardarProblema
    // writes to. Everything below applies to problem files only.
    if (quenfor::EsTablaDatos(RutaLocal(nombre))) {
        CargarTabla(nombre);
        return;
    }
    Modelo->Modificar([&] { quenfor::LeerProblema(RutaLocal(nombre), hoja_); });
    NombreProblema = nombre;
    FProblema->setText(nombre);
    Recientes->Anadir(nombre);
    if (hoja_.MatrizCompleta())
        HabilitarResolver(true);
    Memo1->clear();
    PonerEstadoCadena({});
    OlvidarParametros();
    RecordarProblemaGuardado();
}

// The table is read whole before the sheet changes. It is no problem file,
// so "Guardar" asks for a .pcm name rather than write over it.
void TMainForm::CargarTabla(const QString& nombre)
{
    quenfor::TablaDatos tabla = quenfor::LeerTablaDatos(RutaLocal(nombre));
    // The names, the cells and whatever else the sheet holds are replaced in one step, within a
    // single Modificar.
    Modelo->Modificar([&] { hoja_ = std::move(tabla.hoja); });
    NombreProblema.clear();
    FProblema->setText(nombre);
    Recientes->Anadir(nombre);
    HabilitarResolver(hoja_.MatrizCompleta());
    Memo1->clear();
    // Written after the report is cleared, or the clearing would wipe them out.
    for (const std::string& nota : tabla.notas)
        AnadirLineaMemo(nota);
    PonerEstadoCadena({});
    OlvidarParametros();
    // Nothing to lose yet: the table is still in its file.
    RecordarProblemaGuardado();
}

// A problem named outside the open dialog (a recent file, a drop), with the
// messages Open gives.
void TMainForm::AbrirNombrado(const QString& nombre)
{
    // The recent files list and the drop handler call this directly instead of through Intentar,
    // so it needs a handler of its own.
    try {
        if (!ConfirmarCambios())
            return;
        CargarProblema(nombre);
    } catch (const std::exception& error) {
        MostrarExcepcion(error.what());
    }
}

void TMainForm::PedirEstados()
{
    // Cancel leaves the sheet as it was.
    const std::optional<QString> respuesta = interaccion_.PreguntarTexto(
        this, QStringLiteral("Cadena de Markov"), QStringLiteral("Número de Estados"), QStringLiteral("4"));
    if (!respuesta)
        return;
    // The qualified name picks the core function over this method of the same name. The answer is
    // handed over as typed, and an exception from it reaches the user through EjecutarComando.
    Modelo->Modificar([&] { quenfor::PedirEstados(hoja_, respuesta->toStdString()); });
}

void TMainForm::NuevoProblema()
{
    // Asked before anything is touched, so that declining leaves the report, the sheet and the
    // file name as they are.
    if (!ConfirmarCambios())
        return;
    Memo1->clear();
    DesactivarSolucion();
    HabilitarResolver(false);
    Modelo->Modificar([this] {
        hoja_.VaciarDatos();
        hoja_.RotularMatriz();
    });
    FProblema->clear();
    NombreProblema.clear();
    PonerEstadoCadena({});
    OlvidarParametros();
    RecordarProblemaGuardado();
}

// ---- Problem files ---------------------------------------------------------

void TMainForm::AbrirProblema()
{
    // The question about unsaved changes comes before the file dialog, so nobody picks a file only
    // to be stopped afterwards.
    if (!ConfirmarCambios())
        return;
    const QString nombre = interaccion_.AbrirArchivo(this, kFiltroProblema + QStringLiteral(";;") + kFiltroTabla);
    if (nombre.isEmpty())
        return;
    CargarProblema(nombre);
}

void TMainForm::GuardarProblema()
{
    // A problem without a name goes to FileSaveAs to get one. An incomplete matrix goes there too,
    // but FileSaveAs then returns at once, so nothing is written and no dialog opens.
    if (!NombreProblema.isEmpty() && hoja_.MatrizCompleta()) {
        quenfor::EscribirProblema(RutaLocal(NombreProblema), hoja_);
        RecordarProblemaGuardado();
    } else {
        FileSaveAs();
    }
}

void TMainForm::FileSaveAs()
{
    if (!hoja_.MatrizCompleta())
        return;
    const QString nombre = interaccion_.GuardarArchivo(this, kFiltroProblema, QStringLiteral("pcm"), QString());
    if (nombre.isEmpty())
        return;
    NombreProblema = nombre;
    quenfor::EscribirProblema(RutaLocal(NombreProblema), hoja_);
    RecordarProblemaGuardado();
    FProblema->setText(NombreProblema);
    Recientes->Anadir(NombreProblema);
}

// ---- Analyses --------------------------------------------------------------

// Gathers the entry's parameters through the dialog it names, runs it over a
// copy of the sheet, and shows what it ended with.
void TMainForm::EjecutarAnalisis(const quenfor::EntradaAnalisis& entrada)
{
    const bool formulas = ConFormulas();
    // Checked before any dialog opens, so that an entry the check refuses does not ask for
    // parameters first. Its result is not used, so it can stop the command only by throwing.
    if (formulas)
        ComprobarFormaParametrica(entrada);
    std::vector<std::string> valores;
    if (!PedirParametros(entrada, valores))
        return;
    if (formulas) {
        EjecutarConParametros(entrada, valores);
        return;
    }
    // The worker thread reads this copy, so it shares no cells with the grid, and normalising the
    // rows leaves what the user typed alone.
    quenfor::Hoja copia = hoja_;
    std::vector<std::string> notas;
    if (NormalizarFilas1->isChecked()) {
        // When this throws, the assignment does not happen and notas stays empty, so the report
        // gets no note about normalised rows.
        try {
            notas = quenfor::NormalizarFilas(copia, SeparadorDecimal());
        } catch (const quenfor::Error&) {
            // A cell that does not convert: the analysis says so itself.
        }
    }
    // The lambda uses these locals from the worker thread, which works because Ejecutar does not
    // return until the worker has ended. cadena_.irreductible passes on what an earlier run found
    // out about the chain.
    const quenfor::Salida salida = ejecutor_.Ejecutar(
        analisis_, [&] { return quenfor::EjecutarEntrada(entrada, analisis_, copia, valores, cadena_.irreductible); });
    // The notes stand above the answer they explain, and a run that ended with Nada leaves the
    // report untouched.
    if (salida.estado != quenfor::Salida::Estado::Nada)
        for (const std::string& nota : notas)
            AnadirLineaMemo(nota);
    MostrarSalida(salida);
}

namespace {

// A parameter dialog is titled as the menu item, without its accelerator and
// dots.
QString TituloDeEntrada(const quenfor::EntradaAnalisis& entrada)
{
    // A text such as "&Clasificar ..." becomes "Clasificar": the ampersand goes, then the last
    // four characters, a space and three dots. Dots that follow the word without a space stay.
    QString titulo = QString::fromUtf8(entrada.texto).remove(QLatin1Char('&'));
    if (titulo.endsWith(QStringLiteral(" ...")))
        titulo.chop(4);
    return titulo;
}

} // namespace

// False when the user closed the dialog without accepting it.
bool TMainForm::PedirParametros(const quenfor::EntradaAnalisis& entrada, std::vector<std::string>& valores)
{
    // valores is filled only once the dialog has been accepted, so a false return leaves it as it
    // came. Its order is the one in which the analysis will read the parameters.
    switch (entrada.dialogo) {
    case quenfor::Dialogo::Ninguno:
        return true;
    case quenfor::Dialogo::Campos: {
        QStringList preguntas;
        for (const quenfor::Parametro p : entrada.parametros)
            preguntas << QString::fromUtf8(quenfor::NombreParametro(p));
        DialogoCampos dialogo(this, TituloDeEntrada(entrada), preguntas);
        if (!interaccion_.MostrarModal(dialogo))
            return false;
        valores = dialogo.Valores();
        return true;
    }
    case quenfor::Dialogo::CajaDeTexto: {
        const QString titulo = TituloDeEntrada(entrada);
        const QString pregunta = QString::fromUtf8(quenfor::NombreParametro(entrada.parametros.at(0)));
        // InputBox gives back its default text on Cancel, so this case always returns true and the
        // analysis cannot tell Cancel from that same text accepted with OK.
        valores.push_back(interaccion_.InputBox(this, titulo, pregunta, QString()).toStdString());
        return true;
    }
    case quenfor::Dialogo::DeIaJ:
    case quenfor::Dialogo::PrimeraPasada: {
        // Both dialogs derive from DialogoEstados, so one path can show either of them and read
        // its edits.
        DialogoEstados* dialogo = DeiAj;
        if (entrada.dialogo == quenfor::Dialogo::PrimeraPasada)
            dialogo = FijForm;
        if (!interaccion_.MostrarModal(*dialogo))
            return false;
        // The order i, j, number of steps is shared by the analysis and by PonerTrayecto, so
        // changing it here affects both.
        for (const QLineEdit* edit : {dialogo->ei, dialogo->ej, dialogo->npasos})
            valores.push_back(edit->text().toStdString());
        // The figures learn the chosen pair of states before the analysis runs, and keep it even
        // if the run then fails or is cancelled.
        Figuras->PonerTrayecto(entrada.dialogo == quenfor::Dialogo::PrimeraPasada ? quenfor::TipoFigura::PrimeraPasada
                                                                                  : quenfor::TipoFigura::PasoN,
                               valores);
        return true;
    }
    case quenfor::Dialogo::Distribucion: {
        // The dialog lives as long as the window while the sheet can change in between, so the
        // state names are read again each time before it is shown.
        QStringList nombres;
        for (const std::string& nombre : quenfor::NombresEstados(hoja_))
            nombres.append(QString::fromStdString(nombre));
        DistribucionInicial->PrepararEstados(nombres);
        if (!interaccion_.MostrarModal(*DistribucionInicial))
            return false;
        valores = DistribucionInicial->Valores();
        return true;
    }
    case quenfor::Dialogo::Simulacion:
        if (!interaccion_.MostrarModal(*SimularTrayectorias))
            return false;
        valores = SimularTrayectorias->Valores();
        return true;
    }
    // Each case above returns by itself. A kind of dialog without a case ends here and stops the
    // analysis as a refusal would.
    return false;
}

void TMainForm::LeerOpcionesExactas()
{
    // An option with no stored value starts unchecked.
    const QSettings ajustes = Ajustes();
    FraccionesExactas1->setChecked(ajustes.value(kFraccionesExactas, false).toBool());
    FraccionesCompletas1->setChecked(ajustes.value(kFraccionesCompletas, false).toBool());
    NormalizarFilas1->setChecked(ajustes.value(kNormalizarFilas, false).toBool());
    MostrarPlanteamiento1->setChecked(ajustes.value(kMostrarPlanteamiento, false).toBool());
    FormulasParametros1->setChecked(ajustes.value(kFormulasParametros, false).toBool());
    // At this point of the start-up the toggled signals are not connected, so the restored options
    // have to be passed on to analisis_ and the menu items explicitly.
    AplicarOpcionesExactas();
}

void TMainForm::AplicarOpcionesExactas()
{
    const bool exactas = FraccionesExactas1->isChecked();
    // Long fractions matter only when exact ones are shown. Without them the option is greyed out
    // but keeps its check mark, which comes back into play when exact fractions are turned on
    // again.
    FraccionesCompletas1->setEnabled(exactas);
    analisis_.setExacto(exactas, FraccionesCompletas1->isChecked());
    analisis_.setPlanteamiento(MostrarPlanteamiento1->isChecked());
    SustituirValores1->setEnabled(FormulasParametros1->isChecked());
    IntervalosParametros1->setEnabled(FormulasParametros1->isChecked());
    HabilitarAnalisis();
}

void TMainForm::PonerOpcionesExactas()
{
    // Applied before it is stored, so an option takes effect in this session even when the
    // settings cannot be written.
    AplicarOpcionesExactas();
    QSettings ajustes = Ajustes();
    ajustes.setValue(kFraccionesExactas, FraccionesExactas1->isChecked());
    ajustes.setValue(kFraccionesCompletas, FraccionesCompletas1->isChecked());
    ajustes.setValue(kNormalizarFilas, NormalizarFilas1->isChecked());
    ajustes.setValue(kMostrarPlanteamiento, MostrarPlanteamiento1->isChecked());
    ajustes.setValue(kFormulasParametros, FormulasParametros1->isChecked());
    if (const QString fallo = GuardarAjustes(ajustes); !fallo.isEmpty())
        AvisarAjustes(fallo);
}

// Said once, in a note at the foot of the window rather than a box: it is
// not an error of the command the user just gave, and the command went on.
void TMainForm::AvisarAjustes(const QString& mensaje)
{
    // The label doubles as the flag: once it exists, later failures are dropped, even those with a
    // different message.
    if (AvisoAjustes)
        return;
    AvisoAjustes = new QLabel(mensaje, this);
    AvisoAjustes->setObjectName(QStringLiteral("AvisoAjustes"));
    AvisoAjustes->setToolTip(mensaje);
    // statusBar() creates the bar if the window has none yet, so it need not take up room before
    // there is something to say.
    statusBar()->addWidget(AvisoAjustes, 1);
}

void TMainForm::EjecutarAnalisisLlamado(const char* objeto)
{
    // Looks the entry up by its action's object name and does nothing, without a message, when no
    // name matches. It does not go through Intentar, so an exception from the analysis reaches the
    // caller.
    for (const auto& [entrada, accion] : accionesAnalisis_)
        if (accion->objectName() == QLatin1String(objeto))
            EjecutarAnalisis(*entrada);
}

// This method and the similar ones below name their analysis by a literal that has to equal the
// entry's objeto in the table.
void TMainForm::Matriz1Click() { EjecutarAnalisisLlamado("Matriz1"); }

void TMainForm::Probabilidaddeirdeiajennpasos1Click() { EjecutarAnalisisLlamado("Probabilidaddeirdeiajennpasos1"); }

void TMainForm::Probabilidaddequeeltiempodeprimerapasadadeiajsean1Click()
{
    EjecutarAnalisisLlamado("Probabilidaddequeeltiempodeprimerapasadadeiajsean1");
}

void TMainForm::ClasificacindelaCadenadeMarkov1Click() { EjecutarAnalisisLlamado("ClasificacindelaCadenadeMarkov1"); }

void TMainForm::Probabilidadesdetransicindeestadoestable1Click()
{
    EjecutarAnalisisLlamado("Probabilidadesdetransicindeestadoestable1");
}

void TMainForm::Tiemposesperadosdeprimerapasada1Click() { EjecutarAnalisisLlamado("Tiemposesperadosdeprimerapasada1"); }

void TMainForm::MostrarSalida(const quenfor::Salida& salida)
{
    switch (salida.estado) {
    case quenfor::Salida::Estado::Nada:
        return;
    case quenfor::Salida::Estado::ValidacionFallida:
        // The program's own messages are centred on the screen, not on the window.
        interaccion_.MostrarError(nullptr, QStringLiteral("Error"), QString::fromStdString(salida.mensaje));
        return;
    case quenfor::Salida::Estado::Hecho:
        break;
    }
    for (const std::string& linea : salida.lineas)
        AnadirLineaMemo(linea);
    // A Salida whose irreductible tests false leaves cadena_ alone, so what an earlier run found
    // is still handed to the next analysis.
    if (salida.irreductible)
        PonerEstadoCadena({salida.irreductible});
    ActivarSolucion();
}

void TMainForm::AnadirLineaMemo(const std::string& linea)
{
    // The append rule only looks at whether the text ends in a line end, so
    // it is applied to the last character instead of a copy of the report.
    QTextDocument* documento = Memo1->document();
    std::string cola;
    // characterCount includes the paragraph separator that ends every document, so an empty report
    // counts 1 and the last real character sits at count - 2. For the text "ab" the count is 3,
    // and position 1 holds the b.
    if (documento->characterCount() > 1)
        cola.push_back(documento->characterAt(documento->characterCount() - 2) == QChar::ParagraphSeparator ? '\n'
                                                                                                            : 'x');
    // antes is 0 or 1. That first character only tells AnadirLinea how the report ends and is not
    // new text, so it is cut off and just what was appended gets inserted.
    const std::size_t antes = cola.size();
    quenfor::AnadirLinea(cola, linea);
    QTextCursor cursor(documento);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(cola.data() + antes, static_cast<qsizetype>(cola.size() - antes)));
    // After the insertion this cursor stands at the end of the document. Making it the editor's
    // own is what lets ensureCursorVisible scroll down to the new line.
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

// ---- Enabling --------------------------------------------------------------

void TMainForm::ActivarSolucion() { PonerSolucion(true); }

void TMainForm::DesactivarSolucion() { PonerSolucion(false); }

void TMainForm::PonerSolucion(bool hay)
{
    // Kept besides the state of the actions because FileMenuClick sets the File menu's items from
    // it each time that menu opens.
    HaySolucion = hay;
    for (QAction* accion : {TBImprimir, TBCopiar, TBBorrar, FilePrintItem, Grabarsolucion1, Grabarsolucioncomo1})
        accion->setEnabled(hay);
    // Not one of the solution commands, but it has nothing to export either.
    Exportarinforme1->setEnabled(hay);
}

// Both analysis menus follow the sheet's completeness.
void TMainForm::HabilitarResolver(bool habilitar)
{
    // This disables the menu's title in the bar, not its items, which keep their own state for
    // when the menu is enabled again.
    for (QMenu* menu : {ResolverMenu, AnalisisMenu})
        if (menu)
            menu->menuAction()->setEnabled(habilitar);
}

void TMainForm::PonerEstadoCadena(const quenfor::EstadoCadena& estado)
{
    // An empty estado forgets what was known about the chain. Loading and starting a new problem
    // pass one, because a finding about the former matrix says nothing about the next.
    cadena_ = estado;
    HabilitarAnalisis();
}

void TMainForm::MatrizDrawCell()
{
    // This runs on each change the model announces, so it must not change the sheet itself, or it
    // would set off its own call again.
    const bool completa = hoja_.MatrizCompleta();
    TBGuardar->setEnabled(completa);
    HabilitarResolver(completa);
    // Letters typed or removed change which analyses have formulas.
    if (FormulasParametros1->isChecked())
        HabilitarAnalisis();
    Figuras->HojaCambiada();
}

void TMainForm::FileMenuClick()
{
    // Set again at the moment the menu opens, from the same flag PonerSolucion keeps, so the items
    // match the report whatever happened in between.
    for (QAction* accion : {Grabarsolucion1, Grabarsolucioncomo1, FilePrintItem})
        accion->setEnabled(HaySolucion);
    Exportarinforme1->setEnabled(HaySolucion);
    // Only a complete matrix can be written, the same condition GuardarProblema and FileSaveAs
    // test again before they write.
    const bool completa = hoja_.MatrizCompleta();
    FileSaveItem->setEnabled(completa);
    FileSaveAsItem->setEnabled(completa);
}

// ---- Window ----------------------------------------------------------------

void TMainForm::MostrarAcercaDe() { interaccion_.MostrarModal(*AboutBox); }

// close() sends the window its close event, as the title bar's close box does, so leaving by the
// menu or the toolbar takes the same path.
void TMainForm::Salir() { close(); }
