#pragma once
#include <string>

#include "platform/Graphic.h"

namespace engine {

// A text label drawn in its node's rectangle. Sizes are in layout units.
class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        MarkChanged();
    }
    int fontSize = 36;
    bool bold = false;
    Alignment alignment = Alignment::MiddleCenter;

private:
    std::string text_;
};

}  // namespace engine
