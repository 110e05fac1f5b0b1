// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "figuras/FigurasCadena.h"

#include "base/Errors.h"
#include "markov/Estacionaria.h"
#include "markov/Evolucion.h"
#include "problem/Conversion.h"

#include <cmath>

namespace quenfor {

namespace {

// The sheet as probabilities, or the reason it cannot be drawn.
std::unique_ptr<Matriz100> MatrizDibujable(const Hoja& hoja, char separador)
{
    if (!hoja.MatrizCompleta())
        throw EEntradaNoValida("Hay celdas vacías: rellénelas todas para ver el dibujo");
    auto p = std::make_unique<Matriz100>();
    std::string mensaje;
    if (!ValidarEstocastica(hoja, *p, separador, mensaje))
        throw EEntradaNoValida(mensaje);
    return p;
}

int LeerEstado(const std::string& texto, int m, const char* papel)
{
    const int estado = StrToInt(texto);
    if (estado < 1 || estado > m)
        throw EEntradaNoValida(std::string("El estado ") + papel + " " + std::to_string(estado) +
                               " no existe: los estados van de 1 a " + std::to_string(m));
    return estado - 1;
}

int LeerPasos(const std::string& texto)
{
    const int n = StrToInt(texto);
    if (n < 1 || n > kMaxPasosEvolucion)
        throw EEntradaNoValida("El número de pasos debe estar entre 1 y " + std::to_string(kMaxPasosEvolucion));
    return n;
}

std::string Etiqueta(const Hoja& hoja, int estado) { return hoja.Celda(0, estado + 1); }

struct Trayecto {
    std::unique_ptr<Matriz100> p;
    int m, i, j, n;
};

Trayecto LeerTrayecto(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                      const std::string& pasos)
{
    Trayecto t{MatrizDibujable(hoja, separador), hoja.Estados(), 0, 0, 0};
    t.i = LeerEstado(ei, t.m, "de origen");
    t.j = LeerEstado(ej, t.m, "de destino");
    t.n = LeerPasos(pasos);
    return t;
}

} // namespace

void PonerEstructura(DatosDiagrama& datos, const Estructura& estructura)
{
    datos.clases.clear();
    for (const ClaseComunicante& clase : estructura.clases)
        datos.clases.push_back({clase.estados, clase.cerrada, clase.periodo});
    datos.absorbentes = estructura.absorbentes;
}

std::unique_ptr<Diagrama> DiagramaDeHoja(const Hoja& hoja, char separador, const OpcionesDiagrama& opciones)
{
    const auto p = MatrizDibujable(hoja, separador);
    DatosDiagrama datos = DatosDeHoja(hoja, *p);
    PonerEstructura(datos, AnalizarEstructura(*p, hoja.Estados()));
    OpcionesDiagrama conSeparador = opciones;
    conSeparador.separador = separador;
    return std::make_unique<Diagrama>(datos, conSeparador);
}

DatosGrafica GraficaDistribucionDeHoja(const Hoja& hoja, char separador, const std::string& inicial,
                                       const std::string& pasos)
{
    const auto p = MatrizDibujable(hoja, separador);
    const int m = hoja.Estados();
    const std::vector<double> inicio = LeerDistribucionTexto(inicial, m, separador);
    const int n = LeerPasos(pasos);
    const Tabla2D evolucion = Evolucion(*p, m, inicio, n);

    // What the distribution settles to, or oscillates around when a class is
    // periodic: the long-run fractions of time, weighted by the start.
    const Estructura e = AnalizarEstructura(*p, m);
    const Estacionarias est = CalcularEstacionarias(*p, e);
    std::vector<double> limite(static_cast<std::size_t>(m), 0.0);
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            limite[j] += inicio[k] * est.limite(k, j);

    std::vector<std::string> etiquetas;
    for (int k = 0; k < m; ++k)
        etiquetas.push_back(Etiqueta(hoja, k));
    std::vector<std::vector<double>> filas(static_cast<std::size_t>(n) + 1);
    for (int t = 0; t <= n; ++t)
        filas[t].assign(evolucion.v.begin() + static_cast<std::ptrdiff_t>(t) * m,
                        evolucion.v.begin() + static_cast<std::ptrdiff_t>(t + 1) * m);
    DatosGrafica datos = GraficaDistribucion(etiquetas, filas, limite);
    datos.separador = separador;
    return datos;
}

DatosGrafica GraficaPasoNDeHoja(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                                const std::string& pasos)
{
    const Trayecto t = LeerTrayecto(hoja, separador, ei, ej, pasos);
    const Matriz100& P = *t.p;
    // Row i of P^n, one product by P per step.
    std::vector<long double> fila(static_cast<std::size_t>(t.m), 0.0L), siguiente(fila.size());
    fila[t.i] = 1;
    std::vector<double> valores;
    for (int paso = 1; paso <= t.n; ++paso) {
        std::fill(siguiente.begin(), siguiente.end(), 0.0L);
        for (int k = 0; k < t.m; ++k)
            if (fila[k] != 0)
                for (int j = 0; j < t.m; ++j)
                    siguiente[j] += fila[k] * static_cast<long double>(P[k][j]);
        fila.swap(siguiente);
        valores.push_back(static_cast<double>(fila[t.j]));
    }
    const Estructura e = AnalizarEstructura(P, t.m);
    const double limite = e.filaConverge[t.i] ? CalcularEstacionarias(P, e).limite(t.i, t.j) : std::nan("");
    DatosGrafica datos = GraficaPasoN(Etiqueta(hoja, t.i), Etiqueta(hoja, t.j), valores, limite);
    datos.separador = separador;
    return datos;
}

DatosGrafica GraficaPrimeraPasadaDeHoja(const Hoja& hoja, char separador, const std::string& ei, const std::string& ej,
                                        const std::string& pasos)
{
    const Trayecto t = LeerTrayecto(hoja, separador, ei, ej, pasos);
    const Matriz100& P = *t.p;
    // The probability of being in each state after each step without having
    // been in j yet; f_ij(n) is what of it moves to j at step n.
    std::vector<long double> fuera(static_cast<std::size_t>(t.m), 0.0L), siguiente(fuera.size());
    fuera[t.i] = 1;
    std::vector<double> valores;
    for (int paso = 1; paso <= t.n; ++paso) {
        std::fill(siguiente.begin(), siguiente.end(), 0.0L);
        for (int k = 0; k < t.m; ++k)
            if (fuera[k] != 0)
                for (int j = 0; j < t.m; ++j)
                    siguiente[j] += fuera[k] * static_cast<long double>(P[k][j]);
        valores.push_back(static_cast<double>(siguiente[t.j]));
        siguiente[t.j] = 0;
        fuera.swap(siguiente);
    }
    DatosGrafica datos = GraficaPrimeraPasada(Etiqueta(hoja, t.i), Etiqueta(hoja, t.j), valores);
    datos.separador = separador;
    return datos;
}

} // namespace quenfor
