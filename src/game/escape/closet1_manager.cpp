/*
 * Runs the game scene's controller: it registers handlers and objects in describe, rebuilds the
 * room from saved flags in start, and in update advances the shaking controls, the answer line and
 * the wide views' marks. Objects are reached by ObjectId through objects_, which the callbacks
 * registered by describe fill during loading, so obj, show and hide throw if used earlier. Lasting
 * progress is read through Progress, while dial positions, the music switches and the two chains'
 * state are members that start resets. A refused press goes through refuse, which begins a shake
 * and may put up a line that update later removes.
 */
#include "game/escape/closet1_manager.hpp"

#include <algorithm>
#include <utility>
#include <stdexcept>

#include "engine/scene/scene_services.hpp"
#include "engine/anim/clip.hpp"
#include "engine/core/log.hpp"
#include "engine/input/pointer_router.hpp"
#include "engine/scene/components.hpp"
#include "engine/scene/scene.hpp"
#include "game/escape/closet_chain.hpp"
#include "game/escape/embroidery_chain.hpp"
#include "game/escape/faded_reveals.hpp"
#include "game/escape/finale_chain.hpp"
#include "game/escape/hints.hpp"
#include "game/escape/navigation.hpp"
#include "game/escape/rules.hpp"
#include "game/escape/suitcase_chain.hpp"
#include "game/escape/wide_marks.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

// The objects the controller's own handlers use.
const ObjectId mutebtn{"mutebtn"}, unmutebtn{"unmutebtn"}, BGMPanel{"BGMPanel"}, BGM2Panel{"BGM2Panel"}, BGM3Panel{"BGM3Panel"},
    BGMonbtn{"BGMonbtn"}, BGMoffbtn{"BGMoffbtn"}, menuPanel{"menuPanel"}, howto{"howto"};
// The start-up's restores.
const ObjectId hinttop{"hinttop"}, secretpanel{"secretpanel"}, hintp1{"hintp1"}, hintp2{"hintp2"}, crayons{"crayons"},
    points{"points"}, crayons2{"crayons2"}, tennisAnim{"tennisAnim"}, tennisAnim2{"tennisAnim2"}, setmetal{"setmetal"};

// A wide mark with its names turned into ids once, so the check made every frame needs no lookup
// by name. An empty flag means the object's own active state decides; until reverses the result.
struct ResolvedMark {
    ObjectId mark, object;
    std::string_view flag;
    bool until;
};
const std::vector<ResolvedMark>& resolvedMarks() {
    static const std::vector<ResolvedMark> marks = [] {
        std::vector<ResolvedMark> out;
        for (const auto& m : wideMarks())
            out.push_back({ObjectId(m.mark), m.object.empty() ? ObjectId() : ObjectId(m.object), m.flag, m.until});
        return out;
    }();
    return marks;
}

// Keeps pointers into the fadedReveals() table, so its rows must stay where they are for as long
// as the program runs.
const std::vector<std::pair<ObjectId, const FadedReveal*>>& resolvedReveals() {
    static const std::vector<std::pair<ObjectId, const FadedReveal*>> reveals = [] {
        std::vector<std::pair<ObjectId, const FadedReveal*>> out;
        for (const auto& r : fadedReveals()) out.emplace_back(ObjectId(r.object), &r);
        return out;
    }();
    return reveals;
}

}  // namespace

// Makes an entry for each lock up front, because lockState only finds entries and never adds one.
Closet1Manager::Closet1Manager() {
    for (const auto& lock : dialLocks()) locks_[std::string(lock.id)].positions.assign(static_cast<size_t>(lock.positions()), 0);
}

// An unknown id throws instead of creating an empty lock, so a mistyped id shows up at its first
// use.
DialLockState& Closet1Manager::lockState(std::string_view id) {
    auto it = locks_.find(id);
    if (it == locks_.end()) throw std::logic_error("no dial lock " + std::string(id));
    return it->second;
}

void Closet1Manager::selectItem(const HeldItem& item) { engine::turnToggleOn(scene(), obj(item.toggle)); }

// Only the selecting tap sets selectedAt_. With 0.3 seconds as the limit, a tap at 10.0 selects,
// one at 10.2 leaves the item on as a double-tap, and one at 10.5 puts it down.
void Closet1Manager::tapItem(const HeldItem& item) {
    engine::Toggle& slot = *obj(item.toggle).toggle;
    const double now = services().clock().time();
    if (!slot.isOn) {
        selectItem(item);
        selectedAt_ = now;
    } else if (now - selectedAt_ >= kDoubleTapSeconds) {
        slot.isOn = false;
    }
}

