// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The batch tool's picture commands: the file's ending picks the format,
// they mix with the report's commands, and what cannot be drawn or written
// ends the run with a message and no file.
#include "CliPrueba.h"
#include "cli/OrdenesFigura.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

namespace quenfor {
namespace {

using FigurasCliTest = CarpetaCli;

Resultado ConFiguras(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int estado = EjecutarCli(args, '.', out, err, OrdenesFigura());
    return {estado, out.str(), err.str()};
}

const char kCadena[] = "3\r\n1/2\t1/4\t1/4\r\n0\t1\t0\r\n1/3\t1/3\t1/3\r\n";

TEST_F(FigurasCliTest, CadaFiguraEnElFormatoDeSuNombre)
{
    const std::string p = Problema(kCadena);
    struct Caso {
        std::vector<std::string> orden;
        std::string fichero, comienzo;
    };
    const std::vector<Caso> casos = {
        {{"diagram"}, "diagrama.svg", "<?xml"},
        {{"diagram"}, "DIAGRAMA.PNG", "\x89PNG"},
        {{"plot-distribution", "1/2 0 1/2"}, "d.pdf", "%PDF"},
        {{"plot-distribution", "3"}, "d.svg", "<?xml"},
        {{"plot-prob", "1", "2"}, "p.png", "\x89PNG"},
        {{"plot-first-passage", "3", "2"}, "f.svg", "<?xml"},
        {{"plot-eigen"}, "autovalores.pdf", "%PDF"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args = {p};
        args.insert(args.end(), c.orden.begin(), c.orden.end());
        if (c.orden[0] != "diagram" && c.orden[0] != "plot-eigen")
            args.push_back("25");
        args.push_back(Ruta(c.fichero));
        const Resultado r = ConFiguras(args);
        EXPECT_EQ(r.estado, 0) << c.fichero << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.fichero;
        EXPECT_EQ(Leer(Ruta(c.fichero)).rfind(c.comienzo, 0), 0u) << c.fichero;
    }
    // The diagram writes the probabilities as typed.
    EXPECT_NE(Leer(Ruta("diagrama.svg")).find("1/4"), std::string::npos);
}

TEST_F(FigurasCliTest, ConLasOrdenesDelInforme)
{
    const std::string p = Problema(kCadena);
    const Resultado r = ConFiguras({p, "prob", "1", "2", "1", "diagram", Ruta("d.svg"), "prob", "3", "1", "1"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out,
              "Probabilidad de ir de e1 a e2 en 1 pasos = 0.25\n"
              "Probabilidad de ir de e3 a e1 en 1 pasos = 0.333333\n");
    EXPECT_TRUE(std::filesystem::exists(Ruta("d.svg")));
}

TEST_F(FigurasCliTest, LoQueNoSeDibujaNoEscribeNada)
{
    const std::string buena = Problema(kCadena);
    const std::string mala = Problema("2\r\n1/2\t1/4\r\n1\t0\r\n", "mala.pcm");
    struct Caso {
        std::vector<std::string> args;
        int estado;
        std::string err; // how the message starts
    };
    const std::vector<Caso> casos = {
        {{buena, "diagram", Ruta("x.gif")}, 1, ""},
        {{mala, "diagram", Ruta("x.svg")}, 1, ""},
        {{buena, "plot-prob", "1", "4", "5", Ruta("x.svg")}, 1, "El estado de destino 4 no existe"},
        {{buena, "plot-distribution", "1", "0", Ruta("x.svg")}, 1, "El número de pasos debe estar entre 1 y 10000"},
        {{buena, "plot-first-passage", "1", "2", "5"}, 2, "quenfor-cli: falta FICHERO en la orden plot-first-passage"},
        {{buena, "diagram", ""}, 2, "quenfor-cli: falta FICHERO en la orden diagram"},
    };
    for (const Caso& c : casos) {
        const Resultado r = ConFiguras(c.args);
        EXPECT_EQ(r.estado, c.estado) << c.args[1];
        EXPECT_FALSE(r.err.empty()) << c.args[1];
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    for (const char* nombre : {"x.gif", "x.svg"})
        EXPECT_FALSE(std::filesystem::exists(Ruta(nombre))) << nombre;
}

TEST_F(FigurasCliTest, AyudaConLasFiguras)
{
    const Resultado ayuda = ConFiguras({"--help"});
    for (const char* linea :
         {"  diagram FICHERO        Diagrama de transiciones, en FICHERO (.svg, .png o .pdf)\n",
          "  plot-prob I J N FICHERO\n                         Probabilidad de ir de eI a eJ en 1 … N pasos",
          "  plot-distribution INICIO N FICHERO\n", "  plot-first-passage I J N FICHERO\n"})
        EXPECT_NE(ayuda.out.find(linea), std::string::npos) << linea;
    // Without the pictures, the words are unknown.
    EXPECT_EQ(Ejecutar({"p.pcm", "diagram", "x.svg"}).estado, 2);
}

// The plain tool knows the picture commands from the table of pictures: the
// drawing program draws exactly those, with the same parameters and help.
TEST_F(FigurasCliTest, ElLanzadorConoceCadaOrdenDeFigura)
{
    ASSERT_EQ(OrdenesFigura().size(), TablaFiguras().size());
    const std::vector<OrdenArchivo> sinDibujo = OrdenesDeFiguras();
    ASSERT_EQ(sinDibujo.size(), TablaFiguras().size());
    for (std::size_t k = 0; k < TablaFiguras().size(); ++k) {
        const EntradaFigura& figura = TablaFiguras()[k];
        for (const OrdenArchivo* orden : {&OrdenesFigura()[k], &sinDibujo[k]}) {
            EXPECT_STREQ(orden->palabra, figura.palabra);
            EXPECT_EQ(orden->marcadores, figura.marcadores) << figura.palabra;
            EXPECT_STREQ(orden->ayuda, figura.ayuda);
        }
        EXPECT_NE(OrdenesFigura()[k].ejecutar, nullptr) << figura.palabra;
        EXPECT_EQ(sinDibujo[k].ejecutar, nullptr) << figura.palabra;
    }
}

// A picture is written only when the whole run succeeds, as the report of
// -o is: a later command that fails leaves the earlier picture's file as it
// was, or absent.
TEST_F(FigurasCliTest, UnaOrdenQueFallaDespuesNoDejaLaFiguraAnterior)
{
    const std::string p = Problema(kCadena);
    const std::string previo = Problema("la figura de ayer", "antes.svg");
    const std::string sol = Problema("el informe de ayer", "antes.sol");
    const Resultado r = ConFiguras(
        {"-o", sol, p, "diagram", Ruta("nuevo.png"), "plot-prob", "1", "2", "5", previo, "prob", "1", "9", "1"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err, "El estado de destino 9 no existe: los estados van de 1 a 3.\n");
    EXPECT_FALSE(std::filesystem::exists(Ruta("nuevo.png")));
    EXPECT_EQ(Leer(previo), "la figura de ayer");
    EXPECT_EQ(Leer(sol), "el informe de ayer");

    // The same run without the failing command writes all of them.
    const Resultado bien = ConFiguras(
        {"-o", sol, p, "diagram", Ruta("nuevo.png"), "plot-prob", "1", "2", "5", previo, "prob", "1", "2", "1"});
    EXPECT_EQ(bien.estado, 0) << bien.err;
    EXPECT_EQ(Leer(Ruta("nuevo.png")).rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(Leer(previo).rfind("<?xml", 0), 0u);
    EXPECT_EQ(Leer(sol), "Probabilidad de ir de e1 a e2 en 1 pasos = 0.25\r\n");
}

// A report that cannot be written (a pipe nobody reads, a full device) is
// found out before any picture takes its name: the pictures stay as they
// were too.
TEST_F(FigurasCliTest, UnInformeQueNoSePuedeEscribirNoDejaLasFiguras)
{
    const std::string p = Problema(kCadena);
    const std::string previo = Problema("la figura de ayer", "antes.svg");
    const std::string tuberia = Ruta("tuberia");
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0644), 0);
    struct Caso {
        std::string salida, err;
    };
    const std::vector<Caso> casos = {
        {tuberia, "Nadie lee la tubería \"" + tuberia +
                      "\": ponga en marcha antes el programa que la lee, y después vuelva a intentarlo.\n"},
        {"/dev/full", "Disk full.\n"},
    };
    for (const Caso& c : casos) {
        const Resultado r = ConFiguras({"-o", c.salida, p, "diagram", previo, "plot-prob", "1", "2", "5",
                                        Ruta("nuevo.png"), "prob", "1", "2", "1"});
        EXPECT_EQ(r.estado, 1) << c.salida;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Leer(previo), "la figura de ayer") << c.salida;
        EXPECT_FALSE(std::filesystem::exists(Ruta("nuevo.png"))) << c.salida;
    }
}

// --size gives the files that size, to the point, the picture fitted inside;
// a size that cannot be read is a usage error.
TEST_F(FigurasCliTest, TamanoPedidoEnCentimetros)
{
    const std::string p = Problema(kCadena);
    const Resultado r = ConFiguras({"--size", "12x8cm", p, "plot-prob", "1", "3", "12", Ruta("p.pdf"), "plot-prob", "1",
                                    "3", "12", Ruta("p.svg"), "diagram", Ruta("d.pdf")});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_NE(Leer(Ruta("p.pdf")).find("/MediaBox [0 0 340.000000 227.000000]"), std::string::npos);
    EXPECT_NE(Leer(Ruta("d.pdf")).find("/MediaBox [0 0 340.000000 227.000000]"), std::string::npos);
    EXPECT_NE(Leer(Ruta("p.svg")).find("viewBox=\"0 0 340.157 226.772\""), std::string::npos);
    ASSERT_EQ(ConFiguras({"--size", "8,5x6cm", p, "plot-prob", "1", "3", "12", Ruta("q.pdf")}).estado, 0);
    EXPECT_NE(Leer(Ruta("q.pdf")).find("/MediaBox [0 0 241.000000 170.000000]"), std::string::npos);

    for (const char* malo : {"12x8", "12x8mm", "0x8cm", "x8cm", "12x-8cm", "501x8cm", "12 x 8cm", "1e1x8cm", ""}) {
        const Resultado e = ConFiguras({"--size", malo, p, "plot-prob", "1", "3", "12", Ruta("m.pdf")});
        EXPECT_EQ(e.estado, 2) << malo;
        EXPECT_FALSE(std::filesystem::exists(Ruta("m.pdf"))) << malo;
    }
}

// The height of the word `palabra` in a PDF as poppler's pdftotext lays it
// out, in points; -1 without pdftotext or without the word.
double AltoDePalabra(const std::string& pdf, const std::string& palabra)
{
    FILE* proceso = popen(("pdftotext -bbox '" + pdf + "' - 2>/dev/null").c_str(), "r");
    if (!proceso)
        return -1;
    std::string texto;
    char bloque[4096];
    for (std::size_t n; (n = std::fread(bloque, 1, sizeof bloque, proceso)) > 0;)
        texto.append(bloque, n);
    pclose(proceso);
    // The lowest of its places: the y axis's title stands on its side.
    double alto = -1;
    const std::string marca = "\">" + palabra + "</word>";
    for (std::size_t fin = texto.find(marca); fin != std::string::npos; fin = texto.find(marca, fin + 1)) {
        const std::size_t yMin = texto.rfind("yMin=\"", fin), yMax = texto.rfind("yMax=\"", fin);
        if (yMin == std::string::npos || yMax == std::string::npos)
            continue;
        const double h = std::stod(texto.substr(yMax + 6)) - std::stod(texto.substr(yMin + 6));
        if (alto < 0 || h < alto)
            alto = h;
    }
    return alto;
}

// --font-size gives the pictures' letters that size in points, in the SVG
// and on the PDF's page too, with or without --size.
TEST_F(FigurasCliTest, LetraDelTamanoPedido)
{
    const std::string p = Problema(kCadena);
    for (const double puntos : {9.0, 10.0, 20.0}) {
        const std::string n = std::to_string(static_cast<int>(puntos));
        std::vector<std::string> args{p,
                                      "plot-prob",
                                      "1",
                                      "3",
                                      "12",
                                      Ruta(n + ".pdf"),
                                      "plot-prob",
                                      "1",
                                      "3",
                                      "12",
                                      Ruta(n + ".svg"),
                                      "diagram",
                                      Ruta("d" + n + ".svg")};
        if (puntos != 9)
            args.insert(args.begin(), {"--font-size", n});
        if (puntos == 20)
            args.insert(args.begin(), {"--size", "16x10cm"});
        const Resultado r = ConFiguras(args);
        ASSERT_EQ(r.estado, 0) << r.err;
        EXPECT_NE(Leer(Ruta(n + ".svg")).find("font-size=\"" + n + "\""), std::string::npos) << n;
        EXPECT_NE(Leer(Ruta("d" + n + ".svg")).find("font-size=\"" + n + "\""), std::string::npos) << n;
        const double alto = AltoDePalabra(Ruta(n + ".pdf"), "Probabilidad");
        if (alto < 0)
            continue; // no pdftotext here
        EXPECT_GT(alto, puntos) << n;
        EXPECT_LT(alto, puntos * 1.4) << n;
    }
    for (const char* malo : {"3", "73", "0", "diez", "-9", ""})
        EXPECT_EQ(ConFiguras({"--font-size", malo, p, "diagram", Ruta("m.svg")}).estado, 2) << malo;
}

// The same picture gives the same PDF bytes on every run: nothing of the
// moment or of chance is written into it.
TEST_F(FigurasCliTest, ElMismoPdfCadaVez)
{
    // A plot: Graphviz's layout of a diagram can still differ between runs
    // of the program, as the threads' allocations happen to interleave.
    const std::string p = Problema(kCadena);
    ASSERT_EQ(ConFiguras({p, "plot-prob", "1", "3", "12", Ruta("uno.pdf")}).estado, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // another second on the clock
    ASSERT_EQ(ConFiguras({p, "plot-prob", "1", "3", "12", Ruta("dos.pdf")}).estado, 0);
    const std::string uno = Leer(Ruta("uno.pdf"));
    EXPECT_EQ(uno.rfind("%PDF", 0), 0u);
    EXPECT_TRUE(uno == Leer(Ruta("dos.pdf")));
    EXPECT_EQ(uno.find("/CreationDate"), std::string::npos);

    // The date a reproducible build asks for is the one written; every
    // object stays where the cross-reference table says.
    setenv("SOURCE_DATE_EPOCH", "86400", 1);
    const Resultado fechado = ConFiguras({p, "plot-prob", "1", "3", "12", Ruta("fechado.pdf")});
    unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(fechado.estado, 0) << fechado.err;
    const std::string tres = Leer(Ruta("fechado.pdf"));
    EXPECT_NE(tres.find("/CreationDate (D:19700102000000Z)"), std::string::npos);
    for (const std::string& pdf : {uno, tres}) {
        const std::size_t inicio = pdf.rfind("startxref\n");
        ASSERT_NE(inicio, std::string::npos);
        EXPECT_EQ(pdf.compare(std::stoul(pdf.substr(inicio + 10)), 4, "xref"), 0);
    }
}

TEST(PlataformasQtTest, SoloPantallasQueRespondenYDetrasOffscreen)
{
    const auto ninguna = [](std::string_view) { return false; };
    const auto soloX = [](std::string_view p) { return p == "xcb"; };
    const auto todas = [](std::string_view) { return true; };
    struct Caso {
        const char* pedidas;
        bool (*alcanzable)(std::string_view);
        const char* lista;
    };
    const Caso casos[] = {
        {"", todas, "offscreen"},
        {"xcb", ninguna, "offscreen"},
        {"wayland;xcb", ninguna, "offscreen"},
        {"wayland;xcb", soloX, "xcb;offscreen"},
        {"wayland-egl;xcb:nograb", todas, "wayland-egl;xcb:nograb;offscreen"},
        {"eglfs", todas, "offscreen"},
        {"offscreen", ninguna, "offscreen"},
        {"vnc;linuxfb;minimal", todas, "offscreen"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PlataformasQt(c.pedidas, c.alcanzable), c.lista) << c.pedidas;
}

// An X display that takes a connection and hangs up at once, as one that
// refuses the client would: it answers, but Qt cannot start on it.
class PantallaQueCuelga {
public:
    explicit PantallaQueCuelga(int numero)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        const std::string ruta = "/tmp/.X11-unix/X" + std::to_string(numero);
        std::memcpy(direccion.sun_path + 1, ruta.data(), ruta.size());
        const auto largo = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + ruta.size());
        activa_ =
            fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&direccion), largo) == 0 && listen(fd_, 8) == 0;
        if (activa_)
            hilo_ = std::thread([fd = fd_] {
                for (int cliente; (cliente = accept(fd, nullptr, nullptr)) >= 0;)
                    close(cliente);
            });
    }
    ~PantallaQueCuelga()
    {
        shutdown(fd_, SHUT_RDWR);
        if (hilo_.joinable())
            hilo_.join();
        close(fd_);
    }
    bool Activa() const { return activa_; }

private:
    int fd_ = -1;
    bool activa_ = false;
    std::thread hilo_;
};

// A desktop session's settings inherited where no display can be reached
// (ssh, cron), or a display that fails: the picture is drawn all the same.
TEST_F(FigurasCliTest, SinPantallaAlcanzableDibujaIgual)
{
    const std::string p = Problema(kCadena);
    const int numero = 7000 + getpid() % 1000;
    PantallaQueCuelga cuelga(numero);
    ASSERT_TRUE(cuelga.Activa());
    using Entorno = std::vector<std::pair<std::string, std::string>>;
    const std::vector<Entorno> entornos = {
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}},
        {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "quenfor-ninguna"}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", "localhost:97"}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":" + std::to_string(numero)}},
        {{"QT_QPA_PLATFORM", "eglfs"}, {"DISPLAY", ""}},
        {{"QT_QPA_PLATFORM", "no-existe"}, {"DISPLAY", ""}},
    };
    for (const Entorno& entorno : entornos) {
        const std::string figura = Ruta("d.png");
        std::filesystem::remove(figura);
        const int error = Crear("err.txt");
        const int estado = Lanzar({QUENFOR_CLI_FIGURAS, p, "diagram", figura}, error, error, entorno);
        close(error);
        const std::string caso = entorno[0].second + " DISPLAY=" + entorno[1].second;
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
            << caso << ": " << (WIFSIGNALED(estado) ? "signal " + std::to_string(WTERMSIG(estado)) : "exit") << "\n"
            << Leer(Ruta("err.txt"));
        EXPECT_EQ(Leer(figura).rfind("\x89PNG", 0), 0u) << caso;
    }
}

