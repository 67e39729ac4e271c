#pragma once
// Sound through SDL_mixer: clips are loaded from the game files' sounds
// folder on first play.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"

struct Mix_Chunk;

namespace engine {

class GameFiles;

class SdlMixerAudio final : public AudioBackend {
public:
    /// Opens the audio device; when that fails, plays nothing and says so in the log.
    explicit SdlMixerAudio(std::shared_ptr<const GameFiles> files);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void playOneShot(const std::string& clip, float volume) override;
    int startMusic(const std::string& clip, float volume) override;
    void stopMusic(int handle) override;

    /// Everything playing holds where it is (the app went to the background) / goes on.
    void pauseAll();
    void resumeAll();

private:
    Mix_Chunk* chunk(const std::string& clip);

    std::shared_ptr<const GameFiles> files_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channelOf_;  // music handle -> mixer channel
    int nextHandle_ = 1;
};

}  // namespace engine
