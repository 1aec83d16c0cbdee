#include "platform/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <set>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SharedLibrary.h"

namespace engine {

// The few functions of SDL2_mixer in use. On the desktop the library is
// loaded when a device is to be opened: without one, neither it nor its
// codecs' libraries are ever mapped. The browser build links it.
struct MixerAudio::Mixer {
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    void (*ChannelFinished)(void (*)(int)) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    void (*CloseAudio)() = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;

    // Null, and the reason in error, when the library cannot be used.
    static std::shared_ptr<Mixer> Load(std::string& error) {
        auto mixer = std::make_shared<Mixer>();
#if defined(__EMSCRIPTEN__)
        (void)error;
        mixer->OpenAudio = Mix_OpenAudio;
        mixer->AllocateChannels = Mix_AllocateChannels;
        mixer->ChannelFinished = Mix_ChannelFinished;
        mixer->HaltChannel = Mix_HaltChannel;
        mixer->FreeChunk = Mix_FreeChunk;
        mixer->CloseAudio = Mix_CloseAudio;
        mixer->LoadWAV_RW = Mix_LoadWAV_RW;
        mixer->PlayChannelTimed = Mix_PlayChannelTimed;
#else
        static SharedLibrary library("libSDL2_mixer-2.0.so.0");
        library.Find(mixer->OpenAudio, "Mix_OpenAudio");
        library.Find(mixer->AllocateChannels, "Mix_AllocateChannels");
        library.Find(mixer->ChannelFinished, "Mix_ChannelFinished");
        library.Find(mixer->HaltChannel, "Mix_HaltChannel");
        library.Find(mixer->FreeChunk, "Mix_FreeChunk");
        library.Find(mixer->CloseAudio, "Mix_CloseAudio");
        library.Find(mixer->LoadWAV_RW, "Mix_LoadWAV_RW");
        library.Find(mixer->PlayChannelTimed, "Mix_PlayChannelTimed");
        if (!library.ok()) {
            error = "the mixer library: " + library.error();
            return nullptr;
        }
#endif
        return mixer;
    }
};

namespace {
// What the mixer's channel-finished callback (which takes no user data)
// needs: the clips under way, and the device to pause when the last ends.
// Both change only with the device locked.
std::atomic<int> playingClips{0};
std::atomic<SDL_AudioDeviceID> pausingDevice{0};

// Runs on the audio thread (or in HaltChannel) with the device locked: a
// clip resumed meanwhile cannot be paused by mistake.
void OnChannelFinished(int) {
    if (--playingClips == 0 && pausingDevice) SDL_PauseAudioDevice(pausingDevice, 1);
}

// SDL's open devices, by id (SDL_mixer does not say which one is its own).
std::set<SDL_AudioDeviceID> OpenDevices() {
    constexpr SDL_AudioDeviceID kMaxDeviceId = 64;
    std::set<SDL_AudioDeviceID> open;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) open.insert(id);
    return open;
}
// A driver without a device is common (a server, a container): the mixer
// library, and its codecs' libraries, are then not worth loading. Opened and
// closed at once, as the mixer will open it.
bool CanOpenDevice(std::string& error) {
    SDL_AudioSpec wanted{};
    wanted.freq = MIX_DEFAULT_FREQUENCY;
    wanted.format = MIX_DEFAULT_FORMAT;
    wanted.channels = 2;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!probe) {
        error = SDL_GetError();
        return false;
    }
    SDL_CloseAudioDevice(probe);
    return true;
}
}  // namespace

MixerAudio::MixerAudio() {
#if defined(__EMSCRIPTEN__)
    // No threads in the browser build; opening there does not wait on a driver.
    Open(opening_, mixer_);
#else
    opener_ = std::thread([this] {
        Open(opening_, mixer_);
        SDL_TLSCleanup();  // SDL's error text of a thread it did not start is not freed otherwise
    });
#endif
}

// Runs on the opening thread: nothing here logs (the log is the main thread's).
void MixerAudio::Open(Opening& opening, std::shared_ptr<Mixer>& mixerOut) {
    bool sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    std::string error;
    std::shared_ptr<Mixer> mixer;
    SDL_AudioDeviceID device = 0;
    bool open = false;
    if (!sdlAudio) {
        error = SDL_GetError();
    } else if (CanOpenDevice(error) && (mixer = Mixer::Load(error))) {
        std::set<SDL_AudioDeviceID> before = OpenDevices();
        if (mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            open = true;
            for (SDL_AudioDeviceID id : OpenDevices())
                if (!before.count(id)) device = id;
            mixer->AllocateChannels(kChannels);
            playingClips = 0;
            pausingDevice = device;
            mixer->ChannelFinished(OnChannelFinished);
            if (device) SDL_PauseAudioDevice(device, 1);  // nothing to play yet
        } else {
            error = SDL_GetError();
        }
    }
    {
        std::lock_guard lock(opening.mutex);
        mixerOut = mixer;
        opening.open = open;
        opening.device = device;
        opening.error = error;
        opening.sdlAudio = sdlAudio && open;
        opening.done = true;
    }
    opening.ended.notify_all();
    // Without a device the subsystem would only keep its hot-plug watch
    // running, waking the process for nothing. Shutting it down can wait
    // for that watch's next turn: here, nobody waits for it.
    if (sdlAudio && !open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::~MixerAudio() {
    if (opener_.joinable()) opener_.join();
    TakeOpening(true);
    if (opening_.open) {
        mixer_->HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) mixer_->FreeChunk(chunk);
        mixer_->ChannelFinished(nullptr);
        mixer_->CloseAudio();
        pausingDevice = 0;
    }
    if (opening_.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::TakeOpening(bool wait) const {
    std::unique_lock lock(opening_.mutex);
    if (wait) opening_.ended.wait(lock, [this] { return opening_.done; });
    if (!opening_.done) return false;
    if (!taken_) {
        taken_ = true;
        if (!opening_.open) Log::Warning(std::string(kUnavailablePrefix) + opening_.error);
    }
    return true;
}

bool MixerAudio::available() const {
    TakeOpening(true);
    return opening_.open;
}

bool MixerAudio::paused() const {
    TakeOpening(true);
    return !opening_.device || SDL_GetAudioDeviceStatus(opening_.device) == SDL_AUDIO_PAUSED;
}

void MixerAudio::Poll() {
    if (!taken_) TakeOpening(false);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    // A clip that fails once is remembered as missing, so it is logged once.
    SDL_RWops* file = SDL_RWFromFile(Resources::Path("sounds/" + clip + ".wav").c_str(), "rb");
    Mix_Chunk* chunk = file ? mixer_->LoadWAV_RW(file, /*freesrc=*/1) : nullptr;
    if (!chunk) Log::Warning(kClipFailedLine);
    chunks_[clip] = chunk;
    return chunk;
}

void MixerAudio::Play(const std::string& clip) {
    if (!available()) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    // Started and counted with the device locked, so the end of the last
    // clip cannot pause the device between the two.
    SDL_AudioDeviceID device = opening_.device;
    if (device) SDL_LockAudioDevice(device);
    if (mixer_->PlayChannelTimed(-1, chunk, 0, -1) >= 0) {  // all channels busy: skipped
        ++playingClips;
        if (device) SDL_PauseAudioDevice(device, 0);
    }
    if (device) SDL_UnlockAudioDevice(device);
}

}  // namespace engine
