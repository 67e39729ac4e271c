/*
 * Plays named clips through SDL_mixer, with looping music tracked by handle. Sounds asked for
 * before the first attempt to open the device wait in a list; opening plays them in order, and a
 * failed attempt drops them and leaves later requests silent. Clips are decoded on first use, or
 * earlier, one per call, from a queue, and both routes share one cache that lasts until
 * destruction.
 */
#include "engine/audio/sdl_mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"

namespace engine {

SdlMixerAudio::SdlMixerAudio(std::shared_ptr<const GameFiles> files) : files_(std::move(files)) {}

void SdlMixerAudio::open() {
    if (std::exchange(tried_, true)) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::error(std::string("No sound: cannot open the audio device: ") + SDL_GetError());
        waiting_.clear();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(32);
    // The list is emptied first; the music handles in it were already given to callers, so they
    // stay valid for stopping.
    for (const auto& w : std::exchange(waiting_, {})) play(w);
    // A pause asked for before opening had no channels to act on, so it is applied here, after the
    // waiting sounds have started.
    if (paused_) Mix_Pause(-1);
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
    // The game's sounds are Ogg Vorbis; a clip may still come as WAV (the scene check takes both).
    const std::string ogg = "sounds/" + clip + ".ogg";
    const std::string name = files_->exists(ogg) ? ogg : "sounds/" + clip + ".wav";
    std::string bytes, why;
    Mix_Chunk* c = nullptr;
    if (!files_->read(name, bytes, why)) {
        Log::error("Cannot load sound: " + why);  // names the file
    } else if (!(c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1))) {
        // The chunk is decoded whole: the bytes may go once it is made.
        Log::error("Cannot load sound " + files_->describe(name) + ": " + Mix_GetError());
    }
    // A failed load is cached as null too, so the file is not tried or logged again.
    chunks_[clip] = c;
    return c;
}

void SdlMixerAudio::prepareAhead(std::vector<std::string> clips) {
    // Stored in reverse because clips are taken from the back: a, b is appended as b, a and a
    // comes out first. A later batch goes ahead of what is left.
    ahead_.insert(ahead_.end(), clips.rbegin(), clips.rend());
}

bool SdlMixerAudio::prepareOne() {
    if (!open_) return false;
    while (!ahead_.empty()) {
        const std::string clip = std::move(ahead_.back());
        ahead_.pop_back();
        if (chunks_.count(clip) != 0) continue;  // played before its turn came
        (void)chunk(clip);  // kept, or a missing one logged once, as when it plays
        return true;
    }
    return false;
}

void SdlMixerAudio::play(const Waiting& w) {
    Mix_Chunk* c = chunk(w.clip);
    if (!c) return;
    // Handle 0 marks a one-shot, played once; for music, -1 loops without end.
    const int channel = Mix_PlayChannel(-1, c, w.handle ? -1 : 0);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(w.volume, 0.0F, 1.0F) * MIX_MAX_VOLUME)));
    if (w.handle) channelOf_[w.handle] = channel;
}

void SdlMixerAudio::playOneShot(const std::string& clip, float volume) {
    if (!tried_) waiting_.push_back({0, clip, volume});
    else if (open_) play({0, clip, volume});
}

int SdlMixerAudio::startMusic(const std::string& clip, float volume) {
    const int handle = nextHandle_++;
    if (!tried_) waiting_.push_back({handle, clip, volume});
    else if (open_) play({handle, clip, volume});
    return handle;
}

void SdlMixerAudio::pauseAll() {
    paused_ = true;
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudio::resumeAll() {
    paused_ = false;
    if (open_) Mix_Resume(-1);
}

void SdlMixerAudio::stopMusic(int handle) {
    // Music stopped before the device opens must not start when it does.
    std::erase_if(waiting_, [handle](const Waiting& w) { return w.handle == handle; });
    if (auto it = channelOf_.find(handle); it != channelOf_.end()) {
        Mix_HaltChannel(it->second);
        channelOf_.erase(it);
    }
}

}  // namespace engine
