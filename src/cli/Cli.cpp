// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/Cli.h"

#include "markov/Analisis.h"
#include "base/Errors.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "report/SolutionFile.h"
#include "report/Tabla.h"

#include <ostream>
#include <stdexcept>

namespace quenfor {

namespace {

const char kUso[] =
    "Uso: quenfor-cli [--separator C] [-o FICHERO] PROBLEMA.pcm ORDEN...\n"
    "\n"
    "Resuelve el problema de cadena de Markov guardado en PROBLEMA.pcm y escribe\n"
    "el informe en la salida estándar (o, con -o, en un fichero .sol).\n"
    "\n"
    "Órdenes, en el orden dado:\n"
    "  classify               Clasificación de la Cadena de Markov\n"
    "  steady                 Probabilidades de transición de estado estable\n"
    "  matrix N               Matriz de probabilidades de transición de N etapas\n"
    "  prob I J N             Probabilidad de ir de eI a eJ en N pasos\n"
    "  first-passage I J N    Probabilidad de que el tiempo de primera pasada de eI a eJ sea N\n"
    "  mean-times             Tiempos esperados de primera pasada\n"
    "\n"
    "Opciones:\n"
    "  --separator C          separador decimal del informe y de las celdas: '.' o ','\n"
    "                         (por omisión, el de la configuración regional)\n"
    "  -o FICHERO             escribe el informe en FICHERO (CR LF, Windows-1252)\n"
    "  --help                 muestra esta ayuda\n"
    "  --version              muestra la versión\n";

struct Orden {
    std::string nombre;
    std::vector<std::string> argumentos;
};

struct ErrorDeUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Argumentos(const std::string& orden)
{
    if (orden == "classify" || orden == "steady" || orden == "mean-times")
        return 0;
    if (orden == "matrix")
        return 1;
    if (orden == "prob" || orden == "first-passage")
        return 3;
    throw ErrorDeUso("orden desconocida: " + orden);
}

} // namespace

int EjecutarCli(const std::vector<std::string>& args, char separadorLocal, std::ostream& out,
                std::ostream& err)
{
    char separador = separadorLocal;
    std::string salidaSol;
    bool conSalida = false;
    std::string problema;
    std::vector<Orden> ordenes;
    try {
        std::size_t i = 0;
        for (; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") {
                out << kUso;
                return 0;
            }
            if (a == "--version") {
                out << "quenfor-cli " << QUENFOR_VERSION << "\n";
                return 0;
            }
            if (a == "--separator" || a == "-o") {
                if (i + 1 >= args.size())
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
        while (i < args.size()) {
            Orden orden{args[i++], {}};
            const int n = Argumentos(orden.nombre);
            for (int k = 0; k < n; ++k) {
                if (i >= args.size())
                    throw ErrorDeUso("faltan argumentos para " + orden.nombre);
                orden.argumentos.push_back(args[i++]);
            }
            ordenes.push_back(std::move(orden));
        }
    } catch (const ErrorDeUso& e) {
        err << "quenfor-cli: " << e.what() << "\n\n" << kUso;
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
        for (const Orden& orden : ordenes) {
            const auto& a = orden.argumentos;
            Salida s;
            if (orden.nombre == "classify") {
                s = analisis.ComandoClasificacion(hoja);
            } else if (orden.nombre == "matrix") {
                s = analisis.ComandoMatrizNEtapas(hoja, a[0]);
            } else if (orden.nombre == "prob") {
                s = analisis.ComandoProbNPasos(hoja, a[0], a[1], a[2]);
            } else if (orden.nombre == "first-passage") {
                s = analisis.ComandoPrimeraPasada(hoja, a[0], a[1], a[2]);
            } else {
                // The window offers these two only after a classification has
                // found the chain irreducible; the batch tool asks the same.
                Analisis prueba(separador);
                const Salida c = prueba.ComandoClasificacion(hoja);
                if (c.estado == Salida::Estado::Hecho && !c.irreductible.value_or(false))
                    throw EEntradaNoValida("La cadena no es irreductible: las probabilidades de estado estable "
                                           "y los tiempos esperados de primera pasada solo se calculan para "
                                           "cadenas irreductibles");
                if (c.estado != Salida::Estado::ValidacionFallida)
                    s = orden.nombre == "steady" ? analisis.ComandoEstadoEstable(hoja)
                                                 : analisis.ComandoTiemposPrimeraPasada(hoja);
                else
                    s = c;
            }
            if (s.estado == Salida::Estado::ValidacionFallida) {
                err << s.mensaje << "\n";
                estado = 1;
                break;
            }
            anadir(s.lineas);
        }
    } catch (const std::exception& e) {
        // The program's own errors, and running out of memory, alike.
        err << MensajeError(e.what()) << "\n";
        estado = 1;
    }
    // A run that produced no line leaves any earlier report of that name
    // alone: it may be the user's work.
    if (conSalida && !informe.empty()) {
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
