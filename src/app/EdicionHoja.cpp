// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "EdicionHoja.h"

#include "ModeloHoja.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <exception>

// One change of the sheet in the history: the cells' texts before and after,
// and the number of states before and after (a paste may grow it).
class CambioHoja : public QUndoCommand {
public:
    // Both lists name cells by column and row counted from 1, and should cover the same cells,
    // since undo writes one and redo the other. yaHecho is true only for text the cell editor has
    // already put in the sheet.
    CambioHoja(EdicionHoja& edicion, const QString& texto, int estadosAntes, int estadosDespues,
               QList<TextoCelda> antes, QList<TextoCelda> despues, bool yaHecho)
        : QUndoCommand(texto), edicion_(edicion), estadosAntes_(estadosAntes), estadosDespues_(estadosDespues),
          antes_(std::move(antes)), despues_(std::move(despues)), yaHecho_(yaHecho)
    {}
    // QUndoStack::push calls redo at once, so a paste or a clearing takes effect there. The
    // exchange lets the flag skip that first call only; a redo after an undo does write the cells.
    void redo() override
    {
        // A cell typed in is in the sheet already when it enters the history.
        if (std::exchange(yaHecho_, false))
            return;
        Aplicar(estadosDespues_, despues_, true);
    }
    // Passing false makes Aplicar write the old texts before it shrinks the sheet.
    void undo() override { Aplicar(estadosAntes_, antes_, false); }

private:
    // The order matters when the size changes. A paste that takes 3 states to 5 must grow first,
    // because its cells do not exist yet at size 3. Undoing it must write first, while rows and
    // columns 4 and 5 are still there, and only then go back to 3.
    void Aplicar(int estados, const QList<TextoCelda>& celdas, bool crecerPrimero)
    {
        // While this is set, the modelReset handler leaves the history alone. Otherwise a reset
        // raised by changing the number of states would clear the stack in the middle of its own
        // undo or redo. The earlier value is put back at the end.
        const bool previo = std::exchange(edicion_.aplicando_, true);
        ModeloHoja& modelo = edicion_.modelo_;
        if (crecerPrimero && estados != modelo.Estados())
            modelo.CambiarEstados(estados);
        modelo.PonerCeldas(celdas);
        if (!crecerPrimero && estados != modelo.Estados())
            modelo.CambiarEstados(estados);
        edicion_.aplicando_ = previo;
    }

    EdicionHoja& edicion_;
    int estadosAntes_, estadosDespues_;
    QList<TextoCelda> antes_, despues_;
    bool yaHecho_;
};

namespace {

QAction* Accion(QTableView& vista, const char* nombre, const QString& texto, QKeySequence::StandardKey tecla)
{
    auto* accion = new QAction(texto, &vista);
    accion->setObjectName(QString::fromLatin1(nombre));
    accion->setShortcut(tecla);
    // Only while the grid has the focus: the report pane keeps its own keys.
    accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding it to the view makes the shortcut work there and also lists the action in the context
    // menu.
    vista.addAction(accion);
    return accion;
}

// The selected block's corners (model rows and columns), or the current cell's.
QItemSelectionRange Rango(const QTableView& vista)
{
    const QItemSelection seleccion = vista.selectionModel()->selection();
    if (!seleccion.isEmpty()) {
        // Several separate blocks are joined into the smallest rectangle around them: cells (1,1)
        // and (3,3) selected alone give a block of 3 by 3, including cells the user did not
        // select.
        QItemSelectionRange r = seleccion.first();
        int arriba = r.top(), izquierda = r.left(), abajo = r.bottom(), derecha = r.right();
        for (const QItemSelectionRange& otro : seleccion) {
            arriba = std::min(arriba, otro.top());
            izquierda = std::min(izquierda, otro.left());
            abajo = std::max(abajo, otro.bottom());
            derecha = std::max(derecha, otro.right());
        }
        const QAbstractItemModel* m = vista.model();
        return QItemSelectionRange(m->index(arriba, izquierda), m->index(abajo, derecha));
    }
    QModelIndex actual = vista.currentIndex();
    // With neither a selection nor a current cell, the first cell is taken. An empty model has
    // none, and the invalid range returned tells callers to do nothing.
    if (!actual.isValid())
        actual = vista.model()->index(0, 0);
    return actual.isValid() ? QItemSelectionRange(actual) : QItemSelectionRange();
}

} // namespace

