// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quenfor {

// The usage lines of `fit`, which the tool's usage text includes.
extern const char kAjusteUso[];

// Whether the command line's first word after the options is `fit`: an
// estimate from observations rather than a problem's analyses.
bool PideAjuste(const std::vector<std::string>& args);

// `quenfor-cli [opciones] fit OBSERVACIONES [--level L] [--absorbing NOMBRE…]
// [--empty-rows R] [--laplace K] [--shape F] [-o FICHERO]`: reads the
// observations, prints the estimate's report (its reading notes on `err`)
// and, with -o ending in .pcm, writes the estimated chain as a problem file
// with its names; any other -o name takes the report, as for the analyses.
// Returns the exit status: 0, 1 (the input or a file failed) or 2 (usage).
int EjecutarAjuste(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err);

} // namespace quenfor
