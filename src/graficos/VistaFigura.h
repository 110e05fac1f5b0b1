// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "graficos/Figura.h"

#include <QWidget>

#include <memory>

class QPrinter;

namespace quenfor {

// Shows one picture scaled to fit the widget, on white. The window puts it in
// a dock and calls its save, print and copy functions from its own actions;
// without a picture it shows `aviso` (why there is nothing to draw).
class VistaFigura : public QWidget {
    Q_OBJECT
public:
    explicit VistaFigura(QWidget* parent = nullptr);

    void PonerFigura(std::shared_ptr<const Figura> figura, const QString& titulo);
    void PonerAviso(const QString& aviso);
    const Figura* FiguraActual() const { return figura_.get(); }
    const QString& Aviso() const { return aviso_; }

    // Throw Error as GuardarFigura and ImprimirFigura do; with no picture
    // they do nothing.
    void Guardar(const QString& nombre) const;
    void Imprimir(QPrinter& printer) const;
    void Copiar() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const Figura> figura_;
    QString titulo_;
    QString aviso_;
};

} // namespace quenfor
