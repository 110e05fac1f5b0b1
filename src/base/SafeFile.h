// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <string>

namespace quenfor {

// Writes `bytes` as the whole content of `ruta` so that a failure never
// destroys an earlier file: the bytes go to a temporary file beside it, which
// replaces the target only once it is completely written and flushed.
// Returns 0 on success or the errno value of the first failure (a target the
// user may not write gives EACCES); on failure the target is untouched and no
// temporary file is left behind.
int EscribirArchivoSeguro(const std::string& ruta, const std::string& bytes);

} // namespace quenfor
