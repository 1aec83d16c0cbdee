#pragma once
#include <cstdint>
#include <string>

#include "platform/Graphic.h"

namespace engine {

// A text label drawn in its node's rectangle. Sizes are in layout units.
class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

    Text() : Graphic(Kind::Text) { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        textVersion_ = ++textChanges_;
    }
    Look<int> fontSize = 36;
    Look<bool> bold = false;
    Look<Alignment> alignment = Alignment::MiddleCenter;

    // Changes with every new text of this label.
    uint64_t textVersion() const { return textVersion_; }
    // Changes with every new text of any label.
    static uint64_t TextStamp() { return textChanges_; }

private:
    std::string text_;
    uint64_t textVersion_ = 0;
    static inline uint64_t textChanges_ = 0;
};

}  // namespace engine
