// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string>

namespace quenfor {

// The answer of EscribirArchivoSeguro when the folder cannot take the new
// file beside the old one (it may not be written to, although the file may):
// writing over the file itself could lose it, so nothing is written. Not an
// errno value; TextoErrorEscritura gives its message.
constexpr int kCarpetaSinTemporal = -1;

// Writes `bytes` as the whole content of `ruta`. Until the new content is
// complete and on disk the old file is untouched, and after any failure, or
// if the program is killed, the old file is as it was and nothing is left
// beside it: the bytes go to an unnamed file in the same folder, which takes
// the target's name only at the end.
//
// A symbolic link is followed (a dangling one creates the file it names) and
// stays a link; an existing file keeps its mode and, where the system lets
// us, its owner. A target that exists and is not a regular file (a device, a
// pipe) is written through, never replaced.
//
// Returns 0 on success, the errno value of the first failure (a target the
// user may not write gives EACCES), or kCarpetaSinTemporal.
int EscribirArchivoSeguro(const std::string& ruta, const std::string& bytes);

// The folder part of a path ("." when it has none).
std::string CarpetaDe(const std::string& ruta);

// The message for kCarpetaSinTemporal: names the folder of the file that
// `ruta` leads to and says what to do.
std::string TextoCarpetaSinTemporal(const std::string& ruta);

} // namespace quenfor
