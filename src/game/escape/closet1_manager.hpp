#pragma once
// The controller of the game scene: holds the scene's views, panels and
// puzzle objects by name, plays the twenty cues, runs the start-up, the music
// switch, the how-to and menu panels, and every navigation handler.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/escape/cues.hpp"
#include "game/progress/progress.hpp"

namespace engine {
struct SoundSource;
}  // namespace engine

namespace game {

class Closet1Manager : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Closet1Manager>& c);
    /// Every scene object the controller names (the loader checks they exist).
    static std::vector<std::string> objectNames();

    /// The scene's start-up: restores, cues, "Gotgamestart", the flag log, transient reset.
    void start() override;

    // Sound and music.
    void Audiostop();
    void Audiostart();
    void PushBGMoff();
    void PushBGMon();
    // Panels.
    void Pushhowto();
    void PushsetBtn();
    void PushcloseBtn();

    /// Plays a cue once; quick repeats overlap.
    void play(Cue cue);
    [[nodiscard]] bool cueMuted(Cue cue) const;

    // For the tables of the views and chains.
    [[nodiscard]] engine::SceneObject& obj(std::string_view name) const;
    void show(std::string_view name) const;
    void hide(std::string_view name) const;
    [[nodiscard]] engine::Animator& clip(std::string_view name) const;
    [[nodiscard]] Progress progress() const;
    void enterEmbroideryMusic();
    void leaveEmbroideryMusic();
    void enterForestMusic();

    // Transient state, cleared at every start-up.
    bool BGMisoff = false;
    bool BGMislake = false;
    std::array<bool, 6> cstep{};  // the cat puzzle's steps
    bool cacon = false;
    bool floweron = false;
    bool hanaon = false;
    bool cloudon = false;

private:
    [[nodiscard]] bool musicOn() const { return !BGMisoff; }
    void flipMute();
    engine::Task hideOverlayLater(std::string overlay);

    std::unordered_map<std::string, engine::SceneObject*> objects_;
    std::array<engine::SoundSource*, 20> cues_{};
};

}  // namespace game
