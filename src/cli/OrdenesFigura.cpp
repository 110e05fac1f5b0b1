// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/OrdenesFigura.h"

#include "figuras/FigurasCadena.h"
#include "graficos/Figura.h"

#include <QFile>
#include <QGuiApplication>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quenfor {

namespace {

// Whether something accepts a connection at the local socket `ruta` (in the
// abstract namespace when `abstracto`).
bool SocketLocalResponde(const std::string& ruta, bool abstracto)
{
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const std::size_t inicio = abstracto ? 1 : 0;
    if (ruta.empty() || inicio + ruta.size() >= sizeof direccion.sun_path)
        return false;
    std::memcpy(direccion.sun_path + inicio, ruta.data(), ruta.size());
    const auto largo =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inicio + ruta.size() + (abstracto ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool responde = ::connect(fd, reinterpret_cast<const sockaddr*>(&direccion), largo) == 0;
    ::close(fd);
    return responde;
}

// Whether something accepts a TCP connection at a numeric address within
// half a second. No name is looked up, so nothing can keep the tool waiting.
bool PuertoResponde(const std::string& anfitrion, int puerto)
{
    addrinfo pista{};
    pista.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* direcciones = nullptr;
    if (::getaddrinfo(anfitrion.c_str(), std::to_string(puerto).c_str(), &pista, &direcciones) != 0)
        return false;
    bool responde = false;
    for (const addrinfo* d = direcciones; d && !responde; d = d->ai_next) {
        const int fd = ::socket(d->ai_family, d->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, d->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, d->ai_addr, d->ai_addrlen) == 0) {
            responde = true;
        } else if (errno == EINPROGRESS) {
            pollfd espera{fd, POLLOUT, 0};
            int fallo = 0;
            socklen_t largo = sizeof fallo;
            responde = ::poll(&espera, 1, 500) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &fallo, &largo) == 0 &&
                       fallo == 0;
        }
        ::close(fd);
    }
    ::freeaddrinfo(direcciones);
    return responde;
}

// Whether the X display named as DISPLAY names it ([host]:N[.screen]) answers.
bool PantallaXResponde(const std::string& pantalla)
{
    const std::size_t dosPuntos = pantalla.rfind(':');
    if (dosPuntos == std::string::npos)
        return false;
    std::string anfitrion = pantalla.substr(0, dosPuntos);
    const std::string resto = pantalla.substr(dosPuntos + 1);
    const std::size_t cifras = resto.find_first_not_of("0123456789");
    const std::string numero = resto.substr(0, cifras);
    if (numero.empty() || numero.size() > 4)
        return false;
    if (anfitrion.rfind("unix/", 0) == 0)
        anfitrion.erase(0, 5);
    if (anfitrion.empty() || anfitrion == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + numero;
        return SocketLocalResponde(socket, true) || SocketLocalResponde(socket, false);
    }
    if (anfitrion == "localhost")
        anfitrion = "127.0.0.1";
    return PuertoResponde(anfitrion, 6000 + std::stoi(numero));
}

bool WaylandResponde()
{
    const char* nombre = std::getenv("WAYLAND_DISPLAY");
    if (!nombre || !*nombre)
        return false;
    std::string ruta = nombre;
    if (ruta.front() != '/') {
        const char* carpeta = std::getenv("XDG_RUNTIME_DIR");
        if (!carpeta || !*carpeta)
            return false;
        ruta = std::string(carpeta) + "/" + ruta;
    }
    return SocketLocalResponde(ruta, false);
}

bool PlataformaAlcanzable(std::string_view plataforma)
{
    if (plataforma == "xcb") {
        const char* pantalla = std::getenv("DISPLAY");
        return pantalla && PantallaXResponde(pantalla);
    }
    return WaylandResponde();
}

// Fonts and painting need an application object. It is made once, on first
// use, and never destroyed: the tool ends right after its commands, and a
// QGuiApplication torn down among static destructors may crash.
void AsegurarAplicacion()
{
    if (QGuiApplication::instance())
        return;
    // The pictures only go to files, so no display is ever needed: the
    // offscreen platform draws them the same with or without one. A display
    // asked for is used only when it answers, and offscreen stays behind it
    // in the list, where Qt turns when a platform fails to start, so that a
    // desktop session's setting inherited over ssh or cron cannot stop the
    // tool.
    qputenv("QT_QPA_PLATFORM",
            QByteArray::fromStdString(PlataformasQt(qgetenv("QT_QPA_PLATFORM").toStdString(), PlataformaAlcanzable)));
    // Qt's notes on its own setup (a missing runtime folder and the like)
    // are not the user's business; this stream is for the tool's messages.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(texto));
    });
    static int argc = 1;
    static char nombre[] = "quenfor-cli";
    static char* argv[] = {nombre, nullptr};
    new QGuiApplication(argc, argv);
}

