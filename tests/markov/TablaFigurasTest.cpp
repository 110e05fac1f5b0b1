// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/TablaFiguras.h"

#include "markov/TablaAnalisis.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace quenfor {
namespace {

// The batch tool reads a picture's word where an analysis's could stand, and
// the window finds the menu's actions and the docks by name: a word or name
// taken twice would hide a command or an item.
TEST(TablaFigurasTest, PalabrasYNombresQueNoChocanConLosAnalisis)
{
    std::set<std::string> palabras, objetos, nombres, titulos;
    for (const EntradaAnalisis& e : TablaAnalisis()) {
        palabras.insert(e.palabra);
        objetos.insert(e.objeto);
    }
    for (const EntradaFigura& f : TablaFiguras()) {
        EXPECT_TRUE(palabras.insert(f.palabra).second) << f.palabra;
        EXPECT_EQ(BuscarPorPalabra(f.palabra), nullptr) << f.palabra;
        EXPECT_TRUE(objetos.insert(f.objeto).second) << f.objeto;
        EXPECT_TRUE(nombres.insert(f.nombre).second) << f.nombre;
        EXPECT_TRUE(titulos.insert(f.titulo).second) << f.titulo;
    }
}

// Each kind's drawing reads its parameters by position, the file's name
// last, and the window keeps one set of controls per kind; the "&Ver"
// menu's accelerators each pick one item.
TEST(TablaFigurasTest, ParametrosDeCadaTipoYAtajosDistintos)
{
    std::set<char> atajos;
    std::set<TipoFigura> tipos;
    for (const EntradaFigura& f : TablaFiguras()) {
        EXPECT_TRUE(tipos.insert(f.tipo).second) << f.palabra;
        std::vector<std::string> marcadores(f.marcadores.begin(), f.marcadores.end());
        switch (f.tipo) {
        case TipoFigura::Diagrama:
        case TipoFigura::Autovalores:
            EXPECT_EQ(marcadores, (std::vector<std::string>{"FICHERO"}));
            break;
        case TipoFigura::Distribucion:
            EXPECT_EQ(marcadores, (std::vector<std::string>{"INICIO", "N", "FICHERO"}));
            break;
        case TipoFigura::PasoN:
        case TipoFigura::PrimeraPasada:
            EXPECT_EQ(marcadores, (std::vector<std::string>{"I", "J", "N", "FICHERO"})) << f.palabra;
            break;
        case TipoFigura::Parametro:
            EXPECT_EQ(marcadores, (std::vector<std::string>{"ORDEN", "RESPUESTA", "PARAMETRO", "FICHERO"}));
            break;
        }
        const std::string texto = f.texto;
        const std::size_t amp = texto.find('&');
        ASSERT_NE(amp, std::string::npos) << texto;
        ASSERT_LT(amp + 1, texto.size()) << texto;
        EXPECT_EQ(texto.find('&', amp + 1), std::string::npos) << texto;
        EXPECT_TRUE(atajos.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(texto[amp + 1])))).second)
            << texto;
    }
}

} // namespace
} // namespace quenfor
