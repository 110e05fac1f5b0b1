// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "DialogoEstados.h"

#include "gui/Escala.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// Design pixels between a label's text and the edit after it, and the least
// room right of the sentence and the buttons.
constexpr int kHuecoRotulo = 4;
constexpr int kMargenDerecho = 14;

// This maker and the two after it give the widget its text and object name but no position;
// Disponer sets that later.
QLabel* Rotulo(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* rotulo = new QLabel(texto, padre);
    rotulo->setObjectName(QString::fromLatin1(nombre));
    return rotulo;
}

QLineEdit* Edicion(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* edicion = new QLineEdit(texto, padre);
    edicion->setObjectName(QString::fromLatin1(nombre));
    return edicion;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QIcon& icono)
{
    auto* boton = new QPushButton(icono, texto, padre);
    boton->setObjectName(QString::fromLatin1(nombre));
    return boton;
}

} // namespace

// There is no QLayout here: Disponer sets every geometry from the design positions, so it must run
// after all nine widgets are made. value() gives an empty text for a sentence part missing from
// `rotulos`.
DialogoEstados::DialogoEstados(QWidget* parent, const QString& titulo, const QStringList& rotulos, const Disposicion& d)
    : QDialog(parent), disposicion_(d)
{
    setWindowTitle(titulo);

    // Created in tab order: ei, ej, npasos, Aceptar, Cancelar.
    Label1 = Rotulo(this, "Label1", rotulos.value(0));
    ei = Edicion(this, "ei", QStringLiteral("1"));
    Label2 = Rotulo(this, "Label2", rotulos.value(1));
    ej = Edicion(this, "ej", QStringLiteral("2"));
    Label3 = Rotulo(this, "Label3", rotulos.value(2));
    npasos = Edicion(this, "npasos", QStringLiteral("3"));
    Label4 = Rotulo(this, "Label4", rotulos.value(3));

    // The desktop theme's icons are preferred, with the style's own for when the theme has none.
    const QIcon marca = QIcon::fromTheme(QStringLiteral("dialog-ok"), style()->standardIcon(QStyle::SP_DialogOkButton));
    const QIcon cruz =
        QIcon::fromTheme(QStringLiteral("dialog-cancel"), style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn1 = Boton(this, "BitBtn1", QStringLiteral("Aceptar"), marca);
    BitBtn2 = Boton(this, "BitBtn2", QStringLiteral("Cancelar"), cruz);

    // Enter anywhere presses Aceptar; Escape and the close box reject.
    BitBtn1->setDefault(true);
    // An autodefault button becomes the default while it has the focus, and Enter on it would then
    // reject.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(ei, ej);
    setTabOrder(ej, npasos);
    setTabOrder(npasos, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    Disponer();
    ei->setFocus();
}

// Takes the size Disponer has already computed, so it is called after the base constructor. The
// flag makes later runs of Disponer fix the new size instead of being held to this one.
void DialogoEstados::FijarTamano()
{
    tamanoFijo_ = true;
    setFixedSize(size());
}

void DialogoEstados::changeEvent(QEvent* evento)
{
    // The base class handles the change first, then the size hints are measured again.
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
        Disponer();
}

// The design positions hold as long as the texts fit; a label wider than its
// design room (another font, a larger scale) pushes everything after it to the
// right, and the dialog grows to keep it all inside.
void DialogoEstados::Disponer()
{
    // BitBtn2 is the last widget made, so null means that some are still to come and there is
    // nothing to arrange yet.
    if (!BitBtn2)
        return;
    const Disposicion& d = disposicion_;

    const QRect disenoCajas[] = {d.ei, d.ej, d.npasos};
    QLineEdit* cajas[] = {ei, ej, npasos};
    int altoFila = 0;
    // All three edits share the tallest height, whether it comes from the design or from the font.
    for (int k = 0; k < 3; ++k)
        altoFila = std::max({altoFila, Escalar(disenoCajas[k].height()), cajas[k]->sizeHint().height()});
    const int yFila = Escalar(disenoCajas[0].y());

    const QPoint disenoRotulos[] = {d.label1, d.label2, d.label3, d.label4};
    QLabel* rotulos[] = {Label1, Label2, Label3, Label4};
    int x = Escalar(d.label1.x());
    int finAnterior = 0; // design right edge of the previous edit
    for (int k = 0; k < 4; ++k) {
        QLabel* rotulo = rotulos[k];
        // Either the design position or the real end of the previous edit plus the design gap,
        // whichever is further right. In TDeiAj, before scaling, the first edit ends at 158 + 30 =
        // 188 and the next label starts at 202, a gap of 14; if that edit really ends at 200, the
        // label moves to 214.
        if (k > 0)
            x = std::max(Escalar(disenoRotulos[k].x()), x + Escalar(disenoRotulos[k].x() - finAnterior));
        const QSize texto = rotulo->sizeHint();
        // Centred on the height of the edits.
        rotulo->setGeometry(x, yFila + (altoFila - texto.height()) / 2, texto.width(), texto.height());
        x += texto.width();
        if (k == 3)
            break;
        const QRect& caja = disenoCajas[k];
        x = std::max(Escalar(caja.x()), x + Escalar(kHuecoRotulo));
        cajas[k]->setGeometry(x, yFila, Escalar(caja.width()), altoFila);
        x += Escalar(caja.width());
        // Kept in design pixels, as the next gap is a difference between two design positions and
        // is scaled only afterwards.
        finAnterior = caja.x() + caja.width();
    }
    // The loop leaves x at the end of the last label, which has no edit after it.
    const int anchoFila = x + Escalar(kMargenDerecho);

    // The buttons keep their design distance below the sentence.
    const int bajoFila = Escalar(d.aceptar.y() - disenoCajas[0].bottom() - 1);
    const int yBotones = std::max(Escalar(d.aceptar.y()), yFila + altoFila + bajoFila);
    const auto tamanoBoton = [](QPushButton* b, const QRect& r) {
        return QSize(std::max(Escalar(r.width()), b->sizeHint().width()),
                     std::max(Escalar(r.height()), b->sizeHint().height()));
    };
    const QSize aceptar = tamanoBoton(BitBtn1, d.aceptar);
    const QSize cancelar = tamanoBoton(BitBtn2, d.cancelar);
    const int xAceptar = Escalar(d.aceptar.x());
    // Cancelar keeps its design gap from Aceptar when that one grows: 226 - 190 - 1 = 35 in
    // TDeiAj.
    const int xCancelar =
        std::max(Escalar(d.cancelar.x()), xAceptar + aceptar.width() + Escalar(d.cancelar.x() - d.aceptar.right() - 1));
    BitBtn1->setGeometry(xAceptar, yBotones, aceptar.width(), aceptar.height());
    BitBtn2->setGeometry(xCancelar, yBotones, cancelar.width(), cancelar.height());

    const int margenAbajo = d.cliente.height() - d.aceptar.bottom() - 1;
    const int anchoBotones = xCancelar + cancelar.width() + Escalar(kMargenDerecho);
    const int altoBotones = yBotones + std::max(aceptar.height(), cancelar.height()) + Escalar(margenAbajo);
    // Never smaller than the design, and larger only when the sentence or the buttons need it.
    const QSize tamano(std::max({Escalar(d.cliente.width()), anchoFila, anchoBotones}),
                       std::max(Escalar(d.cliente.height()), altoBotones));
    if (tamanoFijo_)
        setFixedSize(tamano);
    else {
        // A resizable dialog may be shrunk until the sentence and the buttons just fit, without
        // the spare margin below.
        setMinimumSize(std::max(anchoFila, xCancelar + cancelar.width()), yBotones + aceptar.height());
        resize(tamano);
    }
}
