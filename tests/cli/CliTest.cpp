// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "CliPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include <sys/stat.h>

namespace quenfor {
namespace {

namespace fs = std::filesystem;

using CliTest = CarpetaCli;

// Drives the batch tool through EjecutarCli with a list of arguments and checks the exit status
// and the exact text of both streams. Most tests write a chain of two states to a temporary
// folder, run one or more orders on it in a single command line and compare the results with
// values that follow by hand from the matrix. Status 0 is success, 1 an order or a write that
// failed, and 2 a command line that cannot be read. Later tests send the report to files,
// descriptors, pipes and failing streams, where the reason must reach the error stream.
TEST_F(CliTest, CadaOrdenEscribeLasLineasDeSuComando)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n", "dos.pcm");
    // Words are taken from left to right, and an order takes as many parameters as it needs before
    // the next order starts: prob uses 1 2 1, and first-passage then uses 1 1 2.
    const Resultado r = Ejecutar(
        {p, "classify", "steady", "matrix", "02", "prob", "1", "2", "1", "first-passage", "1", "1", "2", "mean-times"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // From the matrix, p1 = 0.25 / (0.5 + 0.25) = 1/3. The two-step entry from e1 to e1 is 0.5*0.5
    // + 0.5*0.25 = 0.375, and a first return to e1 in 2 steps is 0.5*0.25 = 0.125. Mean return
    // times are 1/p: 3 and 1.5. The title keeps 02 as typed, while the calculation uses 2.
    EXPECT_EQ(r.out,
              "Accesibilidad de estados (+ accesible) (- no accesible)\n"
              "\te1\te2\t\n"
              "e1\t+\t+\t\n"
              "e2\t+\t+\t\n"
              "Cadena de Markov irreductible\n"
              "Probabilidades de transición de estado estable\n"
              "p1 = 0.333333\n"
              "p2 = 0.666667\n"
              "Matriz de probabilidades de transición de 02 etapas\n"
              "\te1\te2\t\n"
              "e1\t0.375\t0.625\t\n"
              "e2\t0.3125\t0.6875\t\n"
              "Probabilidad de ir de e1 a e2 en 1 pasos = 0.5\n"
              "Probabilidad de que el tiempo de primera pasada de e1 a e1 sean 2 pasos = 0.125\n"
              "Tiempos esperados de primera pasada\n"
              "\te1\te2\t\n"
              "e1\t3\t2\t\n"
              "e2\t4\t1.5\t\n");
}

TEST_F(CliTest, SeparadorDeLaConfiguracionODeLaOpcion)
{
    // The sheet mixes comma, point and fraction on purpose: the three forms load whichever
    // separator is in force, which here shows only in the printed 1/4.
    const std::string p = Problema("2\r\n0,5\t0.5\r\n1/4\t0,75\r\n", "coma.pcm");
    EXPECT_EQ(Ejecutar({p, "prob", "2", "1", "1"}, ',').out, "Probabilidad de ir de e2 a e1 en 1 pasos = 0,25\n");
    EXPECT_EQ(Ejecutar({"--separator", ".", p, "prob", "2", "1", "1"}, ',').out,
              "Probabilidad de ir de e2 a e1 en 1 pasos = 0.25\n");
    EXPECT_EQ(Ejecutar({"--separator", ",", p, "prob", "2", "1", "1"}, '.').out,
              "Probabilidad de ir de e2 a e1 en 1 pasos = 0,25\n");
}

TEST_F(CliTest, UnaOrdenQueFallaConservaLasAnterioresYTermina)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n", "dos.pcm");
    // The order matrix fails on x, so classify after it must leave no trace, while the line from
    // prob stays in the output.
    const Resultado r = Ejecutar({p, "prob", "1", "2", "1", "matrix", "x", "classify"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.out, "Probabilidad de ir de e1 a e2 en 1 pasos = 0.5\n");
    EXPECT_EQ(r.err, "''x'' is not a valid integer value.\n");

    const Resultado fuera = Ejecutar({p, "first-passage", "1", "3", "2"});
    EXPECT_EQ(fuera.estado, 1);
    EXPECT_EQ(fuera.err, "El estado de destino 3 no existe: los estados van de 1 a 2.\n");
}

// Problems that load but cannot be solved; those that do not load are in
// EntradaMalaCliTest.cpp.
TEST_F(CliTest, ProblemasQueNoSePuedenResolver)
{
    struct Caso {
        std::string bytes;
        std::vector<std::string> ordenes;
        std::string err;
    };
    // These sheets get past loading and fail in the order itself: the first row adds up to 0.6,
    // the identity matrix has two closed classes, and 1/0 is reported only when the analysis runs.
    // The output must stay empty, so not even a title may come out before the refusal.
    const Caso casos[] = {
        {"2\r\n0.3\t0.3\r\n0.5\t0.5\r\n",
         {"classify"},
         "Las probabilidades de transición de 1 paso del estado e1 no suman 1\n"},
        {"2\r\n1\t0\r\n0\t1\r\n",
         {"steady"},
         "La cadena no es irreductible: las probabilidades de estado estable y los tiempos esperados de "
         "primera pasada solo se calculan para cadenas irreductibles.\n"},
        {"2\r\n1/0\t1\r\n0\t1\r\n", {"matrix", "2"}, "Floating point division by zero.\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args{Problema(c.bytes, "p.pcm")};
        args.insert(args.end(), c.ordenes.begin(), c.ordenes.end());
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 1) << c.bytes;
        EXPECT_EQ(r.out, "") << c.bytes;
        EXPECT_EQ(r.err, c.err) << c.bytes;
    }
}

// Only a picture word where a command stands makes the plain tool hand the
// line to the drawing program: never an option's value, the problem's
// name, an analysis's parameter or a line it cannot read.
TEST(PideDibujoTest, SoloUnaOrdenDeFiguraDibuja)
{
    using A = std::vector<std::string>;
    // The false cases place a picture word where it is something else: the value of -o, the
    // problem's name, the third parameter of prob, or the initial distribution. A diagram without
    // its file, a separator of ';' and a line with --help are not drawing requests either, even
    // though the word stands in an order's place.
    const std::vector<std::pair<A, bool>> casos = {
        {{"p.pcm", "diagram", "x.svg"}, true},
        {{"--exact", "p.pcm", "classify", "plot-prob", "1", "2", "3", "y.png"}, true},
        {{"-o", "diagram", "p.pcm", "classify"}, false},
        {{"diagram", "classify"}, false},
        {{"p.pcm", "prob", "1", "2", "diagram"}, false},
        {{"p.pcm", "distribution", "plot-prob", "3"}, false},
        {{"--help"}, false},
        {{"p.pcm", "diagram", "x.svg", "--help"}, false},
        {{"p.pcm", "diagram"}, false},
        {{"--separator", ";", "p.pcm", "diagram", "x.svg"}, false},
        {{}, false},
    };
    for (const auto& [args, dibuja] : casos) {
        std::string linea;
        for (const std::string& a : args)
            linea += a + " ";
        EXPECT_EQ(PideDibujo(args), dibuja) << linea;
    }
}

TEST_F(CliTest, AyudaConUnaLineaPorAnalisis)
{
    const Resultado ayuda = Ejecutar({"--help"});
    EXPECT_EQ(ayuda.estado, 0);
    EXPECT_EQ(ayuda.err, "");
    // Each text is searched for on its own, so the order of the lines is free, but the column
    // spacing is part of the match.
    for (const char* linea :
         {"  classify               Clasificación de la Cadena de Markov\n",
          "  steady                 Probabilidades de transición de estado estable\n",
          "  prob I J N             Probabilidad de ir de eI a eJ en N pasos\n",
          "  matrix N               Matriz de probabilidades de transición de N etapas\n",
          "  first-passage I J N    Probabilidad de que el tiempo de primera pasada de eI a eJ sea N\n",
          "  mean-times             Tiempos esperados de primera pasada\n",
          "  structure              Estructura de la cadena: clases, periodos, estados absorbentes\n",
          "  stationary             Distribuciones estacionarias y fracción del tiempo a la larga\n",
          "  absorption             Análisis de absorción: visitas, pasos y clase cerrada final\n",
          "  fpt-variance           Varianza de los tiempos de primera pasada\n",
          "  distribution D N       Evolución de la distribución desde D durante N pasos\n",
          "o ';' y entre comillas: \"1/2 1/4 1/4\" o \"0,5;0,25;0,25\"; deben sumar 1.\n"})
        EXPECT_NE(ayuda.out.find(linea), std::string::npos) << linea;
}

// The chain's analyses need no classification first, answer a reducible
// chain, and read the initial distribution as one argument.
TEST_F(CliTest, AnalisisDeLaCadena)
{
    // e1 absorbing; from e2 half to e1, half staying.
    const std::string p = Problema("2\r\n1\t0\r\n0,5\t0,5\r\n", "absorbente.pcm");
    // The argument D takes two forms: a plain 2 starts the chain in e2, while 1/2;1/2 gives one
    // probability per state. The ';' keeps the entries apart while the comma is the decimal
    // separator.
    const Resultado r = Ejecutar({p, "absorption", "distribution", "2", "2", "distribution", "1/2;1/2", "1"}, ',');
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Leaving e2 has probability 1/2 at each step, so the number of steps is geometric: mean 1/0.5
    // = 2 and variance 0.5/0.25 = 2.
    EXPECT_NE(r.out.find("Desde e2: media = 2, varianza = 2\n"), std::string::npos) << r.out;
    // Half of what remains in e2 moves to e1 at each step: 1, then 0.5, then 0.25. From an even
    // start, one step gives 0.5 + 0.25 = 0.75 in e1.
    EXPECT_NE(r.out.find("0\t0\t1\t\n1\t0,5\t0,5\t\n2\t0,75\t0,25\t\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0\t0,5\t0,5\t\n1\t0,75\t0,25\t\n"), std::string::npos) << r.out;

    for (const char* palabra : {"structure", "stationary", "absorption", "fpt-variance"}) {
        const Resultado una = Ejecutar({p, palabra});
        EXPECT_EQ(una.estado, 0) << palabra << una.err;
        EXPECT_FALSE(una.out.empty()) << palabra;
    }
}

// --working adds the working after the title, and nothing else changes.
TEST_F(CliTest, PlanteamientoConWorking)
{
    const std::string p = Problema("2\r\n1\t0\r\n0,5\t0,5\r\n", "absorbente.pcm");
    const Resultado sin = Ejecutar({p, "absorption"}, ',');
    const Resultado con = Ejecutar({"--working", p, "absorption"}, ',');
    EXPECT_EQ(con.estado, 0) << con.err;
    // The only transient state is e2, so Q is the single entry 0.5 and I - Q is 0.5 as well.
    EXPECT_NE(con.out.find("\nI - Q\n\te2\t\ne2\t0,5\t\n"), std::string::npos) << con.out;
    const std::string titulo = "Análisis de absorción\n";
    // The checks below cut the title off by its length, so the test stops here if the report does
    // not start with it.
    ASSERT_EQ(sin.out.rfind(titulo, 0), 0u);
    EXPECT_EQ(con.out.rfind(titulo + "Planteamiento: ", 0), 0u) << con.out;
    // Compares the end of the longer report with the plain one minus its title, so the working may
    // only be inserted between the title and the results.
    EXPECT_EQ(con.out.substr(con.out.size() - (sin.out.size() - titulo.size())), sin.out.substr(titulo.size()));
}

// A sheet with a negative entry is refused by the chain's analyses, naming
// the cell, where the "Resolver" analyses still run.
TEST_F(CliTest, AnalisisDeLaCadenaRechazanUnaEntradaNegativa)
{
    // The first row still adds up to 1, so the check on row sums does not catch it, and matrix can
    // run.
    const std::string p = Problema("2\r\n1.5\t-0.5\r\n0.5\t0.5\r\n", "negativa.pcm");
    EXPECT_EQ(Ejecutar({p, "matrix", "1"}).estado, 0);
    // The first element names its type because the list's element type is deduced from it; the
    // bare braces that follow cannot supply one.
    for (const std::vector<std::string>& orden : {std::vector<std::string>{"structure"},
                                                  {"stationary"},
                                                  {"absorption"},
                                                  {"fpt-variance"},
                                                  {"distribution", "1", "2"}}) {
        std::vector<std::string> args{p};
        args.insert(args.end(), orden.begin(), orden.end());
        const Resultado r = Ejecutar(args);
        EXPECT_EQ(r.estado, 1) << orden[0];
        EXPECT_EQ(r.out, "") << orden[0];
        EXPECT_EQ(r.err,
                  "La probabilidad de pasar de e1 a e2 es negativa (-0.5): este análisis necesita que todas "
                  "las probabilidades sean 0 o mayores\n")
            << orden[0];
    }
    // The sheet has the negative entry here too, but the missing N is what gets reported: the
    // command line is judged before the analysis looks at the probabilities.
    const Resultado falta = Ejecutar({p, "distribution", "1"});
    EXPECT_EQ(falta.estado, 2);
    EXPECT_EQ(falta.err.rfind("quenfor-cli: falta N (número de pasos) en la orden distribution\n", 0), 0u) << falta.err;
}

TEST_F(CliTest, LaClasificacionDeLaOrdenDecideSiHayEstadoEstable)
{
    // A reducible chain: the classification on the command line is the one
    // the refusal reads, and the lines before the refused order stay.
    const std::string p = Problema("2\r\n1\t0\r\n0\t1\r\n", "reducible.pcm");
    const Resultado r = Ejecutar({p, "classify", "mean-times"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.out.find("Cadena de Markov NO irreductible\n"), std::string::npos);
    EXPECT_EQ(r.err.rfind("La cadena no es irreductible", 0), 0u) << r.err;
}

TEST_F(CliTest, InformeEnFicheroSol)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n", "dos.pcm");
    const fs::path sol = dir_ / "dos.sol";
    const Resultado r = Ejecutar({"-o", sol.string(), p, "steady"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(sol, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file has one byte F3 for the accented letter and CRLF line ends, unlike the standard
    // output, which has UTF-8 and bare line feeds. The escape ends before the n because n is no
    // hexadecimal digit; a letter from a to f there would be taken into it.
    EXPECT_EQ(bytes, "Probabilidades de transici\xF3n de estado estable\r\np1 = 0.333333\r\np2 = 0.666667\r\n");
}

// --exact adds the fractions, --exact=full writes long ones whole, and an
// exact part given up is a note line in a run that still succeeds.
TEST_F(CliTest, FraccionesExactas)
{
    const std::string marcas = std::string(QUENFOR_EXAMPLES) + "/marcas3.pcm";
    const Resultado r = Ejecutar({"--exact", marcas, "steady"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out,
              "Probabilidades de transición de estado estable\n"
              "p1 = 0.444444 (4/9)\n"
              "p2 = 0.333333 (1/3)\n"
              "p3 = 0.222222 (2/9)\n");
    EXPECT_EQ(Ejecutar({marcas, "steady"}).out.find(" ("), std::string::npos);

    // Entries with four decimals give denominators that grow with each step, so 20 steps are
    // enough to make a fraction that the short form leaves out.
    const std::string p = Problema("2\r\n0.1234\t0.8766\r\n0.5071\t0.4929\r\n", "cuatro.pcm");
    const Resultado corta = Ejecutar({"--exact", p, "prob", "1", "2", "20"});
    const Resultado completa = Ejecutar({"--exact=full", p, "prob", "1", "2", "20"});
    EXPECT_NE(corta.out.find("(fracción larga: "), std::string::npos) << corta.out;
    EXPECT_EQ(completa.out.find("fracción larga"), std::string::npos) << completa.out;
    // Takes the short report up to and including the opening parenthesis and requires the full one
    // to start with it: the two may differ only inside the parentheses.
    EXPECT_EQ(completa.out.rfind(corta.out.substr(0, corta.out.find(" (") + 2), 0), 0u) << completa.out;

    const Resultado largo = Ejecutar({"--exact", p, "prob", "1", "2", "1000000", "steady"});
    EXPECT_EQ(largo.estado, 0) << largo.err;
    // After so many steps the start no longer matters, so the value equals the steady probability
    // of e2: 1 - 0.366481 = 0.633519. Giving up the fraction affects this order only.
    EXPECT_NE(largo.out.find(" pasos = 0.633519\nLas fracciones exactas no se dan para 1000000 pasos"),
              std::string::npos)
        << largo.out;
    // The steady order that follows still gets its fraction: 0.5071 / (0.8766 + 0.5071) =
    // 5071/13837.
    EXPECT_NE(largo.out.find("p1 = 0.366481 (5071/13837)\n"), std::string::npos) << largo.out;

    const std::string ayuda = Ejecutar({"--help"}).out;
    EXPECT_NE(ayuda.find("[--exact[=full]]"), std::string::npos);
    EXPECT_NE(ayuda.find("\n  --exact=full "), std::string::npos);
}

// -o at what is not a file of its own: a descriptor link gets the report at
// the descriptor's position (a file keeps what it held), a pipe gets it
// through; a pipe nobody reads, and a full device, are told in words, at once.
TEST_F(CliTest, InformeAUnDescriptorOUnDispositivo)
{
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n", "dos.pcm");
    const std::string informe = "Probabilidad de ir de e1 a e2 en 1 pasos = 0.5\r\n";

    const std::string diario = Problema("cabecera\n", "diario.txt");
    const int fd = open(diario.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The tool runs inside the test's own process, so /proc/self/fd names the descriptor opened
    // above and O_CLOEXEC does not get in the way.
    const Resultado r = Ejecutar({"-o", "/proc/self/fd/" + std::to_string(fd), p, "prob", "1", "2", "1"});
    close(fd);
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Leer(diario), "cabecera\n" + informe);

    int tubo[2];
    ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
    // Writing and reading happen one after the other in the same thread, which works because the
    // short report fits in the pipe's buffer.
    const Resultado t = Ejecutar({"-o", "/dev/fd/" + std::to_string(tubo[1]), p, "prob", "1", "2", "1"});
    // The write end must be closed before reading: if the tool had written nothing, read would
    // then return 0 instead of waiting forever.
    close(tubo[1]);
    EXPECT_EQ(t.estado, 0) << t.err;
    std::string leido(256, '\0');
    // A failed read returns -1, which is raised to 0 so that resize gets a valid length and the
    // comparison below fails with an empty text.
    leido.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(tubo[0], leido.data(), leido.size()))));
    close(tubo[0]);
    EXPECT_EQ(leido, informe);

    const std::string fifo = Ruta("tuberia");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Caso {
        std::string salida, err;
    };
    // Opening a FIFO for writing normally waits for a reader, so a plain open would hang the test
    // here. The device /dev/full accepts the open and fails the writes with ENOSPC.
    const std::vector<Caso> casos = {
        {fifo, "Nadie lee la tubería \"" + fifo +
                   "\": ponga en marcha antes el programa que la lee, y después vuelva a intentarlo.\n"},
        {"/dev/full", "Disk full.\n"},
    };
    for (const Caso& c : casos) {
        const Resultado mal = Ejecutar({"-o", c.salida, p, "prob", "1", "2", "1"});
        EXPECT_EQ(mal.estado, 1) << c.salida;
        EXPECT_EQ(mal.out, "") << c.salida;
        EXPECT_EQ(mal.err, c.err);
    }
    // The failed run must leave the FIFO in place, neither deleted nor replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A standard output that refuses the report (the reader gone, a full disk)
// ends the run with the reason, instead of an exit status of success.
TEST_F(CliTest, SalidaQueFallaSeDice)
{
    // A stream that fails every write, as the system left errno.
    class Rota : public std::streambuf {
    public:
        explicit Rota(int codigo) : codigo_(codigo) {}

    protected:
        // The buffer has no room of its own, so the first character already lands here. Returning
        // eof makes the stream set its bad bit, and errno is set on each call because other
        // library calls may change it in between.
        int_type overflow(int_type) override
        {
            errno = codigo_;
            return traits_type::eof();
        }

    private:
        int codigo_;
    };
    const std::string p = Problema("2\r\n0.5\t0.5\r\n0.25\t0.75\r\n", "dos.pcm");
    struct Caso {
        int codigo;
        std::string err;
    };
    const std::vector<Caso> casos = {
        {EPIPE,
         "No se pudo escribir el informe: el programa que leía la salida estándar se cerró antes de recibirlo "
         "todo.\n"},
        {ENOSPC, "Disk full.\n"},
        {EIO,
         "No se pudo escribir el informe en la salida estándar: I/O error 5: el disco no responde bien (error "
         "de entrada/salida)\n"},
    };
    for (const Caso& c : casos) {
        // The help text goes through the same check as a report, so a refused --help must end with
        // status 1 too.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{p, "classify", "steady"}, std::vector<std::string>{"--help"}}) {
            // A new buffer and stream for each run, since the bad bit left by one failure would
            // stop the next run's writes before they reached overflow and set errno.
            Rota rota(c.codigo);
            std::ostream out(&rota);
            std::ostringstream err;
            EXPECT_EQ(EjecutarCli(args, '.', out, err), 1) << c.codigo << " " << args[0];
            EXPECT_EQ(err.str(), c.err) << args[0];
        }
    }
}

} // namespace
} // namespace quenfor