EdicionHoja::EdicionHoja(QTableView& vista, ModeloHoja& modelo, std::function<void(const std::string&)> error,
                         QObject* parent)
    : QObject(parent), vista_(vista), modelo_(modelo), error_(std::move(error)), pila_(new QUndoStack(this))
{
    // The stack's own actions enable and disable themselves as there is something to undo or redo,
    // so no code here has to follow its state.
    QAction* deshacer = pila_->createUndoAction(this, QStringLiteral("Deshacer"));
    deshacer->setObjectName(QStringLiteral("HojaDeshacer"));
    deshacer->setShortcut(QKeySequence::Undo);
    deshacer->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* rehacer = pila_->createRedoAction(this, QStringLiteral("Rehacer"));
    rehacer->setObjectName(QStringLiteral("HojaRehacer"));
    // Ctrl+Y too, as spreadsheets redo, beside the desktop's own key.
    QList<QKeySequence> teclasRehacer = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!teclasRehacer.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        teclasRehacer.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    rehacer->setShortcuts(teclasRehacer);
    rehacer->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vista.addActions({deshacer, rehacer});
    auto* separador = new QAction(&vista);
    separador->setSeparator(true);
    vista.addAction(separador);

    connect(Accion(vista, "HojaCopiar", QStringLiteral("Copiar celdas"), QKeySequence::Copy), &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(TextoSeleccion()); });
    connect(Accion(vista, "HojaPegar", QStringLiteral("Pegar celdas"), QKeySequence::Paste), &QAction::triggered, this,
            [this] { Pegar(QGuiApplication::clipboard()->text()); });
    connect(Accion(vista, "HojaVaciar", QStringLiteral("Vaciar celdas"), QKeySequence::Delete), &QAction::triggered,
            this, &EdicionHoja::Vaciar);
    // The menu shows the view's actions in the order they were added: undo and redo, the
    // separator, then copy, paste and clear.
    vista.setContextMenuPolicy(Qt::ActionsContextMenu);

    // The delegate must be installed on the view before this object is made. With another
    // delegate, or none, the cast gives null and typed changes would not enter the history.
    if (auto* editor = qobject_cast<EditorCelda*>(vista.itemDelegate()))
        connect(editor, &EditorCelda::CeldaEditada, this,
                [this](const QModelIndex& celda, const QString& antes, const QString& despues) {
                    const int n = modelo_.Estados();
                    // Model indexes count from 0 and the sheet's columns and rows from 1, hence
                    // the added ones. Typing never changes the number of states, so n serves as
                    // both before and after.
                    const int columna = celda.column() + 1, fila = celda.row() + 1;
                    pila_->push(new CambioHoja(*this, QStringLiteral("Escribir"), n, n, {{columna, fila, antes}},
                                               {{columna, fila, despues}}, true));
                });
    // A reset from elsewhere, such as another sheet being loaded, leaves the recorded cells and
    // sizes without meaning, so the history is dropped.
    connect(&modelo_, &QAbstractItemModel::modelReset, this, [this] {
        if (!aplicando_)
            pila_->clear();
    });
}

QList<QStringList> EdicionHoja::Bloque(const QString& texto)
{
    QString limpio = texto;
    // The pair goes first: replacing lone \r beforehand would turn each \r\n into two line breaks
    // and add an empty row after every line.
    limpio.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final break is removed, the one that ends the last row. A text of "a" and two
    // breaks therefore gives two rows, the second with one empty cell.
    if (limpio.endsWith(QLatin1Char('\n')))
        limpio.chop(1);
    if (limpio.isEmpty())
        return {};
    // A single tab anywhere decides for tabs, and semicolons then stay inside the cells: "1;2", a
    // tab and "3" make two cells, not three. Rows may come out with different lengths.
    const QChar separador = limpio.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
    QList<QStringList> filas;
    for (const QString& linea : limpio.split(QLatin1Char('\n')))
        filas.append(linea.split(separador));
    return filas;
}

