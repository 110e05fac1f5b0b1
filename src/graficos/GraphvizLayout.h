// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quenfor {

// A number as Graphviz reads it: six decimals after a point, whatever the
// locale.
std::string GraphvizNumber(double value);

// A box Graphviz keeps free for a text it cannot measure: the text it sizes
// and the font size it sizes it in. No text means no label.
struct GraphvizLabel {
    std::string text;
    std::string fontSize;
};

// A graph for Graphviz to lay out: nodes are fixed circles, edges and
// clusters are named by their index in these lists, never by a name Graphviz
// gives back.
struct GraphvizGraph {
    enum class Engine {
        Dot,
        Neato
    };
    struct Edge {
        int from = 0;
        int to = 0;
        GraphvizLabel label;
    };
    struct Cluster {
        std::vector<int> nodes; // non-empty, and no node in two clusters
        GraphvizLabel label;
    };

    Engine engine = Engine::Dot;
    std::vector<double> diameters; // one per node, points
    std::vector<Edge> edges;
    std::vector<Cluster> clusters;
    // Graph, edge and label attributes, set before the layout (name, value).
    std::vector<std::pair<std::string, std::string>> graphAttributes;
    std::vector<std::pair<std::string, std::string>> edgeAttributes;
};

// What the layout gives back, in points with y pointing down and the origin
// at the top-left corner of Graphviz's bounding box; the lists run as the
// graph's. Graphviz writes its results with five significant digits.
struct GraphvizLayout {
    struct Edge {
        std::vector<QPointF> spline;     // 1 + 3k points of a cubic Bézier; empty when not routed
        std::optional<QPointF> arrowTip; // where the arrowhead ends, when Graphviz draws one
        std::optional<QPointF> label;    // the label's centre
    };
    struct Cluster {
        QRectF box;
        std::optional<QPointF> label;
    };

    double width = 0;
    double height = 0;
    std::vector<QPointF> nodes; // centres
    std::vector<Edge> edges;
    std::vector<Cluster> clusters;
};

// Lays `graph` out with the engine linked into the program. Throws Error when
// Graphviz fails.
GraphvizLayout LayOut(const GraphvizGraph& graph);

} // namespace quenfor