// Named states: the diagram's circles and the plots' legends say the names,
// a long name cut short in its circle, and the states are typed by name.
TEST_F(FigurasCliTest, LosNombresEnLasFiguras)
{
    const std::string largo = "Calificacion con perspectiva negativa";
    const std::string p = Problema(std::string(kCadena) + "#nombres\tSol\tNieve\t" + largo + "\r\n");
    const Resultado r = ConFiguras({p, "diagram", Ruta("d.svg"), "plot-prob", "Sol", "Nieve", "5", Ruta("p.svg"),
                                    "plot-distribution", "Nieve", "5", Ruta("e.svg")});
    ASSERT_EQ(r.estado, 0) << r.err;
    const std::string diagrama = Leer(Ruta("d.svg"));
    EXPECT_NE(diagrama.find(">Sol<"), std::string::npos);
    EXPECT_NE(diagrama.find(">Nieve<"), std::string::npos);
    EXPECT_EQ(diagrama.find(largo), std::string::npos);
    EXPECT_NE(diagrama.find("Calificaci"), std::string::npos) << diagrama;
    EXPECT_NE(diagrama.find("\xE2\x80\xA6"), std::string::npos); // "…"
    EXPECT_NE(Leer(Ruta("p.svg")).find("Nieve"), std::string::npos);
    EXPECT_NE(Leer(Ruta("e.svg")).find(largo), std::string::npos);
}

