#pragma once
// The nine picture-dial locks: one algorithm, driven by this table. Each dial
// press turns the dial to its next picture (wrapping), then the lock opens if
// its prerequisite flag exists and every dial shows its picture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"
#include "game/escape/cues.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class Closet1Manager;

struct DialLock {
    std::string_view id;            // "PE": names the arrays PELock, PELockpicture, PENumbers
    std::string_view lockObject;    // hidden when it opens
    std::string_view panel;         // the enlarged lock with its dials
    std::string_view openHandler, closeHandler;
    std::string_view dialPrefix;    // dial n is handler dialPrefix + n
    int pictures;                   // pictures per dial
    std::vector<int> combination;   // picture positions, dial 1 first: one per dial
    int sparePositions = 0;         // positions kept beyond the dials' (the suitcase keeps one)
    std::string_view prerequisite{};  // flag, or empty
    Cue press;
    std::vector<std::string_view> shownOnOpen;   // the opened marker first
    std::vector<std::string_view> hiddenOnOpen;  // the lock object first
    std::string_view flag;
    // The inn's lock keeps its own order: its cue before the lock object goes,
    // and from the second dial on the press sounds before the dial turns.
    bool unlockCueBeforeHiding = false;
    bool pressCueBeforeTurn = false;  // for every dial but the first

    /// Dial images, each with its own handler.
    [[nodiscard]] int dials() const { return static_cast<int>(combination.size()); }
    /// The size of the positions array.
    [[nodiscard]] int positions() const { return dials() + sparePositions; }
};

const std::vector<DialLock>& dialLocks();

/// The handler of dial n (1 for the first), and the controller's fields that
/// take the lock's dial images and pictures: the scene builder reads these too.
std::string dialHandler(const DialLock& lock, int n);
std::string imagesField(const DialLock& lock);
std::string picturesField(const DialLock& lock);

/// The lock panel's two looks, the shut one shown until the lock opens and the
/// open one (its shackle sprung by the clip kOpenClip) from then on, so a
/// player still turning the dials sees the lock has given way.
std::string panelShutLook(const DialLock& lock);
std::string panelOpenLook(const DialLock& lock);
inline constexpr std::string_view kOpenClip = "spring";

/// What the controller keeps of one lock: the wired dial images and pictures,
/// and the positions it creates itself.
struct DialLockState {
    std::vector<engine::SceneObject*> images;
    std::vector<std::string> pictures;
    std::vector<std::int32_t> positions;
};

void describeLocks(engine::ClassBuilder<Closet1Manager>& c);

/// At scene start: every lock whose flag exists shows its panel's open look
/// (a save from before the panels had one has no snapshot of it).
void showOpenedPanels(Closet1Manager& m);

}  // namespace game
