#include "game/escape/closet1_manager.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/pointer_router.hpp"
#include "engine/scene/scene.hpp"
#include "game/escape/closet_chain.hpp"
#include "game/escape/embroidery_chain.hpp"
#include "game/escape/finale_chain.hpp"
#include "game/escape/hints.hpp"
#include "game/escape/navigation.hpp"
#include "game/escape/rules.hpp"
#include "game/escape/suitcase_chain.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

// Objects the controller touches besides those of the navigation tables.
const char* const kControllerObjects[] = {
    // sound and music
    "mutebtn", "unmutebtn", "BGMPanel", "BGM2Panel", "BGM3Panel", "BGMonbtn", "BGMoffbtn",
    // panels
    "menuPanel", "howto",
    // start-up restores
    "hinttop", "secretpanel", "hintp1", "hintp2", "crayons", "points", "crayons2", "tennisAnim", "tennisAnim2", "setmetal",
    // objects the views put back as the player leaves them
    "perfdoor1", "perfdoor2", "perfs", "positions", "suitcase1", "suitcase2", "suitcase3", "matchmask", "cabidoor1",
    "cabidoor2", "bluedoor1", "bluedoor2", "cac1", "cac2", "cac3", "cac4", "f1", "f2", "f3", "f4", "h1", "h2", "h3", "h4",
    "cloud1", "cloud2", "pawAnim", "tailAnim", "earAnim"};

}  // namespace

std::vector<std::string> Closet1Manager::objectNames() {
    std::set<std::string> names(std::begin(kControllerObjects), std::end(kControllerObjects));
    for (const auto& r : navigationRoutes()) {
        for (auto n : r.shows) names.emplace(n);
        for (auto n : r.hides) names.emplace(n);
    }
    for (const auto& t : transitions()) names.emplace(t.overlay);
    for (auto n : itemObjectNames()) names.emplace(n);
    for (auto n : lockObjectNames()) names.emplace(n);
    for (auto n : closetChainObjectNames()) names.emplace(n);
    for (auto n : embroideryChainObjectNames()) names.emplace(n);
    for (auto n : suitcaseChainObjectNames()) names.emplace(n);
    for (auto n : finaleChainObjectNames()) names.emplace(n);
    for (auto n : hintObjectNames()) names.emplace(n);
    return {names.begin(), names.end()};
}

Closet1Manager::Closet1Manager() {
    for (const auto& lock : dialLocks()) locks_[std::string(lock.id)].positions.assign(static_cast<size_t>(lock.positions), 0);
}

DialLockState& Closet1Manager::lockState(std::string_view id) {
    auto it = locks_.find(id);
    if (it == locks_.end()) throw std::logic_error("no dial lock " + std::string(id));
    return it->second;
}

void Closet1Manager::selectItem(const Item& item) { engine::turnToggleOn(scene(), obj(item.toggle)); }

bool Closet1Manager::isSelected(std::string_view icon) const {
    const Item& it = game::item(icon);
    const auto& toggle = obj(it.toggle).toggle;
    return toggle && toggle->isOn && obj(it.icon).activeInHierarchy();
}

void Closet1Manager::describe(engine::ClassBuilder<Closet1Manager>& c) {
    c.needs(engine::needs::sounds(kCueNames.size()));
    for (const auto& name : objectNames())
        c.namedObject(name, [name](Closet1Manager& m, engine::SceneObject* o) { m.objects_[name] = o; });

    c.handler("Audiostop", &Closet1Manager::Audiostop)
        .handler("Audiostart", &Closet1Manager::Audiostart)
        .handler("PushBGMoff", &Closet1Manager::PushBGMoff)
        .handler("PushBGMon", &Closet1Manager::PushBGMon)
        .handler("Pushhowto", &Closet1Manager::Pushhowto)
        .handler("PushsetBtn", &Closet1Manager::PushsetBtn)
        .handler("PushcloseBtn", &Closet1Manager::PushcloseBtn);

    // Views: one handler per route; the world entries add their transition.
    for (const auto& route : navigationRoutes()) {
        const Transition* transition = nullptr;
        for (const auto& t : transitions())
            if (t.handler == route.handler) transition = &t;
        c.handler(std::string(route.handler), [&route, transition](Closet1Manager& m) {
            for (auto n : route.shows) m.show(n);
            for (auto n : route.hides) m.hide(n);
            if (route.also) route.also(m);
            if (transition) {
                if (transition->showOverlay) m.show(transition->overlay);
                m.clip(transition->overlay).play(transition->clip);
                m.startSequence(transition->sequence);
            }
        });
    }
    describeItems(c);
    describeLocks(c);
    describeClosetChain(c);
    describeEmbroideryChain(c);
    describeSuitcaseChain(c);
    describeFinaleChain(c);
    describeHints(c);
    // Each world's transition sequence waits a second, then hides its overlay.
    static const std::vector<Later> transitionSequences = [] {
        std::vector<Later> list;
        for (const auto& t : transitions()) list.push_back({t.sequence, 1.0F, {game::hide(t.overlay)}});
        return list;
    }();
    describeLater(c, transitionSequences);
}

