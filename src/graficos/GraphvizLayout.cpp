// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/GraphvizLayout.h"

#include "base/Errors.h"

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <deque>
#include <map>
#include <string_view>

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_neato_layout_LTX_library;
}

namespace quenfor {

namespace {

// The layouts are linked in, so the layout never depends on how the
// system's Graphviz plugins are configured.
const lt_symlist_t kPlugins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_neato_layout_LTX_library", &gvplugin_neato_layout_LTX_library},
    {nullptr, nullptr},
};

constexpr double kPointsPerInch = 72;

char* C(const char* s) { return const_cast<char*>(s); }
char* C(const std::string& s) { return const_cast<char*>(s.c_str()); }

// Object IDs in creation order. Graphviz's own IDs for named objects are
// the addresses of the interned names, and it orders the clusters by ID, so
// the same chain could come out laid out differently from one run to the
// next as the heap's addresses moved.
struct Names {
    std::deque<std::string> names; // a name's ID is 2 (k + 1), k its place here
    std::map<std::string, IDTYPE, std::less<>> ids;
    IDTYPE anonymous = 1; // odd, as Graphviz counts them
};

void* OpenNames(Agraph_t*, Agdisc_t*) { return new Names; }

long MapName(void* state, int, char* name, IDTYPE* id, int create)
{
    Names& n = *static_cast<Names*>(state);
    if (!name) {
        *id = n.anonymous;
        n.anonymous += 2;
        return 1;
    }
    if (const auto found = n.ids.find(std::string_view(name)); found != n.ids.end()) {
        *id = found->second;
        return 1;
    }
    if (!create)
        return 0;
    n.names.emplace_back(name);
    *id = 2 * static_cast<IDTYPE>(n.names.size());
    n.ids.emplace(n.names.back(), *id);
    return 1;
}

long AllocName(void*, int, IDTYPE) { return 0; }
void FreeName(void*, int, IDTYPE) {}

char* PrintName(void* state, int, IDTYPE id)
{
    const Names& n = *static_cast<Names*>(state);
    if (id % 2 != 0 || id == 0 || id / 2 > n.names.size())
        return nullptr;
    return const_cast<char*>(n.names[id / 2 - 1].c_str());
}

void CloseNames(void* state) { delete static_cast<Names*>(state); }
void RegisterName(void*, int, void*) {}

Agiddisc_t kIdDisc = {OpenNames, MapName, AllocName, FreeName, PrintName, CloseNames, RegisterName};
Agdisc_t kDisc = {&AgMemDisc, &kIdDisc, &AgIoDisc};

[[noreturn]] void Fail() { throw Error("No se pudo dibujar el diagrama"); }

// Owns what Graphviz allocates, freed in the order it asks.
struct Session {
    GVC_t* gvc = nullptr;
    Agraph_t* g = nullptr;
    bool laidOut = false;
    ~Session()
    {
        if (laidOut)
            gvFreeLayout(gvc, g);
        if (g)
            agclose(g);
        if (gvc)
            gvFreeContext(gvc);
    }
};

// Switches this thread to the C locale's numbers for its lifetime.
class NumerosC {
public:
    NumerosC()
    {
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        c_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (!c_ && base)
            freelocale(base);
        if (c_)
            antes_ = uselocale(c_);
    }
    ~NumerosC()
    {
        if (c_) {
            uselocale(antes_);
            freelocale(c_);
        }
    }
    NumerosC(const NumerosC&) = delete;
    NumerosC& operator=(const NumerosC&) = delete;

private:
    locale_t c_ = nullptr;
    locale_t antes_ = nullptr;
};

// Graphviz writes its numbers in the C locale; from_chars reads them so
// whatever locale the program runs in. Nothing comes back from a malformed text.
std::vector<double> Numbers(std::string_view text)
{
    std::vector<double> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        double value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || (next < end && *next != ','))
            return {};
        numbers.push_back(value);
        p = next < end ? next + 1 : next;
    }
    return numbers;
}

std::string_view Attribute(void* object, const char* name)
{
    const char* value = agget(object, C(name));
    return value ? std::string_view(value) : std::string_view();
}

// Graphviz's bounding box, with y up.
struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

Box BoxOf(void* object)
{
    const std::vector<double> v = Numbers(Attribute(object, "bb"));
    if (v.size() != 4)
        Fail();
    return {v[0], v[1], v[2], v[3]};
}

std::optional<QPointF> PointOf(void* object, const char* name, const Box& bb)
{
    const std::string_view text = Attribute(object, name);
    if (text.empty())
        return std::nullopt;
    const std::vector<double> v = Numbers(text);
    if (v.size() != 2)
        Fail();
    return QPointF(v[0] - bb.llx, bb.ury - v[1]);
}

// An edge's "pos": "e,x,y" for the arrow's tip, "s,x,y" for its start, then
// the spline's points; ';' starts another spline, of which only the first is
// read.
GraphvizLayout::Edge EdgeOf(Agedge_t* e, const Box& bb)
{
    GraphvizLayout::Edge edge;
    std::string_view pos = Attribute(e, "pos");
    pos = pos.substr(0, pos.find(';'));
    while (!pos.empty()) {
        const std::size_t space = pos.find(' ');
        std::string_view token = pos.substr(0, space);
        pos = space == std::string_view::npos ? std::string_view() : pos.substr(space + 1);
        if (token.empty())
            continue;
        const char kind = token.size() > 2 && token[1] == ',' ? token[0] : 0;
        if (kind)
            token.remove_prefix(2);
        const std::vector<double> v = Numbers(token);
        if (v.size() != 2)
            return {}; // not routed: the caller draws its own arrow
        const QPointF p(v[0] - bb.llx, bb.ury - v[1]);
        if (kind == 'e')
            edge.arrowTip = p;
        else if (kind != 's')
            edge.spline.push_back(p);
    }
    if (edge.spline.size() < 4)
        edge.spline.clear();
    edge.label = PointOf(e, "lp", bb);
    return edge;
}

} // namespace

