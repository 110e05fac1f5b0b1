// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "base/SafeFile.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace quenfor {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNadie = 65534;

class EscribirArchivoSeguroTest : public CarpetaTemporal {
protected:
    // Runs `accion` in a child process, as the unprivileged user when the
    // tests run as root (root ignores folder permissions), and returns what
    // it returned; -1000 when the child could not run it.
    template <typename Accion>
    static int EnOtroProceso(bool sinPrivilegios, Accion accion)
    {
        const pid_t hijo = fork();
        if (hijo == 0) {
            if (sinPrivilegios && geteuid() == 0 && (setgid(kNadie) != 0 || setuid(kNadie) != 0))
                _exit(255);
            const int codigo = accion();
            // The writer's own refusals are small negative numbers.
            _exit(codigo < 0 ? 240 - codigo : codigo);
        }
        int estado = 0;
        if (hijo < 0 || waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) == 255)
            return -1000;
        return WEXITSTATUS(estado) > 240 ? 240 - WEXITSTATUS(estado) : WEXITSTATUS(estado);
    }

    // A file already holding "cabecera\n", open for writing as a shell's
    // >> (O_APPEND) or > would leave it, its offset after what it holds.
    int AbiertoConCabecera(const std::string& nombre, int banderas) const
    {
        const std::string ruta = Ruta(nombre);
        Escribir(ruta, "cabecera\n");
        const int fd = open(ruta.c_str(), banderas | O_CLOEXEC);
        if (fd >= 0 && (banderas & O_ACCMODE) != O_RDONLY)
            lseek(fd, 0, SEEK_END);
        return fd;
    }
};

// The folder refuses new files but the file may be written: writing over it
// could leave it half-written, so nothing is written and the message names
// the folder.
TEST_F(EscribirArchivoSeguroTest, CarpetaSinPermisoNoTocaElArchivo)
{
    const std::string ruta = Ruta("p.pcm");
    const std::string previo(9000, 'x');
    Escribir(ruta, previo);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(ruta.c_str(), kNadie, kNadie), 0);
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    } else {
        ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    }
    EXPECT_EQ(EnOtroProceso(true, [&] { return EscribirArchivoSeguro(ruta, "1\r\n1\r\n"); }), kCarpetaSinTemporal);
    EXPECT_EQ(Leer(ruta), previo);
    EXPECT_EQ(Contenido(), std::vector<std::string>{"p.pcm"});
    EXPECT_EQ(TextoCarpetaSinTemporal(ruta),
              "La carpeta \"" + dir_.string() +
                  "\" no permite crear archivos nuevos, y grabar directamente encima del archivo podría dejarlo "
                  "a medias si algo fallara: grábelo en otra carpeta");
}

// Killed at any moment of a save, the target holds the old or the new bytes
// whole, and nothing else is left in the folder, save in one case: SIGKILL
// cannot be held back, and between the moment the new bytes get their
// short-lived hidden name and the rename (two system calls) it leaves that
// name behind.
TEST_F(EscribirArchivoSeguroTest, MatarElProcesoAMitadDejaUnoDeLosDosContenidos)
{
    const std::string ruta = Ruta("informe.sol");
    const std::string previo = "anterior\r\n";
    const std::string nuevo(8 << 20, 'n');
    for (int senal : {SIGKILL, SIGTERM, SIGINT}) {
        for (int espera_ms : {1, 5, 20}) {
            Escribir(ruta, previo);
            // The child must die of the signal even if it comes before the
            // child runs: a test started in the background inherits SIGINT
            // ignored, so the default is set before the fork, not in the child.
            const auto term = std::signal(SIGTERM, SIG_DFL);
            const auto inter = std::signal(SIGINT, SIG_DFL);
            const pid_t hijo = fork();
            if (hijo == 0)
                for (;;)
                    EscribirArchivoSeguro(ruta, nuevo);
            std::signal(SIGTERM, term);
            std::signal(SIGINT, inter);
            ASSERT_GT(hijo, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(espera_ms));
            kill(hijo, senal);
            int estado = 0;
            ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
            EXPECT_TRUE(WIFSIGNALED(estado));
            const std::string ahora = Leer(ruta);
            EXPECT_TRUE(ahora == previo || ahora == nuevo) << "señal " << senal << ": " << ahora.size() << " bytes";
            std::vector<std::string> resto = Contenido();
            if (senal == SIGKILL)
                std::erase_if(resto, [&](const std::string& n) {
                    return n.rfind(".qf", 0) == 0 && std::filesystem::remove(dir_ / n);
                });
            EXPECT_EQ(resto, std::vector<std::string>{"informe.sol"}) << "señal " << senal;
        }
    }
}

