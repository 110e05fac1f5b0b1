// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "Manual.h"

#include "gui/Escala.h"
#include "markov/TablaAnalisis.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <cstring>

namespace {

// What the manual says of one menu item: the page F1 opens (an analysis's
// page is its objectName plus .html when `pagina` is null) and the
// "¿Qué es esto?" text.
struct Tema {
    // Compared as Latin-1, exactly and case-sensitively, with the objectName of an action, so it
    // must follow that name if it changes. Keep it plain ASCII: this source is UTF-8, and an
    // accented letter here would not match.
    const char* objeto;
    // Relative to kRaiz and free to carry a fragment. Several entries may share one place:
    // FileSaveAsItem and TBGuardar both open Archivo.html#FileSaveItem.
    const char* pagina;
    // The one UTF-8 field of the three, which is why QueEsEsto decodes it with fromUtf8 while the
    // names and pages go through Latin-1.
    const char* texto;
};

// The recent files are numbered; they share one entry.
const char* const kReciente = "ArchivoReciente";

// Searched from the top, the first match winning, so a second entry with the same name would never
// be reached. Adjacent literals are joined by the compiler, so each piece of a split text needs
// its own space at the break. An action with no entry gets the start page and no "¿Qué es esto?"
// text.
constexpr Tema kTemas[] = {
    {"FileNewItem", "Archivo.html#FileNewItem",
     "Empieza un problema nuevo con la hoja vacía. Si hay cambios sin guardar, antes pregunta qué hacer con ellos."},
    {"FileOpenItem", "Archivo.html#FileOpenItem",
     "Abre un problema guardado (un fichero .pcm) y pone su matriz en la hoja."},
    {"EstimarObservaciones", "EstimarObservaciones.html",
     "Calcula la matriz de transición a partir de estados observados (un archivo .csv, .tsv o .txt): cuenta las "
     "transiciones, pone la matriz estimada en la hoja con sus nombres y añade al informe los conteos, las "
     "fracciones y un intervalo de confianza por probabilidad."},
    {"FileSaveItem", "Archivo.html#FileSaveItem",
     "Guarda la matriz de la hoja en su fichero .pcm; si aún no tiene nombre, lo pregunta."},
    {"FileSaveAsItem", "Archivo.html#FileSaveItem",
     "Guarda la matriz de la hoja en un fichero .pcm nuevo, con el nombre que elijas."},
    {"Grabarsolucion1", "Archivo.html#Grabarsolucion1",
     "Guarda el informe (el texto de la derecha) en un fichero de texto .sol."},
    {"Grabarsolucioncomo1", "Archivo.html#Grabarsolucion1",
     "Guarda el informe en un fichero .sol nuevo, con el nombre que elijas."},
    {"Exportarinforme1", "Archivo.html#Exportarinforme1",
     "Guarda el informe en UTF-8 para otros programas: texto, CSV para una hoja de cálculo, LaTeX o Markdown."},
    {"Fuente1", "Archivo.html#Fuente1", "Cambia la letra, el tamaño y el color del texto del informe."},
    {"FilePrintItem", "Archivo.html#FilePrintItem", "Imprime el informe."},
    {"FilePrintPreviewItem", "Archivo.html#FilePrintItem",
     "Muestra cómo quedará el informe impreso, página a página, antes de imprimirlo."},
    {"FilePrintSetupItem", "Archivo.html#FilePrintItem", "Elige la impresora, el papel y la orientación de la página."},
    {"FileExitItem", "Archivo.html#FileExitItem",
     "Cierra Quenfor. Si hay cambios sin guardar, antes pregunta qué hacer con ellos."},
    {kReciente, "Archivo.html#recientes", "Abre otra vez este problema, uno de los últimos que has usado."},

    {"TBNuevo", "Archivo.html#FileNewItem",
     "Empieza un problema nuevo con la hoja vacía. Si hay cambios sin guardar, antes pregunta qué hacer con ellos."},
    {"ToolButton3", "Archivo.html#FileOpenItem", "Abre un problema guardado (un fichero .pcm)."},
    {"TBGuardar", "Archivo.html#FileSaveItem", "Guarda la matriz de la hoja en su fichero .pcm."},
    {"TBCopiar", "Archivo.html#Grabarsolucion1", "Copia el informe al portapapeles, para pegarlo en otro programa."},
    {"TBImprimir", "Archivo.html#FilePrintItem", "Imprime el informe."},
    {"TBEstados", "Cadena.html#estados",
     "Fija el número de estados de la cadena: la hoja tendrá una fila y una columna por estado."},
    {"TBBorrar", "Archivo.html#Grabarsolucion1", "Vacía el informe."},
    {"TBSalir", "Archivo.html#FileExitItem",
     "Cierra Quenfor. Si hay cambios sin guardar, antes pregunta qué hacer con ellos."},

    {"ClasificacindelaCadenadeMarkov1", nullptr,
     "Dice qué estados se pueden alcanzar desde cada estado (una tabla de + y -) y si la cadena es irreducible, es "
     "decir, si desde cada estado se puede llegar a todos los demás."},
    {"Probabilidadesdetransicindeestadoestable1", nullptr,
     "Calcula la probabilidad de estar en cada estado a la larga, la solución de πP = π cuyas probabilidades suman 1. "
     "Solo para cadenas irreducibles: antes hay que clasificar la cadena."},
    {"Probabilidaddeirdeiajennpasos1", nullptr,
     "Calcula la probabilidad de estar en el estado j justo n pasos después de salir del estado i: el elemento "
     "(i, j) de la matriz Pⁿ."},
    {"Matriz1", nullptr,
     "Calcula la matriz Pⁿ entera: la probabilidad de ir de cada estado (fila) a cada estado (columna) en n pasos."},
    {"Probabilidaddequeeltiempodeprimerapasadadeiajsean1", nullptr,
     "Calcula la probabilidad de que, saliendo del estado i, se llegue al estado j por primera vez justo en el paso "
     "n."},
    {"Tiemposesperadosdeprimerapasada1", nullptr,
     "Calcula cuántos pasos se tarda de media en llegar por primera vez de cada estado a cada otro; en la diagonal, "
     "en volver al de partida. Solo para cadenas irreducibles."},
    {"Estructuradelacadena1", nullptr,
     "Agrupa los estados en clases de comunicación y dice de cada una si es cerrada o abierta y cuál es su periodo, "
     "qué estados son absorbentes y si la cadena es irreducible, ergódica o absorbente."},
    {"Distribucionesestacionarias1", nullptr,
     "Da una distribución estacionaria por cada clase cerrada y la fracción del tiempo que se pasa a la larga en cada "
     "estado según dónde se empiece. Sirve para cualquier cadena."},
    {"Anlisisdeabsorcin1", nullptr,
     "Para los estados transitorios, calcula las visitas esperadas (la matriz fundamental), los pasos hasta entrar en "
     "una clase cerrada y la probabilidad de acabar en cada clase cerrada."},
    {"Varianzadelostiemposdeprimerapasada1", nullptr,
     "Calcula la varianza del número de pasos para llegar por primera vez de cada estado a cada otro: cuánto se aleja "
     "ese número de su media."},
    {"Evolucindeladistribucin1", nullptr,
     "Calcula la probabilidad de estar en cada estado tras 0, 1, …, n pasos, partiendo de un estado o de una "
     "distribución inicial."},
    {"Alcanzarunconjunto1", nullptr,
     "Para un conjunto de estados que eliges, calcula la probabilidad de llegar alguna vez a él desde cada estado y "
     "cuántos pasos se tarda de media cuando se llega seguro."},
    {"Reversibilidad1", nullptr,
     "Dice si la cadena, en equilibrio, pasa tanto de i a j como de j a i (equilibrio detallado) y da su tasa de "
     "entropía."},
    {"Autovaloresymezcla1", nullptr,
     "Calcula los autovalores de P y, con ellos, lo deprisa que la cadena se acerca al equilibrio: hueco espectral, "
     "tiempo de relajación y constante de Kemeny."},
    {"Costesyrecompensas1", nullptr,
     "Con un coste (o recompensa) por estado, calcula el coste medio por paso a la larga y el coste total esperado "
     "hasta la absorción."},
    {"Agregarestados1", nullptr,
     "Con los estados repartidos en grupos que eliges, dice si la cadena vista por grupos sigue siendo una cadena de "
     "Markov (si se pueden agregar) y, si es así, da su matriz de transición."},
    {"Simulartrayectorias1", nullptr,
     "Juega la cadena al azar: sortea trayectorias de n pasos desde un estado o una distribución, con una semilla "
     "que las repite, y compara sus frecuencias con las probabilidades exactas."},
    {"FraccionesExactas1", "Fracciones.html",
     "Si está marcada, cada probabilidad y valor esperado del informe lleva detrás su fracción exacta, por ejemplo "
     "0.444444 (4/9), y cada tabla se repite en fracciones."},
    {"NormalizarFilas1", "Cadena.html#NormalizarFilas1",
     "Si está marcada, las filas que suman casi 1 (datos redondeados) se dividen entre su suma antes de cada análisis, "
     "y el informe dice cuáles cambiaron."},
    {"MostrarPlanteamiento1", "Planteamiento.html",
     "Si está marcada, las distribuciones estacionarias, el estado estable y la absorción escriben antes de la "
     "respuesta lo que se resuelve: las ecuaciones p = p·P, o los bloques Q, R e I - Q de la matriz."},
    {"FraccionesCompletas1", "Fracciones.html#largas",
     "Si está marcada, las fracciones largas se escriben enteras en vez de resumirse en su número de cifras."},
    {"FormulasParametros1", "Parametros.html",
     "Si está marcada y las celdas de la hoja llevan letras (p, 1-p), los análisis que lo admiten dan sus respuestas "
     "como fórmulas en esas letras, válidas para cualquier valor entre 0 y 1."},
    {"SustituirValores1", "Parametros.html#SustituirValores1",
     "Da un valor a cada parámetro, como p=2/5, y los análisis siguientes calculan con él; con el texto vacío vuelven "
     "las fórmulas."},
    {"IntervalosParametros1", "Parametros.html#IntervalosParametros1",
     "Para un parámetro que no es una probabilidad y puede pasar de 1, como una tasa: su intervalo, como a=0..10. "
     "Las fórmulas se comprueban ahí y el dibujo según un parámetro lo recorre."},

    {"VerDiagrama", "Figuras.html#VerDiagrama",
     "Muestra la cadena como un dibujo: cada estado es un círculo y cada flecha lleva la probabilidad de ese paso."},
    {"VerDistribucion", "Figuras.html#VerDistribucion",
     "Dibuja cómo cambia paso a paso la probabilidad de cada estado, desde el estado de partida que elijas."},
    {"VerPasoN", "Figuras.html#VerPasoN",
     "Dibuja la probabilidad de ir del estado i al estado j en n pasos, para n = 1, 2, …, N."},
    {"VerPrimeraPasada", "Figuras.html#VerPrimeraPasada",
     "Dibuja la probabilidad de llegar del estado i al estado j por primera vez en el paso n, para n = 1, 2, …, N."},
    {"VerAutovalores", "Figuras.html#VerAutovalores",
     "Dibuja los autovalores de P en el disco de radio 1, con un círculo en el segundo mayor módulo: cuanto más "
     "pequeño, antes se olvida el punto de partida."},
    {"VerParametro", "Figuras.html#VerParametro",
     "En una cadena con letras en las celdas (p, 1-p), dibuja una respuesta, como la probabilidad de acabar "
     "arruinado, según el valor de un parámetro entre 0 y 1."},

    {"ManualItem", "index.html#ayuda",
     "Abre este manual. Con un menú abierto, F1 lo abre en la página de la orden señalada."},
    {"QueEsEstoItem", "index.html#ayuda",
     "Elige esta orden y luego una parte de la ventana para saber qué es. Con un menú abierto, Mayús+F1 explica la "
     "orden señalada."},
    {"HelpAboutItem", "index.html", "Muestra la versión de Quenfor y quién lo ha hecho."},
};

// The pointer goes into the constant table, so callers can keep it and must not free it. Null
// means that the manual does not know the name, which includes the empty name of an action that
// was never given one.
const Tema* BuscarTema(const QString& objeto)
{
    // Anything that begins with the prefix is reduced to it, so "ArchivoReciente3" looks up
    // "ArchivoReciente". For the same reason a new command must not have a name starting that way,
    // as it would get the recent files' entry.
    const QString clave = objeto.startsWith(QLatin1String(kReciente)) ? QString::fromLatin1(kReciente) : objeto;
    for (const Tema& tema : kTemas)
        if (clave == QLatin1String(tema.objeto))
            return &tema;
    return nullptr;
}

// The pages are appended as plain text, so the final slash has to stay.
const QString kRaiz = QStringLiteral("qrc:/ayuda/");

// A menu text as a title: no mnemonic and no trailing dots.
QString Titulo(const char* texto)
{
    // Every ampersand goes, wherever it stands in the text.
    QString t = QString::fromUtf8(texto).remove(QLatin1Char('&'));
    // Dots and spaces are taken off one at a time in whatever order they come, so "&Abrir ..."
    // ends as "Abrir". An empty string ends with neither, which stops the loop for a text made
    // only of them.
    while (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// The contents list: the general pages, then one page per analysis in the
// order of its menu.
QList<QPair<QString, QString>> Contenido()
{
    // Pairs of title and page, in the order of the rows in the window's list. The pages carry no
    // fragment, because the list finds the shown page by comparing whole addresses with the
    // fragment removed.
    QList<QPair<QString, QString>> paginas = {
        {QStringLiteral("Inicio"), QStringLiteral("index.html")},
        {QStringLiteral("Cómo escribir una cadena"), QStringLiteral("Cadena.html")},
        {QStringLiteral("Archivos e informe"), QStringLiteral("Archivo.html")},
        {QStringLiteral("Estimar de observaciones"), QStringLiteral("EstimarObservaciones.html")},
    };
    // The page name is built by the same rule that PaginaDeAccion uses for an entry with a null
    // `pagina`; change both together. A new analysis appears in this list by itself, but F1 and
    // "¿Qué es esto?" find it only once it has an entry in kTemas.
    for (const quenfor::EntradaAnalisis& entrada : quenfor::TablaAnalisis())
        paginas.append({Titulo(entrada.texto), QString::fromLatin1(entrada.objeto) + QStringLiteral(".html")});
    paginas.append({QStringLiteral("Fracciones exactas"), QStringLiteral("Fracciones.html")});
    paginas.append({QStringLiteral("Mostrar el planteamiento"), QStringLiteral("Planteamiento.html")});
    paginas.append({QStringLiteral("Fórmulas con parámetros"), QStringLiteral("Parametros.html")});
    paginas.append({QStringLiteral("Dibujos (menú Ver)"), QStringLiteral("Figuras.html")});
    paginas.append({QStringLiteral("Glosario"), QStringLiteral("Glosario.html")});
    return paginas;
}

// Sets the missing "¿Qué es esto?" texts whenever a menu opens, after the
// menu has filled itself (the recent files come in its aboutToShow).
class QueEsEstoDeMenu : public QObject {
public:
    using QObject::QObject;

protected:
    // Watches the menus on which PonerQueEsEsto installed it. It acts at each opening and not just
    // once, since a menu may have rebuilt its items since the last time.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(objeto))
                Poner(*menu);
        // False lets the event go on to the menu, which still has to handle its own Show; true
        // would swallow it.
        return false;
    }

public:
    // Static, so that PonerQueEsEsto can also run it on a menu directly, without waiting for it to
    // open.
    static void Poner(QMenu& menu)
    {
        for (QAction* accion : menu.actions()) {
            const QString texto = QueEsEsto(accion->objectName());
            // Separators and unknown actions come back empty and keep the text they had; an action
            // with an entry has its text replaced.
            if (!texto.isEmpty())
                accion->setWhatsThis(texto);
        }
    }
};

} // namespace

QUrl PaginaInicioManual() { return QUrl(kRaiz + QStringLiteral("index.html")); }

// For example "Matriz1" has a null page and gives qrc:/ayuda/Matriz1.html, while "Fuente1" gives
// qrc:/ayuda/Archivo.html#Fuente1, whose fragment takes the browser to that section.
QUrl PaginaDeAccion(const QString& objeto)
{
    const Tema* tema = BuscarTema(objeto);
    if (!tema)
        return PaginaInicioManual();
    return QUrl(kRaiz + (tema->pagina ? QString::fromLatin1(tema->pagina) : objeto + QStringLiteral(".html")));
}

// A null widget is accepted: both casts then give null and the start page is returned.
QUrl PaginaDeWidget(const QWidget* widget)
{
    // A menu that is open with nothing highlighted has no active action, so it falls through to
    // the start page.
    if (auto* menu = qobject_cast<const QMenu*>(widget))
        if (QAction* accion = menu->activeAction())
            return PaginaDeAccion(accion->objectName());
    // Only a button that was given a default action can be traced to a command; one with just its
    // own text and icon ends at the start page.
    if (auto* boton = qobject_cast<const QToolButton*>(widget))
        if (QAction* accion = boton->defaultAction())
            return PaginaDeAccion(accion->objectName());
    return PaginaInicioManual();
}

QUrl PaginaParaF1()
{
    // An open popup is asked before the mouse position, because the highlighted item may have been
    // reached with the keyboard while the pointer rests elsewhere. A popup that is not a menu
    // gives the start page.
    if (QWidget* menu = QApplication::activePopupWidget())
        return PaginaDeWidget(menu);
    // widgetAt gives null when the pointer is outside the program's windows, which PaginaDeWidget
    // accepts.
    return PaginaDeWidget(QApplication::widgetAt(QCursor::pos()));
}

QString QueEsEsto(const QString& objeto)
{
    const Tema* tema = BuscarTema(objeto);
    return tema ? QString::fromUtf8(tema->texto) : QString();
}

// Works in two passes: the menus of the bar, which are also watched from then on, and then every
// action that is a descendant of the window. Call it once the menus are on the bar, since one
// added later is not watched.
void PonerQueEsEsto(QMainWindow& ventana)
{
    QMenuBar& barra = *ventana.menuBar();
    // One filter serves all the menus. The menu bar is its parent and deletes it, so nothing here
    // has to keep the pointer.
    auto* filtro = new QueEsEstoDeMenu(&barra);
    for (QAction* accion : barra.actions())
        if (QMenu* menu = accion->menu()) {
            QueEsEstoDeMenu::Poner(*menu);
            // Needed for items created after this call; the line above covers only those already
            // in the menu.
            menu->installEventFilter(filtro);
        }
    // The toolbar's buttons have actions of their own, made before it.
    for (QAction* accion : ventana.findChildren<QAction*>()) {
        // The search is recursive, so menu actions owned by the window come by again and simply
        // receive the same text.
        const QString texto = QueEsEsto(accion->objectName());
        if (!texto.isEmpty())
            accion->setWhatsThis(texto);
    }
}

// The browser is created before the body runs because the connections and the splitter below use
// it. No page is loaded here: the window stays empty until Abrir gives it one.
VentanaManual::VentanaManual(QWidget* padre) : QDialog(padre), navegador_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("VentanaManual"));
    setWindowTitle(QStringLiteral("Manual de Quenfor"));
    setModal(false);
    // The manual is the help: no "?" button in its title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    navegador_->setObjectName(QStringLiteral("Manual"));
    // Links to web addresses go to the system's browser, while links between the manual's own
    // pages are still followed in this window.
    navegador_->setOpenExternalLinks(true);

    auto* indice = new QListWidget(this);
    indice->setObjectName(QStringLiteral("ManualIndice"));
    for (const auto& [titulo, pagina] : Contenido()) {
        auto* item = new QListWidgetItem(titulo, indice);
        // Each row carries its full address, used both to open the page on a click and to
        // recognise the row of the page shown.
        item->setData(Qt::UserRole, QUrl(kRaiz + pagina));
    }
    // Long analysis names wrap instead of hiding their end.
    indice->setWordWrap(true);
    indice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list marks the page shown, however it was reached.
    connect(navegador_, &QTextBrowser::sourceChanged, indice, [indice](const QUrl& url) {
        // Without this, Archivo.html#Fuente1 would match no row; with the fragment removed it
        // marks the row of Archivo.html. A page that is not in the list leaves the current row as
        // it was.
        const QUrl pagina = url.adjusted(QUrl::RemoveFragment);
        for (int k = 0; k < indice->count(); ++k)
            if (indice->item(k)->data(Qt::UserRole).toUrl() == pagina)
                indice->setCurrentRow(k);
    });
    // Activation covers the keyboard, such as Enter on the current row, and the next connection
    // covers a plain mouse click. Neither signal is emitted by the setCurrentRow above, so marking
    // a row does not load its page again.
    connect(indice, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { navegador_->setSource(item->data(Qt::UserRole).toUrl()); });
    connect(indice, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { navegador_->setSource(item->data(Qt::UserRole).toUrl()); });

    // Makes a button owned by the dialog, with its icon taken from the current style; the caller
    // connects it.
    const auto boton = [this](const char* nombre, const QString& texto, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(texto);
        b->setIcon(style()->standardIcon(icono));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    QToolButton* atras = boton("ManualAtras", QStringLiteral("Atrás"), QStyle::SP_ArrowBack);
    QToolButton* adelante = boton("ManualAdelante", QStringLiteral("Adelante"), QStyle::SP_ArrowForward);
    QToolButton* inicio = boton("ManualInicio", QStringLiteral("Inicio"), QStyle::SP_DirHomeIcon);
    // There is no history yet, so both start disabled. From then on the browser's
    // backwardAvailable and forwardAvailable signals switch them.
    atras->setEnabled(false);
    adelante->setEnabled(false);
    connect(atras, &QToolButton::clicked, navegador_, &QTextBrowser::backward);
    connect(adelante, &QToolButton::clicked, navegador_, &QTextBrowser::forward);
    // Loads the start page explicitly, since QTextBrowser::home() goes to the first page of the
    // history, which after F1 may be that of any command. It counts as a normal visit, so "Atrás"
    // returns from it.
    connect(inicio, &QToolButton::clicked, this, [this] { navegador_->setSource(PaginaInicioManual()); });
    connect(navegador_, &QTextBrowser::backwardAvailable, atras, &QToolButton::setEnabled);
    connect(navegador_, &QTextBrowser::forwardAvailable, adelante, &QToolButton::setEnabled);

    // Created without a parent; adding it to `columna` below hands it over to the dialog's layout.
    auto* barra = new QHBoxLayout;
    barra->addWidget(atras);
    barra->addWidget(adelante);
    barra->addWidget(inicio);
    barra->addStretch();

    auto* division = new QSplitter(this);
    division->addWidget(indice);
    division->addWidget(navegador_);
    // Index 1 is the browser, the second widget added. With the list left at factor 0, the width
    // gained when the window grows goes to the page.
    division->setStretchFactor(1, 1);
    // The two widths add up to the 900 of the resize below, so change them together.
    division->setSizes({Escalar(260), Escalar(640)});

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(division, 1);
    resize(Escalar(900), Escalar(640));
}

