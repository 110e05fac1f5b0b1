// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "DialogoEstados.h"

// Asks for i, j and n of the first-passage-time probability.
class TFijForm : public DialogoEstados {
    Q_OBJECT
public:
    explicit TFijForm(QWidget* parent = nullptr);
};
