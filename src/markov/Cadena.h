// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "exacto/Racional.h"
#include "markov/Estructura.h"
#include "problem/Hoja.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// The check a sheet passes before an analysis reads it.
enum class Validacion {
    // Each row sums to 1 within the tolerance; a negative entry passes.
    SumaFilas,
    // That, and no entry is negative: P is read as probabilities.
    Estocastica,
};

// The chain as every analysis and picture takes it: the sheet read and
// checked once. It holds the checked doubles, the typed texts they came
// from, the states' names, and, computed on first use and kept, the exact
// fractions of the texts and the chain's structure (classes, periods).
class Cadena {
public:
    // Reads every cell of the sheet and checks it with `validacion`. A row
    // that fails the check gives nothing, with its message in `mensaje`; a
    // cell that does not convert, or arithmetic that fails, raises its error.
    static std::optional<Cadena> Leer(const Hoja& hoja, char separador, Validacion validacion, std::string& mensaje);

    Cadena(Cadena&&) noexcept;
    Cadena& operator=(Cadena&&) noexcept;
    ~Cadena();

    int Estados() const { return m_; }
    char separador() const { return separador_; }
    // P, in the m × m block of a fixed matrix, as the routines take it.
    const Matriz100& P() const { return *p_; }
    // The text typed for p_ij, i and j counted from 0.
    const std::string& Texto(int i, int j) const { return textos_[static_cast<std::size_t>(i) * m_ + j]; }

    // The states' names, from the sheet's row headers (e1 … en unless the
    // user named them); tables and lists label states with them.
    const std::vector<std::string>& Nombres() const { return nombres_; }
    const std::string& Nombre(int estado) const { return nombres_.at(estado); }

    // The typed texts as exact fractions, read on first use with the errors
    // of LeerCeldaExacta (ENoExacto for a cell too extreme to hold).
    const MatrizQ& Exacta() const;

    // Classes, periods and absorbing states of the pattern of P, found on
    // first use.
    const Estructura& estructura() const;

    // What the last classification found, when one has run on this problem.
    std::optional<bool> irreductible;

private:
    Cadena() = default;

    int m_ = 0;
    char separador_ = '.';
    std::unique_ptr<Matriz100> p_;
    std::vector<std::string> textos_;
    std::vector<std::string> nombres_;
    mutable std::unique_ptr<MatrizQ> exacta_;
    mutable std::unique_ptr<Estructura> estructura_;
};

// The steady-state unknown of state i (from 0): "p3" for a state with its
// default name, "p(Sol)" for a named one.
std::string ProbabilidadDe(const Cadena& cadena, int i);

// "e1" … "en", the states' names until the user gives others.
std::vector<std::string> NombresPorOmision(int m);

} // namespace quenfor
