// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>

#include <utility>

// One cell's text, the cell given as in the sheet (column j, row i from 1; 0 for
// the names in the headers).
struct TextoCelda {
    int columna = 0;
    int fila = 0;
    QString texto;
};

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

    // Several data cells at once, told to the views as one change. Cells
    // outside the current size are written too and show when it grows.
    void PonerCeldas(const QList<TextoCelda>& celdas);
    // Sets n states, keeping the names of those that stay, the new ones
    // named by default (EEntradaNoValida outside 1 … 100).
    void CambiarEstados(int n);
    // Sets state `estado`'s row and column headers as given (the caller
    // has checked the name) and tells the views.
    void PonerNombre(int estado, const std::string& fila, const std::string& columna);
    int Estados() const { return hoja_.Estados(); }
    const std::string& Texto(int columna, int fila) const { return hoja_.Celda(columna, fila); }
    const quenfor::Hoja& Hoja() const { return hoja_; }

signals:
    // setData refused a text that would make its row too long for a problem
    // file; `mensaje` says so, and the cell kept its text.
    void CeldaRechazada(const QString& mensaje);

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

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The full text of a cell too narrow to show it, as a tooltip.
    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                   const QModelIndex& index) override;

signals:
    // An editing session ended with a text other than the one it began with;
    // the sheet holds `despues` already.
    void CeldaEditada(const QModelIndex& celda, const QString& antes, const QString& despues);
};
