// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's room: the widths the report and the grid keep whatever
// the docks take, and the docks' places remembered between sessions.
#include "Main.h"

#include "Ajustes.h"
#include "DockFiguras.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>

namespace {

const char* const kDocksAbiertos = "ventana/docks";
const char* const kDisposicion = "ventana/disposicion";
// The report's narrowest width, in characters of its font.
constexpr int kColumnasInforme = 40;

} // namespace

void TMainForm::ReservarAnchos()
{
    const int marco = 2 * Memo1->frameWidth() + 4;
    Memo1->setMinimumWidth(QFontMetrics(Memo1->font()).averageCharWidth() * kColumnasInforme +
                           Memo1->verticalScrollBar()->sizeHint().width() + marco);
    Matriz->setMinimumWidth(Matriz->verticalHeader()->width() + 3 * Matriz->horizontalHeader()->defaultSectionSize() +
                            Matriz->verticalScrollBar()->sizeHint().width() + marco);
}

void TMainForm::GuardarDisposicion()
{
    QSettings ajustes = Ajustes();
    ajustes.setValue(kDocksAbiertos, Figuras->Abiertos());
    ajustes.setValue(kDisposicion, saveState());
    if (const QString fallo = GuardarAjustes(ajustes); !fallo.isEmpty())
        AvisarAjustes(fallo);
}

void TMainForm::RestaurarDisposicion()
{
    const QSettings ajustes = Ajustes();
    const QStringList abiertos = ajustes.value(kDocksAbiertos).toStringList();
    if (abiertos.isEmpty())
        return;
    // The docks are made first: restoreState only places docks that exist.
    Figuras->Abrir(abiertos);
    restoreState(ajustes.value(kDisposicion).toByteArray());
}
