#pragma once
// Most handlers of the puzzle chains are a test, a few objects shown or hidden,
// a clip, a cue and a flag. They are written as rows of this table; only
// handlers that branch are written by hand.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"
#include "game/escape/cues.hpp"
#include "game/escape/items.hpp"
#include "game/escape/object_names.hpp"

namespace game {

class Closet1Manager;

/// One effect, in the order the row gives.
struct Act {
    enum class Kind { Show, Hide, Clip, StopClip, Play, Log, SetFlag, Start, Answer } kind;
    std::string_view object = {};  // the object; Log: the line; SetFlag: the flag; Start: the sequence; Answer: the handler
    std::string_view clip = {};
    Cue cue = Cue::Soft;
};
inline Act show(std::string_view o) { return {Act::Kind::Show, o}; }
inline Act hide(std::string_view o) { return {Act::Kind::Hide, o}; }
inline Act clip(std::string_view o, std::string_view c) { return {Act::Kind::Clip, o, c}; }
inline Act stopClip(std::string_view o, std::string_view c) { return {Act::Kind::StopClip, o, c}; }
inline Act play(Cue c) { return {.kind = Act::Kind::Play, .cue = c}; }
inline Act logLine(std::string_view text) { return {Act::Kind::Log, text}; }
/// A flag written in the middle of a row (most rows write theirs last, as setsFlag).
inline Act setFlag(std::string_view flag) { return {Act::Kind::SetFlag, flag}; }
inline Act startSequence(std::string_view name) { return {Act::Kind::Start, name}; }
/// The press is answered as a refused one of `handler` (a row that does its acts and still wants something).
inline Act answer(std::string_view handler) { return {Act::Kind::Answer, handler}; }

struct Rule {
    std::string_view handler = {};    // none for the cases of a choice
    std::string_view needsFlag = {};  // the handler does nothing unless this flag exists
    std::string_view needsItem = {};  // ... or unless the item with this bar icon is selected
    std::vector<Act> acts = {};
    std::string_view setsFlag = {};   // written last
};

/// The pick-up pattern: spot and pictures hidden, the item shown in the bar and
/// close up, the Item cue, its flag.
struct PickUp {
    std::string_view handler;
    std::string_view spot = {};                  // the place tapped, hidden
    std::vector<std::string_view> pictures = {}; // the item's other pictures in the views, hidden with it
    std::string_view item;                  // the item's bar icon
    std::string_view flag;
};
Rule pickUp(const PickUp& p);

/// A timed sequence: waits, then does its acts. Started by its name; runs on
/// the controller, so it goes on when the view changes.
struct Later {
    std::string_view sequence;
    float seconds;
    std::vector<Act> acts;
};

/// An act with its object resolved to a handle (declared when resolved).
struct Step {
    Act act;
    ObjectId object;  // Show, Hide, Clip, StopClip
};
using Steps = std::vector<Step>;
Steps resolve(const std::vector<Act>& acts);

/// A row with its objects and its item resolved, as its handler holds it.
struct ResolvedRule {
    const Rule* rule;
    Steps steps;
    std::optional<HeldItem> needsItem = {};
};
ResolvedRule resolve(const Rule& rule);

/// Runs a row: tests, effects, flag. Returns whether its tests passed.
bool run(Closet1Manager& m, const ResolvedRule& rule);
void runSteps(Closet1Manager& m, const Steps& steps);
/// Registers each row as a handler; a press its tests refuse shakes the control pressed.
void describeRules(engine::ClassBuilder<Closet1Manager>& c, const std::vector<Rule>& rules);
/// Registers a handler that runs the first row of `choices` whose tests pass (none: as a refused row).
void describeChoice(engine::ClassBuilder<Closet1Manager>& c, std::string_view handler, const std::vector<Rule>& choices);
void describeLater(engine::ClassBuilder<Closet1Manager>& c, const std::vector<Later>& sequences);

}  // namespace game
