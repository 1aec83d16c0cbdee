/*
 * Checks which clips reach the audio backend under a stored on/off switch and a short lock between
 * card sounds. The fixture makes its own in-memory preferences current, a test may then store a
 * switch value, and Create adds the component and steps one frame. A stored value has to be
 * written before Create, because creation is when the tests expect it to be read. Played empties
 * the record as it reads it, so an expectation sees just the clips since the previous call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/MemoryPrefs.h"
#include "platform/Prefs.h"
#include "screen/ClickableBehaviour.h"
#include "screen/SoundManager.h"
#include "support/SceneFixture.h"

using klondike::SoundManager;

namespace {

class SoundManagerTest : public SceneFixture {
protected:
    SoundManagerTest() {
        engine::Prefs::SetCurrent(&prefs);
        // Discards clips recorded before this test, which would otherwise turn up in its first
        // Played.
        engine::Audio::Current().TakePlayed();
    }
    // Runs before the prefs member is destroyed, so the current preferences never point at a dead
    // object.
    ~SoundManagerTest() override { engine::Prefs::SetCurrent(nullptr); }

    SoundManager* Create() {
        sound = root->CreateChild("Sound")->AddComponent<SoundManager>();
        Step();
        return sound;
    }

    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (auto& p : engine::Audio::Current().TakePlayed()) clips.push_back(p.clip);
        return clips;
    }

    engine::MemoryPrefs prefs;
    SoundManager* sound = nullptr;
};

using Clips = std::vector<std::string>;

TEST_F(SoundManagerTest, AFreshInstallIsSilentUntilTheSwitchIsTurnedOnAndTheChoiceIsStored) {
    Create();
    EXPECT_FALSE(sound->isSoundOn);
    sound->PlayDropCardSound();
    sound->PlayBtnClickSound();
    EXPECT_TRUE(Played().empty());

    sound->ToggleSoundOnOff();
    // The default of -1 sets a key that was never written apart from a stored 0.
    EXPECT_EQ(prefs.GetInt("sound", -1), 1);
    sound->PlayPickCardSound();
    EXPECT_EQ(Played(), Clips{"pick"});
    Step(10);
    sound->ToggleSoundOnOff();
    EXPECT_EQ(prefs.GetInt("sound", -1), 0);
}

TEST_F(SoundManagerTest, AStoredSwitchIsReadAtCreation) {
    prefs.SetInt("sound", 1);
    Create();
    EXPECT_TRUE(sound->isSoundOn);
}

TEST_F(SoundManagerTest, CardSoundsWithinTheLockTimePlayOnceButAClickStillPlays) {
    prefs.SetInt("sound", 1);
    Create();
    sound->PlayDropCardSound();
    Step(2);  // 0.033 s
    sound->PlayDropCardSound();
    sound->PlayReverseCardSound();
    sound->PlayBtnClickSound();
    // The second drop and the reverse came two frames after the first drop, inside the lock, and
    // left no clip.
    EXPECT_EQ(Played(), (Clips{"drop", "click"}));

    // The click re-armed the lock; the first Unlock to come due frees it.
    Step(3);  // 0.083 s after the first drop
    EXPECT_FALSE(sound->locked);
    sound->PlayDropCardSound();
    EXPECT_EQ(Played(), Clips{"drop"});
}

TEST_F(SoundManagerTest, AClickableControlClicksOnlyWhileInteractable) {
    prefs.SetInt("sound", 1);
    Create();
    engine::Node* buttonNode = root->CreateChild("Btn");
    auto* button = buttonNode->AddComponent<engine::Button>();
    auto* clickable = buttonNode->AddComponent<klondike::ClickableBehaviour>();
    auto* plainClick = root->CreateChild("Label")->AddComponent<klondike::ClickableBehaviour>();
    engine::PointerEventData tap;

    clickable->OnPointerClick(tap);
    EXPECT_EQ(Played(), Clips{"click"});
    button->SetInteractable(false);
    clickable->OnPointerClick(tap);
    EXPECT_TRUE(Played().empty()) << "a greyed-out button stays silent";
    plainClick->OnPointerClick(tap);
    EXPECT_EQ(Played(), Clips{"click"}) << "a node without a control always clicks";
}

}  // namespace
