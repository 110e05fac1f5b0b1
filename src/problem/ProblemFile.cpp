// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "problem/ProblemFile.h"

#include "base/CodePage.h"
#include "problem/Conversion.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "problem/NombresEstados.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace quenfor {

namespace {

// Hands out the lines of a text one at a time, as the problem reader sees
// them: a line ends at LF or CR LF, a CR not followed by LF is dropped, byte
// 0x1A ends the text, and past the end every line is empty. The bytes come
// in blocks from `leer`, so only the lines the reader asks for are ever read,
// however large the file. A line longer than any problem needs (a file that
// is not a problem file: binary data, a device that never ends) is refused
// once that many bytes have passed, so memory and time stay bounded.
class Lineas {
public:
    // `leer` fills the block and returns its length, 0 at the end; it throws
    // on a read failure.
    explicit Lineas(std::function<std::size_t(std::string&)> leer) : leer_(std::move(leer)) {}

    std::string Siguiente()
    {
        std::string linea;
        ++numero_;
        std::size_t leidos = 0;
        while (!fin_) {
            if (pos_ == bloque_.size()) {
                pos_ = 0;
                if (leer_(bloque_) == 0) {
                    fin_ = true;
                    break;
                }
            }
            // The block's bytes up to the line's end, or the text's, taken
            // whole: a 100-state sheet is hundreds of kilobytes.
            const char* inicio = bloque_.data() + pos_;
            const std::size_t resto = bloque_.size() - pos_;
            const char* lf = static_cast<const char*>(std::memchr(inicio, '\n', resto));
            const std::size_t hastaLf = lf ? static_cast<std::size_t>(lf - inicio) : resto;
            const char* sub = static_cast<const char*>(std::memchr(inicio, '\x1A', hastaLf));
            const std::size_t largo = sub ? static_cast<std::size_t>(sub - inicio) : hastaLf;
            const bool termina = sub || lf;
            // Every byte read counts, the one that ends the line too.
            if (leidos + largo + (termina ? 1 : 0) > kMaxBytesLinea)
                throw EEntradaNoValida("El archivo no es un problema de cadena de Markov: su línea " +
                                       std::to_string(numero_) + " pasa de " + std::to_string(kMaxBytesLinea >> 20) +
                                       " MB sin terminar");
            leidos += largo;
            // A CR is never part of a line: before LF it belongs to the line
            // end, and a CR on its own is dropped.
            for (const char* c = inicio; c < inicio + largo;) {
                const char* cr = static_cast<const char*>(std::memchr(c, '\r', inicio + largo - c));
                const char* hasta = cr ? cr : inicio + largo;
                linea.append(c, hasta);
                c = cr ? cr + 1 : hasta;
            }
            pos_ += largo + (termina ? 1 : 0);
            if (sub) {
                fin_ = true;
                break;
            }
            if (lf)
                return linea;
        }
        return linea;
    }

private:
    std::function<std::size_t(std::string&)> leer_;
    std::string bloque_;
    std::size_t pos_ = 0;
    bool fin_ = false;
    int numero_ = 0;
};

// The names' line: the marker, then one TAB-separated name per state.
constexpr char kMarcaNombres[] = "#nombres";

// The line after the matrix, when it names the states. Anything else there
// (nothing, another program's line, a short or broken list, a line too long
// or unreadable) leaves the default names: the matrix is what matters.
void LeerNombres(Lineas& lineas, Hoja& hoja)
{
    std::string linea;
    try {
        linea = Cp1252AUtf8(lineas.Siguiente());
    } catch (const std::exception&) {
        return;
    }
    const std::string marca = std::string(kMarcaNombres) + '\t';
    if (linea.compare(0, marca.size(), marca) != 0)
        return;
    std::vector<std::string> nombres;
    std::size_t inicio = marca.size();
    for (;;) {
        const std::size_t tab = linea.find('\t', inicio);
        nombres.push_back(RecortarNombre(linea.substr(inicio, tab == std::string::npos ? tab : tab - inicio)));
        if (tab == std::string::npos || static_cast<int>(nombres.size()) > hoja.Estados())
            break;
        inicio = tab + 1;
    }
    if (static_cast<int>(nombres.size()) != hoja.Estados() || !MotivoNombresNoValidos(nombres).empty())
        return;
    for (int i = 1; i <= hoja.Estados(); ++i) {
        hoja.PonerCelda(0, i, nombres[i - 1]);
        hoja.PonerCelda(i, 0, nombres[i - 1]);
    }
}

void Leer(Lineas& lineas, Hoja& hoja)
{
    const int n = StrToInt(Cp1252AUtf8(lineas.Siguiente()));
    // Refused before the sheet changes: a count out of range would leave a
    // sheet no analysis can hold.
    hoja.Redimensionar(n);
    hoja.RotularMatriz();
    for (int fila = 1; fila <= n; ++fila) {
        // TAB is one byte in both encodings, so the line converts whole.
        // Fields past the largest sheet could never be shown: they are not
        // even cut out.
        const std::string linea = Cp1252AUtf8(lineas.Siguiente());
        std::size_t inicio = 0;
        for (int columna = 1; columna <= Hoja::MaxEstados; ++columna) {
            const std::size_t tab = linea.find('\t', inicio);
            hoja.PonerCelda(columna, fila, linea.substr(inicio, tab == std::string::npos ? tab : tab - inicio));
            if (tab == std::string::npos)
                break;
            inicio = tab + 1;
        }
    }
    LeerNombres(lineas, hoja);
}

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string TextoFilaLarga(const Hoja& hoja, int fila, std::size_t bytes)
{
    return "La fila " + NombreEstado(hoja, fila) + " no cabe en un archivo de problema: tendría " +
           std::to_string(bytes) + " caracteres, y una fila admite " + std::to_string(kMaxBytesFila) + " como mucho";
}

// Why a problem cannot be read from a file of this kind, or nothing for a
// regular file. Anything else could block the reader for ever (a FIFO with
// no writer) or never end (a device).
std::string NoEsArchivo(const struct stat& estado)
{
    if (S_ISREG(estado.st_mode))
        return {};
    const char* que = S_ISFIFO(estado.st_mode)                             ? "una tubería (FIFO)"
                      : S_ISCHR(estado.st_mode) || S_ISBLK(estado.st_mode) ? "un dispositivo"
                      : S_ISSOCK(estado.st_mode)                           ? "un socket"
                                                                           : "algo que no es un archivo normal";
    return std::string("No es un archivo, sino ") + que + ": un problema solo se abre desde un archivo";
}

} // namespace

