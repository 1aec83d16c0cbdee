#include "screen/SoundManager.h"

#include "common/Constants.h"
#include "common/Messages.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"

namespace klondike {

namespace {
constexpr const char* kSoundKey = "sound";
}

void SoundManager::Awake() {
    // An absent key reads 0: a fresh install starts silent.
    isSoundOn = engine::Prefs::Current().GetInt(kSoundKey) != 0;
    instance = this;
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::PlayReverseCardSound() { PlaySound(reverseCardSound, false); }
void SoundManager::PlayPickCardSound() { PlaySound(pickCardSound, false); }
void SoundManager::PlayDropCardSound() { PlaySound(dropCardSound, false); }
void SoundManager::PlayBtnClickSound() { PlaySound(btnClickSound, true); }

void SoundManager::PlaySound(const std::string& clip, bool isPrioritySound) {
    if (!isSoundOn) return;
    if (locked && !isPrioritySound) return;
    // A burst of card sounds (a deal, autocomplete) is thinned out to one
    // clip per lock time; a button click always answers the tap.
    locked = true;
    engine::Audio::Current().PlayOneShot(clip);
    Invoke(Messages::Unlock, Constants::SOUND_LOCK_TIME);
}

void SoundManager::ToggleSoundOnOff() {
    isSoundOn = !isSoundOn;
    engine::Prefs::Current().SetInt(kSoundKey, isSoundOn ? 1 : 0);
}

bool SoundManager::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::Unlock) return false;
    locked = false;
    return true;
}

}  // namespace klondike
