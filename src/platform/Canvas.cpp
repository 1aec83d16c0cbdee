#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Screen.h"

namespace engine {

namespace {
// The node's own first enabled canvas, or null.
Canvas* OwnCanvas(const Node* node) {
    for (auto* canvas : node->CachedComponents<Canvas>())
        if (canvas->enabled()) return canvas;
    return nullptr;
}

// The enabled canvas nearest above node (the node itself included), or null.
Canvas* EnclosingCanvas(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (Canvas* canvas = OwnCanvas(n)) return canvas;
    return nullptr;
}

void AddEnabledGraphics(const Node& n, std::vector<Graphic*>& out) {
    for (auto* graphic : n.CachedComponents<Graphic>())
        if (graphic->enabled()) out.push_back(graphic);
}

void CollectGraphics(Node& top, std::vector<Graphic*>& out) {
    top.Walk([&](Node& n) { AddEnabledGraphics(n, out); }, false);
}

// The graphics of the active nodes from n down that lie under no canvas, in
// tree order: a node with a canvas of its own takes its whole subtree along.
void CollectOutsideCanvases(const Node& n, std::vector<Graphic*>& out) {
    if (!n.activeSelf() || OwnCanvas(&n)) return;
    AddEnabledGraphics(n, out);
    for (const auto& child : n.children()) CollectOutsideCanvases(*child, out);
}
}  // namespace

float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    // Averaging in log space makes a screen twice as wide and half as tall as
    // the reference come out at 1, whichever way it is turned.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::LimitToMinimum(float factor, glm::vec2 screen, glm::vec2 minimum) {
    if (minimum.x > 0 && screen.x > 0) factor = std::min(factor, screen.x / minimum.x);
    if (minimum.y > 0 && screen.y > 0) factor = std::min(factor, screen.y / minimum.y);
    return factor;
}

void Canvas::SetMinimumSize(glm::vec2 units) {
    if (units == minimumSize_) return;
    minimumSize_ = units;
    if (!IsNested() && fittedWidth_ > 0 && fittedHeight_ > 0) FitScreen(fittedWidth_, fittedHeight_);
}

void Canvas::FitScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Canvas: ignored a screen size that is not positive");
        return;
    }
    glm::vec2 screen(width, height);
    float factor = LimitToMinimum(ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight), screen,
                                  minimumSize_);
    scaleFactor_ = factor;
    fittedWidth_ = width;
    fittedHeight_ = height;
    Node* n = node();
    n->SetLocalScale({factor, factor, 1.0f});
    n->SetPivot({0.5f, 0.5f});
    n->SetSizeDelta({width / factor, height / factor});
    glm::vec3 at = n->position();
    n->SetPosition({width * 0.5f, height * 0.5f, at.z});
}

bool Canvas::IsNested() const { return node()->parent() && EnclosingCanvas(node()->parent()); }

void Canvas::Awake() { LateUpdate(); }

void Canvas::LateUpdate() {
    // A nested canvas lives in its parent canvas's units; only a top canvas follows the screen.
    if (IsNested()) {
        scaleFactor_ = EnclosingCanvas(node()->parent())->scaleFactor();
        return;
    }
    if (Screen::width() != fittedWidth_ || Screen::height() != fittedHeight_)
        FitScreen(Screen::width(), Screen::height());
}

std::vector<Canvas*> Canvas::AllInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    // Only a node with a canvas of its own can hold a top canvas: asking
    // every node for its enclosing one would walk to the root from each (drawn every frame).
    scene.Walk([&](Node& n) {
        Canvas* canvas = OwnCanvas(&n);
        if (canvas && !canvas->IsNested()) out.push_back(canvas);
    });
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

namespace {
// Asked by the drawing and the hover test of every frame shown; the walk is
// done again only when nodes or components came, went, moved in the tree or
// were switched, or a canvas changed its place in the order.
struct Walked {
    const Scene* scene = nullptr;
    uint64_t stamp = 0;
    uint64_t version = 0;
    std::vector<std::pair<const Canvas*, int>> canvases;  // with their sortOrder then
    std::vector<Graphic*> graphics;
};

const Walked& WalkedFresh(const Scene& scene) {
    static Walked last;
    auto unchanged = [&] {
        if (last.scene != &scene || last.stamp != Node::StructureStamp()) return false;
        return std::all_of(last.canvases.begin(), last.canvases.end(),
                           [](const auto& c) { return c.first->sortOrder == c.second; });
    };
    if (unchanged()) return last;
    last = Walked{&scene, Node::StructureStamp(), last.version + 1, {}, {}};
    for (Canvas* canvas : Canvas::AllInDrawOrder(scene)) {
        last.canvases.emplace_back(canvas, canvas->sortOrder);
        CollectGraphics(*canvas->node(), last.graphics);
    }
    // Graphics outside every canvas.
    for (const auto& root : scene.roots())
        if (root->activeInHierarchy()) CollectOutsideCanvases(*root, last.graphics);
    return last;
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(const Scene& scene) { return WalkedFresh(scene).graphics; }

uint64_t Canvas::DrawOrderVersion(const Scene& scene) { return WalkedFresh(scene).version; }

}  // namespace engine
