// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "ModeloHoja.h"

#include <QLineEdit>
#include <QPersistentModelIndex>

#include <algorithm>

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
    hoja_.PonerCelda(index.column() + 1, index.row() + 1, value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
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

QWidget* EditorCelda::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* linea = qobject_cast<QLineEdit*>(editor);
    if (!linea)
        return editor;
    auto* delegado = const_cast<EditorCelda*>(this);
    connect(linea, &QLineEdit::textEdited, delegado, [delegado, linea] { emit delegado->commitData(linea); });
    const QPersistentModelIndex celda(index);
    const QString antes = index.data(Qt::EditRole).toString();
    connect(delegado, &QAbstractItemDelegate::closeEditor, linea,
            [linea, celda, antes](QWidget* cerrado, QAbstractItemDelegate::EndEditHint pista) {
                if (cerrado == linea && pista == QAbstractItemDelegate::RevertModelCache && celda.isValid())
                    const_cast<QAbstractItemModel*>(celda.model())->setData(celda, antes);
            });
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
