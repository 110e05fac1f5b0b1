// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quenfor {

namespace {

// Links are followed one by one (a relative one from its own folder), so a
// dangling link still gives the name of the file it points to.
int Resolver(const std::string& ruta, std::string& destino)
{
    std::string actual = ruta;
    for (int vuelta = 0; vuelta < 40; ++vuelta) {
        struct stat st {};
        if (::lstat(actual.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            destino = actual;
            return 0;
        }
        std::string apunta(PATH_MAX, '\0');
        const ssize_t n = ::readlink(actual.c_str(), apunta.data(), apunta.size());
        if (n < 0)
            return errno;
        apunta.resize(static_cast<std::size_t>(n));
        if (apunta.empty())
            return ENOENT;
        actual = apunta.front() == '/' ? apunta : CarpetaDe(actual) + "/" + apunta;
    }
    return ELOOP;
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

int Cerrar(int fd, int codigo)
{
    if (::close(fd) != 0 && codigo == 0)
        return errno;
    return codigo;
}

mode_t ModoPorDefecto()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// A device, a pipe or a terminal is the user's way of sending the bytes
// somewhere: they are written into it, nothing replaces it, and it is not
// flushed (most of them cannot be). A pipe nobody reads gives ENXIO at once
// instead of waiting for ever.
int EscribirATraves(const std::string& destino, const std::string& bytes)
{
    const int fd = ::open(destino.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        return Cerrar(fd, errno);
    return Cerrar(fd, EscribirTodo(fd, bytes));
}

// While a named temporary file may exist, the signals that end a program
// politely (Ctrl-C, SIGTERM, a closed terminal) wait, so it is always either
// renamed or removed before they act.
class SenalesEnEspera {
public:
    SenalesEnEspera()
    {
        sigset_t todas;
        sigemptyset(&todas);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF})
            sigaddset(&todas, s);
        activo_ = ::pthread_sigmask(SIG_BLOCK, &todas, &previas_) == 0;
    }
    ~SenalesEnEspera()
    {
        if (activo_)
            ::pthread_sigmask(SIG_SETMASK, &previas_, nullptr);
    }
    SenalesEnEspera(const SenalesEnEspera&) = delete;
    SenalesEnEspera& operator=(const SenalesEnEspera&) = delete;

private:
    sigset_t previas_{};
    bool activo_ = false;
};

// A short hidden name in the folder, so that even a target name of 255 bytes
// leaves room for it.
std::string NombreCorto(const std::string& carpeta)
{
    static thread_local std::mt19937 azar{std::random_device{}()};
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string nombre = carpeta + "/.qf";
    for (int i = 0; i < 6; ++i)
        nombre += kLetras[azar() % (sizeof kLetras - 1)];
    return nombre;
}

// Gives the unnamed file `fd` the name `nombre`; false with errno set.
bool Enlazar(int fd, const std::string& nombre)
{
    if (::linkat(fd, "", AT_FDCWD, nombre.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    // AT_EMPTY_PATH needs a privilege most users lack; /proc does the same.
    const std::string propio = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, propio.c_str(), AT_FDCWD, nombre.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Where the file system offers no unnamed files, a named one: `nombre` is set.
int AbrirConNombre(const std::string& carpeta, std::string& nombre, int& fd)
{
    std::string plantilla = carpeta + "/.qfXXXXXX";
    fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    nombre = plantilla;
    return 0;
}

bool SinArchivosAnonimos(int codigo) { return codigo == EOPNOTSUPP || codigo == EISDIR || codigo == EINVAL; }

} // namespace

std::string CarpetaDe(const std::string& ruta)
{
    const std::size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : ruta.substr(0, barra);
}

std::string TextoCarpetaSinTemporal(const std::string& ruta)
{
    std::string destino = ruta;
    if (Resolver(ruta, destino) != 0)
        destino = ruta;
    return "La carpeta \"" + CarpetaDe(destino) +
           "\" no permite crear archivos nuevos, y grabar directamente encima del archivo podría dejarlo "
           "a medias si algo fallara: grábelo en otra carpeta";
}

int EscribirArchivoSeguro(const std::string& ruta, const std::string& bytes)
{
    if (ruta.empty())
        return ENOENT;
    std::string destino;
    if (const int codigo = Resolver(ruta, destino))
        return codigo;

    struct stat st {};
    const bool existe = ::stat(destino.c_str(), &st) == 0;
    if (existe) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(destino.c_str(), W_OK) != 0)
            return errno;
        if (!S_ISREG(st.st_mode))
            return EscribirATraves(destino, bytes);
        // A file without any write permission is read-only even for root,
        // as the user expects from a file marked read-only.
        if ((st.st_mode & 0222) == 0)
            return EACCES;
    }
    const std::string carpeta = CarpetaDe(destino);
    const mode_t modo = existe ? (st.st_mode & 07777) : ModoPorDefecto();

    // Signals wait only once a name may exist; a kill before that leaves
    // nothing, since an unnamed file vanishes with the process.
    std::string nombre; // the temporary's name, once it has one
    int fd = ::open(carpeta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modo);
    int codigo = fd < 0 ? errno : 0;
    std::optional<SenalesEnEspera> espera;
    if (fd < 0 && SinArchivosAnonimos(codigo)) {
        espera.emplace();
        codigo = AbrirConNombre(carpeta, nombre, fd);
    }
    if (fd < 0) {
        // Writing over the file itself is the only other way, and a failure
        // in the middle of it would lose the file: refused.
        if (existe && (codigo == EACCES || codigo == EPERM || codigo == EROFS))
            return kCarpetaSinTemporal;
        return codigo;
    }

    codigo = EscribirTodo(fd, bytes);
    if (codigo == 0 && ::fchmod(fd, modo) != 0)
        codigo = errno;
    // Keep the owner where the system lets us (it does only for root); a
    // failure here is no reason to refuse the save.
    if (codigo == 0 && existe && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    if (codigo == 0 && ::fsync(fd) != 0)
        codigo = errno;

    if (codigo == 0 && nombre.empty()) {
        espera.emplace();
        // A new file takes its name in one step; an old one is replaced
        // through a short-lived name, since a link never overwrites.
        if (!existe && Enlazar(fd, destino)) {
            codigo = Cerrar(fd, 0);
            fd = -1;
        } else {
            for (int intento = 0; intento < 100 && nombre.empty(); ++intento) {
                const std::string prueba = NombreCorto(carpeta);
                if (Enlazar(fd, prueba))
                    nombre = prueba;
                else if (errno != EEXIST)
                    break;
            }
            if (nombre.empty())
                codigo = errno == 0 ? EIO : errno;
        }
    }
    if (fd >= 0)
        codigo = Cerrar(fd, codigo);
    if (codigo == 0 && !nombre.empty() && ::rename(nombre.c_str(), destino.c_str()) != 0)
        codigo = errno;
    if (codigo != 0) {
        if (!nombre.empty())
            ::unlink(nombre.c_str());
        return codigo;
    }
    // The new name itself is durable only once the folder is flushed.
    const int dir = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace quenfor
