// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QLayout>
#include <QList>

// Lays its items left to right and starts a new line when the next one does
// not fit, so a row of controls stays whole in a narrow dock: its least width
// is that of its widest item, and its height follows from the width it gets.
class CapaFluida : public QLayout {
public:
    explicit CapaFluida(QWidget* padre = nullptr);
    ~CapaFluida() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `area` when `colocar`, and returns the height used.
    int Disponer(const QRect& area, bool colocar) const;

    QList<QLayoutItem*> items_;
};
