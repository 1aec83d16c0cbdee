/*
 * Card and button sounds all go through PlaySound, which drops everything while the switch is off
 * and drops card sounds while the lock is held.
 */
#pragma once
#include <string>

#include "platform/Component.h"

namespace klondike {

// The four sound effects with a short anti-repeat lock, and the sound switch.
class SoundManager : public engine::Component {
public:
    static inline SoundManager* instance = nullptr;
    std::string reverseCardSound = "reverse";
    std::string dropCardSound = "drop";
    std::string pickCardSound = "pick";
    std::string btnClickSound = "click";
    // A button click ignores this lock but still sets it, so card sounds right after a click are
    // dropped too.
    bool locked = false;
    bool isSoundOn = false;

    void Awake() override;
    void OnDestroy() override;
    void PlayReverseCardSound();
    void PlayPickCardSound();
    void PlayDropCardSound();
    void PlayBtnClickSound();
    void ToggleSoundOnOff();
    // Clears the lock when the message PlaySound scheduled arrives; other messages return false.
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

private:
    void PlaySound(const std::string& clip, bool isPrioritySound);
};

}  // namespace klondike
