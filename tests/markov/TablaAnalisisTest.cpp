// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaAnalisis.h"

#include "markov/ComandosCadena.h"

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
        case Dialogo::Distribucion:
            EXPECT_EQ(e.parametros, (std::vector<Parametro>{Parametro::DistribucionInicial, Parametro::Pasos}))
                << e.objeto;
            break;
        }
    }
    EXPECT_EQ(BuscarPorPalabra("mean-time"), nullptr);
    EXPECT_EQ(BuscarPorPalabra(""), nullptr);
}

// The chain's analyses come after the six of "Resolver", in their own menu
// and in this order, and run with the separator the analyses were given.
TEST(TablaAnalisisTest, AnalisisDeLaCadenaEnSuMenu)
{
    const std::vector<std::string> esperadas = {"structure", "stationary", "absorption", "fpt-variance",
                                                "distribution"};
    std::vector<std::string> palabras;
    bool resolverTerminado = false;
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        if (e.menu == MenuAnalisis::Resolver) {
            EXPECT_FALSE(resolverTerminado) << e.palabra;
            continue;
        }
        resolverTerminado = true;
        palabras.push_back(e.palabra);
        // A complete sheet is all they need: the chain's kind is their answer.
        EXPECT_EQ(e.requisito, Requisito::Ninguno) << e.palabra;
    }
    EXPECT_EQ(palabras, esperadas);

    Hoja hoja;
    hoja.Redimensionar(2);
    const char* celdas[2][2] = {{"0,5", "0,5"}, {"1/4", "3/4"}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            hoja.PonerCelda(j + 1, i + 1, celdas[i][j]);
    Analisis coma(',');
    const std::vector<std::pair<std::string, Salida>> casos = {
        {"structure", ComandoEstructura(hoja, ',')},
        {"stationary", ComandoEstacionarias(hoja, ',')},
        {"absorption", ComandoAbsorcion(hoja, ',')},
        {"fpt-variance", ComandoVarianzaPasada(hoja, ',')},
        {"distribution", ComandoEvolucion(hoja, ',', "2", "3")},
    };
    for (const auto& [palabra, esperada] : casos) {
        const EntradaAnalisis* e = BuscarPorPalabra(palabra);
        ASSERT_NE(e, nullptr) << palabra;
        const std::vector<std::string> valores =
            e->parametros.empty() ? std::vector<std::string>{} : std::vector<std::string>{"2", "3"};
        const Salida salida = e->ejecutar(coma, hoja, valores);
        EXPECT_EQ(salida.estado, Salida::Estado::Hecho) << palabra << salida.mensaje;
        EXPECT_EQ(salida.lineas, esperada.lineas) << palabra;
    }
}

// The distribution's entry takes one text and the steps (the batch tool, or
// the dialog's starting state), or one cell per state and the steps.
TEST(TablaAnalisisTest, EvolucionDesdeUnTextoODesdeLasCeldas)
{
    Hoja hoja;
    hoja.Redimensionar(3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            hoja.PonerCelda(j, i, j == i % 3 + 1 ? "1" : "0");
    Analisis punto('.');
    const EntradaAnalisis& e = *BuscarPorPalabra("distribution");
    const auto lineas = [&](const std::vector<std::string>& valores) {
        return e.ejecutar(punto, hoja, valores).lineas;
    };
    EXPECT_EQ(lineas({"1/2 1/4;1/4", "2"}),
              ComandoEvolucion(hoja, '.', std::vector<std::string>{"1/2", "1/4", "1/4"}, "2").lineas);
    EXPECT_EQ(lineas({"1/2", "1/4", "1/4", "2"}), lineas({"1/2 1/4;1/4", "2"}));
    EXPECT_EQ(lineas({"3", "2"}), ComandoEvolucion(hoja, '.', "3", "2").lineas);
    EXPECT_NE(lineas({"3", "2"}), lineas({"0", "0", "1", "2"})) << "a start on one state is named as such";
    EXPECT_EQ(e.ejecutar(punto, hoja, {"", "2"}).estado, Salida::Estado::Nada);
    EXPECT_EQ(e.ejecutar(punto, hoja, {}).estado, Salida::Estado::Nada);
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