std::string FilaDemasiadoLarga(const Hoja& hoja, int fila)
{
    const int n = hoja.Estados();
    std::size_t bytes = static_cast<std::size_t>(n - 1);
    for (int columna = 1; columna <= n; ++columna)
        bytes += hoja.Celda(columna, fila).size();
    // A character never takes fewer bytes in UTF-8 than in Windows-1252, so
    // the exact count is needed only past the bound.
    if (bytes <= kMaxBytesFila)
        return {};
    bytes = static_cast<std::size_t>(n - 1);
    for (int columna = 1; columna <= n; ++columna)
        bytes += Utf8ACp1252(hoja.Celda(columna, fila)).size();
    return bytes <= kMaxBytesFila ? std::string() : TextoFilaLarga(hoja, fila, bytes);
}

std::string SerializarProblema(const Hoja& hoja)
{
    const int n = hoja.Estados();
    std::string bytes = std::to_string(n) + "\r\n";
    for (int fila = 1; fila <= n; ++fila) {
        const std::size_t inicio = bytes.size();
        for (int columna = 1; columna <= n; ++columna) {
            if (columna > 1)
                bytes += '\t';
            bytes += Utf8ACp1252(hoja.Celda(columna, fila));
        }
        // Saved, such a row would make a file that no longer opens.
        if (bytes.size() - inicio > kMaxBytesFila)
            throw EEntradaNoValida(TextoFilaLarga(hoja, fila, bytes.size() - inicio) +
                                   "; el problema no se ha guardado");
        bytes += "\r\n";
    }
    // Only a sheet with names of its own gains the line, so a problem with
    // the default names is written as it always was.
    if (const std::vector<std::string> nombres = NombresEstados(hoja); !SonPorOmision(nombres)) {
        if (const std::string motivo = MotivoNombresNoValidos(nombres); !motivo.empty())
            throw EEntradaNoValida(motivo + "; el problema no se ha guardado");
        bytes += kMarcaNombres;
        for (const std::string& nombre : nombres)
            bytes += '\t' + Utf8ACp1252(nombre);
        bytes += "\r\n";
    }
    return bytes;
}

void EscribirProblema(const std::string& nombre, const Hoja& hoja)
{
    const int codigo = EscribirArchivoSeguro(nombre, SerializarProblema(hoja));
    if (codigo < 0)
        throw EInOutError(codigo, TextoFalloEscritura(nombre, codigo));
    if (codigo != 0)
        throw EInOutError(codigo);
}

void LeerProblema(const std::string& nombre, Hoja& hoja)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor fd(::open(nombre.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw EInOutError(errno);
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0)
        throw EInOutError(errno);
    if (S_ISDIR(estado.st_mode))
        throw EInOutError(EISDIR);
    if (const std::string motivo = NoEsArchivo(estado); !motivo.empty())
        throw EInOutError(EINVAL, motivo);
    const int banderas = ::fcntl(fd.get(), F_GETFL);
    if (banderas == -1 || ::fcntl(fd.get(), F_SETFL, banderas & ~O_NONBLOCK) == -1)
        throw EInOutError(errno);
    Lineas lineas([&fd](std::string& bloque) {
        bloque.resize(64 * 1024);
        for (;;) {
            const ssize_t leidos = ::read(fd.get(), bloque.data(), bloque.size());
            if (leidos >= 0) {
                bloque.resize(static_cast<std::size_t>(leidos));
                return bloque.size();
            }
            if (errno != EINTR)
                throw EInOutError(errno);
        }
    });
    Leer(lineas, hoja);
}

void LeerProblemaDeBytes(const std::string& bytes, Hoja& hoja)
{
    bool dado = false;
    Lineas lineas([&](std::string& bloque) {
        bloque = dado ? std::string() : bytes;
        dado = true;
        return bloque.size();
    });
    Leer(lineas, hoja);
}

} // namespace quenfor
