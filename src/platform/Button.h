#pragma once
#include <functional>

#include "platform/Callbacks.h"
#include "platform/EventHandlers.h"
#include "platform/Selectable.h"

namespace engine {

// A control that raises onClick when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Callbacks<> onClick;
    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }

    // Clicks the button as a tap would: nothing when it is not interactable.
    // Returns whether the click went through.
    bool Press();

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
