// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoDistribucion.h"

#include "PiezasDialogo.h"
#include "gui/Escala.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// States per line of the probability edits: a 100-state sheet is 25 lines,
// scrolled.
constexpr int kPorFila = 4;

} // namespace

// Builds the widgets first and only then connects and fills them: Alternar and PrepararEstados use
// the edits, the scroll area, the grid and the range label, so all of these must exist before
// either runs.
DialogoDistribucion::DialogoDistribucion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoDistribucion"));
    setWindowTitle(QStringLiteral("Evolución de la distribución"));

    auto* columna = new QVBoxLayout(this);
    auto* pregunta = new QLabel(QStringLiteral("¿Dónde está la cadena al empezar (paso 0)?"), this);
    pregunta->setObjectName(QStringLiteral("Pregunta"));
    columna->addWidget(pregunta);

    desdeEstado = new QRadioButton(QStringLiteral("En un &estado concreto:  e"), this);
    desdeEstado->setObjectName(QStringLiteral("desdeEstado"));
    estadoInicial = EdicionDialogo(this, QStringLiteral("estadoInicial"), QStringLiteral("1"), 40);
    estadoInicial->setMaximumWidth(Escalar(80));
    rangoEstados = new QLabel(this);
    rangoEstados->setObjectName(QStringLiteral("rangoEstados"));
    auto* filaEstado = new QHBoxLayout;
    filaEstado->addWidget(desdeEstado);
    filaEstado->addWidget(estadoInicial);
    filaEstado->addWidget(rangoEstados);
    filaEstado->addStretch();
    columna->addLayout(filaEstado);

    desdeProbabilidades =
        new QRadioButton(QStringLiteral("&Repartida entre los estados, con esta probabilidad en cada uno:"), this);
    desdeProbabilidades->setObjectName(QStringLiteral("desdeProbabilidades"));
    columna->addWidget(desdeProbabilidades);

    zonaProbabilidades = new QScrollArea(this);
    zonaProbabilidades->setObjectName(QStringLiteral("zonaProbabilidades"));
    zonaProbabilidades->setWidgetResizable(true);
    // With no horizontal bar, a column too wide would be out of reach; PrepararEstados therefore
    // sets a least width that shows them all.
    zonaProbabilidades->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* celdas = new QWidget(zonaProbabilidades);
    rejilla_ = new QGridLayout(celdas);
    zonaProbabilidades->setWidget(celdas);
    columna->addWidget(zonaProbabilidades, 1);

    auto* ayuda = new QLabel(QStringLiteral("Escriba cada probabilidad como en la matriz, con decimales o como "
                                            "fracción (1/4); entre todas deben sumar 1."),
                             this);
    ayuda->setObjectName(QStringLiteral("AyudaProbabilidades"));
    ayuda->setWordWrap(true);
    columna->addWidget(ayuda);

    auto* formulario = new QFormLayout;
    npasos = EdicionDialogo(this, QStringLiteral("npasos"), QStringLiteral("10"), 60);
    npasos->setMaximumWidth(Escalar(100));
    formulario->addRow(QStringLiteral("Número de &pasos que se siguen:"), npasos);
    columna->addLayout(formulario);

    QDialogButtonBox* botones = BotonesDialogo(*this, Aceptar, Cancelar);
    columna->addWidget(botones);

    // Both radio buttons have the same parent and so exclude each other; the signal of one is
    // enough to follow both.
    connect(desdeEstado, &QRadioButton::toggled, this, &DialogoDistribucion::Alternar);
    desdeEstado->setChecked(true);
    Alternar();
    // Three states until the caller gives the real sheet. This also makes sure that celdas_ is
    // never empty afterwards, which the height computed from celdas_.front() relies on.
    PrepararEstados(3);
    estadoInicial->setFocus();
}

// Calls the overload by number first, since that one makes the labels and writes the default range
// text, then overwrites both where the names ask for it.
void DialogoDistribucion::PrepararEstados(const QStringList& nombres)
{
    PrepararEstados(static_cast<int>(nombres.size()));
    bool propios = false;
    for (int i = 0; i < nombres.size(); ++i) {
        // True from the first name that differs from its default: e1, e2 leaves it false, while
        // e1, Lluvia makes it true.
        propios = propios || nombres[i] != QStringLiteral("e%1").arg(i + 1);
        if (auto* rotulo = qobject_cast<QLabel*>(rejilla_->itemAtPosition(i / kPorFila, 2 * (i % kPorFila))->widget()))
            rotulo->setText(nombres[i]);
    }
    // "e" before the edit reads as part of a default name only.
    desdeEstado->setText(propios ? QStringLiteral("En un &estado concreto:")
                                 : QStringLiteral("En un &estado concreto:  e"));
    const int m = static_cast<int>(nombres.size());
    // With default names the range text already set by the other overload stays.
    if (propios && m > 1)
        rangoEstados->setText(QStringLiteral("(de 1 a %1, o su nombre)").arg(m));
    else if (propios)
        rangoEstados->setText(QStringLiteral("(solo hay %1)").arg(nombres.front()));
}

