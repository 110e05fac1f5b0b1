// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Producto.h"

#include <functional>
#include <vector>

namespace quenfor {

// Which state reaches which on the m × m block of P: entry i·m + j is 1 when
// some power P^1 … P^101, each computed by Producto from the one before, has
// a strictly positive entry (i, j). `aux` and `potencia` are working space
// for those products; `comprobar` runs before each product (it may throw to
// cancel). Errors of the products (EOverflow) are raised as they would be.
// The products use `ayudante` when given.
std::vector<char> Accesibilidad(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                                const std::function<void()>& comprobar, Ayudante* ayudante = nullptr);

// The same answer by the 100 products alone, for the tests and the benchmarks.
std::vector<char> AccesibilidadPorProductos(const Matriz100& P, int m, Matriz100& aux, Matriz100& potencia,
                                            const std::function<void()>& comprobar, Ayudante* ayudante = nullptr);

} // namespace quenfor
