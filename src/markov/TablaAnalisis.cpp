// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaAnalisis.h"

#include "markov/ComandosCadena.h"

namespace quenfor {

// Holds the analyses as a table and runs one entry of it from start to finish. EjecutarEntrada
// first asks the entry whether the answer was empty, then has CadenasDeHoja read the sheet with
// the entry's check, notes on the chain what the last classification found, and calls the entry's
// routine with the typed values. The small functions above the table give the texts for parameters
// and requirements. EjecutarEntrada does not look at the entry's requisito, so a caller has to ask
// Cumple beforehand and can show MotivoRechazo when the answer is no.
const char* MarcadorParametro(Parametro parametro)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a Parametro is added. The final "?" is reached only by a value without a case.
    switch (parametro) {
    case Parametro::EstadoOrigen:
        return "I";
    case Parametro::EstadoDestino:
        return "J";
    // Steps and stages share the placeholder N; NombreParametro is where the two are told apart.
    case Parametro::Pasos:
    case Parametro::Etapas:
        return "N";
    case Parametro::DistribucionInicial:
        return "D";
    case Parametro::ConjuntoEstados:
        return "S";
    case Parametro::Costes:
        return "C";
    case Parametro::Particion:
        return "G";
    case Parametro::Descuento:
        return "B";
    }
    return "?";
}

const char* NombreParametro(Parametro parametro)
{
    // Each label has to make sense alone beside an input, so it also carries the format the text
    // must have, such as the separator between states or groups.
    switch (parametro) {
    case Parametro::EstadoOrigen:
        return "Estado de origen";
    case Parametro::EstadoDestino:
        return "Estado de destino";
    case Parametro::Pasos:
        return "Número de pasos";
    case Parametro::Etapas:
        return "Número de etapas";
    case Parametro::DistribucionInicial:
        return "Distribución inicial";
    case Parametro::ConjuntoEstados:
        return "Estados del conjunto, separados por espacios";
    case Parametro::Costes:
        return "Coste de cada estado, separados por espacios";
    case Parametro::Particion:
        return "Grupos de estados, separados por |";
    case Parametro::Descuento:
        return "Factor de descuento, entre 0 y 1 (vacío: sin descuento)";
    }
    return "?";
}

// Callers must test for null before using the result as text: every parameter but Descuento gives
// null, which means it is written after its command.
const char* OpcionParametro(Parametro parametro) { return parametro == Parametro::Descuento ? "--discount" : nullptr; }

bool Cumple(Requisito requisito, const EstadoCadena& estado)
{
    switch (requisito) {
    case Requisito::Ninguno:
        return true;
    case Requisito::CadenaIrreductible:
        // Three situations become two here: true passes, while false and "no classification yet"
        // are both refused. The empty optional must not be read directly, hence value_or.
        return estado.irreductible.value_or(false);
    }
    // A requirement without a case above counts as not met, so a new one keeps its analyses from
    // running until it is handled.
    return false;
}

std::string MotivoRechazo(Requisito requisito)
{
    switch (requisito) {
    case Requisito::Ninguno:
        // Nothing to explain, so this leaves the switch for the empty string at the end.
        break;
    case Requisito::CadenaIrreductible:
        // The text names the two analyses that carry this requirement in the table, "steady" and
        // "mean-times". Giving it to another entry means rewording this message, since it is
        // chosen by requirement and not by analysis.
        return "La cadena no es irreductible: las probabilidades de estado estable y los tiempos esperados de "
               "primera pasada solo se calculan para cadenas irreductibles";
    }
    return {};
}

namespace {

// Only the first value decides. For "costs" the values are the costs and the discount, so {"2 -1",
// ""} runs without a discount, while {"", "0.9"} ends silently.
bool SinEtapas(const std::vector<std::string>& v) { return v.empty() || v[0].empty(); }

// The batch tool gives the initial distribution as one text; the window's
// dialog gives either that or the m cells of the distribution. The steps
// come last in both.
bool SinDistribucion(const std::vector<std::string>& v)
{
    // The steps are checked through back() because their index depends on the form of the answer.
    // {"3", "10"} runs and {"", "10"} does not. {"1/2", "", "1/2", "5"} has more than two values,
    // so its blank cell doesn't count as an empty answer and is left to the routine.
    return v.size() < 2 || v.back().empty() || (v.size() == 2 && v[0].empty());
}

// The simulation needs its start and its steps; the options may be empty.
bool SinInicioOPasos(const std::vector<std::string>& v) { return v.size() < 2 || v[0].empty() || v[1].empty(); }

} // namespace

