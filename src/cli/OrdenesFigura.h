// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "cli/Cli.h"

#include <string>
#include <string_view>
#include <vector>

namespace quenfor {

// The batch tool's picture commands, those of TablaFiguras with their
// drawings: each draws its picture for the file it is given, in
// the format the file's name ends with (.svg, .png or .pdf). The first one
// to run starts Qt's drawing machinery, so the other commands never pay for
// it, on the platforms of PlataformasQt.
const std::vector<OrdenArchivo>& OrdenesFigura();

// The list of Qt platforms to try, for what QT_QPA_PLATFORM asks (`pedidas`,
// names separated by ';'): of those, only the displays (xcb, wayland…) that
// `alcanzable` finds answering ("xcb" or "wayland"), then always offscreen,
// which Qt starts when the ones before it fail.
std::string PlataformasQt(std::string_view pedidas, bool (*alcanzable)(std::string_view plataforma));

} // namespace quenfor
