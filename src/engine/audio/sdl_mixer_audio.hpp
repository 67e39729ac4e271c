#pragma once
// Sound through SDL_mixer: clips are loaded from the game files' sounds
// folder on first play. The device opens on `open()`, which the app calls once
// its first frame is shown: what is asked for before that waits and starts then.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"

struct Mix_Chunk;

namespace engine {

class GameFiles;

class SdlMixerAudio final : public AudioBackend {
public:
    explicit SdlMixerAudio(std::shared_ptr<const GameFiles> files);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    /// Opens the audio device (once; later calls do nothing) and starts what was asked for so far;
    /// when the device cannot be opened, plays nothing and says so in the log.
    void open();

    void playOneShot(const std::string& clip, float volume) override;
    int startMusic(const std::string& clip, float volume) override;
    void stopMusic(int handle) override;

    /// Clips to decode ahead, one per prepareOne(), so that none is decoded when it first plays
    /// (a track of music takes frames on a slow phone).
    void prepareAhead(std::vector<std::string> clips);
    /// Decodes the next of those, for a frame with time to spare; false when none is left, or
    /// while the device is not open.
    bool prepareOne();

    /// Everything playing holds where it is (the app went to the background) / goes on.
    void pauseAll();
    void resumeAll();

private:
    struct Waiting {
        int handle;  // 0 for a one-shot
        std::string clip;
        float volume;
    };

    Mix_Chunk* chunk(const std::string& clip);
    void play(const Waiting& w);

    std::shared_ptr<const GameFiles> files_;
    bool tried_ = false;  // open() was called
    bool open_ = false;
    bool paused_ = false;
    std::vector<Waiting> waiting_;  // asked for before the device was opened
    std::vector<std::string> ahead_;  // to decode before they play, the next last
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channelOf_;  // music handle -> mixer channel
    int nextHandle_ = 1;
};

}  // namespace engine
