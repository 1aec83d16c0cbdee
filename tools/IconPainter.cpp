#include "IconPainter.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Sdf.h"

namespace assetgen {

namespace {

using sdf::kPi;
using Shape = std::function<float(float, float)>;

constexpr int kSize = 128;
constexpr float kStroke = 6.0f;  // half-width of a line: icons read at 32 px

// A filled triangle pointing along (dx, dy) with its tip at (tx, ty).
float Arrowhead(float x, float y, float tx, float ty, float dx, float dy, float length, float halfWidth) {
    const float bx = tx - dx * length, by = ty - dy * length;
    const std::vector<Vec2> tri = {
        {tx, ty}, {bx - dy * halfWidth, by + dx * halfWidth}, {bx + dy * halfWidth, by - dx * halfWidth}};
    return sdf::Polygon(x, y, tri);
}

// An arc with an arrowhead at its clockwise end (angle a1).
float ArcArrow(float x, float y, float cx, float cy, float radius, float a0, float a1) {
    const float ex = cx + radius * std::cos(a1), ey = cy + radius * std::sin(a1);
    const float tx = -std::sin(a1), ty = std::cos(a1);  // clockwise tangent
    const float head = Arrowhead(x, y, ex + tx * 14, ey + ty * 14, tx, ty, 24, 17);
    return sdf::Union(sdf::Arc(x, y, cx, cy, radius, a0, a1 - 0.15f, kStroke), head);
}

float Undo(float x, float y) {
    // A hook: the arrow leaves to the left along the top and returns below.
    float d = sdf::Arc(x, y, 72, 68, 28, -kPi / 2, kPi / 2, kStroke);
    d = sdf::Union(d, sdf::Capsule(x, y, 44, 40, 72, 40, kStroke));
    d = sdf::Union(d, sdf::Capsule(x, y, 40, 96, 72, 96, kStroke));
    return sdf::Union(d, Arrowhead(x, y, 14, 40, -1, 0, 32, 20));
}

float Hint(float x, float y) {
    const float glass = sdf::Union(sdf::Circle(x, y, 64, 50, 34), sdf::RoundRect(x, y, 64, 80, 17, 12, 4));
    float d = sdf::Ring(glass, 9);
    d = sdf::Union(d, sdf::Capsule(x, y, 50, 102, 78, 102, 5));
    d = sdf::Union(d, sdf::Capsule(x, y, 54, 115, 74, 115, 5));
    // A filament hint inside the glass.
    return sdf::Union(d, sdf::Arc(x, y, 64, 52, 14, kPi * 0.15f, kPi * 0.85f, 3.5f));
}

float NewGame(float x, float y) {
    float d = sdf::Ring(sdf::RoundRect(x, y, 64, 64, 36, 50, 10), 9);
    d = sdf::Union(d, sdf::Capsule(x, y, 44, 64, 84, 64, kStroke));
    return sdf::Union(d, sdf::Capsule(x, y, 64, 44, 64, 84, kStroke));
}

float Replay(float x, float y) { return ArcArrow(x, y, 64, 66, 38, -kPi / 2 + 0.6f, 1.5f * kPi - 0.2f); }

float Options(float x, float y) {
    // Teeth by polar repetition: fold the angle into one tooth's sector.
    const float dx = x - 64, dy = y - 64, r = std::hypot(dx, dy);
    const float sector = 2 * kPi / 8;
    float a = std::atan2(dy, dx);
    a -= sector * std::round(a / sector);
    const float tooth = sdf::RoundRect(r * std::cos(a), r * std::sin(a), 46, 0, 12, 10, 3);
    const float body = sdf::Union(sdf::Circle(x, y, 64, 64, 40), tooth);
    return sdf::Subtract(body, sdf::Circle(x, y, 64, 64, 16));
}

float Shop(float x, float y) {
    const std::vector<Vec2> body = {{26, 48}, {102, 48}, {108, 110}, {20, 110}};
    float d = sdf::Polygon(x, y, body) - 4;
    d = sdf::Union(d, sdf::Arc(x, y, 64, 46, 20, kPi, 2 * kPi, 5));
    // Two punched holes where the handle is sewn on.
    d = sdf::Subtract(d, sdf::Circle(x, y, 44, 62, 5));
    return sdf::Subtract(d, sdf::Circle(x, y, 84, 62, 5));
}

float Exit(float x, float y) {
    // A door frame open on the right, and an arrow leaving through the gap.
    const float frame = sdf::Ring(sdf::RoundRect(x, y, 46, 64, 28, 48, 6), 10);
    const float gap = sdf::RoundRect(x, y, 74, 64, 10, 22, 1);
    float d = sdf::Subtract(frame, gap);
    d = sdf::Union(d, sdf::Capsule(x, y, 48, 64, 96, 64, kStroke));
    return sdf::Union(d, Arrowhead(x, y, 120, 64, 1, 0, 30, 20));
}

float Sound(float x, float y) {
    const std::vector<Vec2> cone = {{18, 48}, {42, 48}, {68, 24}, {68, 104}, {42, 80}, {18, 80}};
    float d = sdf::Polygon(x, y, cone) - 2;
    d = sdf::Union(d, sdf::Arc(x, y, 66, 64, 22, -kPi / 4, kPi / 4, 5));
    return sdf::Union(d, sdf::Arc(x, y, 66, 64, 42, -kPi / 4, kPi / 4, 5));
}

float Close(float x, float y) {
    return sdf::Union(sdf::Capsule(x, y, 32, 32, 96, 96, 9), sdf::Capsule(x, y, 96, 32, 32, 96, 9));
}

float ArrowUp(float x, float y) {
    return sdf::Union(sdf::Capsule(x, y, 26, 82, 64, 44, 9), sdf::Capsule(x, y, 64, 44, 102, 82, 9));
}

float ArrowDown(float x, float y) { return ArrowUp(x, kSize - y); }

float StockReset(float x, float y) {
    // Two half-circle arrows chasing each other: the stock turns over.
    const float right = ArcArrow(x, y, 64, 64, 40, -kPi / 2 + 0.35f, kPi / 2 - 0.25f);
    const float left = ArcArrow(x, y, 64, 64, 40, kPi / 2 + 0.35f, 1.5f * kPi - 0.25f);
    return sdf::Union(right, left);
}

Raster Paint(const Shape& shape) {
    Raster r(kSize, kSize);
    FillSdf(r, shape, Color::Rgb(255, 255, 255));
    return r;
}

}  // namespace

void WriteIcons(AssetWriter& out) {
    const std::pair<const char*, Shape> icons[] = {
        {"undo", Undo},         {"hint", Hint},         {"newgame", NewGame},
        {"replay", Replay},     {"options", Options},   {"shop", Shop},
        {"exit", Exit},         {"sound", Sound},       {"close", Close},
        {"arrow_up", ArrowUp},  {"arrow_down", ArrowDown}, {"stock_reset", StockReset},
    };
    for (const auto& [name, shape] : icons) out.WritePng(std::string("icons/") + name + ".png", Paint(shape));
}

}  // namespace assetgen
