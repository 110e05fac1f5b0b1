// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quenfor {

// quenfor-cli without its process: `args` are the arguments after the
// program's name, `separadorLocal` the locale's decimal separator (used when
// --separator is not given). Returns the exit status: 0 done, 1 a command or
// the problem failed (message on `err`), 2 a usage error.
int EjecutarCli(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err);

} // namespace quenfor
