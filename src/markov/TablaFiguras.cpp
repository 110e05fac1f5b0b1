// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaFiguras.h"

namespace quenfor {

// Holds the pictures' names and texts as one constant list, so that code offering them in a menu
// or on a command line reads the same entries. The list is built on the first call, and later
// calls hand back the same object by const reference. Its order is part of the result, because
// callers walk it as it stands.
const std::vector<EntradaFigura>& TablaFiguras()
{
    // A static inside the function is built on first use, so another static's initialiser may call
    // this too; since C++11, concurrent first calls wait for one construction. Designated
    // initialisers must follow the order of EntradaFigura's fields. The letters after & are D, I,
    // P, S, A and R, all different; a new entry needs a free one to keep its accelerator
    // unambiguous. Blanks that open the continuation lines of `ayuda` are part of the printed text
    // and set its indent.
    static const std::vector<EntradaFigura> figuras = {
        {
            .tipo = TipoFigura::Diagrama,
            .objeto = "VerDiagrama",
            .texto = "&Diagrama de transiciones",
            .titulo = "Diagrama de transiciones",
            .nombre = "Diagrama",
            .palabra = "diagram",
            .marcadores = {"FICHERO"},
            .ayuda = "Diagrama de transiciones, en FICHERO (.svg, .png o .pdf)",
        },
        {
            .tipo = TipoFigura::Distribucion,
            .objeto = "VerDistribucion",
            .texto = "D&istribución a lo largo del tiempo",
            .titulo = "Distribución a lo largo del tiempo",
            .nombre = "Distribucion",
            .palabra = "plot-distribution",
            .marcadores = {"INICIO", "N", "FICHERO"},
            .ayuda = "Distribución tras 0 … N pasos desde INICIO (un estado, o\n"
                     "                         una probabilidad por estado: \"1/2 1/4 1/4\"), en FICHERO",
        },
        {
            .tipo = TipoFigura::PasoN,
            .objeto = "VerPasoN",
            .texto = "&Probabilidad de ir de i a j según n",
            .titulo = "Probabilidad de ir de i a j según n",
            .nombre = "PasoN",
            .palabra = "plot-prob",
            .marcadores = {"I", "J", "N", "FICHERO"},
            .ayuda = "Probabilidad de ir de eI a eJ en 1 … N pasos, en FICHERO",
        },
        {
            .tipo = TipoFigura::PrimeraPasada,
            .objeto = "VerPrimeraPasada",
            .texto = "Probabilidad de primera pasada de i a j &según n",
            .titulo = "Probabilidad de primera pasada de i a j según n",
            .nombre = "PrimeraPasada",
            .palabra = "plot-first-passage",
            .marcadores = {"I", "J", "N", "FICHERO"},
            .ayuda = "Probabilidad de primera pasada de eI a eJ en 1 … N pasos,\n"
                     "                         en FICHERO",
        },
        {
            .tipo = TipoFigura::Autovalores,
            .objeto = "VerAutovalores",
            .texto = "&Autovalores en el disco unidad",
            .titulo = "Autovalores en el disco unidad",
            .nombre = "Autovalores",
            .palabra = "plot-eigen",
            .marcadores = {"FICHERO"},
            .ayuda = "Autovalores de P en el disco unidad, en FICHERO",
        },
        {
            .tipo = TipoFigura::Parametro,
            .objeto = "VerParametro",
            .texto = "Respuesta según un pa&rámetro",
            .titulo = "Respuesta según un parámetro",
            .nombre = "Parametro",
            .palabra = "plot-parameter",
            .marcadores = {"ORDEN", "RESPUESTA", "PARAMETRO", "FICHERO"},
            .ayuda = "Respuesta número RESPUESTA (1, 2…) de ORDEN (steady,\n"
                     "                         stationary, absorption o mean-times) según el\n"
                     "                         parámetro PARAMETRO, de 0 a 1, en FICHERO; los demás\n"
                     "                         parámetros, en --set q=1/3; no hace falta --parameters",
        },
    };
    // The vector is const and lives until the program ends, so references and pointers to its
    // entries stay valid between calls.
    return figuras;
}

} // namespace quenfor
