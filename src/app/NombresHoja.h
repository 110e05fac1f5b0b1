// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class ModeloHoja;
class QTableView;
class QUndoStack;

// Naming the states from the grid: a double click on a row or a column
// header asks the state's new name, which goes into both of its headers
// and into the sheet's undo history. A name the names' rule refuses is
// told, and the old one stays.
class NombresHoja : public QObject {
    Q_OBJECT
public:
    // `preguntar` asks the name of state `estado` (from 1), showing
    // `actual`, and returns the answer, or nothing on Cancel; `error` shows
    // a refusal as the general error handler does.
    using Preguntar = std::function<std::optional<QString>(int estado, const QString& actual)>;
    NombresHoja(QTableView& vista, ModeloHoja& modelo, QUndoStack& pila, Preguntar preguntar,
                std::function<void(const std::string&)> error, QObject* parent = nullptr);

    void Renombrar(int estado);

private:
    ModeloHoja& modelo_;
    QUndoStack& pila_;
    Preguntar preguntar_;
    std::function<void(const std::string&)> error_;
};
