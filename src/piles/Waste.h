#pragma once
#include <functional>

#include "piles/DropZone.h"

namespace klondike {

// The face-up pile the stock draws onto. It refuses every drop and fans its
// top two cards; only the top card takes input.
class Waste : public DropZone {
public:
    float offset = 50.0f;

    void OnDrop(const engine::PointerEventData& eventData) override;
    void AssignNewChild(engine::Node* child) override;
    void RefreshChildren();
    void RegisterOnRefreshWasteAction(std::function<void()> cb);
    bool IsWasteEmpty() const;
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override;

private:
    void Refresh();
    void RefreshCardsPos();
    void RemoveExtraZones();
    // Puts the cards at their fan places: top card at the origin, the one
    // below it one offset to the left, older ones two offsets.
    void ApplyFan();
    void KeepFanAfterLayout();
    std::function<void()> OnRefreshWaste;
};

}  // namespace klondike
