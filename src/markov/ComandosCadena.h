// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "markov/Analisis.h"
#include "markov/Cadena.h"

namespace quenfor {

// The chain's analyses (the "Análisis" menu) as commands of the table. They
// take a chain checked as probabilities (Validacion::Estocastica) and read
// its structure, its exact fractions and its states' names from it.
// Conversion and input errors are thrown, and then nothing is appended.
// With the context's exact option on, the lines add exact fractions, or a
// note when they cannot be given; the classes need none.
Salida ComandoEstructura(const Cadena& cadena, const Contexto& contexto);
Salida ComandoEstacionarias(const Cadena& cadena, const Contexto& contexto);
Salida ComandoAbsorcion(const Cadena& cadena, const Contexto& contexto);
Salida ComandoVarianzaPasada(const Cadena& cadena, const Contexto& contexto);

// valores: the initial distribution and the steps. The distribution is one
// text in the script writer's form (see LeerDistribucionTexto), or m texts,
// one probability per state, as the window's dialog gives them.
Salida ComandoEvolucion(const Cadena& cadena, const Contexto& contexto);

// valores: the set of states, one text (see LeerConjuntoEstados).
Salida ComandoAlcanzar(const Cadena& cadena, const Contexto& contexto);
Salida ComandoReversibilidad(const Cadena& cadena, const Contexto& contexto);
// valores: the costs, one text (see PartesCostes), then the discount factor
// (see LeerDescuento), when not empty.
Salida ComandoCostes(const Cadena& cadena, const Contexto& contexto);
// valores: the start (one text, as the evolution's) and the steps, then the
// runs, the seed and the stop flag, each empty for its default (see the
// table's options). Its numbers are drawn: they have no fractions.
Salida ComandoSimulacion(const Cadena& cadena, const Contexto& contexto);
// Eigenvalues have no exact form: they are roots, not fractions.
Salida ComandoAutovalores(const Cadena& cadena, const Contexto& contexto);

// valores: the partition, one text (see LeerParticion).
Salida ComandoAgregacion(const Cadena& cadena, const Contexto& contexto);

// The closed classes' states, in the structure's order.
std::vector<std::vector<int>> Cerradas(const Estructura& e);

} // namespace quenfor
