/*
 * Runs the picture-dial locks from one table, so a new lock is a new row and not new code.
 * describeLocks() registers, for each row, the fields that receive its images and pictures and the
 * handlers for its panel and dials. A dial press goes to turnDial(), which changes the position
 * held in the controller's DialLockState, tests the combination and, once solved, swaps the
 * visible objects and sets the lock's flag. That flag is what showOpenedPanels() reads at the next
 * scene start to bring back the open look.
 */
#include "game/escape/dial_locks.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/progress/flags.hpp"

namespace game {

// The dial handlers keep references to these rows, so the list must live as long as they do and
// never be changed or rebuilt.
const std::vector<DialLock>& dialLocks() {
    using namespace flags;
    // Each combination entry must lie between 0 and pictures - 1, or its dial can never reach it.
    // As start() sets the dials to 0, an entry of 0 needs no press: lock PE with {2, 0, 1, 3, 0}
    // opens after six presses, given its prerequisite.
    static const std::vector<DialLock> locks = {
        {.id = "PE", .lockObject = "perflock", .panel = "perflockBig",
         .openHandler = "Pushperflock", .closeHandler = "Pushperflockclose", .dialPrefix = "Pushpe",
         .pictures = 4, .combination = {2, 0, 1, 3, 0}, .prerequisite = Gotbothdress, .press = Cue::Click,
         .shownOnOpen = {"unlock3"}, .hiddenOnOpen = {"perflock"}, .flag = Gotperflock},
        {.id = "SO", .lockObject = "socklock", .panel = "socklockBig",
         .openHandler = "Pushsocklock", .closeHandler = "Pushsocklockclose", .dialPrefix = "PushSO",
         .pictures = 2, .combination = {1, 0, 1, 1, 0}, .press = Cue::Click,
         .shownOnOpen = {"unlock1"}, .hiddenOnOpen = {"socklock"}, .flag = Gotsocklock},
        {.id = "WA", .lockObject = "waterlock", .panel = "waterlockBig",
         .openHandler = "Pushwaterlock", .closeHandler = "Pushwaterlockclose", .dialPrefix = "Pushwa",
         .pictures = 12, .combination = {11, 2, 7}, .prerequisite = Gotsetmatch, .press = Cue::Click,
         .shownOnOpen = {"unlock2"}, .hiddenOnOpen = {"waterlock"}, .flag = Gotwaterlock},
        {.id = "PA", .lockObject = "palmlock", .panel = "palmlockBig",
         .openHandler = "Pushpalmlock", .closeHandler = "Pushpalmlockclose", .dialPrefix = "PushPA",
         .pictures = 4, .combination = {1, 0, 2, 1, 3}, .prerequisite = Gotseepalms, .press = Cue::Elev,
         .shownOnOpen = {"unlock5"}, .hiddenOnOpen = {"palmlock"}, .flag = Gotpalmlock},
        {.id = "SU", .lockObject = "suitlock", .panel = "suitlockBig",
         .openHandler = "Pushsuitlock", .closeHandler = "Pushsuitlockclose", .dialPrefix = "PushSU",
         .pictures = 5, .combination = {2, 3, 2, 4}, .sparePositions = 1, .press = Cue::Elev,
         .shownOnOpen = {"unlock6", "opensuit"}, .hiddenOnOpen = {"suitlock"}, .flag = Gotsuitlock},
        {.id = "IN", .lockObject = "innlock", .panel = "innlockBig",
         .openHandler = "Pushinnlock", .closeHandler = "Pushinnlockclose", .dialPrefix = "PushIN",
         .pictures = 5, .combination = {4, 4, 1, 3, 0}, .press = Cue::Click,
         .shownOnOpen = {"unlock7"}, .hiddenOnOpen = {"innlock"}, .flag = Gotinnlock,
         .unlockCueBeforeHiding = true, .pressCueBeforeTurn = true},
        {.id = "NE", .lockObject = "necklock", .panel = "necklockBig",
         .openHandler = "Pushnecklock", .closeHandler = "Pushnecklockclose", .dialPrefix = "PushNE",
         .pictures = 3, .combination = {2, 0, 1, 1, 2, 0, 1, 0, 1}, .prerequisite = Gotneckgem, .press = Cue::Click,
         .shownOnOpen = {"unlock8"}, .hiddenOnOpen = {"necklock", "necklace2_item"}, .flag = Gotnecklock},
        {.id = "CR", .lockObject = "cralock", .panel = "cralockBig",
         .openHandler = "Pushcralock", .closeHandler = "Pushcralockclose", .dialPrefix = "PushCR",
         .pictures = 9, .combination = {2, 8, 6, 3}, .prerequisite = Gotseebench, .press = Cue::Elev,
         .shownOnOpen = {"unlock9"}, .hiddenOnOpen = {"cralock"}, .flag = Gotcralock},
        {.id = "PI", .lockObject = "pinlock", .panel = "pinlockBig",
         .openHandler = "Pushpinlock", .closeHandler = "Pushpinlockclose", .dialPrefix = "Pushp",
         .pictures = 7, .combination = {3, 6, 1, 4}, .prerequisite = Gotsetglove, .press = Cue::Click,
         .shownOnOpen = {"unlock12"}, .hiddenOnOpen = {"pinlock"}, .flag = Gotpinlock},
    };
    return locks;
}

namespace {

// A lock's objects by handle, as its handlers hold them.
struct LockObjects {
    // Building these handles in describeLocks() also declares their names, early enough for the
    // controller to get a field for each.
    ObjectId panel, shutLook, openLook;
    std::vector<ObjectId> shownOnOpen, hiddenOnOpen;
};

// Turns dial `buttonNo` (0 for the first) and opens the lock when it is solved.
void turnDial(Closet1Manager& m, const DialLock& lock, const LockObjects& objects, int buttonNo) {
    DialLockState& s = m.lockState(lock.id);
    // at() throws on a dial number outside the array instead of writing past it.
    auto& position = s.positions.at(static_cast<size_t>(buttonNo));
    position = position + 1;
    // Wraps after the last picture: with four pictures, position 3 becomes 4 and then 0.
    if (position > lock.pictures - 1) position = 0;
    // A missing image only leaves the picture unchanged; the position has already moved and still
    // counts towards the combination.
    engine::SceneObject* dial = s.images.at(static_cast<size_t>(buttonNo));
    if (dial && dial->image) dial->image->picture = s.pictures.at(static_cast<size_t>(position));

    // Tested after the turn, so dials move even while the lock cannot open yet. Gaining the flag
    // does not open a lock already set correctly, because the test runs only on a press: that
    // press moves one dial off, and on lock WA it takes twelve presses to bring it round again.
    if (!lock.prerequisite.empty() && !m.progress().has(lock.prerequisite)) return;
    // Runs over the combination, not the positions, so the spare fifth position of lock SU is
    // never compared.
    for (size_t d = 0; d < lock.combination.size(); ++d)
        if (s.positions[d] != lock.combination[d]) return;

    for (auto n : objects.shownOnOpen) m.show(n);
    m.hide(objects.shutLook);
    m.show(objects.openLook);
    m.clip(objects.openLook).play(kOpenClip);
    // The two opposite tests around the hiding loop play the cue exactly once, before it for lock
    // IN and after it for the others.
    if (lock.unlockCueBeforeHiding) m.play(Cue::Unlock);
    for (auto n : objects.hiddenOnOpen) m.hide(n);
    if (!lock.unlockCueBeforeHiding) m.play(Cue::Unlock);
    m.progress().set(lock.flag);
}

}  // namespace

// n counts from 1, so the first dial of lock PE is "Pushpe1", while its position is stored at
// index 0.
std::string dialHandler(const DialLock& lock, int n) { return std::string(lock.dialPrefix) + std::to_string(n); }
std::string imagesField(const DialLock& lock) { return std::string(lock.id) + "Lock"; }
std::string picturesField(const DialLock& lock) { return std::string(lock.id) + "Lockpicture"; }
// For lock PE this gives "perflockBig_shut"; the scene must hold an object of that name, and one
// ending in "_opened" for the other look.
std::string panelShutLook(const DialLock& lock) { return std::string(lock.panel) + "_shut"; }
std::string panelOpenLook(const DialLock& lock) { return std::string(lock.panel) + "_opened"; }

void showOpenedPanels(Closet1Manager& m) {
    for (const auto& lock : dialLocks()) {
        if (!m.progress().has(lock.flag)) continue;
        // find() looks up names that describeLocks() has declared, so that must have run before.
        m.hide(ObjectId::find(panelShutLook(lock)));
        m.show(ObjectId::find(panelOpenLook(lock)));
    }
}

void describeLocks(engine::ClassBuilder<Closet1Manager>& c) {
    for (const auto& lock : dialLocks()) {
        const std::string id(lock.id);
        // The last argument ties the number of images to the combination's length, and the one
        // below ties the pictures to lock.pictures; turnDial() indexes both lists within those
        // sizes.
        c.namedObjects(
            imagesField(lock), [id](Closet1Manager& m, const std::vector<engine::SceneObject*>& v) { m.lockState(id).images = v; },
            static_cast<size_t>(lock.dials()));
        c.namedPictures(
            picturesField(lock), [id](Closet1Manager& m, const std::vector<std::string>& v) { m.lockState(id).pictures = v; },
            static_cast<size_t>(lock.pictures));
        const LockObjects objects{ObjectId(lock.panel), ObjectId(panelShutLook(lock)), ObjectId(panelOpenLook(lock)),
                                  declareObjects(lock.shownOnOpen), declareObjects(lock.hiddenOnOpen)};
        c.handler(std::string(lock.openHandler), [objects](Closet1Manager& m) { m.show(objects.panel); });
        c.handler(std::string(lock.closeHandler), [objects](Closet1Manager& m) { m.hide(objects.panel); });
        for (int n = 1; n <= lock.dials(); ++n) {
            // Only lock IN sets pressCueBeforeTurn: its dial 1 turns and then sounds, dials 2 to 5
            // sound first. Where the turn comes first, a solving press plays Unlock before the
            // press cue.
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