// Edits are only ever added, never destroyed. Going from 3 states to 5 makes p4 and p5; going on
// to 2 hides p3 to p5 with their texts, which come back if the sheet grows again.
void DialogoDistribucion::PrepararEstados(int m)
{
    while (static_cast<int>(celdas_.size()) < m) {
        const int i = static_cast<int>(celdas_.size());
        QWidget* dentro = zonaProbabilidades->widget();
        auto* rotulo = new QLabel(QStringLiteral("e%1").arg(i + 1), dentro);
        // All on the first state, which is where "En un estado" starts too.
        QLineEdit* celda = EdicionDialogo(dentro, QStringLiteral("p%1").arg(i + 1),
                                          i == 0 ? QStringLiteral("1") : QStringLiteral("0"), 50);
        rotulo->setBuddy(celda);
        rejilla_->addWidget(rotulo, i / kPorFila, 2 * (i % kPorFila), Qt::AlignRight);
        rejilla_->addWidget(celda, i / kPorFila, 2 * (i % kPorFila) + 1);
        celdas_.push_back(celda);
    }
    // From here on Valores and Probabilidad go by this count, not by the size of celdas_, which
    // may be larger.
    estados_ = m;
    // Tab goes through the probabilities in state order before the steps,
    // though their edits are made after them.
    QWidget* anterior = desdeProbabilidades;
    for (QLineEdit* celda : celdas_) {
        // Each call links one pair, so the chain has to be built from front to back. Hidden edits
        // are in it too, but Tab passes over them.
        setTabOrder(anterior, celda);
        anterior = celda;
    }
    setTabOrder(anterior, npasos);
    for (int i = 0; i < static_cast<int>(celdas_.size()); ++i) {
        // The label is hidden along with its edit, or it would stand alone in the grid.
        celdas_[i]->setVisible(i < m);
        rejilla_->itemAtPosition(i / kPorFila, 2 * (i % kPorFila))->widget()->setVisible(i < m);
    }
    rangoEstados->setText(m > 1 ? QStringLiteral("(de 1 a %1)").arg(m) : QStringLiteral("(solo hay e1)"));
    // Room for up to five lines of edits; more scroll.
    const int filas = std::min((m + kPorFila - 1) / kPorFila, 5);
    // The line count is rounded up: 10 states give (10 + 3) / 4 = 3 lines, and 100 give 25, cut to
    // 5. The spacing is counted once more than the gaps between lines need.
    const int alto = filas * celdas_.front()->sizeHint().height() + (filas + 1) * rejilla_->verticalSpacing() +
                     rejilla_->contentsMargins().top() + rejilla_->contentsMargins().bottom();
    zonaProbabilidades->setMinimumHeight(alto + 2 * zonaProbabilidades->frameWidth());
    // The vertical bar's width is added so that the bar does not cover the last column when it
    // appears.
    zonaProbabilidades->setMinimumWidth(zonaProbabilidades->widget()->sizeHint().width() +
                                        style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                        2 * zonaProbabilidades->frameWidth());
}

// Counts from 1, as the edits' names do. The hidden edits past the current sheet give null as
// well, though they still exist.
QLineEdit* DialogoDistribucion::Probabilidad(int i) const { return i >= 1 && i <= estados_ ? celdas_[i - 1] : nullptr; }

// The steps always come last. State 2 followed for 10 steps gives "2", "10"; three states with
// everything on the first give "1", "0", "0", "10". Texts go out as typed, empty ones included.
std::vector<std::string> DialogoDistribucion::Valores() const
{
    std::vector<std::string> valores;
    if (desdeEstado->isChecked()) {
        valores.push_back(estadoInicial->text().toStdString());
    } else {
        for (int i = 0; i < estados_; ++i)
            valores.push_back(celdas_[i]->text().toStdString());
    }
    valores.push_back(npasos->text().toStdString());
    return valores;
}

// Disabling the scroll area disables all the edits inside it, and their texts stay for when the
// user changes back.
void DialogoDistribucion::Alternar()
{
    const bool estado = desdeEstado->isChecked();
    estadoInicial->setEnabled(estado);
    zonaProbabilidades->setEnabled(!estado);
    // Straight to the first thing to type in the chosen form.
    if (estado)
        estadoInicial->setFocus();
    else if (!celdas_.empty())
        celdas_.front()->setFocus();
}
