// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoImpresora.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The papers a report is likely printed on; the printer's own size is added
// when it is another.
const QPageSize::PageSizeId kPapeles[] = {QPageSize::A4, QPageSize::Letter,    QPageSize::Legal, QPageSize::A3,
                                          QPageSize::A5, QPageSize::Executive, QPageSize::B5};

} // namespace

// Reads the printer's present settings to preselect the controls and changes nothing in it; the
// choices reach a printer only through Aplicar.
DialogoImpresora::DialogoImpresora(const QPrinter& impresora, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintSetupDialog"));
    setWindowTitle(QStringLiteral("Configurar impresora"));

    Impresora = new QComboBox(this);
    Impresora->setObjectName(QStringLiteral("Impresora"));
    const QStringList nombres = QPrinterInfo::availablePrinterNames();
    if (nombres.isEmpty()) {
        // Without a print system the print dialog offers printing to a file.
        Impresora->addItem(QStringLiteral("(ninguna: se imprime a un archivo PDF)"));
        // The disabled state doubles as a mark for Aplicar, which must not take this notice for a
        // printer's name.
        Impresora->setEnabled(false);
    } else {
        Impresora->addItems(nombres);
        const QString actual =
            impresora.printerName().isEmpty() ? QPrinterInfo::defaultPrinterName() : impresora.printerName();
        // indexOf gives -1 for a printer no longer in the list, and the first one is then
        // selected.
        Impresora->setCurrentIndex(std::max(0, static_cast<int>(nombres.indexOf(actual))));
    }

    Papel = new QComboBox(this);
    Papel->setObjectName(QStringLiteral("Papel"));
    const QPageSize actual = impresora.pageLayout().pageSize();
    // The visible name is for the user; the id, stored as an int beside it, is what findData
    // searches and Aplicar reads back.
    for (const QPageSize::PageSizeId id : kPapeles)
        Papel->addItem(QPageSize::name(id), QVariant::fromValue(static_cast<int>(id)));
    int indice = Papel->findData(static_cast<int>(actual.id()));
    // A size outside the usual papers is added at the end, so the list always has an entry for the
    // current one and opening the dialog does not change it to A4.
    if (indice < 0) {
        Papel->addItem(actual.name(), QVariant::fromValue(static_cast<int>(actual.id())));
        indice = Papel->count() - 1;
    }
    Papel->setCurrentIndex(indice);

    // With the same parent the two buttons exclude each other, so Aplicar needs to look at one
    // only.
    Vertical = new QRadioButton(QStringLiteral("&Vertical"), this);
    Horizontal = new QRadioButton(QStringLiteral("&Horizontal"), this);
    (impresora.pageLayout().orientation() == QPageLayout::Landscape ? Horizontal : Vertical)->setChecked(true);
    auto* orientacion = new QHBoxLayout;
    orientacion->addWidget(Vertical);
    orientacion->addWidget(Horizontal);
    orientacion->addStretch();

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Impresora:"), Impresora);
    campos->addRow(QStringLiteral("&Papel:"), Papel);
    campos->addRow(QStringLiteral("Orientación:"), orientacion);

    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Standard buttons bring their roles with them and only their texts are replaced, so accepted
    // and rejected work as usual.
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addWidget(botones);
}

// Meant to be called once the dialog is accepted, as nothing here checks how it was closed. The
// printer's name goes first, so that paper and orientation are set on the chosen printer.
void DialogoImpresora::Aplicar(QPrinter& impresora) const
{
    if (Impresora->isEnabled())
        impresora.setPrinterName(Impresora->currentText());
    impresora.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(Papel->currentData().toInt())));
    // Any orientation other than landscape is portrait, matching the choice made in the
    // constructor.
    impresora.setPageOrientation(Horizontal->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}
