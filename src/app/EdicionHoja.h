// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class ModeloHoja;
class QAction;
class QTableView;
class QUndoStack;

// What a spreadsheet user expects of the grid: copy a block of cells as
// TAB-separated text, paste a block copied from a spreadsheet or a text editor
// (TAB- or semicolon-separated rows) from the selected cell, growing the
// number of states when the block needs it, or, when the block is a whole
// table with its header row and names column, in place of the sheet with its
// names, empty the selected cells with
// Delete, and undo and redo each of these and each cell typed in. Every change
// goes through the sheet's model, so the enabling rules and the file commands
// see it. The actions are the grid's own (its keys and its context menu) and
// are found by their object names: HojaDeshacer, HojaRehacer, HojaCopiar,
// HojaPegar, HojaVaciar.
class EdicionHoja : public QObject {
    Q_OBJECT
public:
    // `error` shows a message of the program's own, as the general error
    // handler does (a paste that would pass 100 states).
    EdicionHoja(QTableView& vista, ModeloHoja& modelo, std::function<void(const std::string&)> error,
                QObject* parent = nullptr);

    // The selected block, or the current cell, as TAB-separated rows.
    QString TextoSeleccion() const;
    // Pastes `texto` with the selection's top-left cell as the block's first.
    void Pegar(const QString& texto);
    void Vaciar();

    // A block of text split into rows and cells: rows by any line end, cells by
    // tabs, or by semicolons when there is no tab.
    static QList<QStringList> Bloque(const QString& texto);

    QUndoStack* Pila() const { return pila_; }

signals:
    // A whole table was pasted; `notas` say what its reader decided.
    void TablaPegada(const QStringList& notas);

private:
    // Pastes `texto` as a whole table when it is one with its names; false
    // when it is not, and nothing changed.
    bool PegarTabla(const QString& texto);

    QTableView& vista_;
    ModeloHoja& modelo_;
    std::function<void(const std::string&)> error_;
    QUndoStack* pila_;
    // True while the stack itself changes the sheet: any other change of the
    // whole sheet (New, Open, "Estados") starts a new history.
    bool aplicando_ = false;

    friend class CambioHoja;
};