engine::SceneObject& Closet1Manager::obj(std::string_view name) const {
    auto it = objects_.find(std::string(name));
    if (it == objects_.end() || !it->second) throw std::logic_error("Closet1Manager does not hold " + std::string(name));
    return *it->second;
}

void Closet1Manager::show(std::string_view name) const { obj(name).setActive(true); }
void Closet1Manager::hide(std::string_view name) const { obj(name).setActive(false); }
engine::Animator& Closet1Manager::clip(std::string_view name) const { return obj(name).animator; }
Progress Closet1Manager::progress() const {
    engine::Engine* e = &engine();
    return Progress(e->store(), [e] { e->saveSnapshot(); });
}

void Closet1Manager::start() {
    BGMisoff = false;
    BGMislake = false;

    Progress p = progress();
    if (p.has(flags::Gotlastdoor)) {
        show("hinttop");
        show("secretpanel");
        hide("hintp1");
        show("hintp2");
    }
    if (p.has(flags::Gotsetcrayons)) {
        show("crayons");
        show("points");
    }
    if (p.has(flags::Gotsetcrayons) && p.has(flags::Gotsetallcrayons)) {
        hide("crayons");
        hide("points");
        show("crayons2");
    }
    if (p.has(flags::Gotspikey)) {
        hide("tennisAnim");
        show("tennisAnim2");
        show("setmetal");
    }

    auto& sources = object().sounds;
    for (size_t i = 0; i < cues_.size() && i < sources.size(); ++i) cues_[i] = &sources[i];

    p.set(flags::Gotgamestart);
    for (auto key : flags::kStartupLog) engine::Log::info(boolText(p.read(key)));

    cstep.fill(false);
    cacon = floweron = hanaon = cloudon = false;
    // Every dial back to its first picture's position; the suitcase's spare fifth stays.
    for (const auto& lock : dialLocks()) {
        auto& positions = lockState(lock.id).positions;
        std::fill(positions.begin(), positions.begin() + lock.dials, 0);
    }
}

void Closet1Manager::play(Cue cue) {
    if (auto* s = cues_[static_cast<size_t>(cue)]) engine().audio().playOneShot(*s);
}

bool Closet1Manager::cueMuted(Cue cue) const {
    const auto* s = cues_[static_cast<size_t>(cue)];
    return s && s->mute;
}

void Closet1Manager::flipMute() {
    for (Cue c : kMuteOrder)
        if (auto* s = cues_[static_cast<size_t>(c)]) s->mute = !s->mute;
}

void Closet1Manager::Audiostop() {
    flipMute();
    hide("mutebtn");
    show("unmutebtn");
}

void Closet1Manager::Audiostart() {
    flipMute();
    hide("unmutebtn");
    show("mutebtn");
}

void Closet1Manager::PushBGMoff() {
    hide("BGMPanel");
    if (BGMislake) hide("BGM2Panel");
    show("BGMonbtn");
    hide("BGMoffbtn");
    BGMisoff = true;
}

void Closet1Manager::PushBGMon() {
    show(BGMislake ? "BGM2Panel" : "BGMPanel");
    hide("BGMonbtn");
    show("BGMoffbtn");
    BGMisoff = false;
}

void Closet1Manager::enterEmbroideryMusic() {
    BGMislake = true;
    hide("BGMPanel");
    obj("BGM2Panel").setActive(musicOn());
}

void Closet1Manager::leaveEmbroideryMusic() {
    BGMislake = false;
    hide("BGM2Panel");
    obj("BGMPanel").setActive(musicOn());
}

void Closet1Manager::enterForestMusic() {
    hide("BGMPanel");
    obj("BGM3Panel").setActive(musicOn());
}

void Closet1Manager::Pushhowto() {
    hide("howto");
    play(Cue::Soft);
}

void Closet1Manager::PushsetBtn() { show("menuPanel"); }
void Closet1Manager::PushcloseBtn() { hide("menuPanel"); }

}  // namespace game
