// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Cadena.h"

#include "problem/NombresEstados.h"
#include "problem/Validacion.h"

namespace quenfor {

std::optional<Cadena> Cadena::Leer(const Hoja& hoja, char separador, Validacion validacion, std::string& mensaje)
{
    Cadena c;
    c.m_ = hoja.Estados();
    c.separador_ = separador;
    c.p_ = std::make_unique<Matriz100>();
    // This fills p_ as well as checking it, so the texts and names are read only for a sheet that
    // passed.
    const bool valida = validacion == Validacion::Estocastica ? ValidarEstocastica(hoja, *c.p_, separador, mensaje)
                                                              : ValidarMatriz(hoja, *c.p_, separador, mensaje);
    if (!valida)
        return std::nullopt;
    // Row by row, the order Texto indexes. Celda takes the column first and counts from 1: with 3
    // states, Celda(2, 1) lands at index 1, which is Texto(0, 1).
    c.textos_.reserve(static_cast<std::size_t>(c.m_) * c.m_);
    for (int i = 1; i <= c.m_; ++i)
        for (int j = 1; j <= c.m_; ++j)
            c.textos_.push_back(hoja.Celda(j, i));
    // The row headers name the states; the column headers are kept in step
    // with them by whoever writes names, so they are not read again.
    c.nombres_ = NombresEstados(hoja);
    return c;
}

// A moved-from chain has a null p_, so P() and estructura() must not be called on it.
Cadena::Cadena(Cadena&&) noexcept = default;
Cadena& Cadena::operator=(Cadena&&) noexcept = default;
Cadena::~Cadena() = default;

const MatrizQ& Cadena::Exacta() const
{
    if (!exacta_) {
        auto q = std::make_unique<MatrizQ>(m_, m_);
        for (int i = 0; i < m_; ++i)
            for (int j = 0; j < m_; ++j)
                (*q)(i, j) = LeerCeldaExacta(Texto(i, j), separador_);
        // Stored only once every cell has converted; if one throws, exacta_ stays null and the
        // next call starts over.
        exacta_ = std::move(q);
    }
    return *exacta_;
}

const Estructura& Cadena::estructura() const
{
    if (!estructura_)
        estructura_ = std::make_unique<Estructura>(AnalizarEstructura(*p_, m_));
    return *estructura_;
}

std::string ProbabilidadDe(const Cadena& cadena, int i)
{
    const std::string& nombre = cadena.Nombre(i);
    // Compared with this state's own default: state 0 named "e2" gives "p(e2)", never "p2".
    return nombre == NombrePorOmision(i + 1) ? "p" + std::to_string(i + 1) : "p(" + nombre + ")";
}

std::vector<std::string> NombresPorOmision(int m)
{
    std::vector<std::string> n;
    n.reserve(m);
    for (int i = 1; i <= m; ++i)
        n.push_back(NombrePorOmision(i));
    return n;
}

} // namespace quenfor
