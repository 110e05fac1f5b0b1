// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Main.h"

#include "AboutU.h"
#include "ArchivosRecientes.h"
#include "DeiAjUnit.h"
#include "EdicionHoja.h"
#include "gui/Escala.h"
#include "FijUnit1.h"
#include "IconosBarra.h"
#include "ModeloHoja.h"
#include "base/Errors.h"
#include "problem/ProblemFile.h"
#include "report/Tabla.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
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
#include <QStyle>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <exception>

namespace {

const QString kFiltroProblema = QStringLiteral("Problema de Cadena de Markov (*.pcm)");

// The analyses are told the separator once; anything but a comma reads as a point.
char SeparadorDecimal()
{
    return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

// File names reach the core as the system's own bytes.
QFrame* PanelHundido(const char* nombre, QWidget* padre)
{
    auto* panel = new QFrame(padre);
    panel->setObjectName(QString::fromLatin1(nombre));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return panel;
}

} // namespace

std::string RutaLocal(const QString& nombre) { return QFile::encodeName(nombre).toStdString(); }

QString NombreDeRuta(const std::string& ruta) { return QFile::decodeName(QByteArray::fromStdString(ruta)); }

void PonerTituloAplicacion() { QCoreApplication::setApplicationName(QStringLiteral("Quenfor")); }

TMainForm::TMainForm(Interaccion interaccion, const QStringList& argumentos, QWidget* parent)
    : QMainWindow(parent), interaccion_(std::move(interaccion)), analisis_(SeparadorDecimal()),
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
    Recientes = new ArchivosRecientes(*FileMenu, FileExitItem, [this](const QString& n) { AbrirNombrado(n); }, this);
    new SoltarProblema(*this, {Memo1->viewport()}, [this](const QString& n) { AbrirNombrado(n); });
    // 971 × 645 is the client area, below the menu bar.
    resize(Escalar(971), Escalar(645) + menuBar()->sizeHint().height());

    // Rule 1 runs whenever the grid has a cell to redraw.
    connect(Modelo, &QAbstractItemModel::dataChanged, this, &TMainForm::MatrizDrawCell);
    connect(Modelo, &QAbstractItemModel::modelReset, this, &TMainForm::MatrizDrawCell);
    connect(Modelo, &QAbstractItemModel::layoutChanged, this, &TMainForm::MatrizDrawCell);
    connect(FileMenu, &QMenu::aboutToShow, this, &TMainForm::FileMenuClick);

    FormCreate(argumentos);

    // The mail failure is one of the program's own messages, through the
    // same box as the others.
    AboutBox = new TAboutBox(this, {}, interaccion_.MostrarError);
    DeiAj = new TDeiAj(this);
    FijForm = new TFijForm(this);
}

TMainForm::~TMainForm()
{
    // The grid goes first, while the sheet is still alive: closing the window
    // commits an open cell editor into it.
    Modelo->disconnect(this);
    delete centralWidget();
}

// ---- Construction of the window --------------------------------------------

