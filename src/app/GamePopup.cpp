/*
 * Reduces a pop-up's activation or its fader's alpha, whichever is watched, to one shown flag, and
 * darkens or lightens the screen only when that flag changes.
 */
#include "app/GamePopup.h"

#include "common/Messages.h"
#include "platform/Node.h"
#include "screen/DimScreen.h"
#include "screen/IHUD.h"

namespace klondike {

void GamePopup::OnEnable() {
    if (watch == Watch::Activation) SetShown(true);
}

void GamePopup::OnDisable() {
    // Tearing the scene down switches everything off; the dimmer may be gone already.
    if (node()->IsDestroyed()) return;
    if (watch == Watch::Activation) SetShown(false);
}

void GamePopup::Update() {
    if (watch == Watch::Alpha) SetShown(AlphaShown());
}

bool GamePopup::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::ResetState) return false;
    Close();
    return true;
}

void GamePopup::Close() {
    // Comes before the activeSelf check, so these nodes go off even when the pop-up is already
    // closed.
    for (engine::Node* n : alsoHide)
        if (n) n->SetActive(false);
    if (watch == Watch::Alpha) {
        if (auto* fader = node()->GetComponent<engine::GroupFader>()) {
            fader->SetAlpha(0);
            fader->interactable = false;
            fader->blocksRaycasts = false;
        }
        // Lightens the screen now; the next Update finds alpha 0 and changes nothing.
        SetShown(false);
        return;
    }
    if (!node()->activeSelf()) return;
    if (auto* hud = node()->GetComponent<IHUD>())
        hud->OnBack();
    else
        node()->SetActive(false);
}

void GamePopup::SetShown(bool shown) {
    // Unarmed calls leave shown_ alone too, so hiding a panel that was shown unarmed does not
    // lighten the screen.
    if (!armed || shown == shown_) return;
    shown_ = shown;
    if (!DimScreen::instance) return;
    if (shown)
        DimScreen::instance->MakeScreenDark(kDim);
    else
        DimScreen::instance->MakeScreenLight(0);
}

bool GamePopup::AlphaShown() const {
    auto* fader = node()->GetComponent<engine::GroupFader>();
    // A fade-out counts as shown until alpha reaches 0.
    return fader && fader->alpha() > 0;
}

}  // namespace klondike
