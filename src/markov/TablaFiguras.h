// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The pictures as data, beside the analyses: one entry per picture holds
// what the window's "&Ver" menu and its dock, and the batch tool's picture
// command, need to offer it. The drawing itself needs Qt, so it is not here:
// the window and the drawing program pick it by the entry's kind. A new
// picture is one entry here, its drawing in both, and its tests.

#include <vector>

namespace quenfor {

// What a picture shows; each has its own drawing and its own controls.
enum class TipoFigura {
    Diagrama,      // the chain's transition diagram
    Distribucion,  // the distribution after 0 … n steps
    PasoN,         // p_ij(n) over n
    PrimeraPasada, // f_ij(n) over n
    Autovalores,   // the eigenvalues of P in the unit disc
    Parametro,     // one answer in formulas over one parameter in (0, 1)
};

struct EntradaFigura {
    TipoFigura tipo;
    const char* objeto; // the "&Ver" menu action's objectName
    const char* texto;  // the menu item's text, with its & accelerator
    // The dock's caption; `nombre` ends the objectNames of the dock and its
    // widgets ("DockDiagrama", "VistaDiagrama").
    const char* titulo;
    const char* nombre;
    const char* palabra; // the batch tool's command word
    // The command's parameters in the usage text, the file's name last.
    std::vector<const char*> marcadores;
    const char* ayuda; // the batch tool's description, wrapped as the usage text shows it
};

// Every picture, in the order of the "&Ver" menu and of the usage text.
const std::vector<EntradaFigura>& TablaFiguras();

} // namespace quenfor