QAction* TMainForm::NuevaAccion(const char* nombre, const QString& texto, void (TMainForm::*rutina)())
{
    auto* accion = new QAction(texto, this);
    accion->setObjectName(QString::fromLatin1(nombre));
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
    FileSaveItem = NuevaAccion("FileSaveItem", QStringLiteral("&Grabar problema"), &TMainForm::GuardarProblema);
    FileSaveAsItem = NuevaAccion("FileSaveAsItem", QStringLiteral("Grabar problema &como..."), &TMainForm::FileSaveAs);
    Grabarsolucion1 = NuevaAccion("Grabarsolucion1", QStringLiteral("Grabar &solucion"), &TMainForm::GrabarSolucion);
    Grabarsolucioncomo1 = NuevaAccion("Grabarsolucioncomo1", QStringLiteral("Grabar solucion c&omo..."),
                                      &TMainForm::Grabarsolucioncomo1Click);
    Fuente1 = NuevaAccion("Fuente1", QStringLiteral("Fuente"), &TMainForm::Fuente1Click);
    FilePrintItem = NuevaAccion("FilePrintItem", QStringLiteral("&Imprimir"), &TMainForm::ImprimirSolucion);
    // Available exactly when "Imprimir" is.
    FilePrintPreviewItem =
        NuevaAccion("FilePrintPreviewItem", QStringLiteral("&Vista preliminar"), &TMainForm::VistaPreliminar);
    connect(FilePrintItem, &QAction::enabledChanged, FilePrintPreviewItem, &QAction::setEnabled);
    FilePrintSetupItem =
        NuevaAccion("FilePrintSetupItem", QStringLiteral("Con&figurar impresora.."), &TMainForm::FilePrintSetup);
    FileExitItem = NuevaAccion("FileExitItem", QStringLiteral("Sali&r"), &TMainForm::Salir);

    ClasificacindelaCadenadeMarkov1 =
        NuevaAccion("ClasificacindelaCadenadeMarkov1", QStringLiteral("&Clasificación de la Cadena de Markov"),
                    &TMainForm::ClasificacindelaCadenadeMarkov1Click);
    Probabilidadesdetransicindeestadoestable1 = NuevaAccion(
        "Probabilidadesdetransicindeestadoestable1", QStringLiteral("&Probabilidades de transición de estado estable"),
        &TMainForm::Probabilidadesdetransicindeestadoestable1Click);
    Probabilidaddeirdeiajennpasos1 =
        NuevaAccion("Probabilidaddeirdeiajennpasos1", QStringLiteral("Probabilidad de &ir de i a j en n pasos ..."),
                    &TMainForm::Probabilidaddeirdeiajennpasos1Click);
    Matriz1 = NuevaAccion("Matriz1", QStringLiteral("&Matriz de probabilidades de transición de n etapas ..."),
                          &TMainForm::Matriz1Click);
    Probabilidaddequeeltiempodeprimerapasadadeiajsean1 =
        NuevaAccion("Probabilidaddequeeltiempodeprimerapasadadeiajsean1",
                    QStringLiteral("Probabilidad de que el tiempo de primera pasada de i a j sea n ..."),
                    &TMainForm::Probabilidaddequeeltiempodeprimerapasadadeiajsean1Click);
    Tiemposesperadosdeprimerapasada1 =
        NuevaAccion("Tiemposesperadosdeprimerapasada1", QStringLiteral("&Tiempos esperados de primera pasada"),
                    &TMainForm::Tiemposesperadosdeprimerapasada1Click);
    Probabilidadesdetransicindeestadoestable1->setEnabled(false);
    Tiemposesperadosdeprimerapasada1->setEnabled(false);

    HelpAboutItem = NuevaAccion("HelpAboutItem", QStringLiteral("&Acerca de..."), &TMainForm::MostrarAcercaDe);

    // The buttons have actions of their own: their enabling follows other
    // rules than that of the menu items running the same routine.
    TBNuevo = NuevoBoton("TBNuevo", QStringLiteral("Nuevo"), QStringLiteral("Nuevo problema"),
                         IconoBarra("nuevo"), &TMainForm::NuevoProblema);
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
    TBSalir = NuevoBoton("TBSalir", QStringLiteral("Salir"), QStringLiteral("Salir de Quenfor"),
                         IconoBarra("salir"), &TMainForm::Salir);
}

void TMainForm::CrearMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&Archivo"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileMenu->addActions({FileNewItem, FileOpenItem, FileSaveItem, FileSaveAsItem, Grabarsolucion1,
                          Grabarsolucioncomo1});
    FileMenu->addSeparator();
    FileMenu->addAction(Fuente1);
    FileMenu->addSeparator();
    FileMenu->addActions({FilePrintItem, FilePrintPreviewItem, FilePrintSetupItem});
    FileMenu->addSeparator();
    FileMenu->addAction(FileExitItem);

    ResolverMenu = menuBar()->addMenu(QStringLiteral("&Resolver"));
    ResolverMenu->setObjectName(QStringLiteral("ResolverMenu"));
    ResolverMenu->addActions({ClasificacindelaCadenadeMarkov1, Probabilidadesdetransicindeestadoestable1,
                              Probabilidaddeirdeiajennpasos1, Matriz1,
                              Probabilidaddequeeltiempodeprimerapasadadeiajsean1, Tiemposesperadosdeprimerapasada1});
    HabilitarResolver(false);

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpMenu->addAction(HelpAboutItem);
}

void TMainForm::CrearBarra()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(Escalar(20, 20));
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
    IgualarBotones(*ToolBar1, Escalar(57, 39));
}

void TMainForm::CrearAreaTrabajo()
{
    auto* central = new QWidget(this);
    auto* columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    Panel2 = PanelHundido("Panel2", central);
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
    new EdicionHoja(*Matriz, *Modelo, [this](const std::string& texto) { MostrarExcepcion(texto); }, Matriz);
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

    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({Escalar(336), Escalar(971 - 336 - 4)});
    setCentralWidget(central);
}

// ---- Errors ----------------------------------------------------------------

