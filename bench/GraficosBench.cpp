// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The pictures: a diagram laid out and drawn, a plot drawn, each into an
// image as the window's view draws it.
#include "figuras/FigurasCadena.h"
#include "graficos/Diagrama.h"
#include "graficos/Grafica.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace quenfor {
namespace {

// An example's diagram input, its states in one closed class as the
// classification finds them in every chain measured here.
DatosDiagrama Ejemplo(const std::string& fichero)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + fichero, hoja);
    Matriz100 P{};
    std::string mensaje;
    if (!ValidarMatriz(hoja, P, '.', mensaje))
        throw std::runtime_error(fichero + ": " + mensaje);
    DatosDiagrama datos = DatosDeHoja(hoja, P);
    ClaseDiagrama todos;
    todos.cerrada = true;
    for (int i = 0; i < hoja.Estados(); ++i)
        todos.estados.push_back(i);
    datos.clases.push_back(todos);
    return datos;
}

void Dibujar(const Figura& figura, benchmark::State& state)
{
    QImage imagen = ImagenDe(figura, 1.0);
    benchmark::DoNotOptimize(imagen.constBits());
    state.counters["ancho"] = imagen.width();
}

void BM_Diagrama(benchmark::State& state, const std::string& fichero, int maximoPorEstado)
{
    const DatosDiagrama datos = Ejemplo(fichero);
    OpcionesDiagrama opciones;
    opciones.maximoPorEstado = maximoPorEstado;
    for (auto _ : state) {
        const Diagrama diagrama(datos, opciones);
        Dibujar(diagrama, state);
    }
}
BENCHMARK_CAPTURE(BM_Diagrama, paseo10, std::string("paseo10.pcm"), 0)->Unit(benchmark::kMillisecond);
// The worst 10-state chain for dot: every one of its 100 arrows shown.
void BM_DiagramaLleno10(benchmark::State& state)
{
    DatosDiagrama datos;
    datos.clases.push_back({{}, true, 1});
    for (int i = 0; i < 10; ++i) {
        datos.etiquetas.push_back("e" + std::to_string(i + 1));
        datos.textos.emplace_back(10, "1/10");
        datos.P.emplace_back(10, 0.1);
        datos.clases[0].estados.push_back(i);
    }
    for (auto _ : state) {
        const Diagrama diagrama(datos);
        Dibujar(diagrama, state);
    }
}
BENCHMARK(BM_DiagramaLleno10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Diagrama, dispersa100, std::string("dispersa100.pcm"), 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Diagrama, densa100_3, std::string("densa100.pcm"), 3)->Unit(benchmark::kMillisecond);

// The distribution over 1,000 steps of 100 states, each line settling on its
// stationary value.
void BM_Grafica1000x100(benchmark::State& state)
{
    DatosGrafica datos;
    datos.titulo = QStringLiteral("Distribución");
    for (int i = 0; i < 100; ++i) {
        SerieGrafica serie;
        serie.nombre = QStringLiteral("e%1").arg(i + 1);
        serie.estacionario = (i + 1) / 5050.0;
        for (int n = 0; n <= 1000; ++n)
            serie.valores.push_back(serie.estacionario + (i == 0 ? 1 - serie.estacionario : -serie.estacionario) *
                                                             std::pow(0.99, n) * std::cos(0.3 * n * (i % 3)));
        datos.series.push_back(std::move(serie));
    }
    for (auto _ : state) {
        const Grafica grafica(datos);
        Dibujar(grafica, state);
    }
}
BENCHMARK(BM_Grafica1000x100)->Unit(benchmark::kMillisecond);

// What a dock does after a pause in typing: check the sheet, compute, lay
// out and draw. The diagram with the automatic limit on arrows, the plot of
// 1,000 steps from state 1.
Hoja HojaEjemplo(const std::string& fichero)
{
    Hoja hoja;
    LeerProblema(std::string(QUENFOR_EXAMPLES) + "/" + fichero, hoja);
    return hoja;
}

void BM_DiagramaDeHoja(benchmark::State& state, const std::string& fichero)
{
    const Hoja hoja = HojaEjemplo(fichero);
    for (auto _ : state)
        Dibujar(*DiagramaDeHoja(hoja, '.'), state);
}
BENCHMARK_CAPTURE(BM_DiagramaDeHoja, densa100, std::string("densa100.pcm"))->Unit(benchmark::kMillisecond);

void BM_DistribucionDeHoja(benchmark::State& state, const std::string& fichero)
{
    const Hoja hoja = HojaEjemplo(fichero);
    for (auto _ : state)
        Dibujar(Grafica(GraficaDistribucionDeHoja(hoja, '.', "1", "1000")), state);
}
BENCHMARK_CAPTURE(BM_DistribucionDeHoja, densa100, std::string("densa100.pcm"))->Unit(benchmark::kMillisecond);

// A 100-state diagram saved as a file: the same laid-out picture as SVG and
// as PNG (its raster at 2 pixels per point, then the encoding), so the two
// compare without the layout they share.
void BM_FicheroDiagrama(benchmark::State& state, const std::string& fichero, bool png)
{
    const auto diagrama = DiagramaDeHoja(HojaEjemplo(fichero), '.');
    for (auto _ : state) {
        const std::string bytes = png ? BytesPng(*diagrama) : BytesSvg(*diagrama, QStringLiteral("Diagrama"));
        benchmark::DoNotOptimize(bytes.data());
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}
BENCHMARK_CAPTURE(BM_FicheroDiagrama, densa100_svg, std::string("densa100.pcm"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FicheroDiagrama, densa100_png, std::string("densa100.pcm"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FicheroDiagrama, dispersa100_svg, std::string("dispersa100.pcm"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FicheroDiagrama, dispersa100_png, std::string("dispersa100.pcm"), true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quenfor

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
