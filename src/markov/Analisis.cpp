// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"

#include "problem/Errors.h"

namespace quenfor {

Analisis::Analisis(char separador) : m_(std::make_unique<Matrices>()), separador_(separador) {}

void Analisis::ComprobarCancelar() const
{
    if (cancelar_ && cancelar_->load(std::memory_order_relaxed))
        throw ECancelado();
}

} // namespace quenfor
