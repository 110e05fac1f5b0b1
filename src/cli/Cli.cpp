// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/Cli.h"

#include "cli/OrdenAjuste.h"

#include "markov/Analisis.h"
#include "markov/TablaAnalisis.h"
#include "parametrico/Parametrico.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "problem/Hoja.h"
#include "problem/Normalizacion.h"
#include "problem/ProblemFile.h"
#include "problem/TablaDatos.h"
#include "report/Exportar.h"
#include "report/SolutionFile.h"
#include "report/Tabla.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <deque>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace quenfor {

namespace {

const char kCabeceraUso[] =
    "Uso: quenfor-cli [--separator C] [--exact[=full]] [--format F] [--size ANCHOxALTOcm]\n"
    "                 [--font-size PUNTOS] [--normalize] [--working] [--discount B]\n"
    "                 [--parameters] [--set VALORES] [--domain INTERVALOS] [-o FICHERO]\n"
    "                 PROBLEMA.pcm ORDEN...\n"
    "\n"
    "Resuelve el problema de cadena de Markov guardado en PROBLEMA.pcm y escribe\n"
    "el informe en la salida estándar (o, con -o, en un fichero .sol).\n"
    "PROBLEMA.pcm puede ser también una tabla de datos (.csv, .tsv, .txt): sus\n"
    "notas (separador, nombres, porcentajes) van a la salida de errores.\n"
    "\n"
    "Órdenes, en el orden dado:\n";

// What the states' and the initial distribution's placeholders may hold.
const char kDistribucionUso[] =
    "\n"
    "I y J (estados) son el número de un estado, como 3, o su nombre, como AAA; un\n"
    "número de 1 al número de estados es siempre ese estado.\n"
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
    "  --format F             forma del informe: text (la de siempre), csv (UTF-8,\n"
    "                         campos separados por ',', o por ';' con el separador\n"
    "                         decimal ','), latex (documento con tablas booktabs) o\n"
    "                         markdown; con -o, el fichero tiene esa forma, en UTF-8\n"
    "  --size ANCHOxALTOcm    tamaño de los ficheros de las figuras en centímetros,\n"
    "                         como 12x8cm o 8,5x6cm; la figura se ajusta dentro sin\n"
    "                         deformarse (por omisión, su tamaño natural)\n"
    "  --font-size PUNTOS     tamaño de la letra de las figuras, de 4 a 72 puntos\n"
    "                         (por omisión, 9); con --size, las gráficas se\n"
    "                         dibujan a ese tamaño y la letra mide eso en el papel\n"
    "  --exact                añade a cada probabilidad y valor esperado su fracción\n"
    "                         exacta (0.444444 (4/9)) y a cada tabla la misma en\n"
    "                         fracciones; una fracción muy larga se resume en sus\n"
    "                         cifras, y un cálculo exacto demasiado largo se deja con\n"
    "                         una nota (las cifras decimales no cambian)\n"
    "  --exact=full           igual, con las fracciones largas escritas enteras\n"
    "  --normalize            divide entre su suma cada fila que suma entre 0,999 y\n"
    "                         1,001 (100 ± 0,1 en porcentajes), con una nota por fila\n"
    "  --working              muestra el planteamiento antes de la respuesta: las\n"
    "                         ecuaciones p = p·P de steady y stationary, y los\n"
    "                         bloques Q, R e I - Q de absorption\n"
    "  --parameters           celdas con parámetros (p, 1-p, (1-p)*q): las órdenes\n"
    "                         classify, structure, steady, stationary, absorption,\n"
    "                         mean-times, matrix, prob y first-passage responden con\n"
    "                         fórmulas en los parámetros (con --format latex, escritas\n"
    "                         como fórmulas de LaTeX)\n"
    "  --set VALORES          con --parameters, da los valores de las fórmulas en\n"
    "                         fracciones exactas: --set p=2/5,q=1/3\n"
    "  --domain INTERVALOS    con --parameters, dónde están los parámetros si no es\n"
    "                         entre 0 y 1: --domain a=0..10,b=1/2..1 (cada uno, un\n"
    "                         intervalo abierto; los demás siguen entre 0 y 1)\n"
    "  --discount B           factor de descuento de costs, mayor que 0 y menor que 1\n"
    "                         (0,9 o 9/10): añade el coste total descontado esperado\n"
    "  --help                 muestra esta ayuda\n"
    "  --version              muestra la versión\n";

// The command that saves the sheet read as a problem file: not an analysis,
// and written with the report's files, only when the whole run succeeded.
const char kGuardar[] = "save";
const char kGuardarMarcador[] = "PROBLEMA.pcm";
const char kGuardarAyuda[] = "guarda la hoja leída (con --normalize, normalizada) como problema";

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

// "--runs R", or a flag's word alone.
std::string TextoOpcion(const OpcionAnalisis& opcion)
{
    return opcion.marcador ? std::string(opcion.palabra) + " " + opcion.marcador : std::string(opcion.palabra);
}

// The usage text, with one line per analysis of the table, then one per
// command that writes a file.
std::string Uso(const std::vector<OrdenArchivo>& archivos, const std::string& notaArchivos = {})
{
    std::string uso = kCabeceraUso;
    for (const EntradaAnalisis& entrada : TablaAnalisis()) {
        std::string orden = entrada.palabra;
        for (Parametro p : entrada.parametros)
            if (!OpcionParametro(p))
                orden += std::string(" ") + MarcadorParametro(p);
        for (const OpcionAnalisis& o : entrada.opciones)
            orden += std::string(" [") + TextoOpcion(o) + "]";
        uso += LineaUso(orden, entrada.ayuda);
        for (const OpcionAnalisis& o : entrada.opciones)
            uso += LineaUso("  " + TextoOpcion(o), o.ayuda);
    }
    uso += LineaUso(std::string(kGuardar) + " " + kGuardarMarcador, kGuardarAyuda);
    for (const OrdenArchivo& archivo : archivos) {
        std::string orden = archivo.palabra;
        for (const char* marcador : archivo.marcadores)
            orden += std::string(" ") + marcador;
        uso += LineaUso(orden, archivo.ayuda);
    }
    if (!notaArchivos.empty() && !archivos.empty())
        uso += "  (" + notaArchivos + ")\n";
    return uso + kDistribucionUso + kAjusteUso + kOpcionesUso;
}

struct Orden {
    const EntradaAnalisis* entrada;
    std::vector<std::string> valores;
    const OrdenArchivo* archivo = nullptr;
    bool guardar = false;
};

struct ErrorDeUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether `a` is one of the entry's options ("--runs", "--runs=5"): an option
// where a parameter should be means the parameter is missing.
bool EsOpcionDe(const EntradaAnalisis& entrada, const std::string& a)
{
    const std::string palabra = a.substr(0, a.find('='));
    return std::any_of(entrada.opciones.begin(), entrada.opciones.end(),
                       [&](const OpcionAnalisis& o) { return palabra == o.palabra; });
}

// The entry's options from args[i…], in any order, up to the first word that
// is none of them; i ends past them. Their texts go after the parameters'
// in the table's order (see OpcionAnalisis).
void LeerOpciones(const EntradaAnalisis& entrada, const std::vector<std::string>& args, std::size_t& i,
                  std::vector<std::string>& valores)
{
    if (entrada.opciones.empty())
        return;
    const std::size_t primera = valores.size();
    std::vector<bool> dada(entrada.opciones.size(), false);
    valores.resize(primera + entrada.opciones.size());
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        const std::string& a = args[i];
        const std::size_t igual = a.find('=');
        const std::string palabra = a.substr(0, igual);
        std::size_t k = 0;
        while (k < entrada.opciones.size() && palabra != entrada.opciones[k].palabra)
            ++k;
        if (k == entrada.opciones.size())
            throw ErrorDeUso("opción desconocida en la orden " + std::string(entrada.palabra) + ": " + Citar(a));
        const OpcionAnalisis& o = entrada.opciones[k];
        if (dada[k])
            throw ErrorDeUso(std::string(o.palabra) + " aparece dos veces en la orden " + entrada.palabra);
        dada[k] = true;
        ++i;
        std::string valor = "1";
        if (!o.marcador) {
            if (igual != std::string::npos)
                throw ErrorDeUso(std::string(o.palabra) + " no lleva valor");
        } else if (igual != std::string::npos) {
            valor = a.substr(igual + 1);
        } else if (i < args.size() && args[i].rfind("--", 0) != 0) {
            valor = args[i++];
        } else {
            valor.clear();
        }
        if (valor.empty())
            throw ErrorDeUso(std::string(o.palabra) + " necesita un valor (" + o.marcador + ")");
        valores[primera + k] = valor;
    }
}

