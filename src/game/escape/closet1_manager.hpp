#pragma once
// The controller of the game scene: holds every object the game's code
// declares (object_names.hpp), resolved at load; plays the twenty cues, runs
// the start-up, the music switch, the how-to and menu panels, and every
// navigation handler.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/escape/answers.hpp"
#include "game/escape/cues.hpp"
#include "game/escape/dial_locks.hpp"
#include "game/escape/embroidery_chain.hpp"
#include "game/escape/items.hpp"
#include "game/escape/object_names.hpp"
#include "game/escape/suitcase_chain.hpp"
#include "game/escape/wiggle.hpp"
#include "game/progress/progress.hpp"

namespace engine {
struct SoundSource;
}  // namespace engine

namespace game {

class Closet1Manager : public engine::Behaviour {
public:
    /// Makes the dial-lock arrays (positions sized per lock, all at 0).
    Closet1Manager();
    static void describe(engine::ClassBuilder<Closet1Manager>& c);

    /// The scene's start-up: restores, cues, "Gotgamestart", the flag log, transient reset.
    void start() override;
    /// Moves the controls shaking after a refused press, takes an answer's line away in time;
    /// keeps the wide views' marks in step.
    void update() override;

    // Sound and music.
    void Audiostop();
    void Audiostart();
    void PushBGMoff();
    void PushBGMon();
    // Panels.
    void Pushhowto();
    void PushsetBtn();
    void PushcloseBtn();

    /// A press on a control calling `handler` was refused (locked, or wanting an item): the control
    /// just clicked shakes, silently, and the answers' line for what it lacks shows for a moment.
    /// Calls from elsewhere than a press change nothing.
    void refuse(std::string_view handler);

    /// Plays a cue once; quick repeats overlap.
    void play(Cue cue);
    [[nodiscard]] bool cueMuted(Cue cue) const;

    // For the tables of the views and chains: every declared object, resolved at load.
    [[nodiscard]] engine::SceneObject& obj(ObjectId id) const;
    void show(ObjectId id) const;
    void hide(ObjectId id) const;
    [[nodiscard]] engine::Animator& clip(ObjectId id) const;
    // The same by name, for tests; the name must be declared by the game's code.
    [[nodiscard]] engine::SceneObject& obj(std::string_view name) const { return obj(ObjectId::find(name)); }
    void show(std::string_view name) const { show(ObjectId::find(name)); }
    void hide(std::string_view name) const { hide(ObjectId::find(name)); }
    [[nodiscard]] Progress progress() const;
    /// Turns the item's slot on (the others of the bar go off).
    void selectItem(const HeldItem& item);
    /// A tap on the item's bar icon: selects it, or puts it down when it was selected already,
    /// unless the tap is the second of a double-tap, which opens its close-up and keeps it selected.
    void tapItem(const HeldItem& item);
    /// Within this of its selecting tap, a tap on the selected item is the second of a double-tap.
    static constexpr double kDoubleTapSeconds = 0.3;
    void selectItem(const Item& item) { selectItem(HeldItem{ObjectId::find(item.toggle), ObjectId::find(item.icon)}); }
    /// The item is selected: its slot is on and its bar icon shown in the hierarchy.
    [[nodiscard]] bool isSelected(const HeldItem& item) const;
    [[nodiscard]] bool isSelected(std::string_view icon) const;
    [[nodiscard]] DialLockState& lockState(std::string_view id);
    void enterEmbroideryMusic();
    void leaveEmbroideryMusic();
    void enterForestMusic();

    // The chains that keep state between presses; each changes its own, and offers the rest
    // of the game what it needs as operations.
    [[nodiscard]] EmbroideryChain& embroidery() { return embroidery_; }
    [[nodiscard]] const EmbroideryChain& embroidery() const { return embroidery_; }
    [[nodiscard]] SuitcaseChain& suitcase() { return suitcase_; }
    [[nodiscard]] const SuitcaseChain& suitcase() const { return suitcase_; }

private:
    [[nodiscard]] bool musicOn() const { return !BGMisoff; }
    /// Each wide view's mark shown exactly while what it shows is done.
    void showWideMarks() const;
    void flipMute();

    std::vector<engine::SceneObject*> objects_;  // by ObjectId index
    std::map<std::string, DialLockState, std::less<>> locks_;
    std::array<engine::SoundSource*, 20> cues_{};
    Wiggles wiggles_;
    double selectedAt_ = -1;  // game time of the tap that selected the item now selected
    AnswerLine answerLine_;
    // Transient state, cleared at every start-up.
    bool BGMisoff = false;   // the player turned the music off
    bool BGMislake = false;  // the embroidery world's music plays instead of the closet's
    EmbroideryChain embroidery_;
    SuitcaseChain suitcase_;
};

}  // namespace game
