/*
 * Decides whether a tap at a node's centre would land on it, and words the reason when not. Of
 * tests in order: shown, on the screen, then what the raycast hits; the first failure sets the
 * result. Answer keeps the point and hit node for Reason.
 */
#include "app/FingerReach.h"

#include <cmath>

#include "app/TableProbe.h"
#include "platform/EventSystem.h"
#include "platform/Node.h"
#include "platform/Screen.h"

namespace klondike {

namespace {
std::string Point(glm::vec2 p) {
    // Window pixels from the top-left corner, as scripts write them.
    // Appended in steps: GCC 12 warns falsely (-Wrestrict) on the chained operator+.
    std::string text = "@";
    text += std::to_string(int(std::lround(p.x)));
    text += ',';
    // Scene y grows upwards, so it is flipped: on a screen 960 high, y 100 is written as 860.
    text += std::to_string(int(std::lround(float(engine::Screen::height()) - p.y)));
    return text;
}
}  // namespace

// Climbs from the node through its parents; a null node, as from a tap that hits nothing, gives
// false.
bool FingerReach::IsUnder(const engine::Node* node, const engine::Node& owner) {
    for (; node; node = node->parent())
        if (node == &owner) return true;
    return false;
}

FingerReach::Answer FingerReach::Of(const engine::EventSystem& events, const engine::Node& target) {
    Answer answer;
    // The answer still holds its default, NotShown.
    if (!TableProbe::IsShown(target)) return answer;
    answer.point = TableProbe::SceneRect(target).Center();
    bool onScreen = answer.point.x >= 0 && answer.point.y >= 0 && answer.point.x < float(engine::Screen::width()) &&
                    answer.point.y < float(engine::Screen::height());
    if (!onScreen) {
        answer.result = Result::OffScreen;
        return answer;
    }
    answer.hit = events.Raycast(answer.point);
    // A hit on a child, such as a button's label, counts as reaching the target.
    answer.result = IsUnder(answer.hit, target) ? Result::Reachable : Result::Covered;
    return answer;
}

std::string FingerReach::Answer::Reason() const {
    switch (result) {
        case Result::Reachable: return "";
        case Result::NotShown: return "it is not shown";
        case Result::OffScreen: return "its centre " + Point(point) + " is off the screen";
        case Result::Covered:
            return hit ? "a tap at its centre " + Point(point) + " reaches " + hit->name() + " instead"
                       : "nothing at its centre " + Point(point) + " takes a tap";
    }
    return "";
}

}  // namespace klondike
