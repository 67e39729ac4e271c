#pragma once
// Sound: a backend that plays clips, and the service that game code goes
// through. One-shots overlap; a muted source stays silent; music sources play
// (looping) while their object is shown in the hierarchy.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;
struct SoundSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playOneShot(const std::string& clip, float volume) = 0;
    /// Starts a looping track; returns a handle (> 0) for stopMusic.
    virtual int startMusic(const std::string& clip, float volume) = 0;
    virtual void stopMusic(int handle) = 0;
};

/// Plays nothing; remembers what would have been heard (headless runs, tests).
class RecordingAudio final : public AudioBackend {
public:
    struct Event {
        enum class Kind { OneShot, MusicStart, MusicStop } kind;
        std::string clip;
    };
    void playOneShot(const std::string& clip, float) override { events.push_back({Event::Kind::OneShot, clip}); }
    int startMusic(const std::string& clip, float) override {
        events.push_back({Event::Kind::MusicStart, clip});
        playing.push_back({++lastHandle, clip});
        return lastHandle;
    }
    void stopMusic(int handle) override {
        for (auto it = playing.begin(); it != playing.end(); ++it)
            if (it->first == handle) {
                events.push_back({Event::Kind::MusicStop, it->second});
                playing.erase(it);
                return;
            }
    }
    /// Clips of the music tracks playing now.
    [[nodiscard]] std::vector<std::string> musicPlaying() const {
        std::vector<std::string> out;
        for (const auto& p : playing) out.push_back(p.second);
        return out;
    }

    std::vector<Event> events;
    std::vector<std::pair<int, std::string>> playing;
    int lastHandle = 0;
};

class AudioService {
public:
    explicit AudioService(AudioBackend& backend) : backend_(backend) {}

    /// Plays the source's clip once; a muted source plays nothing.
    void playOneShot(const SoundSource& source);
    /// Starts or stops music so that it plays exactly while its object is shown.
    void syncMusic(Scene& scene);
    /// Stops every music track of the scene (it is being unloaded).
    void stopAll(Scene& scene);

    /// Called with the clip name of every audible one-shot (scenario cue checks).
    std::function<void(const std::string&)> onAudible;

private:
    AudioBackend& backend_;
};

}  // namespace engine
