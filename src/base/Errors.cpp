// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/Errors.h"

#include <cerrno>
#include <new>

namespace quenfor {

namespace {

// Causes a student can act on, for the system errors a file operation meets.
const char* Causa(int errorCode)
{
    // Null means no wording for the code, and TextoErrorES then gives the number alone.
    switch (errorCode) {
    case EISDIR:
        return "es una carpeta, no un archivo";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case ENAMETOOLONG:
        return "el nombre del archivo es demasiado largo";
    case ELOOP:
        return "los enlaces simbólicos forman un ciclo";
    case ENXIO:
        return "nadie lee al otro lado (una tubería o un dispositivo sin lector)";
    case EFBIG:
        return "el archivo pasa del tamaño máximo permitido";
    case EDQUOT:
        return "se ha agotado la cuota de disco";
    case EIO:
        return "el disco no responde bien (error de entrada/salida)";
    case EBUSY:
    case ETXTBSY:
        return "el archivo está en uso";
    case EINVAL:
        return "el archivo no admite esta operación";
    case EAGAIN:
        return "el archivo no está listo; inténtelo de nuevo";
    case EEXIST:
        return "ya existe un archivo con ese nombre";
    case ENODEV:
        return "el dispositivo no existe";
    default:
        return nullptr;
    }
}

} // namespace

std::string TextoErrorES(int errorCode)
{
    // These codes have a complete text and return at once; several share one, so the message alone
    // does not tell EACCES from EROFS.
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
        break;
    }
    // On Linux EISDIR is 21, which gives "I/O error 21: es una carpeta, no un archivo".
    std::string texto = "I/O error " + std::to_string(errorCode);
    if (const char* causa = Causa(errorCode))
        texto += std::string(": ") + causa;
    return texto;
}

std::string Citar(const std::string& texto)
{
    std::string cita;
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        // A UTF-8 continuation byte belongs to the character before it.
        const bool continua = (c & 0xC0) == 0x80;
        // Only a character's first byte is counted, so the cut never splits one. With a limit of
        // 60, the 61st character ends the quote with "…", while a text of exactly 60 comes back
        // whole.
        if (!continua && caracteres++ == kMaxCitado)
            return cita + "…";
        if (c == 0)
            cita += "␀";
        else
            cita += static_cast<char>(c);
    }
    return cita;
}

// The code is kept beside the text, since different codes can give the same words.
EInOutError::EInOutError(int errorCode) : Error(TextoErrorES(errorCode)), errorCode_(errorCode) {}

std::string MensajeError(const std::string& entrada)
{
    // Only the text arrives here, not the exception's type, so running out of memory is recognised
    // by comparing with what the library's exceptions say.
    const std::string texto = entrada == std::bad_alloc().what() || entrada == std::bad_array_new_length().what()
                                  ? "No hay memoria suficiente: el análisis es demasiado grande para este equipo"
                                  : entrada;
    // Compared as unsigned bytes: a final "ó" ends in a byte above 0x7F, which a signed char would
    // make negative and leave without its stop. "File not found" gains one; a text ending in "."
    // or ")" does not.
    if (!texto.empty() && static_cast<unsigned char>(texto.back()) > static_cast<unsigned char>('.'))
        return texto + ".";
    return texto;
}

} // namespace quenfor
