// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/SafeFile.h"

#include "base/Errors.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quenfor {

namespace {

// Descriptor `numero` of process `pid`, as a link in /proc names it.
struct Descriptor {
    pid_t pid = 0;
    int numero = -1;
};

// Whether the link `enlace` is a descriptor link. The kernel names its folder
// /proc/<pid>/fd (or /proc/<pid>/task/<tid>/fd) however it is reached:
// /proc/self/fd, /dev/fd, the target of /dev/stdout.
std::optional<Descriptor> EnlaceDeDescriptor(const std::string& enlace)
{
    const std::string numero = enlace.substr(enlace.rfind('/') + 1);
    if (numero.empty() || numero.size() > 9 || numero.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    char* real = ::realpath(CarpetaDe(enlace).c_str(), nullptr);
    if (!real)
        return std::nullopt;
    const std::string carpeta = real;
    std::free(real);
    struct statfs fs {};
    if (::statfs(carpeta.c_str(), &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC)
        return std::nullopt;
    static const std::regex kForma("/proc/([0-9]{1,9})(/task/[0-9]+)?/fd");
    std::smatch partes;
    if (!std::regex_match(carpeta, partes, kForma))
        return std::nullopt;
    return Descriptor{static_cast<pid_t>(std::stol(partes[1].str())), std::stoi(numero)};
}

// Links are followed one by one (a relative one from its own folder), so a
// dangling link still gives the name of the file it points to. A descriptor
// link is where it stops: what it points to is an open file, not a name to
// replace.
int Resolver(const std::string& ruta, std::string& destino, std::optional<Descriptor>* descriptor = nullptr)
{
    std::string actual = ruta;
    for (int vuelta = 0; vuelta < 40; ++vuelta) {
        struct stat st {};
        if (::lstat(actual.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            destino = actual;
            return 0;
        }
        if (std::optional<Descriptor> d = EnlaceDeDescriptor(actual)) {
            destino = actual;
            if (descriptor)
                *descriptor = d;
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
            // A descriptor we were handed may be non-blocking: wait as a
            // blocking one would.
            if (errno == EAGAIN) {
                pollfd espera{fd, POLLOUT, 0};
                if (::poll(&espera, 1, -1) < 0 && errno != EINTR)
                    return errno;
                continue;
            }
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

// A write into a pipe whose reader has gone raises SIGPIPE, which would end
// the program without a word. While this lives the signal is held back, and
// one that a write of this thread raised is taken away at the end, so the
// failure is only the write's EPIPE.
class SinSigpipe {
public:
    SinSigpipe()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pendientes;
        sigemptyset(&pendientes);
        yaPendiente_ = ::sigpending(&pendientes) == 0 && sigismember(&pendientes, SIGPIPE);
        activo_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &previas_) == 0;
    }
    ~SinSigpipe()
    {
        if (!activo_)
            return;
        if (!yaPendiente_) {
            const timespec nada{};
            (void)::sigtimedwait(&pipe_, nullptr, &nada);
        }
        ::pthread_sigmask(SIG_SETMASK, &previas_, nullptr);
    }
    SinSigpipe(const SinSigpipe&) = delete;
    SinSigpipe& operator=(const SinSigpipe&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previas_{};
    bool yaPendiente_ = false;
    bool activo_ = false;
};

// A device, a pipe or a terminal is the user's way of sending the bytes
// somewhere: they are written into it, nothing replaces it, and it is not
// flushed (most of them cannot be). A pipe nobody reads gives ENXIO at once
// instead of waiting for ever. `fd` is set only on success.
int AbrirATraves(const std::string& destino, int& fd)
{
    const int abierto = ::open(destino.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (abierto < 0)
        return errno;
    const int banderas = ::fcntl(abierto, F_GETFL);
    if (banderas < 0 || ::fcntl(abierto, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        return Cerrar(abierto, errno);
    fd = abierto;
    return 0;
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

void LanzarFalloEscritura(const std::string& ruta, int codigo)
{
    std::string texto = TextoFalloEscritura(ruta, codigo);
    if (texto.empty())
        throw EInOutError(codigo);
    throw EInOutError(codigo, texto);
}

void GrabarArchivo(const std::string& ruta, const std::string& bytes)
{
    if (const int codigo = EscribirArchivoSeguro(ruta, bytes))
        LanzarFalloEscritura(ruta, codigo);
}

std::string RutaCompleta(const std::string& nombre)
{
    if (nombre.empty())
        return nombre;
    std::error_code ec;
    const std::filesystem::path ruta = std::filesystem::absolute(nombre, ec);
    return ec ? nombre : ruta.string();
}

std::string CarpetaDe(const std::string& ruta)
{
    const std::size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : ruta.substr(0, barra);
}

std::string TextoFalloEscritura(const std::string& ruta, int codigo)
{
    const std::string cita = "\"" + ruta + "\"";
    switch (codigo) {
    case kCarpetaSinTemporal:
        return TextoCarpetaSinTemporal(ruta);
    case kDescriptorSoloLectura:
        return cita +
               " lleva a un archivo abierto solo para leer, y abrirlo de nuevo para escribir borraría lo que tiene: "
               "dé el nombre del archivo, o envíe ahí la salida abierta para escribir";
    case kDescriptorAjeno:
        return cita +
               " lleva a un archivo que tiene abierto otro programa, y solo él sabe dónde escribir en él: "
               "dé el nombre del archivo";
    case ENXIO: {
        struct stat st {};
        if (::stat(ruta.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            return "Nadie lee la tubería " + cita +
                   ": ponga en marcha antes el programa que la lee, y después vuelva a intentarlo";
        return {};
    }
    case EPIPE:
        return "El programa que leía " + cita + " se cerró antes de recibirlo todo";
    default:
        return {};
    }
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
    EscrituraPreparada escritura;
    if (const int codigo = escritura.Preparar(ruta, bytes))
        return codigo;
    return escritura.Confirmar();
}

EscrituraPreparada::~EscrituraPreparada()
{
    // An unnamed file vanishes as it is closed; a pipe is left unwritten.
    if (fd_ >= 0)
        ::close(fd_);
}

int EscrituraPreparada::Preparar(const std::string& ruta, const std::string& bytes)
{
    if (forma_ != Forma::Nada)
        return EINVAL;
    if (ruta.empty())
        return ENOENT;
    std::optional<Descriptor> descriptor;
    if (const int codigo = Resolver(ruta, destino_, &descriptor))
        return codigo;

    struct stat st {};
    const bool existe = ::stat(destino_.c_str(), &st) == 0;
    if (descriptor) {
        // Reopening a regular file by its descriptor link would start it
        // again from nothing, losing what the descriptor's owner wrote
        // there: our own descriptor is written into, at its position, and
        // another process's is refused.
        if (!existe)
            return errno;
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (descriptor->pid == ::getpid()) {
            const int banderas = ::fcntl(descriptor->numero, F_GETFL);
            if (banderas >= 0 && (banderas & O_ACCMODE) != O_RDONLY) {
                forma_ = Forma::EnDescriptor;
                numero_ = descriptor->numero;
                esArchivo_ = S_ISREG(st.st_mode);
                bytes_ = bytes;
                return 0;
            }
            if (S_ISREG(st.st_mode))
                return kDescriptorSoloLectura;
        } else if (S_ISREG(st.st_mode)) {
            return kDescriptorAjeno;
        }
        return PrepararATraves(bytes);
    }
    if (existe) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(destino_.c_str(), W_OK) != 0)
            return errno;
        if (!S_ISREG(st.st_mode))
            return PrepararATraves(bytes);
        // A file without any write permission is read-only even for root,
        // as the user expects from a file marked read-only.
        if ((st.st_mode & 0222) == 0)
            return EACCES;
    }
    existe_ = existe;
    modo_ = existe ? (st.st_mode & 07777) : ModoPorDefecto();
    dueno_ = st.st_uid;
    grupo_ = st.st_gid;

    // Until Confirmar the bytes are in a file without a name, which a kill
    // takes away with the process.
    const int fd = ::open(CarpetaDe(destino_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modo_);
    if (fd < 0) {
        const int codigo = errno;
        if (SinArchivosAnonimos(codigo)) {
            // A named file would stay behind if the program were killed
            // while the rest of the run is prepared: it is made at Confirmar.
            forma_ = Forma::ConNombre;
            bytes_ = bytes;
            return 0;
        }
        // Writing over the file itself is the only other way, and a failure
        // in the middle of it would lose the file: refused.
        if (existe && (codigo == EACCES || codigo == EPERM || codigo == EROFS))
            return kCarpetaSinTemporal;
        return codigo;
    }
    if (const int codigo = Llenar(fd, bytes))
        return Cerrar(fd, codigo);
    fd_ = fd;
    forma_ = Forma::SinNombre;
    return 0;
}

int EscrituraPreparada::PrepararATraves(const std::string& bytes)
{
    if (const int codigo = AbrirATraves(destino_, fd_))
        return codigo;
    forma_ = Forma::ATraves;
    bytes_ = bytes;
    return 0;
}

int EscrituraPreparada::Llenar(int fd, const std::string& bytes) const
{
    int codigo = EscribirTodo(fd, bytes);
    if (codigo == 0 && ::fchmod(fd, static_cast<mode_t>(modo_)) != 0)
        codigo = errno;
    // Keep the owner where the system lets us (it does only for root); a
    // failure here is no reason to refuse the save.
    if (codigo == 0 && existe_ && (dueno_ != ::geteuid() || grupo_ != ::getegid()))
        (void)!::fchown(fd, dueno_, grupo_);
    if (codigo == 0 && ::fsync(fd) != 0)
        codigo = errno;
    return codigo;
}

int EscrituraPreparada::Confirmar()
{
    const Forma forma = std::exchange(forma_, Forma::Nada);
    switch (forma) {
    case Forma::Nada:
        return EINVAL;
    case Forma::EnDescriptor: {
        const SinSigpipe guarda;
        int codigo = EscribirTodo(numero_, bytes_);
        // A file gets its bytes on disk as a save would; a pipe or a
        // terminal has nothing to flush.
        if (codigo == 0 && esArchivo_ && ::fsync(numero_) != 0 && errno != EINVAL)
            codigo = errno;
        return codigo;
    }
    case Forma::ATraves: {
        const SinSigpipe guarda;
        const int codigo = EscribirTodo(fd_, bytes_);
        return Cerrar(std::exchange(fd_, -1), codigo);
    }
    case Forma::SinNombre:
    case Forma::ConNombre:
        break;
    }

    const std::string carpeta = CarpetaDe(destino_);
    std::string nombre; // the temporary's name, once it has one
    int fd = std::exchange(fd_, -1);
    // Signals wait while a name may exist.
    const SenalesEnEspera espera;
    int codigo = 0;
    if (forma == Forma::ConNombre) {
        codigo = AbrirConNombre(carpeta, nombre, fd);
        if (codigo != 0)
            return existe_ && (codigo == EACCES || codigo == EPERM || codigo == EROFS) ? kCarpetaSinTemporal : codigo;
        codigo = Llenar(fd, bytes_);
    } else if (!existe_ && Enlazar(fd, destino_)) {
        // A new file takes its name in one step.
        codigo = Cerrar(fd, 0);
        fd = -1;
    } else {
        // An old one is replaced through a short-lived name, since a link
        // never overwrites.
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
    if (fd >= 0)
        codigo = Cerrar(fd, codigo);
    if (codigo == 0 && !nombre.empty() && ::rename(nombre.c_str(), destino_.c_str()) != 0)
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
