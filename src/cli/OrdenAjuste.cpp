// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/OrdenAjuste.h"

#include "base/Errors.h"
#include "markov/Estimacion.h"
#include "problem/Observaciones.h"
#include "problem/ProblemFile.h"
#include "report/Exportar.h"
#include "report/SolutionFile.h"
#include "report/Tabla.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace quenfor {

// Runs the `fit` command, from its arguments to an estimated Markov chain. A first scan only
// decides whether the command line belongs to `fit`; the full parse then relies on that answer and
// does not check the word again. The run reads the observations, resolves the absorbing states
// against the names found there, estimates, and builds the report as text lines that an export may
// convert. Failures travel as exceptions and become the exit status in one place: usage errors
// give 2, any other standard exception gives 1.
const char kAjusteUso[] =
    "\n"
    "Estimar la matriz a partir de estados observados:\n"
    "  quenfor-cli [--separator C] [--format F] fit OBSERVACIONES [--level L]\n"
    "              [--absorbing NOMBRE...] [--empty-rows R] [--laplace K]\n"
    "              [--shape S] [-o ESTIMACION.pcm]\n"
    "OBSERVACIONES (.csv, .tsv, .txt): una secuencia por fila, una secuencia en una\n"
    "columna o pares desde, hasta con el número de veces; vacío o NA corta la\n"
    "secuencia. Escribe los conteos, la matriz en fracciones y decimales y un\n"
    "intervalo de Wilson por probabilidad; con -o FICHERO.pcm guarda la cadena\n"
    "estimada con los nombres de los estados (otro nombre recibe el informe).\n"
    "  --level L              nivel de los intervalos, entre 0 y 1 (por omisión 0,95)\n"
    "  --absorbing NOMBRE...  estados que se declaran absorbentes (nombre o número)\n"
    "  --empty-rows R         fila sin datos: absorbing (por omisión), uniform o empty\n"
    "  --laplace K            suma K a cada conteo de las filas con datos\n"
    "  --shape S              forma del archivo: auto (por omisión), rows, column o\n"
    "                         pairs\n";

namespace {

const char kOrden[] = "fit";

// A type of its own lets EjecutarAjuste catch a bad command line before its work starts and answer
// with the usage text and status 2; a failure in the later work prints its message alone and gives
// 1.
struct ErrorDeUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options every command line takes that are followed by a value.
bool LlevaValor(const std::string& a)
{
    // PideAjuste needs this list to step over values, or a value would pass for the command word.
    // It also holds options LeerLineaAjuste refuses: `--size 10 fit x.csv` is still recognised as
    // `fit`, and then fails as an unknown option.
    return a == "--separator" || a == "-o" || a == "--format" || a == "--size" || a == "--font-size";
}

struct LineaAjuste {
    // Stays empty when --separator is not given, so that EjecutarAjuste can fall back on the
    // locale's.
    std::optional<char> separador;
    FormatoInforme formato = FormatoInforme::Texto;
    std::string salida;
    std::string observaciones;
    OpcionesEstimacion opciones;
    std::vector<std::string> absorbentes;
    FormaObservaciones forma = FormaObservaciones::Automatica;
};

// Reads everything in one pass, so options may stand before or after the file name. A repeated
// option replaces its earlier value, except --absorbing, which adds to the list. Call it only
// after PideAjuste has returned true, since the first plain word is skipped unchecked.
LineaAjuste LeerLineaAjuste(const std::vector<std::string>& args)
{
    LineaAjuste l;
    bool orden = false;
    // Takes `i` by reference and leaves it on the value, so the loop's own increment moves on to
    // the next argument. An empty argument counts as missing. The message can name the option
    // because `i` has not moved yet when it throws.
    const auto valor = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size() || args[i + 1].empty())
            throw ErrorDeUso(args[i] + " necesita un valor");
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--separator") {
            const std::string& v = valor(i);
            if (v != "." && v != ",")
                throw ErrorDeUso("el separador decimal debe ser '.' o ','");
            l.separador = v[0];
        } else if (a == "--format" || a.rfind("--format=", 0) == 0) {
            // Both spellings end in the same word: `--format csv` takes the next argument,
            // `--format=csv` what follows the equals sign.
            const std::string palabra = a == "--format" ? valor(i) : a.substr(a.find('=') + 1);
            const std::optional<FormatoInforme> f = FormatoDePalabra(palabra);
            if (!f)
                throw ErrorDeUso("la forma del informe debe ser text, csv, latex o markdown");
            l.formato = *f;
        } else if (a == "-o") {
            l.salida = valor(i);
        } else if (a == "--level") {
            const std::optional<double> nivel = LeerNivelConfianza(valor(i));
            if (!nivel)
                throw ErrorDeUso("el nivel de confianza va entre 0 y 1, como 0.95 (o en porcentaje, como 95)");
            l.opciones.nivel = *nivel;
        } else if (a == "--absorbing") {
            // The count before this option tells whether this one added a name, as an earlier
            // --absorbing may already have filled the list. Names are taken greedily: in `fit
            // --absorbing A B obs.csv` the file becomes a third state and the run ends for lack of
            // observations, so the file goes before this option or after another one.
            const std::size_t antes = l.absorbentes.size();
            // The names run up to the next option.
            while (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
                l.absorbentes.push_back(args[++i]);
            if (l.absorbentes.size() == antes)
                throw ErrorDeUso("--absorbing necesita al menos un estado");
        } else if (a == "--empty-rows") {
            const std::string& v = valor(i);
            if (v == "absorbing")
                l.opciones.sinDatos = FilaSinDatos::Absorbente;
            else if (v == "uniform")
                l.opciones.sinDatos = FilaSinDatos::Uniforme;
            else if (v == "empty")
                l.opciones.sinDatos = FilaSinDatos::Vacia;
            else
                throw ErrorDeUso("una fila sin datos se rellena con absorbing, uniform o empty");
        } else if (a == "--laplace") {
            const std::optional<std::uint64_t> k = LeerPseudocuenta(valor(i));
            if (!k)
                throw ErrorDeUso("la pseudocuenta de Laplace es un entero de 0 a 1000000");
            l.opciones.pseudocuenta = *k;
        } else if (a == "--shape") {
            const std::optional<FormaObservaciones> f = FormaDePalabra(valor(i));
            if (!f)
                throw ErrorDeUso("la forma de las observaciones debe ser auto, rows, column o pairs");
            // A lone "-" is not an option by the next test, which asks for more than one
            // character; it falls through to the plain words.
            l.forma = *f;
        } else if (a.size() > 1 && a[0] == '-') {
            throw ErrorDeUso("opción desconocida para fit: " + Citar(a));
        } else if (!orden) {
            orden = true; // the word itself, as PideAjuste found it
        } else if (l.observaciones.empty()) {
            l.observaciones = a;
        } else {
            throw ErrorDeUso("fit lee un solo archivo de observaciones; sobra " + Citar(a));
        }
    }
    if (l.observaciones.empty())
        throw ErrorDeUso("falta el archivo de observaciones en la orden fit");
    return l;
}

