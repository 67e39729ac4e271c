#include "engine/audio/sdl_mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

SdlMixerAudio::SdlMixerAudio(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::error(std::string("No sound: cannot open the audio device: ") + SDL_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(32);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    const auto path = dir_ / (clip + ".wav");
    Mix_Chunk* c = Mix_LoadWAV(path.string().c_str());
    if (!c) Log::error("Cannot load sound " + path.string() + ": " + Mix_GetError());
    chunks_[clip] = c;
    return c;
}

void SdlMixerAudio::playOneShot(const std::string& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME)));
}

int SdlMixerAudio::startMusic(const std::string& clip, float volume) {
    const int handle = nextHandle_++;
    if (!open_) return handle;
    Mix_Chunk* c = chunk(clip);
    if (!c) return handle;
    const int channel = Mix_PlayChannel(-1, c, -1);
    if (channel >= 0) {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME)));
        channelOf_[handle] = channel;
    }
    return handle;
}

void SdlMixerAudio::stopMusic(int handle) {
    if (auto it = channelOf_.find(handle); it != channelOf_.end()) {
        Mix_HaltChannel(it->second);
        channelOf_.erase(it);
    }
}

}  // namespace engine
