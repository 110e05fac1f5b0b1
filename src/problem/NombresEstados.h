// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "problem/Hoja.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quenfor {

// The states' names live in the sheet's header cells: row 0 names the
// columns, column 0 the rows. The row names are the ones that count; the
// window and the readers keep the columns in step with them.

// The longest name a state may have, in characters.
constexpr std::size_t kMaxLargoNombre = 40;

// "eK", the name of state K (from 1) until the user gives another.
std::string NombrePorOmision(int estado);

// The name of state K (from 1): its row header, or the default when that
// cell is empty.
std::string NombreEstado(const Hoja& hoja, int estado);
std::vector<std::string> NombresEstados(const Hoja& hoja);

// True when every state is called by its default name.
bool SonPorOmision(const std::vector<std::string>& nombres);

// The name as it is kept: blanks at both ends removed.
std::string RecortarNombre(const std::string& nombre);

// Why `nombre` (already trimmed) cannot name state `estado` (from 1) beside
// `nombres`, the states' names now; empty when it can. A name is not empty,
// holds no TAB or line break, has at most kMaxLargoNombre characters, can be
// written in a problem file (Windows-1252), and no other state has it.
std::string MotivoNombreNoValido(const std::string& nombre, const std::vector<std::string>& nombres, int estado);

// Why a whole list of names cannot name the states in order; empty when it
// can. Used where names arrive together (a file).
std::string MotivoNombresNoValidos(const std::vector<std::string>& nombres);

// Renames state `estado` (from 1) in its row and column headers. Throws
// EEntradaNoValida with the rule's message, leaving the sheet as it was.
void RenombrarEstado(Hoja& hoja, int estado, const std::string& nombre);

// Resizes the sheet to n states keeping the names of the states it keeps;
// the new ones get their default names, and each column header is set to
// its row's name. Throws as Hoja::Redimensionar does.
void RedimensionarConNombres(Hoja& hoja, int n);

// The state a typed text means, from 1: a whole number in 1 … m is that
// state; otherwise a text equal to a state's name (blanks at the ends
// ignored) is that state; otherwise a whole number out of range is returned
// as it is, for the caller's range check and its message. A text that is
// neither a number nor a name throws: the integer conversion's EConvertError
// while every name is the default, otherwise EEntradaNoValida naming the
// text.
int LeerEstado(const std::string& texto, const std::vector<std::string>& nombres);

} // namespace quenfor