// The order's word and its parameters from args[i…]; i ends past them. A
// parameter given by an option takes `descuento`, empty when not given.
Orden LeerOrden(const std::vector<std::string>& args, std::size_t& i, const std::vector<OrdenArchivo>& archivos,
                const std::string& descuento)
{
    const std::string& palabra = args[i++];
    const EntradaAnalisis* entrada = BuscarPorPalabra(palabra);
    if (!entrada && palabra == kGuardar) {
        if (i >= args.size() || args[i].empty())
            throw ErrorDeUso(std::string("falta ") + kGuardarMarcador + " en la orden " + palabra);
        return Orden{nullptr, {args[i++]}, nullptr, true};
    }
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
        throw ErrorDeUso("orden desconocida: '" + Citar(palabra) + "'");
    }
    Orden orden{entrada, {}};
    for (Parametro p : entrada->parametros) {
        if (OpcionParametro(p)) {
            orden.valores.push_back(descuento);
            continue;
        }
        // An empty value could only fail later, or do nothing: the command
        // line is wrong, and saying so now names what is missing.
        if (i >= args.size() || args[i].empty() || EsOpcionDe(*entrada, args[i])) {
            std::string nombre = NombreParametro(p);
            nombre[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nombre[0])));
            throw ErrorDeUso("falta " + std::string(MarcadorParametro(p)) + " (" + nombre + ") en la orden " + palabra);
        }
        orden.valores.push_back(args[i++]);
    }
    LeerOpciones(*entrada, args, i, orden.valores);
    return orden;
}