QString EdicionHoja::TextoSeleccion() const
{
    const QItemSelectionRange r = Rango(vista_);
    if (!r.isValid())
        return {};
    QString texto;
    // Writes the tabbed form that Bloque reads back, with a break after every row. One empty cell
    // copies as a lone break, which Bloque reduces to nothing, so pasting it changes nothing.
    for (int fila = r.top(); fila <= r.bottom(); ++fila) {
        QStringList celdas;
        for (int columna = r.left(); columna <= r.right(); ++columna)
            celdas << modelo_.index(fila, columna).data(Qt::EditRole).toString();
        texto += celdas.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return texto;
}

void EdicionHoja::Pegar(const QString& texto)
{
    const QList<QStringList> bloque = Bloque(texto);
    const QItemSelectionRange r = Rango(vista_);
    if (bloque.isEmpty() || !r.isValid())
        return;
    int anchura = 0;
    for (const QStringList& fila : bloque)
        anchura = std::max(anchura, int(fila.size()));
    const int antes = modelo_.Estados();
    // The sheet is square, so the larger of the rows and columns needed sets its size. With 3
    // states, a block of 2 rows by 4 columns pasted at row 2, column 1, counted from 0, needs
    // max(3, 4, 5) = 5.
    const int necesarios = std::max({antes, r.top() + int(bloque.size()), r.left() + anchura});
    if (necesarios > antes) {
        // The same bounds as the "Estados" box, with the same message.
        try {
            quenfor::ComprobarEstados(necesarios);
        } catch (const std::exception& fallo) {
            error_(fallo.what());
            return;
        }
    }
    QList<TextoCelda> viejos, nuevos;
    // The sheet as the paste would leave it, to refuse the whole block when a
    // row would be too long for a problem file.
    quenfor::Hoja despues = modelo_.Hoja();
    despues.Redimensionar(necesarios);
    // Each row is walked to its own length, so a short row leaves the cells to its right as they
    // were. The old texts are read before anything changes, for undo to restore.
    for (int i = 0; i < bloque.size(); ++i)
        for (int j = 0; j < bloque[i].size(); ++j) {
            const int columna = r.left() + j + 1, fila = r.top() + i + 1;
            viejos.append({columna, fila, QString::fromStdString(modelo_.Texto(columna, fila))});
            nuevos.append({columna, fila, bloque[i][j]});
            despues.PonerCelda(columna, fila, bloque[i][j].toStdString());
        }
    // Growing shows texts kept beyond the old size, so every row counts.
    for (int fila = 1; fila <= necesarios; ++fila)
        if (const std::string fallo = quenfor::FilaDemasiadoLarga(despues, fila); !fallo.empty()) {
            error_(fallo + "; no se ha pegado nada");
            return;
        }
    // Every refusal has returned by now. Until this push the model is untouched, as the checks
    // worked on a copy.
    pila_->push(new CambioHoja(*this, QStringLiteral("Pegar"), antes, necesarios, viejos, nuevos, false));
    const QAbstractItemModel* m = vista_.model();
    // Selecting has to follow the push: cells in newly grown rows or columns have no valid index
    // before it.
    vista_.selectionModel()->select(
        QItemSelection(m->index(r.top(), r.left()), m->index(r.top() + int(bloque.size()) - 1, r.left() + anchura - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void EdicionHoja::Vaciar()
{
    QList<TextoCelda> viejos, nuevos;
    // Unlike copying, this takes exactly the selected cells and not the rectangle around them.
    // Empty ones are skipped, and if nothing is left no step enters the history.
    for (const QModelIndex& celda : vista_.selectionModel()->selectedIndexes()) {
        const QString texto = celda.data(Qt::EditRole).toString();
        if (texto.isEmpty())
            continue;
        viejos.append({celda.column() + 1, celda.row() + 1, texto});
        nuevos.append({celda.column() + 1, celda.row() + 1, QString()});
    }
    if (viejos.isEmpty())
        return;
    const int n = modelo_.Estados();
    pila_->push(new CambioHoja(*this, QStringLiteral("Vaciar"), n, n, viejos, nuevos, false));
}