// The table is built on the first call and shared by all later ones. Entries stand in menu order,
// so moving one changes what a menu built from the table shows.
const std::vector<EntradaAnalisis>& TablaAnalisis()
{
    using P = Parametro;
    using V = Validacion;
    using F = FormaExacta;
    // Designated initializers must follow the order in which EntradaAnalisis declares its fields.
    // An entry may leave out opciones and sinRespuesta, which then mean no options and no empty
    // answer. Leaving out ejecutar also compiles but gives a null pointer, which EjecutarEntrada
    // calls without a test. The help of "--runs" and "--seed" repeats the defaults 10 and 5489 as
    // plain text, so it has to change together with the constants in Simulacion.h.
    static const std::vector<EntradaAnalisis> tabla = {
        {
            .objeto = "ClasificacindelaCadenadeMarkov1",
            .texto = "&Clasificación de la Cadena de Markov",
            .menu = MenuAnalisis::Resolver,
            .palabra = "classify",
            .ayuda = "Clasificación de la Cadena de Markov",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::SumaFilas,
            .exacta = F::Ninguna,
            .ejecutar = ComandoClasificacion,
        },
        {
            .objeto = "Probabilidadesdetransicindeestadoestable1",
            .texto = "&Probabilidades de transición de estado estable",
            .menu = MenuAnalisis::Resolver,
            .palabra = "steady",
            .ayuda = "Probabilidades de transición de estado estable",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::CadenaIrreductible,
            .validacion = V::SumaFilas,
            .exacta = F::Fracciones,
            .ejecutar = ComandoEstadoEstable,
        },
        {
            .objeto = "Probabilidaddeirdeiajennpasos1",
            .texto = "Probabilidad de &ir de i a j en n pasos ...",
            .menu = MenuAnalisis::Resolver,
            .palabra = "prob",
            .ayuda = "Probabilidad de ir de eI a eJ en N pasos",
            .parametros = {P::EstadoOrigen, P::EstadoDestino, P::Pasos},
            .dialogo = Dialogo::DeIaJ,
            .requisito = Requisito::Ninguno,
            .validacion = V::SumaFilas,
            .exacta = F::Fracciones,
            .ejecutar = ComandoProbNPasos,
        },
        {
            .objeto = "Matriz1",
            .texto = "&Matriz de probabilidades de transición de n etapas ...",
            .menu = MenuAnalisis::Resolver,
            .palabra = "matrix",
            .ayuda = "Matriz de probabilidades de transición de N etapas",
            .parametros = {P::Etapas},
            .dialogo = Dialogo::CajaDeTexto,
            .requisito = Requisito::Ninguno,
            .validacion = V::SumaFilas,
            .exacta = F::Fracciones,
            .sinRespuesta = SinEtapas,
            .ejecutar = ComandoMatrizNEtapas,
        },
        {
            .objeto = "Probabilidaddequeeltiempodeprimerapasadadeiajsean1",
            .texto = "Probabilidad de que el tiempo de primera pasada de i a j sea n ...",
            .menu = MenuAnalisis::Resolver,
            .palabra = "first-passage",
            .ayuda = "Probabilidad de que el tiempo de primera pasada de eI a eJ sea N",
            .parametros = {P::EstadoOrigen, P::EstadoDestino, P::Pasos},
            .dialogo = Dialogo::PrimeraPasada,
            .requisito = Requisito::Ninguno,
            .validacion = V::SumaFilas,
            .exacta = F::Fracciones,
            .ejecutar = ComandoPrimeraPasada,
        },
        {
            .objeto = "Tiemposesperadosdeprimerapasada1",
            .texto = "&Tiempos esperados de primera pasada",
            .menu = MenuAnalisis::Resolver,
            .palabra = "mean-times",
            .ayuda = "Tiempos esperados de primera pasada",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::CadenaIrreductible,
            .validacion = V::SumaFilas,
            .exacta = F::Fracciones,
            .ejecutar = ComandoTiemposPrimeraPasada,
        },
        {
            .objeto = "Estructuradelacadena1",
            .texto = "&Estructura de la cadena",
            .menu = MenuAnalisis::Analisis,
            .palabra = "structure",
            .ayuda = "Estructura de la cadena: clases, periodos, estados absorbentes",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Ninguna,
            .ejecutar = ComandoEstructura,
        },
        {
            .objeto = "Distribucionesestacionarias1",
            .texto = "&Distribuciones estacionarias",
            .menu = MenuAnalisis::Analisis,
            .palabra = "stationary",
            .ayuda = "Distribuciones estacionarias y fracción del tiempo a la larga",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .ejecutar = ComandoEstacionarias,
        },
        {
            .objeto = "Anlisisdeabsorcin1",
            .texto = "&Análisis de absorción",
            .menu = MenuAnalisis::Analisis,
            .palabra = "absorption",
            .ayuda = "Análisis de absorción: visitas, pasos y clase cerrada final",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .ejecutar = ComandoAbsorcion,
        },
        {
            .objeto = "Varianzadelostiemposdeprimerapasada1",
            .texto = "&Varianza de los tiempos de primera pasada",
            .menu = MenuAnalisis::Analisis,
            .palabra = "fpt-variance",
            .ayuda = "Varianza de los tiempos de primera pasada",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .ejecutar = ComandoVarianzaPasada,
        },
        {
            .objeto = "Evolucindeladistribucin1",
            .texto = "Ev&olución de la distribución...",
            .menu = MenuAnalisis::Analisis,
            .palabra = "distribution",
            .ayuda = "Evolución de la distribución desde D durante N pasos",
            .parametros = {P::DistribucionInicial, P::Pasos},
            .dialogo = Dialogo::Distribucion,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .sinRespuesta = SinDistribucion,
            .ejecutar = ComandoEvolucion,
        },
        {
            .objeto = "Alcanzarunconjunto1",
            .texto = "Al&canzar un conjunto ...",
            .menu = MenuAnalisis::Analisis,
            .palabra = "hitting",
            .ayuda = "Probabilidad de llegar al conjunto de estados S y pasos esperados hasta llegar",
            .parametros = {P::ConjuntoEstados},
            .dialogo = Dialogo::CajaDeTexto,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .sinRespuesta = SinEtapas,
            .ejecutar = ComandoAlcanzar,
        },
        {
            .objeto = "Reversibilidad1",
            .texto = "&Reversibilidad",
            .menu = MenuAnalisis::Analisis,
            .palabra = "reversibility",
            .ayuda = "Reversibilidad (equilibrio detallado) y tasa de entropía",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .ejecutar = ComandoReversibilidad,
        },
        {
            .objeto = "Autovaloresymezcla1",
            .texto = "A&utovalores y mezcla",
            .menu = MenuAnalisis::Analisis,
            .palabra = "eigen",
            .ayuda = "Autovalores de P, hueco espectral, tiempo de relajación y constante de Kemeny",
            .parametros = {},
            .dialogo = Dialogo::Ninguno,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Ninguna,
            .ejecutar = ComandoAutovalores,
        },
        {
            .objeto = "Costesyrecompensas1",
            .texto = "C&ostes y recompensas ...",
            .menu = MenuAnalisis::Analisis,
            .palabra = "costs",
            .ayuda = "Coste medio por paso a la larga y coste total hasta la absorción, con los costes C",
            .parametros = {P::Costes, P::Descuento},
            .dialogo = Dialogo::Campos,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .sinRespuesta = SinEtapas,
            .ejecutar = ComandoCostes,
        },
        {
            .objeto = "Agregarestados1",
            .texto = "A&gregar estados ...",
            .menu = MenuAnalisis::Analisis,
            .palabra = "lump",
            .ayuda = "Si los grupos de estados G (\"1 2 | 3 4\") se pueden agregar, y la cadena agregada",
            .parametros = {P::Particion},
            .dialogo = Dialogo::CajaDeTexto,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Fracciones,
            .sinRespuesta = SinEtapas,
            .ejecutar = ComandoAgregacion,
        },
        {
            .objeto = "Simulartrayectorias1",
            .texto = "&Simular trayectorias...",
            .menu = MenuAnalisis::Analisis,
            .palabra = "simulate",
            .ayuda = "Trayectorias simuladas de N pasos desde D, con sus frecuencias junto a las exactas",
            .parametros = {P::DistribucionInicial, P::Pasos},
            .opciones =
                {
                    {"--runs", "R", "número de trayectorias (por omisión, 10)"},
                    {"--seed", "S", "semilla del generador mt19937_64 (por omisión, 5489)"},
                    {"--stop-absorbed", nullptr, "para cada trayectoria al entrar en un estado absorbente"},
                },
            .dialogo = Dialogo::Simulacion,
            .requisito = Requisito::Ninguno,
            .validacion = V::Estocastica,
            .exacta = F::Ninguna,
            .sinRespuesta = SinInicioOPasos,
            .ejecutar = ComandoSimulacion,
        },
    };
    // The vector is const and lives until the program ends, so pointers to its entries, like those
    // BuscarPorPalabra returns, can be kept.
    return tabla;
}