// The standard output refused what was written to it: a reader that closed
// the pipe, a full disk. Nothing else would tell, so it is said in words;
// `codigo` is the write's errno value, 0 when unknown.
[[noreturn]] void SalidaFallida(int codigo)
{
    if (codigo == EPIPE)
        throw EInOutError(codigo,
                          "No se pudo escribir el informe: el programa que leía la salida estándar se "
                          "cerró antes de recibirlo todo");
    if (codigo == ENOSPC)
        throw EInOutError(codigo);
    throw EInOutError(codigo, "No se pudo escribir el informe en la salida estándar" +
                                  (codigo > 0 ? ": " + TextoErrorES(codigo) : std::string()));
}

// Flushes `out`; false, with the reason on `err`, when it failed.
bool SalidaEscrita(std::ostream& out, std::ostream& err)
{
    out.flush();
    if (out)
        return true;
    const int codigo = errno;
    try {
        SalidaFallida(codigo);
    } catch (const Error& e) {
        err << MensajeError(e.what()) << "\n";
    }
    return false;
}

} // namespace

namespace {

// The command line as EjecutarCli runs it.
struct Linea {
    bool ayuda = false, version = false;
    std::optional<char> separador;
    std::string salidaSol;
    bool conSalida = false;
    bool exacto = false, completas = false;
    FormatoInforme formato = FormatoInforme::Texto;
    MedidasFigura medidas;
    bool normalizar = false;
    bool planteamiento = false;
    std::optional<std::string> descuento;
    bool parametros = false;
    std::string valoresParametros;
    std::string dominioParametros;
    std::string problema;
    std::vector<Orden> ordenes;
};

// A length written with a point or a comma, above 0 and within [minimo,
// maximo]. Not strtod: the locale's decimal separator must not matter.
std::optional<double> LeerMedida(std::string s, double minimo, double maximo)
{
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double d = 0;
    const auto [fin, fallo] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (fallo != std::errc() || fin != s.data() + s.size() || !(d > 0 && d >= minimo && d <= maximo))
        return std::nullopt;
    return d;
}

// "12x8cm" or "8,5x6cm": a width and a height in centimetres, each above 0
// and at most 500.
std::optional<MedidasFigura> LeerTamano(std::string v)
{
    if (v.size() < 2 || v.substr(v.size() - 2) != "cm")
        return std::nullopt;
    v.resize(v.size() - 2);
    const std::size_t x = v.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<double> ancho = LeerMedida(v.substr(0, x), 0, 500), alto = LeerMedida(v.substr(x + 1), 0, 500);
    if (!ancho || !alto)
        return std::nullopt;
    return MedidasFigura{*ancho, *alto};
}

// Throws ErrorDeUso for a command line it cannot read. --help and --version
// end the reading where they stand.
Linea LeerLinea(const std::vector<std::string>& args, const std::vector<OrdenArchivo>& archivos)
{
    Linea l;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            l.ayuda = true;
            return l;
        }
        if (a == "--version") {
            l.version = true;
            return l;
        }
        if (a == "--exact" || a == "--exact=full") {
            l.exacto = true;
            l.completas = l.completas || a == "--exact=full";
            continue;
        }
        if (a == "--format" || a.rfind("--format=", 0) == 0) {
            std::string palabra;
            if (a != "--format") {
                palabra = a.substr(a.find('=') + 1);
            } else if (i + 1 < args.size() && !args[i + 1].empty()) {
                palabra = args[++i];
            } else {
                throw ErrorDeUso(a + " necesita un valor");
            }
            const std::optional<FormatoInforme> formato = FormatoDePalabra(palabra);
            if (!formato)
                throw ErrorDeUso("la forma del informe debe ser text, csv, latex o markdown");
            l.formato = *formato;
            continue;
        }
        if (a == "--size") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw ErrorDeUso(a + " necesita un valor");
            const std::optional<MedidasFigura> tamano = LeerTamano(args[++i]);
            if (!tamano)
                throw ErrorDeUso(
                    "el tamaño de las figuras se escribe como ANCHOxALTOcm, por ejemplo 12x8cm, con "
                    "medidas de más de 0 y hasta 500 cm");
            l.medidas.anchoCm = tamano->anchoCm;
            l.medidas.altoCm = tamano->altoCm;
            continue;
        }
        if (a == "--font-size") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw ErrorDeUso(a + " necesita un valor");
            const std::optional<double> puntos = LeerMedida(args[++i], 4, 72);
            if (!puntos)
                throw ErrorDeUso("el tamaño de la letra de las figuras va de 4 a 72 puntos");
            l.medidas.puntosLetra = *puntos;
            continue;
        }
        if (a == "--normalize") {
            l.normalizar = true;
            continue;
        }
        if (a == "--working") {
            l.planteamiento = true;
            continue;
        }
        if (a == "--parameters") {
            l.parametros = true;
            continue;
        }
        if (a == "--set") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw ErrorDeUso(a + " necesita un valor");
            l.valoresParametros = args[++i];
            l.medidas.valoresParametros = l.valoresParametros;
            l.parametros = true;
            continue;
        }
        if (a == "--domain") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw ErrorDeUso(a + " necesita un valor");
            l.dominioParametros = args[++i];
            l.medidas.dominioParametros = l.dominioParametros;
            l.parametros = true;
            continue;
        }
        if (a == "--discount") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw ErrorDeUso(a + " necesita un valor");
            l.descuento = args[++i];
            continue;
        }
        if (a == "--separator" || a == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw ErrorDeUso(a + " necesita un valor");
            const std::string& v = args[++i];
            if (a == "-o") {
                l.salidaSol = v;
                l.conSalida = true;
            } else if (v == "." || v == ",") {
                l.separador = v[0];
            } else {
                throw ErrorDeUso("el separador decimal debe ser '.' o ','");
            }
            continue;
        }
        if (a.size() > 1 && a[0] == '-' && a != "-")
            throw ErrorDeUso("opción desconocida: " + Citar(a));
        break;
    }
    if (i >= args.size())
        throw ErrorDeUso("falta el fichero del problema");
    l.problema = args[i++];
    if (i >= args.size())
        throw ErrorDeUso("falta al menos una orden");
    while (i < args.size())
        l.ordenes.push_back(LeerOrden(args, i, archivos, l.descuento.value_or("")));
    // A discount no command takes would be silently lost.
    const auto tomaDescuento = [](const Orden& o) {
        return o.entrada && std::find(o.entrada->parametros.begin(), o.entrada->parametros.end(),
                                      Parametro::Descuento) != o.entrada->parametros.end();
    };
    if (l.descuento && std::none_of(l.ordenes.begin(), l.ordenes.end(), tomaDescuento))
        throw ErrorDeUso("--discount solo vale con la orden costs");
    return l;
}

} // namespace

