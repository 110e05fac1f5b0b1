// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "NombresHoja.h"

#include "ModeloHoja.h"
#include "problem/NombresEstados.h"

#include <QHeaderView>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// One renaming in the history: both headers' texts before, the name after.
class CambioNombre : public QUndoCommand {
public:
    // The old texts are read from the model here, so the command must be built before the name
    // changes. They are kept apart because the two headers may differ, and undo puts each back as
    // it was.
    CambioNombre(ModeloHoja& modelo, int estado, std::string nombre)
        : QUndoCommand(QStringLiteral("Renombrar")), modelo_(modelo), estado_(estado),
          filaAntes_(modelo.Texto(0, estado)), columnaAntes_(modelo.Texto(estado, 0)), nombre_(std::move(nombre))
    {}
    // QUndoStack::push calls redo at once, so this also does the first renaming.
    void redo() override { modelo_.PonerNombre(estado_, nombre_, nombre_); }
    void undo() override { modelo_.PonerNombre(estado_, filaAntes_, columnaAntes_); }

private:
    // Held by reference: the model must outlive the commands in the stack.
    ModeloHoja& modelo_;
    int estado_;
    std::string filaAntes_, columnaAntes_, nombre_;
};

} // namespace

NombresHoja::NombresHoja(QTableView& vista, ModeloHoja& modelo, QUndoStack& pila, Preguntar preguntar,
                         std::function<void(const std::string&)> error, QObject* parent)
    : QObject(parent), modelo_(modelo), pila_(pila), preguntar_(std::move(preguntar)), error_(std::move(error))
{
    // Row i and column i are the same state.
    connect(vista.verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int seccion) { Renombrar(seccion + 1); });
    // Qt counts sections from 0 and the states from 1: section 0 is state 1.
    connect(vista.horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int seccion) { Renombrar(seccion + 1); });
}

void NombresHoja::Renombrar(int estado)
{
    if (estado < 1 || estado > modelo_.Estados())
        return;
    const std::string actual = quenfor::NombreEstado(modelo_.Hoja(), estado);
    const std::optional<QString> respuesta = preguntar_(estado, QString::fromStdString(actual));
    if (!respuesta)
        return;
    const std::string nombre = quenfor::RecortarNombre(respuesta->toStdString());
    // An unchanged name adds nothing to the history, but only if cell (estado, 0) already shows
    // it; otherwise the command goes on and writes the name into both headers.
    if (nombre == actual && modelo_.Texto(estado, 0) == actual)
        return;
    // An empty reason means the name is accepted.
    if (const std::string motivo =
            quenfor::MotivoNombreNoValido(nombre, quenfor::NombresEstados(modelo_.Hoja()), estado);
        !motivo.empty()) {
        error_(motivo);
        return;
    }
    // The stack takes ownership of the command and runs it, so the model changes here.
    pila_.push(new CambioNombre(modelo_, estado, nombre));
}
