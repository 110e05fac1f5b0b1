// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace quenfor {

namespace {

// A symbolic link is followed, so that saving through it replaces the file it
// points to and leaves the link in place.
std::string Destino(const std::string& ruta)
{
    struct stat st{};
    if (lstat(ruta.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return ruta;
    char resuelta[PATH_MAX];
    if (realpath(ruta.c_str(), resuelta) != nullptr)
        return resuelta;
    return ruta; // a dangling link: the system reports what goes wrong
}

std::string Carpeta(const std::string& ruta)
{
    const std::size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : ruta.substr(0, barra);
}

std::string Nombre(const std::string& ruta)
{
    const std::size_t barra = ruta.rfind('/');
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

int EscribirTodo(int fd, const std::string& bytes)
{
    std::size_t hecho = 0;
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        hecho += static_cast<std::size_t>(n);
    }
    return 0;
}

mode_t ModoPorDefecto()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// Where no temporary file can be made beside the target (a folder the user
// may not write to), the only way to save is over the file itself.
int EscribirEnSitio(const std::string& ruta, const std::string& bytes)
{
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int codigo = EscribirTodo(fd, bytes);
    if (codigo == 0 && ::fsync(fd) != 0)
        codigo = errno;
    if (::close(fd) != 0 && codigo == 0)
        codigo = errno;
    return codigo;
}

} // namespace

int EscribirArchivoSeguro(const std::string& ruta, const std::string& bytes)
{
    if (ruta.empty())
        return ENOENT;
    const std::string destino = Destino(ruta);

    struct stat st{};
    const bool existe = ::stat(destino.c_str(), &st) == 0;
    if (existe) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        // A file without any write permission is read-only even for root,
        // as the user expects from a file marked read-only.
        if (::access(destino.c_str(), W_OK) != 0)
            return errno;
        if ((st.st_mode & 0222) == 0)
            return EACCES;
    }

    std::string plantilla = Carpeta(destino) + "/." + Nombre(destino) + ".XXXXXX";
    std::vector<char> temporal(plantilla.begin(), plantilla.end());
    temporal.push_back('\0');
    const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
    if (fd < 0) {
        const int codigo = errno;
        if (existe && (codigo == EACCES || codigo == EPERM || codigo == EROFS))
            return EscribirEnSitio(destino, bytes);
        return codigo;
    }

    int codigo = EscribirTodo(fd, bytes);
    if (codigo == 0 && ::fchmod(fd, existe ? (st.st_mode & 07777) : ModoPorDefecto()) != 0)
        codigo = errno;
    // Keep the owner where the system lets us (it does only for root); a
    // failure here is no reason to refuse the save.
    if (codigo == 0 && existe && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    if (codigo == 0 && ::fsync(fd) != 0)
        codigo = errno;
    if (::close(fd) != 0 && codigo == 0)
        codigo = errno;
    if (codigo == 0 && ::rename(temporal.data(), destino.c_str()) != 0)
        codigo = errno;
    if (codigo != 0) {
        ::unlink(temporal.data());
        return codigo;
    }
    // The rename itself is durable only once the folder is flushed.
    const int carpeta = ::open(Carpeta(destino).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        ::fsync(carpeta);
        ::close(carpeta);
    }
    return 0;
}

} // namespace quenfor
