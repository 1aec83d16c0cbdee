#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class EventSystem;
class Node;
}  // namespace engine

namespace klondike {

// Whether a finger could press an object now: it is shown, its centre lies
// on the screen, and the top-most thing a tap there hits is the object or
// lies under it. The automation driver's press and the keyboard shortcuts
// ask it, so neither reaches what a player could not.
class FingerReach {
public:
    enum class Result { Reachable, NotShown, OffScreen, Covered };
    struct Answer {
        Result result = Result::NotShown;
        glm::vec2 point{0};                   // the object's centre, scene pixels
        const engine::Node* hit = nullptr;    // what a tap there reaches (null: nothing)
        bool reachable() const { return result == Result::Reachable; }
        // Why a tap cannot reach it, for error messages ("" when it can).
        std::string Reason() const;
    };

    static Answer Of(const engine::EventSystem& events, const engine::Node& target);
    // The node is the owner or lies under it.
    static bool IsUnder(const engine::Node* node, const engine::Node& owner);
};

}  // namespace klondike
