// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "cli/OrdenesFigura.h"

#include "figuras/FigurasCadena.h"
#include "graficos/Figura.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace quenfor {

namespace {

// Fonts and painting need an application object. It is made once, on first
// use, and never destroyed: the tool ends right after its commands, and a
// QGuiApplication torn down among static destructors may crash.
void AsegurarAplicacion()
{
    if (QGuiApplication::instance())
        return;
    // The pictures only go to files, so no display is ever needed: the
    // offscreen platform draws them the same with or without one, and a
    // stale or unreachable display cannot stop the tool.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes on its own setup (a missing runtime folder and the like)
    // are not the user's business; this stream is for the tool's messages.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(texto));
    });
    static int argc = 1;
    static char nombre[] = "quenfor-cli";
    static char* argv[] = {nombre, nullptr};
    new QGuiApplication(argc, argv);
}

void Guardar(const Figura& figura, const std::string& archivo, const char* titulo)
{
    GuardarFigura(figura, QFile::decodeName(QByteArray::fromStdString(archivo)), QString::fromUtf8(titulo));
}

} // namespace

const std::vector<OrdenArchivo>& OrdenesFigura()
{
    using V = std::vector<std::string>;
    static const std::vector<OrdenArchivo> ordenes = {
        {
            .palabra = "diagram",
            .marcadores = {"FICHERO"},
            .ayuda = "Diagrama de transiciones, en FICHERO (.svg, .png o .pdf)",
            .ejecutar =
                [](const Hoja& h, char s, const V& v) {
                    AsegurarAplicacion();
                    Guardar(*DiagramaDeHoja(h, s), v[0], "Diagrama de transiciones");
                },
        },
        {
            .palabra = "plot-distribution",
            .marcadores = {"INICIO", "N", "FICHERO"},
            .ayuda = "Distribución tras 0 … N pasos desde INICIO (un estado, o\n"
                     "                         una probabilidad por estado: \"1/2 1/4 1/4\"), en FICHERO",
            .ejecutar =
                [](const Hoja& h, char s, const V& v) {
                    AsegurarAplicacion();
                    Guardar(Grafica(GraficaDistribucionDeHoja(h, s, v[0], v[1])), v[2],
                            "Distribución después de n pasos");
                },
        },
        {
            .palabra = "plot-prob",
            .marcadores = {"I", "J", "N", "FICHERO"},
            .ayuda = "Probabilidad de ir de eI a eJ en 1 … N pasos, en FICHERO",
            .ejecutar =
                [](const Hoja& h, char s, const V& v) {
                    AsegurarAplicacion();
                    Guardar(Grafica(GraficaPasoNDeHoja(h, s, v[0], v[1], v[2])), v[3], "Probabilidad de ir de i a j");
                },
        },
        {
            .palabra = "plot-first-passage",
            .marcadores = {"I", "J", "N", "FICHERO"},
            .ayuda = "Probabilidad de primera pasada de eI a eJ en 1 … N pasos,\n"
                     "                         en FICHERO",
            .ejecutar =
                [](const Hoja& h, char s, const V& v) {
                    AsegurarAplicacion();
                    Guardar(Grafica(GraficaPrimeraPasadaDeHoja(h, s, v[0], v[1], v[2])), v[3],
                            "Probabilidad de primera pasada");
                },
        },
    };
    return ordenes;
}

} // namespace quenfor
