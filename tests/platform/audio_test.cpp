#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/Audio.h"
#include "platform/HeadlessAudio.h"
#include "platform/Log.h"
#include "platform/MixerAudio.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Played = std::vector<Audio::PlayedClip>;

TEST(HeadlessAudioTest, RecordsWhatPlayedAndWhen) {
    Time::Reset();
    HeadlessAudio audio;
    audio.PlayOneShot("pick");
    Time::unscaledTime = 1.5f;
    audio.PlayOneShot("drop");
    audio.SetMuted(true);
    audio.PlayOneShot("click");  // muted: nothing plays
    audio.SetMuted(false);
    audio.PlayOneShot("reverse");
    Played expected{{"pick", 0.0f}, {"drop", 1.5f}, {"reverse", 1.5f}};
    EXPECT_EQ(audio.Played(), expected);
    EXPECT_EQ(audio.TakePlayed(), expected);
    EXPECT_TRUE(audio.Played().empty());
    Time::Reset();
}

TEST(HeadlessAudioTest, TheRecordKeepsTheNewestClips) {
    HeadlessAudio audio;
    for (size_t i = 0; i < Audio::kMaxRecorded + 5; ++i) audio.PlayOneShot(std::to_string(i));
    Played played = audio.Played();
    ASSERT_EQ(played.size(), Audio::kMaxRecorded);
    EXPECT_EQ(played.front().clip, "5");
    EXPECT_EQ(played.back().clip, std::to_string(Audio::kMaxRecorded + 4));
}

TEST(HeadlessAudioTest, CurrentIsAlwaysUsable) {
    Audio::SetCurrent(nullptr);
    Audio& fallback = Audio::Current();
    fallback.TakePlayed();
    fallback.PlayOneShot("click");
    EXPECT_EQ(fallback.Played().size(), 1u);
    HeadlessAudio mine;
    Audio::SetCurrent(&mine);
    Audio::Current().PlayOneShot("drop");
    EXPECT_EQ(mine.Played().size(), 1u);
    Audio::SetCurrent(nullptr);
    EXPECT_EQ(&Audio::Current(), &fallback);
    fallback.TakePlayed();
}

// A one-second 8-bit mono WAV of a square wave.
void WriteWav(const fs::path& path) {
    const uint32_t rate = 8000, samples = rate;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + samples);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
    out << "data";
    u32(samples);
    for (uint32_t i = 0; i < samples; ++i) out.put(char((i / 20) % 2 ? 200 : 56));
}

class MixerAudioTest : public ::testing::Test {
protected:
    MixerAudioTest() {
        Log::Clear();
        folder = fs::temp_directory_path() / ("klondike-audio-" + std::to_string(::getpid()));
        fs::create_directories(folder / "sounds");
        WriteWav(folder / "sounds/pick.wav");
        previous = Resources::AssetFolder();
        Resources::SetAssetFolder(folder.string());
    }
    ~MixerAudioTest() override {
        Resources::SetAssetFolder(previous);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string previous;
};

TEST_F(MixerAudioTest, PlaysOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    MixerAudio audio;
    ASSERT_TRUE(audio.available());
    audio.PlayOneShot("pick");
    EXPECT_GE(Mix_Playing(-1), 1);
    audio.PlayOneShot("pick");
    EXPECT_GE(Mix_Playing(-1), 2);  // one-shots overlap
    EXPECT_EQ(audio.Played().size(), 2u);
    EXPECT_FALSE(Log::Contains(MixerAudio::kClipFailedLine));
}

TEST_F(MixerAudioTest, AMissingClipIsLoggedOnceAndStillRecorded) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    MixerAudio audio;
    audio.PlayOneShot("drop");
    audio.PlayOneShot("drop");
    EXPECT_EQ(Log::Count(MixerAudio::kClipFailedLine), 1);
    EXPECT_EQ(audio.Played().size(), 2u);
}

TEST_F(MixerAudioTest, NoDeviceMeansOneLogLineAndSilentRecording) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    MixerAudio audio;
    EXPECT_FALSE(audio.available());
    audio.PlayOneShot("pick");
    audio.PlayOneShot("click");
    int unavailable = 0;
    for (const auto& entry : Log::Captured())
        unavailable += entry.text.rfind(MixerAudio::kUnavailablePrefix, 0) == 0;
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(audio.Played().size(), 2u);
}

// Waits (up to three seconds) for the device to pause; true when it did.
bool WaitForPause(const MixerAudio& audio) {
    for (int i = 0; i < 600 && !audio.paused(); ++i) SDL_Delay(5);
    return audio.paused();
}

TEST_F(MixerAudioTest, TheDeviceRunsOnlyWhileAClipPlays) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    MixerAudio audio;
    ASSERT_TRUE(audio.available());
    EXPECT_TRUE(audio.paused());  // nothing played yet
    audio.PlayOneShot("pick");
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(WaitForPause(audio));
    // Two overlapping one-second clips: the end of the first does not pause the second.
    audio.PlayOneShot("pick");
    SDL_Delay(500);
    audio.PlayOneShot("pick");
    SDL_Delay(700);  // the first has ended, the second has not
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(WaitForPause(audio));
    audio.PlayOneShot("pick");
    EXPECT_FALSE(audio.paused());  // resumed after a pause
}

TEST_F(MixerAudioTest, PausingCutsNothingOfAClip) {
    // SDL's disk driver writes what the device plays to a file, in real time.
    const fs::path output = folder / "played.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", output.string().c_str());
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.available()) << "no disk audio driver";
        audio.PlayOneShot("pick");
        ASSERT_TRUE(WaitForPause(audio));
        SDL_Delay(100);  // silence after the clip
        audio.PlayOneShot("pick");
        ASSERT_TRUE(WaitForPause(audio));
    }
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The mixer's default output: 16-bit stereo at 44.1 kHz; the clip's
    // square wave is far from silence nearly everywhere.
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    const size_t frames = bytes.size() / 4;
    size_t loud = 0;
    for (size_t i = 0; i < frames; ++i) loud += std::abs(int(samples[2 * i])) > 4000;
    const double expected = 2.0 * MIX_DEFAULT_FREQUENCY;  // both one-second clips, whole
    EXPECT_GT(double(loud), expected * 0.9);
    EXPECT_LT(double(loud), expected * 1.1);
    EXPECT_GT(double(frames), expected);  // and the silence between and after them
}

}  // namespace
}  // namespace engine
