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
            _exit(codigo == kCarpetaSinTemporal ? 254 : codigo);
        }
        int estado = 0;
        if (hijo < 0 || waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) == 255)
            return -1000;
        return WEXITSTATUS(estado) == 254 ? kCarpetaSinTemporal : WEXITSTATUS(estado);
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
// whole, and nothing else is left in the folder.
TEST_F(EscribirArchivoSeguroTest, MatarElProcesoAMitadDejaUnoDeLosDosContenidos)
{
    const std::string ruta = Ruta("informe.sol");
    const std::string previo = "anterior\r\n";
    const std::string nuevo(8 << 20, 'n');
    for (int senal : {SIGKILL, SIGTERM, SIGINT}) {
        for (int espera_ms : {1, 5, 20}) {
            Escribir(ruta, previo);
            const pid_t hijo = fork();
            if (hijo == 0) {
                std::signal(SIGTERM, SIG_DFL);
                std::signal(SIGINT, SIG_DFL);
                for (;;)
                    EscribirArchivoSeguro(ruta, nuevo);
            }
            ASSERT_GT(hijo, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(espera_ms));
            kill(hijo, senal);
            int estado = 0;
            ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
            EXPECT_TRUE(WIFSIGNALED(estado));
            const std::string ahora = Leer(ruta);
            EXPECT_TRUE(ahora == previo || ahora == nuevo) << "señal " << senal << ": " << ahora.size() << " bytes";
            EXPECT_EQ(Contenido(), std::vector<std::string>{"informe.sol"}) << "señal " << senal;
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

} // namespace
} // namespace quenfor
