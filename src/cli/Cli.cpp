// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/Cli.h"

#include "markov/Analisis.h"
#include "markov/TablaAnalisis.h"
#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "report/SolutionFile.h"
#include "report/Tabla.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <stdexcept>

namespace quenfor {

namespace {

const char kCabeceraUso[] =
    "Uso: quenfor-cli [--separator C] [--exact[=full]] [-o FICHERO] PROBLEMA.pcm ORDEN...\n"
    "\n"
    "Resuelve el problema de cadena de Markov guardado en PROBLEMA.pcm y escribe\n"
    "el informe en la salida estándar (o, con -o, en un fichero .sol).\n"
    "\n"
    "Órdenes, en el orden dado:\n";

// What the initial distribution's placeholder of "distribution" may hold.
const char kDistribucionUso[] =
    "\n"
    "D (distribución inicial) es un estado, como 3, o una probabilidad por estado\n"
    "escrita como en las celdas (fracciones como 1/4 valen), separadas por espacios\n"
    "o ';' y entre comillas: \"1/2 1/4 1/4\" o \"0,5;0,25;0,25\"; deben sumar 1.\n";

const char kOpcionesUso[] =
    "\n"
    "Opciones:\n"
    "  --separator C          separador decimal del informe y de las celdas: '.' o ','\n"
    "                         (por omisión, el de la configuración regional)\n"
    "  -o FICHERO             escribe el informe en FICHERO (CR LF, Windows-1252), solo\n"
    "                         si todas las órdenes terminan bien\n"
    "  --exact                añade a cada probabilidad y valor esperado su fracción\n"
    "                         exacta (0.444444 (4/9)) y a cada tabla la misma en\n"
    "                         fracciones; una fracción muy larga se resume en sus\n"
    "                         cifras, y un cálculo exacto demasiado largo se deja con\n"
    "                         una nota (las cifras decimales no cambian)\n"
    "  --exact=full           igual, con las fracciones largas escritas enteras\n"
    "  --help                 muestra esta ayuda\n"
    "  --version              muestra la versión\n";

// A command and its help in two columns; a command too long for the first
// has its help on the next line.
std::string LineaUso(std::string orden, const char* ayuda)
{
    if (orden.size() > 22)
        orden += "\n" + std::string(25, ' ');
    else
        orden.resize(23, ' ');
    return "  " + orden + ayuda + "\n";
}

// The usage text, with one line per analysis of the table, then one per
// command that writes a file.
std::string Uso(const std::vector<OrdenArchivo>& archivos)
{
    std::string uso = kCabeceraUso;
    for (const EntradaAnalisis& entrada : TablaAnalisis()) {
        std::string orden = entrada.palabra;
        for (Parametro p : entrada.parametros)
            orden += std::string(" ") + MarcadorParametro(p);
        uso += LineaUso(orden, entrada.ayuda);
    }
    for (const OrdenArchivo& archivo : archivos) {
        std::string orden = archivo.palabra;
        for (const char* marcador : archivo.marcadores)
            orden += std::string(" ") + marcador;
        uso += LineaUso(orden, archivo.ayuda);
    }
    return uso + kDistribucionUso + kOpcionesUso;
}

struct Orden {
    const EntradaAnalisis* entrada;
    std::vector<std::string> valores;
    const OrdenArchivo* archivo = nullptr;
};

struct ErrorDeUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The order's word and its parameters from args[i…]; i ends past them.
Orden LeerOrden(const std::vector<std::string>& args, std::size_t& i, const std::vector<OrdenArchivo>& archivos)
{
    const std::string& palabra = args[i++];
    const EntradaAnalisis* entrada = BuscarPorPalabra(palabra);
    if (!entrada) {
        for (const OrdenArchivo& archivo : archivos) {
            if (palabra != archivo.palabra)
                continue;
            Orden orden{nullptr, {}, &archivo};
            for (const char* marcador : archivo.marcadores) {
                if (i >= args.size() || args[i].empty())
                    throw ErrorDeUso("falta " + std::string(marcador) + " en la orden " + palabra);
                orden.valores.push_back(args[i++]);
            }
            return orden;
        }
        throw ErrorDeUso("orden desconocida: '" + palabra + "'");
    }
    Orden orden{entrada, {}};
    for (Parametro p : entrada->parametros) {
        // An empty value could only fail later, or do nothing: the command
        // line is wrong, and saying so now names what is missing.
        if (i >= args.size() || args[i].empty()) {
            std::string nombre = NombreParametro(p);
            nombre[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nombre[0])));
            throw ErrorDeUso("falta " + std::string(MarcadorParametro(p)) + " (" + nombre + ") en la orden " + palabra);
        }
        orden.valores.push_back(args[i++]);
    }
    return orden;
}

} // namespace

