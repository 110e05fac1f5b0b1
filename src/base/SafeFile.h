// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <sys/types.h>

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

// EscribirArchivoSeguro in two steps, for a run that writes several files
// and must change none of them unless it can write them all. Preparar checks
// what can be checked and puts the bytes where nothing shows them yet (a file
// without a name beside the target; a pipe nobody reads is refused here);
// Confirmar gives them the target's name, or writes them into the pipe, the
// device or the descriptor. Both return what EscribirArchivoSeguro returns.
// Destroyed unconfirmed, it leaves the target as it was and nothing beside
// it.
class EscrituraPreparada {
public:
    EscrituraPreparada() = default;
    ~EscrituraPreparada();
    EscrituraPreparada(const EscrituraPreparada&) = delete;
    EscrituraPreparada& operator=(const EscrituraPreparada&) = delete;

    int Preparar(const std::string& ruta, const std::string& bytes);
    int Confirmar();
    // Whether the bytes are all written and only the name is left to give:
    // Confirmar can then hardly fail, where one that writes them into a
    // pipe or a device still may.
    bool SoloFaltaElNombre() const { return forma_ == Forma::SinNombre; }

private:
    enum class Forma {
        Nada,
        EnDescriptor,
        ATraves,
        SinNombre,
        ConNombre
    };
    int PrepararATraves(const std::string& bytes);
    int Llenar(int fd, const std::string& bytes) const;

    Forma forma_ = Forma::Nada;
    std::string destino_;
    std::string bytes_; // kept for the targets written only at Confirmar
    int fd_ = -1;       // the file without a name, or the pipe or device open
    int numero_ = -1;   // this process's descriptor, for EnDescriptor
    bool esArchivo_ = false;
    bool existe_ = false;
    mode_t modo_ = 0;
    uid_t dueno_ = 0;
    gid_t grupo_ = 0;
};

// Throws EInOutError for a failure of the writer (`codigo`), with the words
// of TextoFalloEscritura where it has them, else the error's usual text.
[[noreturn]] void LanzarFalloEscritura(const std::string& ruta, int codigo);

// EscribirArchivoSeguro that throws as LanzarFalloEscritura on failure.
void GrabarArchivo(const std::string& ruta, const std::string& bytes);

// The folder part of a path ("." when it has none).
std::string CarpetaDe(const std::string& ruta);

// The file as the system would open it, for a message: a relative name
// resolved against the current folder; an empty one stays empty.
std::string RutaCompleta(const std::string& nombre);

// The message for kCarpetaSinTemporal: names the folder of the file that
// `ruta` leads to and says what to do.
std::string TextoCarpetaSinTemporal(const std::string& ruta);

// The message for a failure that the writer words itself: its refusals, a
// pipe nobody reads (ENXIO) and a reader gone in the middle (EPIPE). Empty
// for any other code, whose usual text serves.
std::string TextoFalloEscritura(const std::string& ruta, int codigo);

} // namespace quenfor
