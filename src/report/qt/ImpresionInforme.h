// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QColor>
#include <QString>

class QFont;
class QPrinter;

// Prints the report pane's plain text (lines separated by "\n") on `printer`
// in `fuente`: from the top-left corner of the printable area, one report line
// per printed line at the font's line spacing, tab stops every eight average
// character widths, a line wider than the page continued on the next printed
// line, a new page when the next line does not fit; the text in `color`.
// Throws quenfor::Error when the printing system refuses the job or a new page.
void ImprimirInforme(QPrinter& printer, const QFont& fuente, const QString& texto,
                     const QColor& color = QColor(Qt::black));
