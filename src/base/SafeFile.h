// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string>

namespace quenfor {

// The writer's own refusals: negative, never errno values, worded by
// TextoFalloEscritura.
//
// The folder cannot take the new file beside the old one (it may not be
// written to, although the file may): writing over the file itself could lose
// it, so nothing is written.
constexpr int kCarpetaSinTemporal = -1;
// A descriptor link (/dev/stdout, /proc/self/fd/N) names a regular file that
// its descriptor may only read: opening the file anew would replace what it
// holds, and it is not this write's file to replace.
constexpr int kDescriptorSoloLectura = -2;
// Another process's descriptor link names a regular file: only that process
// knows where in it the bytes would go.
constexpr int kDescriptorAjeno = -3;

// Writes `bytes` as the whole content of `ruta`. Until the new content is
// complete and on disk the old file is untouched, and after any failure, or
// if the program is killed, the old file is as it was and nothing is left
// beside it: the bytes go to an unnamed file in the same folder, which takes
// the target's name only at the end.
//
// A symbolic link is followed (a dangling one creates the file it names) and
// stays a link; an existing file keeps its mode and, where the system lets
// us, its owner. A target that exists and is not a regular file (a device, a
// pipe) is written through, never replaced; a pipe nobody reads is refused at
// once (ENXIO) instead of waiting for a reader.
//
// A descriptor link (/proc/self/fd/N, /dev/fd/N, /dev/stdout) is not followed
// to a name: the bytes go to what the descriptor holds. For this process's own
// descriptor they are written into it, so a regular file behind it gets them
// at the descriptor's position (after what is there, for a file opened to
// append) and keeps what it held; a pipe or a terminal behind another
// process's descriptor is opened and written through.
//
// A reader that goes away in the middle gives EPIPE, never the SIGPIPE signal.
//
// Returns 0 on success, the errno value of the first failure (a target the
// user may not write gives EACCES), or one of the refusals above.
int EscribirArchivoSeguro(const std::string& ruta, const std::string& bytes);

// EscribirArchivoSeguro that throws EInOutError on failure, with the words
// of TextoFalloEscritura where it has them, else the error's usual text.
void GrabarArchivo(const std::string& ruta, const std::string& bytes);

// The folder part of a path ("." when it has none).
std::string CarpetaDe(const std::string& ruta);

// The message for kCarpetaSinTemporal: names the folder of the file that
// `ruta` leads to and says what to do.
std::string TextoCarpetaSinTemporal(const std::string& ruta);

// The message for a failure that the writer words itself: its refusals, a
// pipe nobody reads (ENXIO) and a reader gone in the middle (EPIPE). Empty
// for any other code, whose usual text serves.
std::string TextoFalloEscritura(const std::string& ruta, int codigo);

} // namespace quenfor
