// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <atomic>

namespace quenfor {

// Whether the analyses add exact fractions to their report lines. Off, every
// line stays as it always was; on, the decimals are unchanged and the
// fractions come after them.
struct OpcionExacta {
    bool activa = false;
    // Long fractions written in full instead of the short note with their
    // number of digits.
    bool completas = false;
    // The run's Cancel flag (may be null), polled by the exact routines.
    const std::atomic<bool>* cancelar = nullptr;
};

} // namespace quenfor