void TMainForm::EjecutarComando(void (TMainForm::*rutina)())
{
    try {
        (this->*rutina)();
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
    Modelo->Modificar([this] {
        hoja_.Redimensionar(3);
        hoja_.RotularMatriz();
    });
    HaySolucion = false;
    DesactivarSolucion();
    FProblema->clear();
    Memo1->clear();
    if (!argumentos.isEmpty()) {
        try {
            CargarProblema(argumentos.constFirst());
        } catch (const std::exception& error) {
            MostrarExcepcion(error.what());
        }
    }
}

// Open and the start-up load alike: read, then take the name; a failed read
// leaves the name, the report and the menus as they were.
void TMainForm::CargarProblema(const QString& nombre)
{
    Modelo->Modificar([&] { quenfor::LeerProblema(RutaLocal(nombre), hoja_); });
    NombreProblema = nombre;
    FProblema->setText(nombre);
    Recientes->Anadir(nombre);
    if (hoja_.MatrizCompleta())
        HabilitarResolver(true);
    Memo1->clear();
    HabilitarEstadoEstableYTiempos(false);
}

// A problem named outside the open dialog (a recent file, a drop), with the
// messages Open gives.
void TMainForm::AbrirNombrado(const QString& nombre)
{
    try {
        CargarProblema(nombre);
    } catch (const std::exception& error) {
        MostrarExcepcion(error.what());
    }
}

void TMainForm::PedirEstados()
{
    const QString respuesta = interaccion_.InputBox(this, QStringLiteral("Cadena de Markov"),
                                                    QStringLiteral("Número de Estados"), QStringLiteral("4"));
    Modelo->Modificar([&] { quenfor::PedirEstados(hoja_, respuesta.toStdString()); });
}

void TMainForm::NuevoProblema()
{
    Memo1->clear();
    DesactivarSolucion();
    HabilitarResolver(false);
    Modelo->Modificar([this] { hoja_.VaciarDatos(); });
    FProblema->clear();
    NombreProblema.clear();
    HaySolucion = false;
    HabilitarEstadoEstableYTiempos(false);
}

// ---- Problem files ---------------------------------------------------------

void TMainForm::AbrirProblema()
{
    const QString nombre = interaccion_.AbrirArchivo(this, kFiltroProblema);
    if (nombre.isEmpty())
        return;
    CargarProblema(nombre);
}

void TMainForm::GuardarProblema()
{
    if (!NombreProblema.isEmpty() && hoja_.MatrizCompleta())
        quenfor::EscribirProblema(RutaLocal(NombreProblema), hoja_);
    else
        FileSaveAs();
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
    FProblema->setText(NombreProblema);
    Recientes->Anadir(NombreProblema);
}

// ---- Analyses --------------------------------------------------------------

void TMainForm::Matriz1Click()
{
    const std::string etapas =
        interaccion_.InputBox(this, QStringLiteral("Matriz de probabilidades de transición de n etapas"),
                              QStringLiteral("Número de etapas"), QString())
            .toStdString();
    MostrarSalida(Calcular([etapas](quenfor::Analisis& a, const quenfor::Hoja& h) {
        return a.ComandoMatrizNEtapas(h, etapas);
    }));
}

void TMainForm::Probabilidaddeirdeiajennpasos1Click()
{
    if (!interaccion_.MostrarModal(*DeiAj))
        return;
    const std::string i = DeiAj->ei->text().toStdString();
    const std::string j = DeiAj->ej->text().toStdString();
    const std::string n = DeiAj->npasos->text().toStdString();
    MostrarSalida(Calcular([=](quenfor::Analisis& a, const quenfor::Hoja& h) { return a.ComandoProbNPasos(h, i, j, n); }));
}

void TMainForm::Probabilidaddequeeltiempodeprimerapasadadeiajsean1Click()
{
    if (!interaccion_.MostrarModal(*FijForm))
        return;
    const std::string i = FijForm->ei->text().toStdString();
    const std::string j = FijForm->ej->text().toStdString();
    const std::string n = FijForm->npasos->text().toStdString();
    MostrarSalida(
        Calcular([=](quenfor::Analisis& a, const quenfor::Hoja& h) { return a.ComandoPrimeraPasada(h, i, j, n); }));
}

void TMainForm::ClasificacindelaCadenadeMarkov1Click()
{
    MostrarSalida(Calcular([](quenfor::Analisis& a, const quenfor::Hoja& h) { return a.ComandoClasificacion(h); }));
}

void TMainForm::Probabilidadesdetransicindeestadoestable1Click()
{
    MostrarSalida(Calcular([](quenfor::Analisis& a, const quenfor::Hoja& h) { return a.ComandoEstadoEstable(h); }));
}

void TMainForm::Tiemposesperadosdeprimerapasada1Click()
{
    MostrarSalida(
        Calcular([](quenfor::Analisis& a, const quenfor::Hoja& h) { return a.ComandoTiemposPrimeraPasada(h); }));
}

quenfor::Salida TMainForm::Calcular(const std::function<quenfor::Salida(quenfor::Analisis&, const quenfor::Hoja&)>& comando)
{
    // A large power can take minutes: it runs on a thread of its own over a
    // copy of the sheet while the window keeps painting. User input waits;
    // after half a second a modal progress dialog offers "Cancelar".
    std::atomic<bool> cancelar{false};
    const quenfor::Hoja copia = hoja_;
    quenfor::Salida salida;
    std::exception_ptr error;
    analisis_.setCancelar(&cancelar);
    std::unique_ptr<QThread> hilo(QThread::create([&] {
        try {
            salida = comando(analisis_, copia);
        } catch (...) {
            error = std::current_exception();
        }
    }));

    QEventLoop primerMedioSegundo;
    connect(hilo.get(), &QThread::finished, &primerMedioSegundo, &QEventLoop::quit);
    QTimer::singleShot(500, &primerMedioSegundo, &QEventLoop::quit);
    hilo->start();
    primerMedioSegundo.exec(QEventLoop::ExcludeUserInputEvents);

    if (!hilo->isFinished()) {
        QProgressDialog progreso(QStringLiteral("Calculando…"), QStringLiteral("Cancelar"), 0, 0, this);
        progreso.setObjectName(QStringLiteral("Progreso"));
        progreso.setWindowTitle(QCoreApplication::applicationName());
        progreso.setWindowModality(Qt::WindowModal);
        progreso.setMinimumDuration(0);
        // The button, Escape and the close box all cancel.
        connect(&progreso, &QProgressDialog::canceled, this, [&cancelar] { cancelar = true; });
        connect(&progreso, &QDialog::rejected, this, [&cancelar] { cancelar = true; });
        QEventLoop resto;
        connect(hilo.get(), &QThread::finished, &resto, &QEventLoop::quit);
        progreso.show();
        if (!hilo->isFinished())
            resto.exec();
    }
    hilo->wait();
    analisis_.setCancelar(nullptr);

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const quenfor::ECancelado&) {
            return {}; // cancelled: nothing to append
        }
    }
    return salida;
}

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
    if (salida.irreductible)
        HabilitarEstadoEstableYTiempos(*salida.irreductible);
    ActivarSolucion();
    HaySolucion = true;
}