constexpr double kPuntosPorCm = 72 / 2.54;

QSizeF Pagina(const MedidasFigura& m) { return QSizeF(m.anchoCm * kPuntosPorCm, m.altoCm * kPuntosPorCm); }

ArchivoPendiente Dibujo(const Figura& figura, const std::string& archivo, const char* titulo, const MedidasFigura& m)
{
    return {archivo, BytesSegunNombre(figura, QFile::decodeName(QByteArray::fromStdString(archivo)),
                                      QString::fromUtf8(titulo), Pagina(m))};
}

// A plot is laid out on the page it is asked for, so that its letters
// measure on paper what they were asked to.
template <class Datos>
Datos Medidos(Datos datos, const MedidasFigura& m)
{
    if (m.puntosLetra > 0)
        datos.fuente.setPointSizeF(m.puntosLetra);
    if (m.anchoCm > 0)
        datos.tamano = Pagina(m);
    return datos;
}

OpcionesDiagrama OpcionesMedidas(const MedidasFigura& m)
{
    OpcionesDiagrama opciones;
    if (m.puntosLetra > 0)
        opciones.fuente.setPointSizeF(m.puntosLetra);
    return opciones;
}

using V = std::vector<std::string>;

// Each kind of picture's drawing, with the title its file carries.
DibujoArchivo DibujoDe(TipoFigura tipo)
{
    switch (tipo) {
    case TipoFigura::Diagrama:
        return [](const Hoja& h, char s, const V& v, const MedidasFigura& t) {
            AsegurarAplicacion();
            return Dibujo(*DiagramaDeHoja(h, s, OpcionesMedidas(t)), v[0], "Diagrama de transiciones", t);
        };
    case TipoFigura::Distribucion:
        return [](const Hoja& h, char s, const V& v, const MedidasFigura& t) {
            AsegurarAplicacion();
            return Dibujo(Grafica(Medidos(GraficaDistribucionDeHoja(h, s, v[0], v[1]), t)), v[2],
                          "Distribución después de n pasos", t);
        };
    case TipoFigura::PasoN:
        return [](const Hoja& h, char s, const V& v, const MedidasFigura& t) {
            AsegurarAplicacion();
            return Dibujo(Grafica(Medidos(GraficaPasoNDeHoja(h, s, v[0], v[1], v[2]), t)), v[3],
                          "Probabilidad de ir de i a j", t);
        };
    case TipoFigura::PrimeraPasada:
        return [](const Hoja& h, char s, const V& v, const MedidasFigura& t) {
            AsegurarAplicacion();
            return Dibujo(Grafica(Medidos(GraficaPrimeraPasadaDeHoja(h, s, v[0], v[1], v[2]), t)), v[3],
                          "Probabilidad de primera pasada", t);
        };
    case TipoFigura::Autovalores:
        return [](const Hoja& h, char s, const V& v, const MedidasFigura& t) {
            AsegurarAplicacion();
            return Dibujo(Disco(Medidos(DiscoAutovaloresDeHoja(h, s), t)), v[0], "Autovalores en el disco unidad", t);
        };
    case TipoFigura::Parametro:
        // Its sheet's cells hold letters: it reads them as formulas whether
        // or not --parameters was given.
        return [](const Hoja& h, char s, const V& v, const MedidasFigura& t) {
            AsegurarAplicacion();
            return Dibujo(
                Grafica(Medidos(
                    GraficaParametroDeHoja(h, s, v[0], v[1], v[2], t.valoresParametros, t.dominioParametros), t)),
                v[3], "Respuesta según un parámetro", t);
        };
    }
    return nullptr;
}

} // namespace

std::string PlataformasQt(std::string_view pedidas, bool (*alcanzable)(std::string_view plataforma))
{
    std::string lista;
    while (!pedidas.empty()) {
        const std::size_t fin = pedidas.find(';');
        const std::string_view pedida = pedidas.substr(0, fin);
        pedidas = fin == std::string_view::npos ? std::string_view() : pedidas.substr(fin + 1);
        // A platform may carry options after a colon ("xcb:…").
        const std::string_view nombre = pedida.substr(0, pedida.find(':'));
        const bool conPantalla = nombre == "xcb" || nombre.substr(0, 7) == "wayland";
        if (conPantalla && alcanzable(nombre == "xcb" ? "xcb" : "wayland"))
            lista.append(pedida).append(";");
    }
    return lista + "offscreen";
}

const std::vector<OrdenArchivo>& OrdenesFigura()
{
    static const std::vector<OrdenArchivo> ordenes = OrdenesDeFiguras(DibujoDe);
    return ordenes;
}

} // namespace quenfor
