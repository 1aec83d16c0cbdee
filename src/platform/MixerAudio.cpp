#include "platform/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine {

MixerAudio::MixerAudio() {
    sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (sdlAudio_ && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        open_ = true;
        Mix_AllocateChannels(kChannels);
        return;
    }
    Log::Warning(std::string(kUnavailablePrefix) + SDL_GetError());
    // Without a device the subsystem would only keep its hot-plug watch
    // running, waking the process for nothing.
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    // A clip that fails once is remembered as missing, so it is logged once.
    Mix_Chunk* chunk = Mix_LoadWAV(Resources::Path("sounds/" + clip + ".wav").c_str());
    if (!chunk) Log::Warning(kClipFailedLine);
    chunks_[clip] = chunk;
    return chunk;
}

void MixerAudio::Play(const std::string& clip) {
    if (!open_) return;
    if (Mix_Chunk* chunk = Chunk(clip)) Mix_PlayChannel(-1, chunk, 0);  // all channels busy: skipped
}

}  // namespace engine
