#pragma once
// Sound through SDL_mixer: clips are loaded from data/sounds on first play.
#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/audio.hpp"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio final : public AudioBackend {
public:
    /// Opens the audio device; when that fails, plays nothing and says so in the log.
    explicit SdlMixerAudio(std::filesystem::path soundsDir);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void playOneShot(const std::string& clip, float volume) override;
    int startMusic(const std::string& clip, float volume) override;
    void stopMusic(int handle) override;

private:
    Mix_Chunk* chunk(const std::string& clip);

    std::filesystem::path dir_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channelOf_;  // music handle -> mixer channel
    int nextHandle_ = 1;
};

}  // namespace engine
