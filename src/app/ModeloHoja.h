// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <utility>

// The sheet as the grid shows it. The model keeps no texts of its own: data
// cell (column j, row i) of the sheet is model index (i − 1, j − 1), and the
// labels of row 0 and column 0 are the header sections, which stay fixed
// while the grid scrolls.
class ModeloHoja : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloHoja(quenfor::Hoja& hoja, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Runs a change of the sheet made outside the grid (resize, load, New)
    // and tells the views, also when the change throws half-way.
    template <class Cambio>
    void Modificar(Cambio&& cambio)
    {
        beginResetModel();
        struct Fin {
            ModeloHoja* m;
            ~Fin() { m->endResetModel(); }
        } fin{this};
        std::forward<Cambio>(cambio)();
    }

private:
    quenfor::Hoja& hoja_;
};

// The grid's in-place editor. Each keystroke goes into the sheet at once, so
// "Guardar", "Resolver" and every command see the text being typed, not the
// one the cell had before the editor opened. Escape puts that text back.
class EditorCelda : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};