void TMainForm::AnadirLineaMemo(const std::string& linea)
{
    // The append rule only looks at whether the text ends in a line end, so
    // it is applied to the last character instead of a copy of the report.
    QTextDocument* documento = Memo1->document();
    std::string cola;
    if (documento->characterCount() > 1)
        cola.push_back(documento->characterAt(documento->characterCount() - 2) == QChar::ParagraphSeparator ? '\n'
                                                                                                           : 'x');
    const std::size_t antes = cola.size();
    quenfor::AnadirLinea(cola, linea);
    QTextCursor cursor(documento);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(cola.data() + antes, static_cast<qsizetype>(cola.size() - antes)));
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

// ---- Enabling --------------------------------------------------------------

void TMainForm::ActivarSolucion()
{
    for (QAction* accion : {TBImprimir, TBCopiar, TBBorrar, FilePrintItem, Grabarsolucion1, Grabarsolucioncomo1})
        accion->setEnabled(true);
}

void TMainForm::DesactivarSolucion()
{
    for (QAction* accion : {TBImprimir, TBCopiar, TBBorrar, FilePrintItem, Grabarsolucion1, Grabarsolucioncomo1})
        accion->setEnabled(false);
}

void TMainForm::HabilitarResolver(bool habilitar) { ResolverMenu->menuAction()->setEnabled(habilitar); }

void TMainForm::HabilitarEstadoEstableYTiempos(bool habilitar)
{
    Probabilidadesdetransicindeestadoestable1->setEnabled(habilitar);
    Tiemposesperadosdeprimerapasada1->setEnabled(habilitar);
}

void TMainForm::MatrizDrawCell()
{
    const bool completa = hoja_.MatrizCompleta();
    TBGuardar->setEnabled(completa);
    HabilitarResolver(completa);
}

void TMainForm::FileMenuClick()
{
    for (QAction* accion : {Grabarsolucion1, Grabarsolucioncomo1, FilePrintItem})
        accion->setEnabled(HaySolucion);
    const bool completa = hoja_.MatrizCompleta();
    FileSaveItem->setEnabled(completa);
    FileSaveAsItem->setEnabled(completa);
}

// ---- Window ----------------------------------------------------------------

void TMainForm::MostrarAcercaDe() { interaccion_.MostrarModal(*AboutBox); }

void TMainForm::Salir() { close(); }