// The form for a single command. Its chains last only for this call, so each call converts the
// cells again; a run of several commands over one sheet does better to keep a CadenasDeHoja and
// use the other overload.
Salida EjecutarEntrada(const EntradaAnalisis& entrada, Analisis& analisis, const Hoja& hoja,
                       const std::vector<std::string>& valores, std::optional<bool> irreductible)
{
    // Taking the separator from the same analisis meets the condition the other overload sets for
    // its chains.
    CadenasDeHoja cadenas(hoja, analisis.separador());
    return EjecutarEntrada(entrada, analisis, cadenas, valores, irreductible);
}

// The pointer leads into this object, so it is valid only while the object lives. Commands with
// the same check get the same Cadena, and a change made through the pointer is seen by the next
// one.
Cadena* CadenasDeHoja::Leer(Validacion validacion, std::string& mensaje)
{
    // One slot per check, because the same sheet may pass one and fail the other. Every value
    // other than Estocastica lands in sumaFilas_, so a further kind of check would need a slot of
    // its own to avoid being given the wrong chain.
    Lectura& l = validacion == Validacion::Estocastica ? estocastica_ : sumaFilas_;
    if (!l.hecha) {
        l.cadena = Cadena::Leer(hoja_, separador_, validacion, l.mensaje);
        // Set only after Cadena::Leer returns. If a cell raises an error, the slot stays unread
        // and the next call tries again and raises it again; marking it earlier would turn that
        // second call into a null with no proper message.
        l.hecha = true;
    }
    // Copied on every call, not just the first, so a later command that meets a stored failure can
    // still report which row was wrong.
    mensaje = l.mensaje;
    return l.cadena ? &*l.cadena : nullptr;
}

