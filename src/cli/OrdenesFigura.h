// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "cli/Cli.h"

#include <vector>

namespace quenfor {

// The batch tool's picture commands (diagram, plot-distribution, plot-prob,
// plot-first-passage): each writes its picture to the file it is given, in
// the format the file's name ends with (.svg, .png or .pdf). The first one
// to run starts Qt's drawing machinery, on the offscreen platform unless
// QT_QPA_PLATFORM names another, so the other commands never pay for it.
const std::vector<OrdenArchivo>& OrdenesFigura();

} // namespace quenfor