// A slot can stay on after its icon is hidden, so both are checked: an item no longer shown in the
// bar doesn't count as held.
bool Closet1Manager::isSelected(const HeldItem& item) const {
    const auto& toggle = obj(item.toggle).toggle;
    return toggle && toggle->isOn && obj(item.icon).activeInHierarchy();
}

bool Closet1Manager::isSelected(std::string_view icon) const {
    const Item& it = game::item(icon);
    return isSelected(HeldItem{ObjectId::find(it.toggle), ObjectId::find(it.icon)});
}

void Closet1Manager::describe(engine::ClassBuilder<Closet1Manager>& c) {
    c.needs(engine::needs::sounds(kCues.size()));
    c.handler("Audiostop", &Closet1Manager::Audiostop)
        .handler("Audiostart", &Closet1Manager::Audiostart)
        .handler("PushBGMoff", &Closet1Manager::PushBGMoff)
        .handler("PushBGMon", &Closet1Manager::PushBGMon)
        .handler("Pushhowto", &Closet1Manager::Pushhowto)
        .handler("PushsetBtn", &Closet1Manager::PushsetBtn)
        .handler("PushcloseBtn", &Closet1Manager::PushcloseBtn);

    describeNavigation(c);
    describeItems(c);
    describeLocks(c);
    describeClosetChain(c);
    EmbroideryChain::describe(c);
    SuitcaseChain::describe(c);
    describeFinaleChain(c);
    describeHints(c);
    static_cast<void>(resolvedMarks());  // the marks' objects are declared with the rest
    static_cast<void>(resolvedReveals());

    // Last, once the tables above and the handlers' own declarations have named every object:
    // each becomes a field, which the loader fills with the object of that name or reports missing.
    const auto& names = declaredObjectNames();
    // The index is captured by value and matches ObjectId::index(), which is how obj finds the
    // entry again. The table grows as needed, so the loader may fill the fields in any order.
    for (size_t i = 0; i < names.size(); ++i)
        c.namedObject(names[i], [i](Closet1Manager& m, engine::SceneObject* o) {
            if (m.objects_.size() <= i) m.objects_.resize(i + 1, nullptr);
            m.objects_[i] = o;
        });
}

engine::SceneObject& Closet1Manager::obj(ObjectId id) const {
    // Only a name declared after the scene loaded can miss: the loader checked all the others.
    if (!id.valid() || id.index() >= objects_.size() || !objects_[id.index()])
        throw std::logic_error("Closet1Manager does not hold " + std::string(id.name()));
    return *objects_[id.index()];
}

void Closet1Manager::show(ObjectId id) const { obj(id).setActive(true); }
void Closet1Manager::hide(ObjectId id) const { obj(id).setActive(false); }
engine::Animator& Closet1Manager::clip(ObjectId id) const { return obj(id).animator; }
Progress Closet1Manager::progress() const { return Progress(services()); }

void Closet1Manager::start() {
    BGMisoff = false;
    BGMislake = false;

    Progress p = progress();
    if (p.has(flags::Gotlastdoor)) {
        show(hinttop);
        show(secretpanel);
        hide(hintp1);
        show(hintp2);
    }
    if (p.has(flags::Gotsetcrayons)) {
        show(crayons);
        show(points);
    }
    // Must come after the block above, since it hides the crayons and points that block has just
    // shown when both flags are set.
    if (p.has(flags::Gotsetcrayons) && p.has(flags::Gotsetallcrayons)) {
        hide(crayons);
        hide(points);
        show(crayons2);
    }
    if (p.has(flags::Gotspikey)) {
        hide(tennisAnim);
        show(tennisAnim2);
        show(setmetal);
    }

    // A played fade ends faded in, though what it showed may be taken since: only its shown
    // tracks are left out, which the save holds.
    for (const auto& [id, r] : resolvedReveals()) {
        // A reveal whose flag is unset, or whose object has no clip of that name, gives null and
        // is left as the scene has it.
        const engine::Clip* played = p.has(r->flag) ? obj(id).animator.find(r->clip) : nullptr;
        if (played) engine::applyClip(*played, played->length, /*shown=*/false);
    }

    auto& sources = object().sounds;
    // Stops at the shorter of the two lists; a cue without a source stays null, which play and
    // flipMute skip.
    for (size_t i = 0; i < cues_.size() && i < sources.size(); ++i) cues_[i] = &sources[i];

    showWideMarks();

    p.set(flags::Gotgamestart);
    for (auto key : flags::kStartupLog) engine::Log::info(boolText(p.read(key)));

    embroidery_.clear();
    suitcase_.clear();
    // Every dial back to its first picture's position; the suitcase's spare fifth stays.
    for (const auto& lock : dialLocks()) {
        auto& positions = lockState(lock.id).positions;
        std::fill(positions.begin(), positions.begin() + lock.dials(), 0);
    }
    showOpenedPanels(*this);
    returnDroppedCoin(*this);
}

