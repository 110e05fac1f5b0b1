// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "exacto/Racional.h"

#include <atomic>
#include <optional>

namespace quenfor {

// Exact linear algebra on MatrizQ, done by FLINT's rational matrices
// (multimodular products, p-adic solves): as fast as fraction-free
// elimination in GMP up to 20 states and 7 times faster at 100
// (docs/performance.md).

// X with A·X = B for a square A; nothing when A is singular.
std::optional<MatrizQ> ResolverExacto(const MatrizQ& A, const MatrizQ& B);

// A⁻¹, or nothing when A is singular.
std::optional<MatrizQ> InversaExacta(const MatrizQ& A);

MatrizQ ProductoExacto(const MatrizQ& A, const MatrizQ& B);

// The same solve by fraction-free (Bareiss) elimination in GMP integers,
// polling `cancelar` at every pivot: kept as the independent second method
// the tests and benchmarks compare against.
std::optional<MatrizQ> ResolverBareiss(const MatrizQ& A, const MatrizQ& B, const std::atomic<bool>* cancelar = nullptr);

} // namespace quenfor