GraphvizLayout LayOut(const GraphvizGraph& graph)
{
    // Graphviz reads and writes numbers with the C library's locale-bound
    // calls: under a desktop with a decimal comma it would read "0.45" as 0
    // and the circles' sizes as nothing, and arrows would end inside them.
    // The layout runs in the C numeric locale on this thread only.
    const NumerosC numerosC;
    Session s;
    agseterr(AGMAX); // Graphviz's warnings would go to the terminal
    s.gvc = gvContextPlugins(kPlugins, 0);
    s.g = agopen(C("cadena"), Agdirected, &kDisc);
    if (!s.gvc || !s.g)
        Fail();
    Agraph_t* g = s.g;
    agattr(g, AGNODE, C("shape"), C("circle"));
    agattr(g, AGNODE, C("fixedsize"), C("true"));
    agattr(g, AGNODE, C("label"), C(""));
    Agsym_t* width = agattr(g, AGNODE, C("width"), C("0.5"));
    Agsym_t* height = agattr(g, AGNODE, C("height"), C("0.5"));
    for (const auto& [name, value] : graph.graphAttributes)
        agattr(g, AGRAPH, C(name), C(value));
    for (const auto& [name, value] : graph.edgeAttributes)
        agattr(g, AGEDGE, C(name), C(value));

    const int n = static_cast<int>(graph.diameters.size());
    std::vector<Agnode_t*> nodes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        nodes[i] = agnode(g, C("e" + std::to_string(i)), 1);
        const std::string inches = GraphvizNumber(graph.diameters[i] / kPointsPerInch);
        agxset(nodes[i], width, C(inches));
        agxset(nodes[i], height, C(inches));
    }
    auto node = [&](int i) {
        if (i < 0 || i >= n)
            Fail();
        return nodes[i];
    };

    std::vector<Agraph_t*> clusters;
    if (!graph.clusters.empty()) {
        Agsym_t* label = agattr(g, AGRAPH, C("label"), C(""));
        Agsym_t* size = agattr(g, AGRAPH, C("fontsize"), C("10"));
        for (std::size_t k = 0; k < graph.clusters.size(); ++k) {
            const GraphvizGraph::Cluster& cluster = graph.clusters[k];
            // Graphviz boxes a subgraph only when its name starts with "cluster".
            Agraph_t* sg = agsubg(g, C("cluster_" + std::to_string(k)), 1);
            agxset(sg, label, C(cluster.label.text));
            agxset(sg, size, C(cluster.label.fontSize));
            for (int i : cluster.nodes)
                agsubnode(sg, node(i), 1);
            clusters.push_back(sg);
        }
    }

    std::vector<Agedge_t*> edges;
    edges.reserve(graph.edges.size());
    const bool labels = std::any_of(graph.edges.begin(), graph.edges.end(),
                                    [](const GraphvizGraph::Edge& e) { return !e.label.text.empty(); });
    Agsym_t* label = labels ? agattr(g, AGEDGE, C("label"), C("")) : nullptr;
    Agsym_t* size = labels ? agattr(g, AGEDGE, C("fontsize"), C("10")) : nullptr;
    for (const GraphvizGraph::Edge& edge : graph.edges) {
        Agedge_t* e = agedge(g, node(edge.from), node(edge.to), nullptr, 1);
        if (labels) {
            agxset(e, label, C(edge.label.text));
            agxset(e, size, C(edge.label.fontSize));
        }
        edges.push_back(e);
    }

    if (gvLayout(s.gvc, g, graph.engine == GraphvizGraph::Engine::Dot ? "dot" : "neato") != 0)
        Fail();
    s.laidOut = true;
    // The layout's results as attributes: "bb", "pos", "lp".
    attach_attrs(g);

    GraphvizLayout layout;
    const Box bb = BoxOf(g);
    layout.width = bb.urx - bb.llx;
    layout.height = bb.ury - bb.lly;
    for (Agnode_t* v : nodes) {
        const std::optional<QPointF> centre = PointOf(v, "pos", bb);
        if (!centre)
            Fail();
        layout.nodes.push_back(*centre);
    }
    for (Agraph_t* sg : clusters) {
        const Box box = BoxOf(sg);
        GraphvizLayout::Cluster cluster;
        cluster.box = QRectF(QPointF(box.llx - bb.llx, bb.ury - box.lly), QPointF(box.urx - bb.llx, bb.ury - box.ury))
                          .normalized();
        cluster.label = PointOf(sg, "lp", bb);
        layout.clusters.push_back(cluster);
    }
    for (Agedge_t* e : edges)
        layout.edges.push_back(EdgeOf(e, bb));
    return layout;
}

std::string GraphvizNumber(double value)
{
    std::array<char, 32> texto{};
    const auto [fin, error] =
        std::to_chars(texto.data(), texto.data() + texto.size(), value, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(texto.data(), fin) : std::string("0");
}

} // namespace quenfor
