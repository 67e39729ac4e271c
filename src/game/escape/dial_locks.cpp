#include "game/escape/dial_locks.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/progress/flags.hpp"

namespace game {

const std::vector<DialLock>& dialLocks() {
    using namespace flags;
    static const std::vector<DialLock> locks = {
        {"PE", "perflock", "perflockBig", "Pushperflock", "Pushperflockclose", "Pushpe", 5, 4, 5, {2, 0, 1, 3, 0}, Gotbothdress,
         Cue::Click, {"unlock3"}, {"perflock"}, Gotperflock},
        {"SO", "socklock", "socklockBig", "Pushsocklock", "Pushsocklockclose", "PushSO", 5, 2, 5, {1, 0, 1, 1, 0}, "", Cue::Click,
         {"unlock1"}, {"socklock"}, Gotsocklock},
        {"WA", "waterlock", "waterlockBig", "Pushwaterlock", "Pushwaterlockclose", "Pushwa", 3, 12, 3, {11, 2, 7}, Gotsetmatch,
         Cue::Click, {"unlock2"}, {"waterlock"}, Gotwaterlock},
        {"PA", "palmlock", "palmlockBig", "Pushpalmlock", "Pushpalmlockclose", "PushPA", 5, 4, 5, {1, 0, 2, 1, 3}, Gotseepalms,
         Cue::Elev, {"unlock5"}, {"palmlock"}, Gotpalmlock},
        {"SU", "suitlock", "suitlockBig", "Pushsuitlock", "Pushsuitlockclose", "PushSU", 4, 5, 5, {2, 3, 2, 4}, "", Cue::Elev,
         {"unlock6", "opensuit"}, {"suitlock"}, Gotsuitlock},
        {"IN", "innlock", "innlockBig", "Pushinnlock", "Pushinnlockclose", "PushIN", 5, 5, 5, {4, 4, 1, 3, 0}, "", Cue::Click,
         {"unlock7"}, {"innlock"}, Gotinnlock, /*unlockCueBeforeHiding=*/true, /*pressCueBeforeTurn=*/true},
        {"NE", "necklock", "necklockBig", "Pushnecklock", "Pushnecklockclose", "PushNE", 9, 3, 9, {2, 0, 1, 1, 2, 0, 1, 0, 1},
         Gotneckgem, Cue::Click, {"unlock8"}, {"necklock", "necklace2_item"}, Gotnecklock},
        {"CR", "cralock", "cralockBig", "Pushcralock", "Pushcralockclose", "PushCR", 4, 9, 4, {2, 8, 6, 3}, Gotseebench, Cue::Elev,
         {"unlock9"}, {"cralock"}, Gotcralock},
        {"PI", "pinlock", "pinlockBig", "Pushpinlock", "Pushpinlockclose", "Pushp", 4, 7, 4, {3, 6, 1, 4}, Gotsetglove, Cue::Click,
         {"unlock12"}, {"pinlock"}, Gotpinlock},
    };
    return locks;
}

namespace {

// A lock's objects by handle, as its handlers hold them.
struct LockObjects {
    ObjectId panel, shutLook, openLook;
    std::vector<ObjectId> shownOnOpen, hiddenOnOpen;
};

// Turns dial `buttonNo` (0 for the first) and opens the lock when it is solved.
void turnDial(Closet1Manager& m, const DialLock& lock, const LockObjects& objects, int buttonNo) {
    DialLockState& s = m.lockState(lock.id);
    auto& position = s.positions.at(static_cast<size_t>(buttonNo));
    position = position + 1;
    if (position > lock.pictures - 1) position = 0;
    engine::SceneObject* dial = s.images.at(static_cast<size_t>(buttonNo));
    if (dial && dial->image) dial->image->picture = s.pictures.at(static_cast<size_t>(position));

    if (!lock.prerequisite.empty() && !m.progress().has(lock.prerequisite)) return;
    for (size_t d = 0; d < lock.combination.size(); ++d)
        if (s.positions[d] != lock.combination[d]) return;

    for (auto n : objects.shownOnOpen) m.show(n);
    m.hide(objects.shutLook);
    m.show(objects.openLook);
    m.clip(objects.openLook).play(kOpenClip);
    if (lock.unlockCueBeforeHiding) m.play(Cue::Unlock);
    for (auto n : objects.hiddenOnOpen) m.hide(n);
    if (!lock.unlockCueBeforeHiding) m.play(Cue::Unlock);
    m.progress().set(lock.flag);
}

}  // namespace

std::string dialHandler(const DialLock& lock, int n) { return std::string(lock.dialPrefix) + std::to_string(n); }
std::string imagesField(const DialLock& lock) { return std::string(lock.id) + "Lock"; }
std::string picturesField(const DialLock& lock) { return std::string(lock.id) + "Lockpicture"; }
std::string panelShutLook(const DialLock& lock) { return std::string(lock.panel) + "_shut"; }
std::string panelOpenLook(const DialLock& lock) { return std::string(lock.panel) + "_opened"; }

void showOpenedPanels(Closet1Manager& m) {
    for (const auto& lock : dialLocks()) {
        if (!m.progress().has(lock.flag)) continue;
        m.hide(ObjectId::find(panelShutLook(lock)));
        m.show(ObjectId::find(panelOpenLook(lock)));
    }
}

void describeLocks(engine::ClassBuilder<Closet1Manager>& c) {
    for (const auto& lock : dialLocks()) {
        const std::string id(lock.id);
        c.namedObjects(
            imagesField(lock), [id](Closet1Manager& m, const std::vector<engine::SceneObject*>& v) { m.lockState(id).images = v; },
            static_cast<size_t>(lock.dials));
        c.namedPictures(
            picturesField(lock), [id](Closet1Manager& m, const std::vector<std::string>& v) { m.lockState(id).pictures = v; },
            static_cast<size_t>(lock.pictures));
        const LockObjects objects{ObjectId(lock.panel), ObjectId(panelShutLook(lock)), ObjectId(panelOpenLook(lock)),
                                  declareObjects(lock.shownOnOpen), declareObjects(lock.hiddenOnOpen)};
        c.handler(std::string(lock.openHandler), [objects](Closet1Manager& m) { m.show(objects.panel); });
        c.handler(std::string(lock.closeHandler), [objects](Closet1Manager& m) { m.hide(objects.panel); });
        for (int n = 1; n <= lock.dials; ++n) {
            const bool cueFirst = lock.pressCueBeforeTurn && n > 1;
            c.handler(dialHandler(lock, n), [&lock, objects, n, cueFirst](Closet1Manager& m) {
                if (cueFirst) m.play(lock.press);
                turnDial(m, lock, objects, n - 1);
                if (!cueFirst) m.play(lock.press);
            });
        }
    }
}

}  // namespace game
