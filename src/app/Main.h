// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The main window. It owns the sheet (`quenfor::Hoja`, shown by `Matriz`
// through `ModeloHoja`), the report pane `Memo1`, the analyses with their
// working matrices (`quenfor::Analisis`) and the document state. Each menu
// item and toolbar button is one QAction wired to one routine named as the
// command is named in the program's design (`AbrirProblema`, `FileSaveAs`…);
// a routine gathers the user's answers through `Interaccion`, calls the core
// and shows the result. The analyses' items are built from the core's table
// of analyses and all run through `EjecutarAnalisis`. Errors a command raises
// end it and reach one place, `MostrarExcepcion`, through `EjecutarComando`.

#include "EjecutorAnalisis.h"
#include "Interaccion.h"
#include "markov/Analisis.h"
#include "markov/TablaAnalisis.h"
#include "parametrico/Parametrico.h"
#include "problem/Hoja.h"
#include "report/Exportar.h"

#include <QMainWindow>
#include <QPrinter>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ArchivosRecientes;
class DialogoDistribucion;
class DialogoSimulacion;
class DockFiguras;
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

    // The document state, to read: the problem's file name (empty when the
    // problem has none), the report's file name, and whether the report pane
    // holds a result.
    struct EstadoDocumento {
        QString NombreProblema;
        QString NombreSolucion;
        bool HaySolucion;
    };
    EstadoDocumento Documento() const { return {NombreProblema, NombreSolucion, HaySolucion}; }
    const quenfor::Hoja& Hoja() const { return hoja_; }

    // Sheet and start-up.
    void FormCreate(const QStringList& argumentos);
    void PedirEstados();
    void NuevoProblema();
    // Problem files.
    void AbrirProblema();
    // A chain estimated from a file of observed states, put into the sheet
    // with its names and left as edited; the report gets the counts, the
    // fractions and their intervals.
    void EstimarDeObservaciones();
    void GuardarProblema();
    void FileSaveAs();
    // Analyses: every item of the table runs through EjecutarAnalisis; the
    // routines below run the six of the "Resolver" menu by name.
    void EjecutarAnalisis(const quenfor::EntradaAnalisis& entrada);
    // Chains with parameters ("p", "1-p" in the cells), with "Fórmulas con
    // parámetros" on: the values the next analyses are given, asked and
    // checked; empty, the answers are formulas.
    void SustituirValores();
    // The same for the intervals of parameters that do not lie in (0, 1):
    // "a=0..10"; empty, every parameter between 0 and 1.
    void IntervalosParametros();
    void Matriz1Click();
    void Probabilidaddeirdeiajennpasos1Click();
    void Probabilidaddequeeltiempodeprimerapasadadeiajsean1Click();
    void ClasificacindelaCadenadeMarkov1Click();
    void Probabilidadesdetransicindeestadoestable1Click();
    void Tiemposesperadosdeprimerapasada1Click();
    // Report.
    void GrabarSolucion();
    void Grabarsolucioncomo1Click();
    // The report in UTF-8: text, CSV, LaTeX or Markdown, as the file's name ends.
    void ExportarInforme();
    void ImprimirSolucion();
    void VistaPreliminar();
    void FilePrintSetup();
    void Fuente1Click();
    void CopiarSolucion();
    void BorrarSolucion();
    // The solution commands and HaySolucion, set together.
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
    void Intentar(const std::function<void()>& orden);
    void CrearAcciones();
    void CrearMenus();
    void CrearBarra();
    void CrearAreaTrabajo();
    QAction* NuevaAccion(const char* nombre, const QString& texto, void (TMainForm::*rutina)());
    QAction* NuevoBoton(const char* nombre, const QString& texto, const QString& ayuda, const QIcon& icono,
                        void (TMainForm::*rutina)());
    void CargarProblema(const QString& nombre);
    // A table of data: the sheet and the notes, and no problem file's name.
    void CargarTabla(const QString& nombre);
    QMenu* NuevoMenuAnalisis(quenfor::MenuAnalisis menu, const QString& texto, const char* nombre);
    void AbrirNombrado(const QString& nombre);
    void HabilitarResolver(bool habilitar);
    void PonerSolucion(bool hay);
    // Forgets or records what the last classification found, and enables
    // each analysis whose requirement that meets.
    void PonerEstadoCadena(const quenfor::EstadoCadena& estado);
    bool PedirParametros(const quenfor::EntradaAnalisis& entrada, std::vector<std::string>& valores);
    void EjecutarAnalisisLlamado(const char* objeto);
    // With "Fórmulas con parámetros" on and letters in the sheet's cells, the
    // analyses that have formulas run through the parametric core.
    bool ConFormulas() const;
    void ComprobarFormaParametrica(const quenfor::EntradaAnalisis& entrada) const;
    void EjecutarConParametros(const quenfor::EntradaAnalisis& entrada, const std::vector<std::string>& valores);
    // The assumption the formulas rest on is said once for a sheet and its
    // values, again after the report was cleared.
    bool SupuestoPorDecir() const;
    void PonerValoresParametros(const std::string& valores);
    void PonerDominioParametros(const std::string& dominio);
    // Asks for the values or the intervals (`campo` of the options) from
    // the text in use; returns the text typed, trimmed, once the core takes
    // it, and raises the core's message when it does not.
    std::string PedirTextoParametrico(const QString& titulo, const QString& pregunta, const std::string& actual,
                                      std::string quenfor::OpcionesParametricas::*campo);
    // A new problem forgets the values and the intervals of the last one.
    void OlvidarParametros();
    // Enables each analysis whose requirement the last classification meets,
    // and, with formulas on, each that has formulas.
    void HabilitarAnalisis();
    void AnadirLineaMemo(const std::string& linea);
    void MostrarSalida(const quenfor::Salida& salida);
    // The fraction options from the saved settings; a toggle applies them
    // and saves them.
    void LeerOpcionesExactas();
    void AplicarOpcionesExactas();
    void PonerOpcionesExactas();
    // Tells the user, once, that the settings cannot be written.
    void AvisarAjustes(const QString& mensaje);
    // Nothing is lost without asking: before the sheet or the report is
    // dropped (Exit, the close box, New, Open, a recent file, a drop), an
    // edited sheet or an unsaved report gets "¿Guardar los cambios…?". True
    // when the command may go on.
    bool ConfirmarCambios();
    // The report pane never narrower than 40 characters of its font, the
    // grid never narrower than three columns, whatever the docks take.
    void ReservarAnchos();
    // The docks shown and their places, remembered between sessions.
    void GuardarDisposicion();
    void RestaurarDisposicion();
    // What the user would lose: the sheet since it was loaded, saved or
    // made new, and the report since it was saved.
    bool ProblemaCambiado() const;
    bool InformeSinGuardar() const;
    void RecordarProblemaGuardado();
    void RecordarInformeGuardado();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // Document state.
    quenfor::Hoja hojaGuardada_;
    QString informeGuardado_;
    QString NombreProblema;
    QString NombreSolucion;
    bool HaySolucion = false;

    Interaccion interaccion_;
    quenfor::Hoja hoja_;
    quenfor::Analisis analisis_;
    EjecutorAnalisis ejecutor_;
    quenfor::EstadoCadena cadena_;
    // The table's analyses and their actions, in table order.
    std::vector<std::pair<const quenfor::EntradaAnalisis*, QAction*>> accionesAnalisis_;
    // Kept between commands: the setup dialog's choices apply to later
    // printing. At the printer's resolution, so the report is laid out with
    // the printer's own font metrics rather than the screen's.
    QPrinter impresora_;
    ArchivosRecientes* Recientes = nullptr;
    // The note that the settings cannot be written, once shown.
    QLabel* AvisoAjustes = nullptr;

    // Widgets, named as the window's design names them; each has that name
    // as its objectName too, which is how tests find them.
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
    QMenu* AnalisisMenu = nullptr; // only when the table has analyses for it
    QMenu* VerMenu = nullptr;
    QMenu* HelpMenu = nullptr;

    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* EstimarObservaciones = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* Grabarsolucion1 = nullptr;
    QAction* Grabarsolucioncomo1 = nullptr;
    QAction* Exportarinforme1 = nullptr;
    QAction* Fuente1 = nullptr;
    QAction* FilePrintItem = nullptr;
    QAction* FilePrintPreviewItem = nullptr;
    QAction* FilePrintSetupItem = nullptr;
    QAction* FileExitItem = nullptr;

    // Checkable: the analyses add exact fractions; the second writes long
    // ones in full. Both are remembered from one run to the next.
    QAction* FraccionesExactas1 = nullptr;
    QAction* FraccionesCompletas1 = nullptr;
    // Checkable and remembered too: the analyses run over the sheet with the
    // rows near 1 divided by their sums, and say which.
    QAction* NormalizarFilas1 = nullptr;
    QAction* MostrarPlanteamiento1 = nullptr;
    // Checkable and remembered: a sheet with letters in its cells is answered
    // with formulas, or at the values "Sustituir valores..." keeps.
    QAction* FormulasParametros1 = nullptr;
    QAction* SustituirValores1 = nullptr;
    QAction* IntervalosParametros1 = nullptr;
    // The values' text as typed ("p=2/5, q=1/3"); empty: the formulas.
    std::string valoresParametros_;
    // The intervals' text as typed ("a=0..10"); empty: (0, 1) for each.
    std::string dominioParametros_;
    // The sheet and values whose assumption the report said last.
    std::optional<quenfor::Hoja> supuestoHoja_;
    std::string supuestoValores_;
    std::string supuestoDominio_;
    // The report's lines that end in a formula, with its LaTeX, for the
    // LaTeX export; by their text, so a line cleared away matches nothing.
    quenfor::FormulasInforme formulasInforme_;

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
    DialogoDistribucion* DistribucionInicial = nullptr;
    DialogoSimulacion* SimularTrayectorias = nullptr;
    // The "Ver" menu's pictures of the chain, in docks made when first shown.
    DockFiguras* Figuras = nullptr;
};
