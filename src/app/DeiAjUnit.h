// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "DialogoEstados.h"

// Asks for i, j and n of "Probabilidad de ir de i a j en n pasos".
class TDeiAj : public DialogoEstados {
    Q_OBJECT
public:
    explicit TDeiAj(QWidget* parent = nullptr);
};