// A pipe, a device, or a link to one, is written through; it stays what it
// was and is never replaced by a regular file.
TEST_F(EscribirArchivoSeguroTest, DestinosQueNoSonArchivosSeEscribenATraves)
{
    const std::string tuberia = Ruta("tuberia");
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0644), 0);
    EXPECT_EQ(EscribirArchivoSeguro(tuberia, "sin lector"), ENXIO); // nobody reads: refused at once
    const int lector = open(tuberia.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    const std::string enlace = Ruta("enlace");
    fs::create_symlink(tuberia, enlace);
    EXPECT_EQ(EscribirArchivoSeguro(tuberia, "hola "), 0);
    EXPECT_EQ(EscribirArchivoSeguro(enlace, "mundo"), 0);
    char leido[32] = {};
    EXPECT_EQ(read(lector, leido, sizeof leido), 10);
    EXPECT_STREQ(leido, "hola mundo");
    close(lector);
    EXPECT_TRUE(fs::is_fifo(tuberia));
    EXPECT_TRUE(fs::is_symlink(enlace));

    EXPECT_EQ(EscribirArchivoSeguro("/dev/null", "nada\r\n"), 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(Contenido(), (std::vector<std::string>{"enlace", "tuberia"}));
}

// A link to a file that does not exist yet creates that file and stays a
// link, through a chain of links and a relative target.
TEST_F(EscribirArchivoSeguroTest, EnlaceRotoCreaElArchivoQueNombra)
{
    fs::create_directory(dir_ / "sub");
    fs::create_symlink("sub/nuevo.pcm", dir_ / "uno");
    fs::create_symlink(dir_ / "uno", dir_ / "dos");
    EXPECT_EQ(EscribirArchivoSeguro(Ruta("dos"), "1\r\n1\r\n"), 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "uno"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dos"));
    EXPECT_EQ(Leer(Ruta("sub/nuevo.pcm")), "1\r\n1\r\n");
    EXPECT_EQ(Contenido(), (std::vector<std::string>{"dos", "sub", "uno"}));

    fs::create_symlink("bucle", dir_ / "bucle");
    EXPECT_EQ(EscribirArchivoSeguro(Ruta("bucle"), "x"), ELOOP);
}

// The longest legal name can be created and replaced: the temporary file's
// name does not grow with it.
TEST_F(EscribirArchivoSeguroTest, NombreDe255Bytes)
{
    const std::string nombre = std::string(251, 'a') + ".pcm";
    const std::string ruta = Ruta(nombre);
    EXPECT_EQ(EscribirArchivoSeguro(ruta, "primero"), 0);
    EXPECT_EQ(EscribirArchivoSeguro(ruta, "segundo"), 0);
    EXPECT_EQ(Leer(ruta), "segundo");
    EXPECT_EQ(Contenido(), std::vector<std::string>{nombre});
}

TEST_F(EscribirArchivoSeguroTest, ConservaModoYDueno)
{
    const std::string ruta = Ruta("p.pcm");
    Escribir(ruta, "viejo");
    ASSERT_EQ(chmod(ruta.c_str(), 0604), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(ruta.c_str(), kNadie, kNadie), 0);
    }
    EXPECT_EQ(EscribirArchivoSeguro(ruta, "nuevo"), 0);
    struct stat st {};
    ASSERT_EQ(stat(ruta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(st.st_uid, kNadie);
    }
    EXPECT_EQ(Leer(ruta), "nuevo");
}

// A write that fails in the middle (a full disk, here a size limit) leaves
// the old file and nothing beside it.
TEST_F(EscribirArchivoSeguroTest, EscrituraQueFallaDejaElArchivoAnterior)
{
    const std::string ruta = Ruta("p.pcm");
    const std::string previo(9000, 'v');
    Escribir(ruta, previo);
    int codigo = 0;
    {
        const LimiteDeEscritura limite(4096);
        ASSERT_TRUE(limite.Activo());
        codigo = EscribirArchivoSeguro(ruta, std::string(20000, 'n'));
    }
    EXPECT_EQ(codigo, EFBIG);
    EXPECT_EQ(Leer(ruta), previo);
    EXPECT_EQ(Contenido(), std::vector<std::string>{"p.pcm"});
}

// A descriptor link (/proc/self/fd/N, /dev/fd/N) to a regular file gets the
// bytes at the descriptor's position: what the file held stays before them,
// and it is the same file, not a replacement. One that may only read it is
// refused and the file left alone.
TEST_F(EscribirArchivoSeguroTest, EnlaceDeDescriptorAUnArchivoEscribeDondeEstaElDescriptor)
{
    struct Caso {
        const char* nombre;
        int banderas;
        std::string enlace; // the descriptor's number is added
        int esperado;
        std::string queda;
    };
    const std::vector<Caso> casos = {
        {"anadir.txt", O_WRONLY | O_APPEND, "/proc/self/fd/", 0, "cabecera\ninforme\n"},
        {"encima.txt", O_WRONLY, "/dev/fd/", 0, "cabecera\ninforme\n"},
        {"ambos.txt", O_RDWR, "/proc/thread-self/fd/", 0, "cabecera\ninforme\n"},
        {"pid.txt", O_WRONLY | O_APPEND, "/proc/" + std::to_string(getpid()) + "/fd/", 0, "cabecera\ninforme\n"},
        {"leer.txt", O_RDONLY, "/proc/self/fd/", kDescriptorSoloLectura, "cabecera\n"},
    };
    for (const Caso& c : casos) {
        const int fd = AbiertoConCabecera(c.nombre, c.banderas);
        ASSERT_GE(fd, 0) << c.nombre;
        struct stat antes {};
        ASSERT_EQ(stat(Ruta(c.nombre).c_str(), &antes), 0);
        EXPECT_EQ(EscribirArchivoSeguro(c.enlace + std::to_string(fd), "informe\n"), c.esperado) << c.nombre;
        close(fd);
        EXPECT_EQ(Leer(Ruta(c.nombre)), c.queda) << c.nombre;
        struct stat despues {};
        ASSERT_EQ(stat(Ruta(c.nombre).c_str(), &despues), 0);
        EXPECT_EQ(despues.st_ino, antes.st_ino) << c.nombre << ": replaced";
    }
    EXPECT_EQ(Contenido(), (std::vector<std::string>{"ambos.txt", "anadir.txt", "encima.txt", "leer.txt", "pid.txt"}));

    // /dev/stdout is a link to /proc/self/fd/1: the shell's ">>" file keeps
    // its first line, and the run's own writes stay in order around it.
    const int fd = AbiertoConCabecera("diario.txt", O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(EnOtroProceso(false,
                            [&] {
                                dup2(fd, 1);
                                const int codigo = EscribirArchivoSeguro("/dev/stdout", "informe\n");
                                return write(1, "cola\n", 5) == 5 ? codigo : 99;
                            }),
              0);
    close(fd);
    EXPECT_EQ(Leer(Ruta("diario.txt")), "cabecera\ninforme\ncola\n");

    // Another process's descriptor: only that process knows where its bytes
    // go, so nothing is written.
    const int ajeno = AbiertoConCabecera("ajeno.txt", O_WRONLY | O_APPEND);
    const std::string suyo = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(ajeno);
    EXPECT_EQ(EnOtroProceso(false, [&] { return EscribirArchivoSeguro(suyo, "informe\n"); }), kDescriptorAjeno);
    close(ajeno);
    EXPECT_EQ(Leer(Ruta("ajeno.txt")), "cabecera\n");
}

// A descriptor link to a pipe writes into the pipe, ours or another
// process's (which, being no file, is opened and written through); a reader
// gone gives EPIPE and never the signal that would end the program.
TEST_F(EscribirArchivoSeguroTest, EnlaceDeDescriptorAUnaTuberiaEscribeEnElla)
{
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    EXPECT_EQ(EscribirArchivoSeguro("/proc/self/fd/" + std::to_string(tubo[1]), "hola "), 0);
    const std::string suyo = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(tubo[1]);
    EXPECT_EQ(EnOtroProceso(false, [&] { return EscribirArchivoSeguro(suyo, "mundo"); }), 0);
    char leido[32] = {};
    EXPECT_EQ(read(tubo[0], leido, sizeof leido), 10);
    EXPECT_STREQ(leido, "hola mundo");

    // With the signal's default action, which ends the program, as a
    // window has it.
    close(tubo[0]);
    const auto previa = std::signal(SIGPIPE, SIG_DFL);
    ASSERT_NE(previa, SIG_ERR);
    EXPECT_EQ(EscribirArchivoSeguro("/dev/fd/" + std::to_string(tubo[1]), "nadie"), EPIPE);
    sigset_t pendientes;
    sigpending(&pendientes);
    EXPECT_FALSE(sigismember(&pendientes, SIGPIPE));
    std::signal(SIGPIPE, previa);
    close(tubo[1]);
}

// The failures the writer words itself, and the plain ones it leaves to the
// caller's usual texts.
TEST_F(EscribirArchivoSeguroTest, TextosDeLosFallos)
{
    const std::string tuberia = Ruta("tuberia");
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0644), 0);
    struct Caso {
        std::string ruta;
        int codigo;
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {tuberia, ENXIO,
         "Nadie lee la tubería \"" + tuberia +
             "\": ponga en marcha antes el programa que la lee, y después vuelva a intentarlo"},
        {"/dev/stdout", EPIPE, "El programa que leía \"/dev/stdout\" se cerró antes de recibirlo todo"},
        {"/dev/stdin", kDescriptorSoloLectura,
         "\"/dev/stdin\" lleva a un archivo abierto solo para leer, y abrirlo de nuevo para escribir borraría lo "
         "que tiene: dé el nombre del archivo, o envíe ahí la salida abierta para escribir"},
        {"/proc/1/fd/1", kDescriptorAjeno,
         "\"/proc/1/fd/1\" lleva a un archivo que tiene abierto otro programa, y solo él sabe dónde escribir en "
         "él: dé el nombre del archivo"},
        {Ruta("p.pcm"), kCarpetaSinTemporal, TextoCarpetaSinTemporal(Ruta("p.pcm"))},
        {"/dev/null", ENXIO, ""}, // not a pipe: the usual text
        {Ruta("p.pcm"), ENOSPC, ""},
        {Ruta("p.pcm"), EACCES, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoFalloEscritura(c.ruta, c.codigo), c.texto) << c.ruta << " " << c.codigo;
}

// A run that writes several files prepares them all first: until Confirmar
// nothing in the folder changes, a write dropped unconfirmed leaves nothing,
// and a pipe nobody reads is refused while preparing, before any file is
// touched.
TEST_F(EscribirArchivoSeguroTest, PrepararNoCambiaNadaHastaConfirmar)
{
    const std::string viejo = Ruta("viejo.svg");
    Escribir(viejo, "antes");
    const std::string tuberia = Ruta("tuberia");
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0644), 0);
    const std::vector<std::string> antes = {"tuberia", "viejo.svg"};
    {
        EscrituraPreparada a, b, c;
        EXPECT_EQ(a.Preparar(viejo, "nuevo"), 0);
        EXPECT_EQ(b.Preparar(Ruta("otro.png"), "otro"), 0);
        EXPECT_EQ(c.Preparar(tuberia, "sin lector"), ENXIO);
        EXPECT_EQ(Leer(viejo), "antes");
        EXPECT_EQ(Contenido(), antes);
    }
    EXPECT_EQ(Leer(viejo), "antes");
    EXPECT_EQ(Contenido(), antes);

    EscrituraPreparada a, b;
    ASSERT_EQ(a.Preparar(viejo, "nuevo"), 0);
    ASSERT_EQ(b.Preparar(Ruta("otro.png"), "otro"), 0);
    EXPECT_EQ(Contenido(), antes);
    EXPECT_EQ(a.Confirmar(), 0);
    EXPECT_EQ(b.Confirmar(), 0);
    EXPECT_EQ(Leer(viejo), "nuevo");
    EXPECT_EQ(Leer(Ruta("otro.png")), "otro");
    EXPECT_EQ(Contenido(), (std::vector<std::string>{"otro.png", "tuberia", "viejo.svg"}));
    EXPECT_EQ(a.Confirmar(), EINVAL); // once only
}

} // namespace
} // namespace quenfor
