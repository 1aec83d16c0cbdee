#include "screen/DimScreen.h"

#include "common/Constants.h"
#include "motion/TweenAnimator.h"
#include "platform/GroupFader.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screen/BehaviourSettings.h"

namespace klondike {

void DimScreen::Awake() {
    instance = this;
    TakeFader();
    // The top bar must be findable here: the UI manager hides it by its
    // fader, never by deactivating it.
    if (engine::Node* top = scene()->FindWithTag("TopUI")) topCanvas = top->GetComponent<engine::Canvas>();
}

void DimScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DimScreen::TakeFader() {
    rt = node();
    cg = node()->GetComponent<engine::GroupFader>();
    if (!cg) cg = node()->AddComponent<engine::GroupFader>();
}

void DimScreen::Update() {
    if (!cg || cg->alpha() <= 0.0f || !topCanvas) return;
    // The top bar is TOP_BAR_SIZE of its own canvas's units high; in the
    // game canvas's units that is the ratio of the two scale factors times it.
    float gameScale = BehaviourSettings::instance ? BehaviourSettings::instance->GetScaleFactor() : 1.0f;
    if (gameScale <= 0.0f) return;
    // A hidden top bar leaves nothing to keep uncovered: the overlay reaches
    // the top edge, or a bright strip would stand where the bar was.
    const engine::Node* bar = topCanvas->node();
    bool barShown = bar->activeInHierarchy() && engine::GroupFader::EffectiveAlpha(bar) > 0.0f;
    float top = barShown ? -(topCanvas->scaleFactor() / gameScale * Constants::TOP_BAR_SIZE) : 0.0f;
    glm::vec2 offsetMax = rt->offsetMax();
    if (offsetMax.y != top) rt->SetOffsetMax({offsetMax.x, top});
}

void DimScreen::MakeScreenDark(float darkDimValue) {
    if (!cg) return;
    ++fadeGeneration_;
    cg->blocksRaycasts = true;
    Fade(darkDimValue, {});
}

void DimScreen::MakeScreenLight(float lightDimValue) {
    if (!cg) return;
    unsigned generation = ++fadeGeneration_;
    engine::Weak<DimScreen> self(this);
    // A darkening asked for while this fade runs keeps blocking input: only
    // the latest request decides.
    Fade(lightDimValue, [self, generation] {
        if (self && self->fadeGeneration_ == generation) self->cg->blocksRaycasts = false;
    });
}

void DimScreen::Fade(float to, std::function<void()> onComplete) {
    if (!TweenAnimator::instance) {
        cg->SetAlpha(to);
        if (onComplete) onComplete();
        return;
    }
    TweenAnimator::instance->RunFadeAnimation(cg, to, speed, 0.0f, std::move(onComplete));
}

float DimScreen::currentDim() const { return cg ? cg->alpha() : 0.0f; }

void DimScreen::SetCurrentDim(float value) {
    if (cg) cg->SetAlpha(value);
}

}  // namespace klondike
