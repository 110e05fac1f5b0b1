// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The main window. It owns the sheet (`quenfor::Hoja`, shown by `Matriz`
// through `ModeloHoja`), the report pane `Memo1`, the analyses with their
// working matrices (`quenfor::Analisis`) and the document state. Each menu
// item and toolbar button is one QAction wired to one routine named as the
// command is named in the program's design (`AbrirProblema`, `Matriz1Click`…);
// a routine gathers the user's answers through `Interaccion`, calls the core
// and shows the result. Errors a command raises end it and reach one place,
// `MostrarExcepcion`, through `EjecutarComando`.

#include "Interaccion.h"
#include "markov/Analisis.h"
#include "problem/Hoja.h"

#include <QMainWindow>
#include <QPrinter>
#include <QStringList>

#include <functional>
#include <string>

class ArchivosRecientes;
class ModeloHoja;
class QAction;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QToolBar;
class TAboutBox;
class TDeiAj;
class TFijForm;

// Sets the application title, which the general error handler uses as its
// caption. The program sets it right after creating the main window.
void PonerTituloAplicacion();

// File names between the window's text and the system's bytes, which the
// core takes.
std::string RutaLocal(const QString& nombre);
QString NombreDeRuta(const std::string& ruta);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // `argumentos`: the command line after the program's name; a first
    // argument names a problem loaded at start-up.
    explicit TMainForm(Interaccion interaccion = InteraccionReal(), const QStringList& argumentos = {},
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // Document state.
    QString NombreProblema;
    QString NombreSolucion;
    bool HaySolucion = false;

    const quenfor::Hoja& Hoja() const { return hoja_; }

    // Sheet and start-up.
    void FormCreate(const QStringList& argumentos);
    void PedirEstados();
    void NuevoProblema();
    // Problem files.
    void AbrirProblema();
    void GuardarProblema();
    void FileSaveAs();
    // Analyses.
    void Matriz1Click();
    void Probabilidaddeirdeiajennpasos1Click();
    void Probabilidaddequeeltiempodeprimerapasadadeiajsean1Click();
    void ClasificacindelaCadenadeMarkov1Click();
    void Probabilidadesdetransicindeestadoestable1Click();
    void Tiemposesperadosdeprimerapasada1Click();
    // Report.
    void GrabarSolucion();
    void Grabarsolucioncomo1Click();
    void ImprimirSolucion();
    void VistaPreliminar();
    void FilePrintSetup();
    void Fuente1Click();
    void CopiarSolucion();
    void BorrarSolucion();
    void ActivarSolucion();
    void DesactivarSolucion();
    // Window.
    void MostrarAcercaDe();
    void Salir();
    // Rule 1: "Guardar" and "Resolver" exactly while the sheet is complete.
    void MatrizDrawCell();
    // Rule 2, as the "Archivo" menu opens.
    void FileMenuClick();

    // Runs a command; an error it raises ends it and is shown, and the
    // window carries on.
    void EjecutarComando(void (TMainForm::*rutina)());
    // The general error handler's box.
    void MostrarExcepcion(const std::string& texto);

private:
    void CrearAcciones();
    void CrearMenus();
    void CrearBarra();
    void CrearAreaTrabajo();
    QAction* NuevaAccion(const char* nombre, const QString& texto, void (TMainForm::*rutina)());
    QAction* NuevoBoton(const char* nombre, const QString& texto, const QString& ayuda, const QIcon& icono,
                        void (TMainForm::*rutina)());
    void CargarProblema(const QString& nombre);
    void AbrirNombrado(const QString& nombre);
    void HabilitarResolver(bool habilitar);
    void HabilitarEstadoEstableYTiempos(bool habilitar);
    void AnadirLineaMemo(const std::string& linea);
    void MostrarSalida(const quenfor::Salida& salida);
    quenfor::Salida Calcular(const std::function<quenfor::Salida(quenfor::Analisis&, const quenfor::Hoja&)>& comando);

    Interaccion interaccion_;
    quenfor::Hoja hoja_;
    quenfor::Analisis analisis_;
    // Kept between commands: the setup dialog's choices apply to later
    // printing. At the printer's resolution, so the report is laid out with
    // the printer's own font metrics rather than the screen's.
    QPrinter impresora_;
    ArchivosRecientes* Recientes = nullptr;

public:
    // Widgets, named as the window's design names them.
    ModeloHoja* Modelo = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* FProblema = nullptr;
    QFrame* Panel1 = nullptr;
    QTableView* Matriz = nullptr;
    QSplitter* Splitter1 = nullptr;
    QFrame* Panel3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    QMenu* FileMenu = nullptr;
    QMenu* ResolverMenu = nullptr;
    QMenu* HelpMenu = nullptr;

    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* Grabarsolucion1 = nullptr;
    QAction* Grabarsolucioncomo1 = nullptr;
    QAction* Fuente1 = nullptr;
    QAction* FilePrintItem = nullptr;
    QAction* FilePrintPreviewItem = nullptr;
    QAction* FilePrintSetupItem = nullptr;
    QAction* FileExitItem = nullptr;

    QAction* ClasificacindelaCadenadeMarkov1 = nullptr;
    QAction* Probabilidadesdetransicindeestadoestable1 = nullptr;
    QAction* Probabilidaddeirdeiajennpasos1 = nullptr;
    QAction* Matriz1 = nullptr;
    QAction* Probabilidaddequeeltiempodeprimerapasadadeiajsean1 = nullptr;
    QAction* Tiemposesperadosdeprimerapasada1 = nullptr;

    QAction* HelpAboutItem = nullptr;

    QAction* TBNuevo = nullptr;
    QAction* ToolButton3 = nullptr;
    QAction* TBGuardar = nullptr;
    QAction* TBCopiar = nullptr;
    QAction* TBImprimir = nullptr;
    QAction* TBEstados = nullptr;
    QAction* TBBorrar = nullptr;
    QAction* TBSalir = nullptr;

    TAboutBox* AboutBox = nullptr;
    TDeiAj* DeiAj = nullptr;
    TFijForm* FijForm = nullptr;
};
