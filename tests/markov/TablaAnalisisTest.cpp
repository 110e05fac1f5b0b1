// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaAnalisis.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quenfor {
namespace {

// Both programs look entries up by these names, so a repeated one would
// hide an analysis; the window's dialogs fill a fixed set of parameters.
TEST(TablaAnalisisTest, NombresUnicosYDialogosQueCasanConSusParametros)
{
    std::set<std::string> objetos, palabras;
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        EXPECT_TRUE(objetos.insert(e.objeto).second) << e.objeto;
        EXPECT_TRUE(palabras.insert(e.palabra).second) << e.palabra;
        EXPECT_EQ(BuscarPorPalabra(e.palabra), &e);
        EXPECT_NE(e.ejecutar, nullptr) << e.objeto;
        switch (e.dialogo) {
        case Dialogo::Ninguno:
            EXPECT_TRUE(e.parametros.empty()) << e.objeto;
            break;
        case Dialogo::CajaDeTexto:
            EXPECT_EQ(e.parametros.size(), 1u) << e.objeto;
            break;
        case Dialogo::DeIaJ:
        case Dialogo::PrimeraPasada:
            EXPECT_EQ(e.parametros,
                      (std::vector<Parametro>{Parametro::EstadoOrigen, Parametro::EstadoDestino, Parametro::Pasos}))
                << e.objeto;
            break;
        }
    }
    EXPECT_EQ(BuscarPorPalabra("mean-time"), nullptr);
    EXPECT_EQ(BuscarPorPalabra(""), nullptr);
}

TEST(TablaAnalisisTest, RequisitosSegunLaUltimaClasificacion)
{
    struct Caso {
        Requisito requisito;
        std::optional<bool> irreductible;
        bool cumple;
    };
    const Caso casos[] = {
        {Requisito::Ninguno, std::nullopt, true},
        {Requisito::Ninguno, false, true},
        {Requisito::CadenaIrreductible, std::nullopt, false},
        {Requisito::CadenaIrreductible, false, false},
        {Requisito::CadenaIrreductible, true, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cumple(c.requisito, {c.irreductible}), c.cumple)
            << static_cast<int>(c.requisito) << " " << c.irreductible.has_value();
    EXPECT_FALSE(MotivoRechazo(Requisito::CadenaIrreductible).empty());
}

} // namespace
} // namespace quenfor
