// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "ModeloHoja.h"

#include "problem/NombresEstados.h"
#include "problem/ProblemFile.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QToolTip>

#include <algorithm>

namespace {
// The text a cell had when its editor opened.
constexpr const char* kTextoInicial = "textoInicial";
constexpr const char* kCelda = "celda";
} // namespace

ModeloHoja::ModeloHoja(quenfor::Hoja& hoja, QObject* parent) : QAbstractTableModel(parent), hoja_(hoja) {}

int ModeloHoja::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, hoja_.RowCount() - 1);
}

int ModeloHoja::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, hoja_.ColCount() - 1);
}

QVariant ModeloHoja::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::fromStdString(hoja_.Celda(index.column() + 1, index.row() + 1));
}

bool ModeloHoja::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int columna = index.column() + 1, fila = index.row() + 1;
    std::string antes = hoja_.Celda(columna, fila);
    hoja_.PonerCelda(columna, fila, value.toString().toStdString());
    // A row the problem reader would refuse is never in the sheet: the file
    // saved from it would not open again.
    if (const std::string fallo = quenfor::FilaDemasiadoLarga(hoja_, fila); !fallo.empty()) {
        hoja_.PonerCelda(columna, fila, std::move(antes));
        // Told to the views all the same, so that an open editor shows the
        // text the cell kept.
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        emit CeldaRechazada(QString::fromStdString(fallo + "; la celda sigue como estaba"));
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void ModeloHoja::PonerCeldas(const QList<TextoCelda>& celdas)
{
    if (celdas.isEmpty())
        return;
    int arriba = rowCount(), abajo = -1, izquierda = columnCount(), derecha = -1;
    bool filaRotulos = false, columnaRotulos = false;
    for (const TextoCelda& c : celdas) {
        hoja_.PonerCelda(c.columna, c.fila, c.texto.toStdString());
        // The names in row 0 and column 0 are the headers' sections.
        filaRotulos = filaRotulos || c.fila == 0;
        columnaRotulos = columnaRotulos || c.columna == 0;
        if (c.fila == 0 || c.columna == 0)
            continue;
        if (c.fila - 1 < rowCount() && c.columna - 1 < columnCount()) {
            arriba = std::min(arriba, c.fila - 1);
            abajo = std::max(abajo, c.fila - 1);
            izquierda = std::min(izquierda, c.columna - 1);
            derecha = std::max(derecha, c.columna - 1);
        }
    }
    if (abajo >= 0)
        emit dataChanged(index(arriba, izquierda), index(abajo, derecha), {Qt::DisplayRole, Qt::EditRole});
    if (filaRotulos && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (columnaRotulos && rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void ModeloHoja::CambiarEstados(int n)
{
    Modificar([&] { quenfor::RedimensionarConNombres(hoja_, n); });
}

void ModeloHoja::PonerNombre(int estado, const std::string& fila, const std::string& columna)
{
    hoja_.PonerCelda(0, estado, fila);
    hoja_.PonerCelda(estado, 0, columna);
    emit headerDataChanged(Qt::Vertical, estado - 1, estado - 1);
    emit headerDataChanged(Qt::Horizontal, estado - 1, estado - 1);
}

QVariant ModeloHoja::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const std::string& rotulo =
        orientation == Qt::Horizontal ? hoja_.Celda(section + 1, 0) : hoja_.Celda(0, section + 1);
    return QString::fromStdString(rotulo);
}

Qt::ItemFlags ModeloHoja::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QWidget* EditorCelda::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* linea = qobject_cast<QLineEdit*>(editor);
    if (!linea)
        return editor;
    auto* delegado = const_cast<EditorCelda*>(this);
    connect(linea, &QLineEdit::textEdited, delegado, [delegado, linea] { emit delegado->commitData(linea); });
    linea->setProperty(kTextoInicial, index.data(Qt::EditRole).toString());
    linea->setProperty(kCelda, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void EditorCelda::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The sheet already holds what the editor shows when the change came from
    // the editor itself; setting it again would move the cursor to the end.
    if (auto* linea = qobject_cast<QLineEdit*>(editor); linea && linea->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

bool EditorCelda::eventFilter(QObject* objeto, QEvent* evento)
{
    // Escape puts the old text back before the editor closes.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        const QPersistentModelIndex celda = objeto->property(kCelda).value<QPersistentModelIndex>();
        const QVariant antes = objeto->property(kTextoInicial);
        if (celda.isValid() && antes.isValid())
            const_cast<QAbstractItemModel*>(celda.model())->setData(celda, antes.toString());
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

void EditorCelda::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // However the session ends (Enter, another cell, the focus going away),
    // the view lets the editor go here; after Escape the old text is back.
    const QVariant antes = editor->property(kTextoInicial);
    if (antes.isValid() && index.isValid()) {
        const QString despues = index.data(Qt::EditRole).toString();
        if (despues != antes.toString())
            emit const_cast<EditorCelda*>(this)->CeldaEditada(index, antes.toString(), despues);
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool EditorCelda::helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                            const QModelIndex& index)
{
    if (evento->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(evento, vista, opcion, index);
    const QString texto = index.data(Qt::DisplayRole).toString();
    // Whole when the text fits in the cell as drawn, with the cell's margins.
    if (texto.isEmpty() || sizeHint(opcion, index).width() <= opcion.rect.width()) {
        QToolTip::hideText();
        evento->ignore();
        return false;
    }
    QToolTip::showText(evento->globalPos(), texto, vista->viewport(), opcion.rect);
    return true;
}
