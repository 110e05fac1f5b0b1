// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string_view>

namespace quenfor {

// The command words of the picture commands. The plain batch tool hands a
// command line with one of them (or --help, which lists them) to
// quenfor-cli-figuras, so that only a run that draws loads Qt and Graphviz,
// whose start-up costs more than a whole analysis.
inline constexpr std::string_view kPalabrasFigura[] = {"diagram", "plot-distribution", "plot-prob",
                                                       "plot-first-passage"};

} // namespace quenfor
