#pragma once
#include <functional>
#include <string>

namespace klondike {

// A request for the animation queue: the name of the operation it runs
// ("ClickOnCard", "GetCard", "Undo", "OnHint") and the operation itself.
struct NamedAction {
    std::string name;
    std::function<void()> run;
};

}  // namespace klondike
