#pragma once
#include <functional>

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/GroupFader.h"

namespace klondike {

// The translucent overlay that darkens the table under pop-ups; its top edge
// stays below the top bar.
class DimScreen : public engine::Component {
public:
    static inline DimScreen* instance = nullptr;
    float speed = 0.2f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void MakeScreenDark(float darkDimValue);
    void MakeScreenLight(float lightDimValue);
    float currentDim() const;
    void SetCurrentDim(float value);

protected:
    // Takes the overlay's own node and group fader (adding a fader if the scene gave none).
    void TakeFader();

    engine::Canvas* topCanvas = nullptr;
    engine::Node* rt = nullptr;
    engine::GroupFader* cg = nullptr;

private:
    void Fade(float to, std::function<void()> onComplete);
    unsigned fadeGeneration_ = 0;
};

}  // namespace klondike
