// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "graficos/Figura.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPrinter;

namespace quenfor {

// Shows one picture on white, scaled to fit the widget ("Ajustar") or at a
// zoom where 100 % draws its points at the screen's own size, so its texts
// read like the window's; zoomed, it asks for the room it needs and a scroll
// area around it scrolls. Ctrl+wheel zooms. The window puts it in a dock and
// calls its save, print and copy functions from its own actions; without a
// picture it shows `aviso` (why there is nothing to draw).
class VistaFigura : public QWidget {
    Q_OBJECT
public:
    explicit VistaFigura(QWidget* parent = nullptr);

    void PonerFigura(std::shared_ptr<const Figura> figura, const QString& titulo);
    void PonerAviso(const QString& aviso);
    const Figura* FiguraActual() const { return figura_.get(); }
    // What the last paint drew: the picture, or a plot laid out for the room.
    const Figura* FiguraDibujada() const { return redispuesta_ ? redispuesta_.get() : figura_.get(); }
    const QString& Aviso() const { return aviso_; }

    // Throw Error as GuardarFigura and ImprimirFigura do; with no picture
    // they do nothing.
    void Guardar(const QString& nombre) const;
    void Imprimir(QPrinter& printer) const;
    void Copiar() const;

    // The zoom: nothing to fit the widget, else the factor over 100 %.
    void PonerZoom(std::optional<double> zoom);
    std::optional<double> Zoom() const { return zoom_; }
    void Acercar();
    void Alejar();
    void Ajustar() { PonerZoom(std::nullopt); }
    // Screen pixels per point of the picture as it is drawn now.
    double Escala() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The room the picture asks for changed (another picture, another zoom):
    // a scroll area around it resizes it.
    void TamanoPedido();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double PixelesPorPunto() const;
    QRectF Destino() const;

    std::optional<double> zoom_;
    std::shared_ptr<const Figura> figura_;
    // The plot laid out for the room it was last drawn in, and that room.
    std::shared_ptr<const Figura> redispuesta_;
    QSizeF puntosRedispuesta_;
    QString titulo_;
    QString aviso_;
};

} // namespace quenfor