void Closet1Manager::update() {
    wiggles_.advance(services().clock().time());
    answerLine_.advance(*this, services().clock().time());
    showWideMarks();
}

void Closet1Manager::showWideMarks() const {
    const Progress p = progress();
    for (const auto& m : resolvedMarks()) {
        // The comparison with until acts as an exclusive or. With until false the mark shows once
        // the flag exists or the object is active; with until true it shows only before that.
        const bool done = (m.flag.empty() ? obj(m.object).activeSelf() : p.has(m.flag)) != m.until;
        // Written only on a change, as this runs every frame and the state is usually right
        // already.
        if (obj(m.mark).activeSelf() != done) obj(m.mark).setActive(done);
    }
}

void Closet1Manager::refuse(std::string_view handler) {
    engine::SceneObject* pressed = services().lastClicked();
    if (!pressed || !pressed->button || !pressed->activeInHierarchy()) return;
    // The press being handled now, not one left over from before.
    const std::string binding = "Closet1Manager." + std::string(handler);
    const auto& calls = pressed->button->onClick;
    // A binding may carry a suffix after '@', which is cut off before comparing:
    // "Closet1Manager.Pushnail1@x" matches the handler Pushnail1. Without an '@', find gives npos
    // and the whole binding is compared.
    if (std::none_of(calls.begin(), calls.end(), [&](const auto& l) { return l.binding.substr(0, l.binding.find('@')) == binding; }))
        return;
    wiggles_.add(*pressed, services().clock().time());
    if (const auto line = answerFor(*this, handler); !line.empty()) answerLine_.say(*this, line, services().clock().time());
}

void Closet1Manager::play(Cue cue) {
    if (auto* s = cues_[static_cast<size_t>(cue)]) services().audio().playOneShot(*s);
}

// A cue with no source counts as not muted.
bool Closet1Manager::cueMuted(Cue cue) const {
    const auto* s = cues_[static_cast<size_t>(cue)];
    return s && s->mute;
}

// Reverses each source instead of setting it, so two calls in a row restore the sound. Audiostop
// and Audiostart therefore have to alternate, which swapping their buttons provides.
void Closet1Manager::flipMute() {
    for (Cue c : kMuteOrder)
        if (auto* s = cues_[static_cast<size_t>(c)]) s->mute = !s->mute;
}

void Closet1Manager::Audiostop() {
    flipMute();
    hide(mutebtn);
    show(unmutebtn);
}

void Closet1Manager::Audiostart() {
    flipMute();
    hide(unmutebtn);
    show(mutebtn);
}

void Closet1Manager::PushBGMoff() {
    hide(BGMPanel);
    if (BGMislake) hide(BGM2Panel);
    show(BGMonbtn);
    hide(BGMoffbtn);
    BGMisoff = true;
}

// BGMislake picks the panel, so music switched back on matches the place the player is in now,
// even if they moved while it was off.
void Closet1Manager::PushBGMon() {
    show(BGMislake ? BGM2Panel : BGMPanel);
    hide(BGMonbtn);
    show(BGMoffbtn);
    BGMisoff = false;
}

// The place is recorded even with the music off, for PushBGMon to read later; the panel itself is
// shown only if the player hasn't turned music off.
void Closet1Manager::enterEmbroideryMusic() {
    BGMislake = true;
    hide(BGMPanel);
    obj(BGM2Panel).setActive(musicOn());
}

void Closet1Manager::leaveEmbroideryMusic() {
    BGMislake = false;
    hide(BGM2Panel);
    obj(BGMPanel).setActive(musicOn());
}

void Closet1Manager::enterForestMusic() {
    hide(BGMPanel);
    obj(BGM3Panel).setActive(musicOn());
}

void Closet1Manager::Pushhowto() {
    hide(howto);
    play(Cue::Soft);
}

void Closet1Manager::PushsetBtn() { show(menuPanel); }
void Closet1Manager::PushcloseBtn() { hide(menuPanel); }

}  // namespace game
