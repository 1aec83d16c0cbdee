#pragma once
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GroupFader.h"
#include "platform/Routine.h"

namespace klondike {

class Stock;

// Offers, once per deal, to finish an opened-up deal, and then plays it out
// at one and a half times the normal speed.
class Autocomplete : public engine::Component {
public:
    static inline Autocomplete* instance = nullptr;

    engine::Button* newGameBtn = nullptr;
    engine::Button* restartGameBtn = nullptr;
    engine::GroupFader* cg = nullptr;
    bool canShowAgain = true;
    bool isRunning() const;

    void Awake() override;
    void OnDestroy() override;
    void SetButtonState(bool state);
    void StartAutocomplete();
    void OnShow();
    void OnHide();
    void ResetState();
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

private:
    engine::Routine AutocompleteRoutine();
    void SetupGameRestartBtns();
    void SetInteractableOfResetGameBtns(bool state);
    void ChangeVisibility(bool visible);

    Stock* stock = nullptr;
    engine::RoutineHandle routine_;
};

}  // namespace klondike