// A chain with letters in its cells: one answer as a parameter runs over
// (0, 1), with or without --parameters, the other parameters from --set.
TEST_F(FigurasCliTest, RespuestaSegunUnParametro)
{
    const std::string ruina = Problema(
        "6\r\n1\t0\t0\t0\t0\t0\r\n1-p\t0\tp\t0\t0\t0\r\n0\t1-p\t0\tp\t0\t0\r\n"
        "0\t0\t1-p\t0\tp\t0\r\n0\t0\t0\t1-p\t0\tp\r\n0\t0\t0\t0\t0\t1\r\n",
        "ruina-p.pcm");
    const std::string dos = Problema("3\r\n1\t0\t0\r\np*q\t1-p\tp*(1-q)\r\n0\t0\t1\r\n", "dos.pcm");
    const Resultado r = ConFiguras({ruina, "plot-parameter", "absorption", "1", "p", Ruta("ruina.svg")});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string svg = Leer(Ruta("ruina.svg"));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("Desde e2, acabar en {e1}"), std::string::npos);

    // With the analyses of a run that evaluates them at --set's values.
    const Resultado conSet = ConFiguras(
        {"--set", "p=1/2,q=1/3", dos, "absorption", "plot-parameter", "absorption", "1", "p", Ruta("dos.png")});
    ASSERT_EQ(conSet.estado, 0) << conSet.err;
    EXPECT_NE(conSet.out.find("Desde e2, acabar en {e1} = 0.333333 (1/3)"), std::string::npos) << conSet.out;
    EXPECT_EQ(Leer(Ruta("dos.png")).rfind("\x89PNG", 0), 0u);

    struct Caso {
        std::vector<std::string> args;
        std::string err; // how the message starts
    };
    const std::vector<Caso> fallos = {
        {{dos, "plot-parameter", "absorption", "1", "p", Ruta("x.svg")}, "Falta el valor del parámetro q"},
        {{Problema(kCadena), "plot-parameter", "steady", "1", "p", Ruta("x.svg")}, "Las celdas no tienen parámetros"},
        {{ruina, "plot-parameter", "absorption", "0", "p", Ruta("x.svg")}, "La respuesta 0 no existe"},
        {{ruina, "plot-parameter", "eigen", "1", "p", Ruta("x.svg")}, "La orden 'eigen' no da respuestas"},
    };
    for (const Caso& c : fallos) {
        const Resultado f = ConFiguras(c.args);
        EXPECT_EQ(f.estado, 1) << c.err;
        EXPECT_EQ(f.err.rfind(c.err, 0), 0u) << f.err;
    }
    EXPECT_FALSE(std::filesystem::exists(Ruta("x.svg")));

    EXPECT_NE(ConFiguras({"--help"})
                  .out.find("  plot-parameter ORDEN RESPUESTA PARAMETRO FICHERO\n"
                            "                         Respuesta número RESPUESTA (1, 2…) de ORDEN"),
              std::string::npos);
}

} // namespace
} // namespace quenfor
