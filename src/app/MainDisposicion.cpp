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
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace {

const char* const kDocksAbiertos = "ventana/docks";
const char* const kDisposicion = "ventana/disposicion";
// The report's narrowest width, in characters of its font.
constexpr int kColumnasInforme = 40;
// The share of the screen's width, in percent, the grid and the report may
// claim as their least; the rest is the docks'.
constexpr int kParteCentral = 55;

} // namespace

void TMainForm::ReservarAnchos()
{
    const int marco = 2 * Memo1->frameWidth() + 4;
    int informe = QFontMetrics(Memo1->font()).averageCharWidth() * kColumnasInforme +
                  Memo1->verticalScrollBar()->sizeHint().width() + marco;
    int rejilla = Matriz->verticalHeader()->width() + 3 * Matriz->horizontalHeader()->defaultSectionSize() +
                  Matriz->verticalScrollBar()->sizeHint().width() + marco;
    // On a narrow screen (a laptop at twice the scale) both give way, so the
    // window and the docks beside them still fit on it.
    const int cabe = screen()->availableGeometry().width() * kParteCentral / 100;
    if (informe + rejilla > cabe) {
        informe = informe * cabe / (informe + rejilla);
        rejilla = cabe - informe;
    }
    Memo1->setMinimumWidth(informe);
    Matriz->setMinimumWidth(rejilla);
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