bool AcabaEnPcm(const std::string& ruta)
{
    if (ruta.size() < 4)
        return false;
    // Compares in lower case, so `cadena.PCM` also counts as a problem file. The cast to unsigned
    // char is required because std::tolower is undefined for negative values other than EOF.
    std::string fin = ruta.substr(ruta.size() - 4);
    for (char& c : fin)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fin == ".pcm";
}

} // namespace

bool PideAjuste(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Must come before the general test for a dash, which skips the option but not its value:
        // in `-o fit p.pcm classify` the word found is `p.pcm`, not `fit`. When the option is the
        // last argument, the extra step just ends the loop.
        if (LlevaValor(a)) {
            ++i;
            continue;
        }
        if (a == "--help" || a == "-h" || a == "--version")
            return false;
        if (a.size() > 1 && a[0] == '-')
            continue;
        // The first plain word decides alone; a later `fit` does not count.
        return a == kOrden;
    }
    return false;
}

int EjecutarAjuste(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err)
{
    LineaAjuste linea;
    try {
        linea = LeerLineaAjuste(args);
    } catch (const ErrorDeUso& e) {
        err << "quenfor-cli: " << e.what() << "\n" << kAjusteUso;
        return 2;
    }
    const char separador = linea.separador.value_or(separadorLocal);
    try {
        const Observaciones obs = LeerObservaciones(linea.observaciones, linea.forma);
        // The notes go to `err`, which keeps `out` holding nothing but the report, fit to be
        // redirected or piped.
        for (const std::string& nota : obs.notas)
            err << "quenfor-cli: " << nota << std::endl;
        OpcionesEstimacion opciones = linea.opciones;
        // The names can only be resolved now, because the list of states comes from the
        // observations just read.
        opciones.absorbentes = EstadosNombrados(linea.absorbentes, obs.estados);
        const Estimacion estimacion = Estimar(obs.estados, obs.conteos, opciones);
        std::string informe;
        for (const std::string& l : InformeEstimacion(estimacion, separador))
            AnadirLinea(informe, l);
        // The ending of the -o name chooses between two outcomes. With .pcm the chain goes to the
        // file and the report still goes to `out`, in the --format asked for; with any other name
        // the report goes to the file and nothing is printed on `out`.
        const bool problema = !linea.salida.empty() && AcabaEnPcm(linea.salida);
        // The file first: a report that says a chain was saved must not
        // come before a refusal to save it.
        if (problema) {
            const Hoja hoja = HojaEstimada(estimacion);
            // Checked before writing, so a refused chain leaves the output file untouched.
            if (!hoja.MatrizCompleta())
                throw EEntradaNoValida(
                    "La matriz estimada tiene filas sin datos que se han dejado vacías: para guardarla, "
                    "rellénelas con --empty-rows absorbing o uniform");
            EscribirProblema(linea.salida, hoja);
        } else if (!linea.salida.empty()) {
            if (linea.formato == FormatoInforme::Texto)
                GrabarSolucion(linea.salida, informe);
            else
                GrabarInformeExportado(linea.salida, informe, linea.formato, separador);
            return 0;
        }
        // Clearing errno keeps a stale code from an earlier call out of the error below. The flush
        // matters too: a full disk or closed pipe may only show once the buffered text is really
        // written, and the stream is tested after that. A .pcm file written above remains even if
        // this step fails.
        errno = 0;
        out << (linea.formato == FormatoInforme::Texto ? informe : ExportarInforme(informe, linea.formato, separador));
        out.flush();
        if (!out)
            throw EInOutError(errno, "No se pudo escribir el informe en la salida estándar");
    } catch (const std::exception& e) {
        err << MensajeError(e.what()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace quenfor
