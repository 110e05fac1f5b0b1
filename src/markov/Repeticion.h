// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

namespace quenfor {

// Where a sequence x1, x2, … with x(k+1) = F(x(k)) was seen to repeat:
// x(paso) = x(paso - periodo), so from there on it cycles with that period.
// A periodo of 0 means x(n) was reached with no repeat seen.
struct Repeticion {
    long paso;
    long periodo;
};

// Powers computed by a deterministic product form such a sequence over a
// finite set, so they repeat: once a computed power equals an earlier one
// bit for bit, the rest is known without the remaining products. Every
// chain seen so far ends in a fixed point (a power equal to the one before
// it), which is checked after each step; Brent's method, with one saved
// state, finds the longer periods.
//
// `sucesion` holds x1 when called and must offer Avanzar() (x(k) becomes
// x(k+1)), IgualAnterior() (the current state equals the one before it),
// Marcar() (save the current state) and IgualMarca(). On return it holds
// x(paso).
template <typename Sucesion>
Repeticion RecorrerHastaRepetir(Sucesion& sucesion, long n)
{
    long marca = 1, ventana = 1;
    sucesion.Marcar();
    for (long k = 1; k < n;) {
        sucesion.Avanzar();
        ++k;
        if (k == n)
            break;
        if (sucesion.IgualAnterior())
            return {k, 1};
        if (sucesion.IgualMarca())
            return {k, k - marca};
        if (k - marca == ventana) {
            sucesion.Marcar();
            marca = k;
            ventana *= 2;
        }
    }
    return {n < 1 ? 1 : n, 0};
}

// Leaves x(n) in `sucesion`: the steps still needed once the sequence is
// known to cycle are (n - paso) modulo the period.
template <typename Sucesion>
void AvanzarHasta(Sucesion& sucesion, long n)
{
    const Repeticion r = RecorrerHastaRepetir(sucesion, n);
    if (r.periodo > 0)
        for (long quedan = (n - r.paso) % r.periodo; quedan > 0; --quedan)
            sucesion.Avanzar();
}

} // namespace quenfor
