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
    // A run is under way. It owns the table until it ends: a hint or an undo
    // started meanwhile would unlock the table or take its moves back.
    static bool IsAnyRunning() { return instance && instance->isRunning(); }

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
    // Normal speed, the game buttons back and, unless a new deal owns it, the table.
    void EndRun(bool unlockBoard);
    void SetupGameRestartBtns();
    void SetInteractableOfResetGameBtns(bool state);
    void ChangeVisibility(bool visible);

    Stock* stock = nullptr;
    engine::RoutineHandle routine_;
};

}  // namespace klondike