std::vector<OrdenArchivo> OrdenesDeFiguras(DibujoArchivo (*dibujo)(TipoFigura tipo))
{
    std::vector<OrdenArchivo> ordenes;
    for (const EntradaFigura& figura : TablaFiguras())
        ordenes.push_back({figura.palabra, figura.marcadores, figura.ayuda, dibujo ? dibujo(figura.tipo) : nullptr});
    return ordenes;
}

bool PideDibujo(const std::vector<std::string>& args)
{
    try {
        static const std::vector<OrdenArchivo> figuras = OrdenesDeFiguras();
        const Linea l = LeerLinea(args, figuras);
        return std::any_of(l.ordenes.begin(), l.ordenes.end(), [](const Orden& o) { return o.archivo != nullptr; });
    } catch (const ErrorDeUso&) {
        return false;
    }
}

int EjecutarCli(const std::vector<std::string>& args, char separadorLocal, std::ostream& out, std::ostream& err,
                const std::vector<OrdenArchivo>& archivos, const std::string& notaArchivos)
{
    if (PideAjuste(args))
        return EjecutarAjuste(args, separadorLocal, out, err);
    Linea linea;
    try {
        linea = LeerLinea(args, archivos);
    } catch (const ErrorDeUso& e) {
        err << "quenfor-cli: " << e.what() << "\n\n" << Uso(archivos, notaArchivos);
        return 2;
    }
    if (linea.ayuda) {
        errno = 0;
        out << Uso(archivos, notaArchivos);
        return SalidaEscrita(out, err) ? 0 : 1;
    }
    if (linea.version) {
        errno = 0;
        out << "quenfor-cli " << QUENFOR_VERSION << "\n";
        return SalidaEscrita(out, err) ? 0 : 1;
    }
    const char separador = linea.separador.value_or(separadorLocal);
    const std::string& salidaSol = linea.salidaSol;
    const bool conSalida = linea.conSalida;
    const std::vector<Orden>& ordenes = linea.ordenes;
    // The other forms need the whole report, to see where each table ends.
    const bool enTexto = linea.formato == FormatoInforme::Texto;

    std::string informe;
    // The lines that end in a formula, for the LaTeX form.
    FormulasInforme formulas;
    std::vector<ArchivoPendiente> pendientes;
    int estado = 0;
    const auto anadir = [&](const std::vector<std::string>& lineas) {
        errno = 0;
        for (const auto& linea : lineas) {
            AnadirLinea(informe, linea);
            if (!conSalida && enTexto)
                out << linea << "\n";
        }
        // A report nobody receives ends the run: the commands after it would
        // only be lost as well.
        out.flush();
        if (!out)
            SalidaFallida(errno);
    };
    try {
        Hoja hoja;
        // Notes on what was read go to the error stream with the warnings,
        // so that the standard output is the report alone.
        const auto nota = [&err](const std::string& texto) { err << "quenfor-cli: " << texto << std::endl; };
        if (EsTablaDatos(linea.problema)) {
            TablaDatos tabla = LeerTablaDatos(linea.problema);
            hoja = std::move(tabla.hoja);
            for (const std::string& texto : tabla.notas)
                nota(texto);
        } else {
            LeerProblema(linea.problema, hoja);
        }
        if (!hoja.MatrizCompleta())
            throw EEntradaNoValida("El problema tiene celdas vacías: hay que rellenarlas todas antes de resolver");
        if (linea.normalizar)
            for (const std::string& texto : NormalizarFilas(hoja, separador))
                nota(texto);
        Analisis analisis(separador);
        analisis.setExacto(linea.exacto, linea.completas);
        analisis.setPlanteamiento(linea.planteamiento);
        // A spreadsheet takes every row of a long listing.
        analisis.setInformeCompleto(linea.formato == FormatoInforme::Csv);
        analisis.setAviso(nota);
        EstadoCadena cadena;
        // The sheet does not change from command to command: its chain is
        // read once.
        CadenasDeHoja cadenas(hoja, separador);
        const bool conParametros = linea.parametros && HojaConParametros(hoja);
        bool supuestoDicho = false;
        if (!linea.valoresParametros.empty() && !conParametros)
            throw EEntradaNoValida("--set da valores a los parámetros, pero las celdas del problema no tienen ninguno");
        if (!linea.dominioParametros.empty() && !conParametros)
            throw EEntradaNoValida(
                "--domain da intervalos a los parámetros, pero las celdas del problema no tienen ninguno");
        for (const Orden& orden : ordenes) {
            if (orden.guardar) {
                pendientes.push_back({orden.valores[0], SerializarProblema(hoja)});
                continue;
            }
            if (orden.archivo) {
                if (!orden.archivo->ejecutar)
                    throw EEntradaNoValida(notaArchivos.empty() ? "Esta orden no se puede ejecutar aquí"
                                                                : notaArchivos);
                pendientes.push_back(orden.archivo->ejecutar(hoja, separador, orden.valores, linea.medidas));
                continue;
            }
            Analisis* analisisOrden = &analisis;
            EstadoCadena* cadenaOrden = &cadena;
            CadenasDeHoja* cadenasOrden = &cadenas;
            std::optional<Hoja> sustituida;
            std::optional<CadenasDeHoja> cadenasSustituida;
            std::optional<Analisis> exacta;
            EstadoCadena cadenaSustituida;
            if (conParametros) {
                OpcionesParametricas opciones;
                opciones.separador = separador;
                opciones.valores = linea.valoresParametros;
                opciones.dominio = linea.dominioParametros;
                opciones.supuesto = !supuestoDicho;
                supuestoDicho = true;
                RespuestaParametrica r = AnalizarConParametros(hoja, orden.entrada->palabra, orden.valores, opciones);
                anadir(r.lineas);
                formulas.merge(r.formulas);
                if (!r.sustituida)
                    continue;
                // Values that change the chain's graph: the chain with them
                // put in is an ordinary one, answered with its fractions.
                sustituida = std::move(r.sustituida);
                exacta.emplace(separador);
                exacta->setExacto(true, linea.completas);
                exacta->setPlanteamiento(linea.planteamiento);
                exacta->setAviso(nota);
                cadenasSustituida.emplace(*sustituida, separador);
                cadenasOrden = &*cadenasSustituida;
                analisisOrden = &*exacta;
                cadenaOrden = &cadenaSustituida;
            }
            Salida s;
            const Requisito requisito = orden.entrada->requisito;
            if (requisito == Requisito::CadenaIrreductible && !cadenaOrden->irreductible) {
                // The window offers these analyses only after a classification
                // has found the chain irreducible; without one on the command
                // line, a quiet classification answers the same question.
                Analisis prueba(separador);
                s = EjecutarEntrada(*BuscarPorPalabra("classify"), prueba, *cadenasOrden, {});
                cadenaOrden->irreductible = s.irreductible;
            }
            if (s.estado != Salida::Estado::ValidacionFallida) {
                if (!Cumple(requisito, *cadenaOrden))
                    throw EEntradaNoValida(MotivoRechazo(requisito));
                s = EjecutarEntrada(*orden.entrada, *analisisOrden, *cadenasOrden, orden.valores,
                                    cadenaOrden->irreductible);
            }
            if (s.estado == Salida::Estado::ValidacionFallida) {
                err << s.mensaje << "\n";
                estado = 1;
                break;
            }
            if (s.irreductible)
                cadenaOrden->irreductible = s.irreductible;
            anadir(s.lineas);
        }
    } catch (const std::exception& e) {
        // The program's own errors, and running out of memory, alike.
        err << MensajeError(e.what()) << "\n";
        estado = 1;
    }
    // As the text form does, what the commands before a failure answered is
    // still given.
    if (!enTexto && !conSalida) {
        errno = 0;
        out << ExportarInforme(informe, linea.formato, separador, formulas);
        if (!SalidaEscrita(out, err))
            return 1;
    }
    // The files are all or nothing: a run that failed anywhere leaves any
    // earlier file of their names as it was, since it may be the user's work,
    // rather than replace it with half of the run's answer. Every file is
    // prepared before any takes its name, so that one that cannot be written
    // (a full disk) leaves the others as they were too.
    if (estado == 0) {
        try {
            struct Escritura {
                EscrituraPreparada preparada;
                std::string ruta;
                bool solucion = false;
            };
            std::deque<Escritura> escrituras;
            for (const ArchivoPendiente& archivo : pendientes) {
                Escritura& e = escrituras.emplace_back();
                e.ruta = archivo.ruta;
                if (const int codigo = e.preparada.Preparar(archivo.ruta, archivo.bytes))
                    LanzarFalloEscritura(archivo.ruta, codigo);
            }
            if (conSalida) {
                Escritura& e = escrituras.emplace_back();
                e.ruta = salidaSol;
                e.solucion = true;
                if (enTexto)
                    PrepararSolucion(e.preparada, salidaSol, informe);
                else
                    PrepararInformeExportado(e.preparada, salidaSol,
                                             ExportarInforme(informe, linea.formato, separador, formulas));
            }
            // What is written only now (into a pipe, a device) is what can
            // still fail: it goes first, and the files take their names last.
            for (const bool ultimos : {false, true}) {
                for (Escritura& e : escrituras) {
                    if (e.preparada.SoloFaltaElNombre() != ultimos)
                        continue;
                    if (e.solucion && enTexto)
                        ConfirmarSolucion(e.preparada, e.ruta);
                    else if (e.solucion)
                        ConfirmarInformeExportado(e.preparada, e.ruta);
                    else if (const int codigo = e.preparada.Confirmar())
                        LanzarFalloEscritura(e.ruta, codigo);
                }
            }
        } catch (const Error& e) {
            err << MensajeError(e.what()) << "\n";
            return 1;
        }
    }
    return estado;
}

} // namespace quenfor