int EjecutarCli(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err,
                const std::vector<OrdenArchivo>& archivos)
{
    char separador = separadorLocal;
    std::string salidaSol;
    bool conSalida = false;
    bool exacto = false, completas = false;
    std::string problema;
    std::vector<Orden> ordenes;
    try {
        std::size_t i = 0;
        for (; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") {
                out << Uso(archivos);
                return 0;
            }
            if (a == "--version") {
                out << "quenfor-cli " << QUENFOR_VERSION << "\n";
                return 0;
            }
            if (a == "--exact" || a == "--exact=full") {
                exacto = true;
                completas = completas || a == "--exact=full";
                continue;
            }
            if (a == "--separator" || a == "-o") {
                if (i + 1 >= args.size() || args[i + 1].empty())
                    throw ErrorDeUso(a + " necesita un valor");
                const std::string& v = args[++i];
                if (a == "-o") {
                    salidaSol = v;
                    conSalida = true;
                } else if (v == "." || v == ",") {
                    separador = v[0];
                } else {
                    throw ErrorDeUso("el separador decimal debe ser '.' o ','");
                }
                continue;
            }
            if (a.size() > 1 && a[0] == '-' && a != "-")
                throw ErrorDeUso("opción desconocida: " + a);
            break;
        }
        if (i >= args.size())
            throw ErrorDeUso("falta el fichero del problema");
        problema = args[i++];
        if (i >= args.size())
            throw ErrorDeUso("falta al menos una orden");
        while (i < args.size())
            ordenes.push_back(LeerOrden(args, i, archivos));
    } catch (const ErrorDeUso& e) {
        err << "quenfor-cli: " << e.what() << "\n\n" << Uso(archivos);
        return 2;
    }

    std::string informe;
    int estado = 0;
    const auto anadir = [&](const std::vector<std::string>& lineas) {
        for (const auto& linea : lineas) {
            AnadirLinea(informe, linea);
            if (!conSalida)
                out << linea << "\n";
        }
        out.flush();
    };
    try {
        Hoja hoja;
        LeerProblema(problema, hoja);
        if (!hoja.MatrizCompleta())
            throw EEntradaNoValida("El problema tiene celdas vacías: hay que rellenarlas todas antes de resolver");
        Analisis analisis(separador);
        analisis.setExacto(exacto, completas);
        analisis.setAviso([&err](const std::string& texto) { err << "quenfor-cli: " << texto << std::endl; });
        EstadoCadena cadena;
        for (const Orden& orden : ordenes) {
            if (orden.archivo) {
                orden.archivo->ejecutar(hoja, separador, orden.valores);
                continue;
            }
            Salida s;
            const Requisito requisito = orden.entrada->requisito;
            if (requisito == Requisito::CadenaIrreductible && !cadena.irreductible) {
                // The window offers these analyses only after a classification
                // has found the chain irreducible; without one on the command
                // line, a quiet classification answers the same question.
                Analisis prueba(separador);
                s = prueba.ComandoClasificacion(hoja);
                cadena.irreductible = s.irreductible;
            }
            if (s.estado != Salida::Estado::ValidacionFallida) {
                if (!Cumple(requisito, cadena))
                    throw EEntradaNoValida(MotivoRechazo(requisito));
                s = orden.entrada->ejecutar(analisis, hoja, orden.valores);
            }
            if (s.estado == Salida::Estado::ValidacionFallida) {
                err << s.mensaje << "\n";
                estado = 1;
                break;
            }
            if (s.irreductible)
                cadena.irreductible = s.irreductible;
            anadir(s.lineas);
        }
    } catch (const std::exception& e) {
        // The program's own errors, and running out of memory, alike.
        err << MensajeError(e.what()) << "\n";
        estado = 1;
    }
    // The report file is all or nothing: a run that failed anywhere leaves
    // any earlier file of that name as it was, since it may be the user's
    // work, rather than replace it with half a report.
    if (conSalida && estado == 0) {
        try {
            GrabarSolucion(salidaSol, informe);
        } catch (const Error& e) {
            err << MensajeError(e.what()) << "\n";
            return 1;
        }
    }
    return estado;
}

} // namespace quenfor
