// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The chain value: the sheet read and checked once, with its texts, names,
// fractions and structure at hand for every analysis.
#include "markov/Cadena.h"

#include "AyudasPrueba.h"

#include <gtest/gtest.h>

namespace quenfor {
namespace {

TEST(CadenaLecturaTest, CadaValidacionConSuRegla)
{
    const Hoja negativa = HojaDe({{"1.5", "-0.5"}, {"1/2", "1/2"}});
    std::string mensaje;
    const std::optional<Cadena> filas = Cadena::Leer(negativa, '.', Validacion::SumaFilas, mensaje);
    ASSERT_TRUE(filas.has_value()) << mensaje;
    EXPECT_EQ(filas->P()[0][1], -0.5);

    EXPECT_FALSE(Cadena::Leer(negativa, '.', Validacion::Estocastica, mensaje).has_value());
    EXPECT_NE(mensaje.find("de e1 a e2 es negativa (-0.5)"), std::string::npos) << mensaje;

    EXPECT_FALSE(Cadena::Leer(HojaDe({{"0.5", "0.4"}, {"0", "1"}}), '.', Validacion::SumaFilas, mensaje));
    EXPECT_FALSE(mensaje.empty());
    EXPECT_EQ(ErrorDe([&] {
                  Cadena::Leer(HojaDe({{"x", "1"}, {"0", "1"}}), '.', Validacion::SumaFilas, mensaje);
              }),
              "'x' is not a valid floating point value");
}

TEST(CadenaLecturaTest, TextosNombresFraccionesYEstructura)
{
    std::string mensaje;
    const std::optional<Cadena> c = Cadena::Leer(HojaDe({{"0,5", "1/2", "0"}, {"0", "1", "0"}, {"1/3", "1/3", "1/3"}}),
                                                 ',', Validacion::Estocastica, mensaje);
    ASSERT_TRUE(c.has_value()) << mensaje;
    EXPECT_EQ(c->Estados(), 3);
    EXPECT_EQ(c->Texto(0, 0), "0,5");
    EXPECT_EQ(c->Texto(2, 1), "1/3");
    EXPECT_EQ(c->Nombres(), (std::vector<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(c->Nombre(2), "e3");

    // Read once: the same fractions every time they are asked for.
    const MatrizQ& q = c->Exacta();
    EXPECT_EQ(&q, &c->Exacta());
    EXPECT_EQ(q(0, 0), mpq_class(1, 2));
    EXPECT_EQ(q(2, 1), mpq_class(1, 3));

    const Estructura& e = c->estructura();
    EXPECT_EQ(&e, &c->estructura());
    EXPECT_EQ(e.absorbentes, (std::vector<int>{1}));
    EXPECT_EQ(e.transitorios, (std::vector<int>{0, 2}));
}

} // namespace
} // namespace quenfor
