// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// Draws what a person sees of the window into one PNG: the main window on an
// example problem after a classification and a steady state, the two
// parameter dialogs and the number-of-states box, each under a bar with its
// title. Run it under a real X server to see the desktop's own fonts, at
// 96 dpi and with QT_SCALE_FACTOR=1.5 for the larger scale:
//   xvfb-run -a -s "-screen 0 2400x1800x24 -dpi 96" env QT_QPA_PLATFORM=xcb
//       LANG=es_ES.UTF-8 quenfor_captura_dialogos PROBLEMA.pcm IMAGEN.png
#include "CajaEntrada.h"
#include "DeiAjUnit.h"
#include "FijUnit1.h"
#include "VentanaCaptura.h"
#include "Traduccion.h"

#include <QApplication>
#include <QInputDialog>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace {

// A widget's picture under a bar with its title, as a desktop frames it.
QPixmap Enmarcar(QWidget& w)
{
    w.show();
    QApplication::processEvents();
    const QPixmap contenido = w.grab();
    QFont negrita = w.font();
    negrita.setBold(true);
    const int barra = QFontMetrics(negrita).height() + 8;
    const qreal escala = contenido.devicePixelRatio();
    QPixmap marco(QSize(contenido.width(), contenido.height() + int(barra * escala) + 2));
    marco.setDevicePixelRatio(escala);
    marco.fill(QColor(70, 70, 70));
    QPainter p(&marco);
    p.setFont(negrita);
    p.setPen(Qt::white);
    const QSizeF logico = QSizeF(contenido.size()) / escala;
    p.drawText(QRectF(8, 0, logico.width() - 16, barra), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    p.drawPixmap(QPointF(1, barra), contenido);
    p.end();
    w.hide();
    return marco;
}

} // namespace

int main(int argc, char** argv)
{
    SinPantallaSiHaceFalta();
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quenfor_captura_dialogos PROBLEMA.pcm IMAGEN.png\n");
        return 2;
    }
    CargarTraduccionQt(app, QLocale());
    const auto ventana = VentanaConInforme("quenfor_captura_dialogos", argv[1], QSize(900, 420));
    if (!ventana)
        return 1;
    const auto caja = CrearCajaEntrada(nullptr, QStringLiteral("Cadena de Markov"), QStringLiteral("Número de Estados"),
                                       QStringLiteral("4"));
    const QList<QPixmap> piezas = {Enmarcar(*ventana), Enmarcar(*ventana->findChild<TDeiAj*>()),
                                   Enmarcar(*ventana->findChild<TFijForm*>()), Enmarcar(*caja)};

    const qreal escala = piezas.first().devicePixelRatio();
    const int hueco = 12;
    QSizeF total(0, hueco);
    for (const QPixmap& pieza : piezas) {
        const QSizeF logico = QSizeF(pieza.size()) / escala;
        total.setWidth(std::max(total.width(), logico.width() + 2 * hueco));
        total.setHeight(total.height() + logico.height() + hueco);
    }
    QPixmap imagen((total * escala).toSize());
    imagen.setDevicePixelRatio(escala);
    imagen.fill(QColor(225, 228, 232));
    QPainter p(&imagen);
    qreal y = hueco;
    for (const QPixmap& pieza : piezas) {
        p.drawPixmap(QPointF(hueco, y), pieza);
        y += pieza.height() / escala + hueco;
    }
    p.end();
    if (!imagen.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "quenfor_captura_dialogos: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