void VentanaManual::Abrir(const QUrl& pagina)
{
    // The page is set before the window is shown, so that it does not appear first with the
    // previous one.
    navegador_->setSource(pagina);
    show();
    // show() does nothing to a window that is already visible, perhaps behind the main one; these
    // two calls bring it to the front and give it the focus.
    raise();
    activateWindow();
}

// The main window is the parent of this object and of both actions, so it deletes them all.
// `menuAyuda` should already be on the window's menu bar, because the last step goes through that
// bar to find the menus to watch.
AyudaPrograma::AyudaPrograma(QMainWindow& ventana, QMenu& menuAyuda, QAction* antesDe)
    : QObject(&ventana), principal_(ventana)
{
    auto* manual = new QAction(QStringLiteral("&Manual de Quenfor"), &ventana);
    manual->setObjectName(QStringLiteral("ManualItem"));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    // Application-wide, so that F1 still reaches it while a menu is open and
    // can name the item highlighted there.
    manual->setShortcutContext(Qt::ApplicationShortcut);
    connect(manual, &QAction::triggered, this, &AyudaPrograma::AbrirManual);

    // Qt supplies this action with its Shift+F1 shortcut and with the mode in which the next click
    // explains what is under it. Only the name, which leads to its entry in kTemas, and the text
    // are changed.
    QAction* queEs = QWhatsThis::createAction(&ventana);
    queEs->setObjectName(QStringLiteral("QueEsEstoItem"));
    queEs->setText(QStringLiteral("¿&Qué es esto?"));

    // With the separator that follows, the order becomes manual, "¿Qué es esto?", separator,
    // `antesDe`. A null `antesDe` puts them at the end of the menu.
    menuAyuda.insertActions(antesDe, {manual, queEs});
    menuAyuda.insertSeparator(antesDe);
    // Comes last because it looks the texts up by objectName, so the two new actions must already
    // exist and be named.
    PonerQueEsEsto(ventana);
}

// Finds the page first, then closes the open menus, and only then shows the window. An open popup
// counts even when the manual is the active window, so the early return applies only when there is
// none.
void AyudaPrograma::AbrirManual()
{
    // F1 pressed inside the manual itself leaves it where it is.
    if (ventana_ && QApplication::activeWindow() == ventana_ && !QApplication::activePopupWidget())
        return;
    // Must come before the menus are closed: afterwards there is no active popup, and the
    // highlighted item could no longer be known.
    const QUrl pagina = PaginaParaF1();
    // Menus can be nested. With a submenu open the active popup is the submenu, and once it closes
    // its parent may be next, so the loop asks again until none is left.
    for (QWidget* menu = QApplication::activePopupWidget(); menu; menu = QApplication::activePopupWidget()) {
        menu->close();
        // A popup that is still the active one after close() has refused to close; leaving the
        // loop here keeps it from running forever.
        if (menu == QApplication::activePopupWidget())
            break;
    }
    // Closing the dialog only hides it, so the same window, with its size and its history, is used
    // the next time. The main window is its parent and deletes it.
    if (!ventana_)
        ventana_ = new VentanaManual(&principal_);
    ventana_->Abrir(pagina);
}