// The order matters: empty answer, then sheet, then routine. An error in the sheet is therefore
// not reported to someone who left the dialog blank.
Salida EjecutarEntrada(const EntradaAnalisis& entrada, Analisis& analisis, CadenasDeHoja& cadenas,
                       const std::vector<std::string>& valores, std::optional<bool> irreductible)
{
    // A null sinRespuesta means every answer is run, so the pointer is tested before the call. The
    // default Salida is the silent ending.
    if (entrada.sinRespuesta && entrada.sinRespuesta(valores))
        return {};
    Salida salida;
    // The message is written straight into salida, which is returned only when the reading fails.
    // On success this object is dropped and the routine's own Salida is the result.
    Cadena* cadena = cadenas.Leer(entrada.validacion, salida.mensaje);
    if (!cadena) {
        salida.estado = Salida::Estado::ValidacionFallida;
        return salida;
    }
    // Assigned on every run, even when empty, because the chain may be a stored one that still
    // holds the value of an earlier command. Without this, a true passed once would remain for a
    // later call that knows nothing about the classification.
    cadena->irreductible = irreductible;
    // The values go on in the order received, parameters first and then options. For "simulate"
    // that is the start, the steps, the runs, the seed and the stop flag.
    return entrada.ejecutar(*cadena, analisis.ContextoCon(valores));
}

const EntradaAnalisis* BuscarPorPalabra(const std::string& palabra)
{
    // The comparison is between texts, since palabra is a std::string, and it is exact: "Steady"
    // or "stead" does not find "steady". If two entries had the same word, the later one could not
    // be reached from here.
    for (const EntradaAnalisis& entrada : TablaAnalisis())
        if (palabra == entrada.palabra)
            return &entrada;
    // An unknown word is an ordinary result and raises no error, so the caller must check for null
    // before using the entry.
    return nullptr;
}

} // namespace quenfor
