// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Analisis.h"

#include "problem/Errors.h"

namespace quenfor {

Analisis::Analisis(char separador) : m_(std::make_unique<Matrices>()), separador_(separador) {}

void Analisis::ComprobarCancelar() const
{
    if (cancelar_ && cancelar_->load(std::memory_order_relaxed))
        throw ECancelado();
}

} // namespace quenfor

// Temporary until the analyses land.
namespace quenfor {
Salida Analisis::ComandoClasificacion(const Hoja&) { throw Error("sin implementar"); }
Salida Analisis::ComandoEstadoEstable(const Hoja&) { throw Error("sin implementar"); }
Salida Analisis::ComandoProbNPasos(const Hoja&, const std::string&, const std::string&, const std::string&) { throw Error("sin implementar"); }
Salida Analisis::ComandoMatrizNEtapas(const Hoja&, const std::string&) { throw Error("sin implementar"); }
Salida Analisis::ComandoPrimeraPasada(const Hoja&, const std::string&, const std::string&, const std::string&) { throw Error("sin implementar"); }
Salida Analisis::ComandoTiemposPrimeraPasada(const Hoja&) { throw Error("sin implementar"); }
}
