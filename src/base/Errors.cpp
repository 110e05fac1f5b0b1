// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Errors.h"

#include <cerrno>

namespace quenfor {

std::string TextoErrorES(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
        return "File access denied";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case ENOSPC:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(errorCode);
    }
}

EInOutError::EInOutError(int errorCode) : Error(TextoErrorES(errorCode)), errorCode_(errorCode) {}

std::string MensajeError(const std::string& texto)
{
    if (!texto.empty() && static_cast<unsigned char>(texto.back()) > static_cast<unsigned char>('.'))
        return texto + ".";
    return texto;
}

} // namespace quenfor
