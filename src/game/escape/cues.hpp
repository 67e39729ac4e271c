#pragma once
// The twenty sound cues of the game scene, in the order of the sound sources
// on the controller's object.
#include <array>
#include <string_view>

namespace game {

enum class Cue { Locked, Click, Item, Unlock, Door, Slide, Water, Paper, Cabi, Bite1, Cute, Cloth, Gulp, Soft, Coin, Match, Pur, Elev, Wheel, Pop };

inline constexpr std::array<std::string_view, 20> kCueNames = {"Locked", "Click", "Item",  "Unlock", "Door", "Slide", "Water",
                                                               "Paper",  "Cabi",  "Bite1", "Cute",   "Cloth", "Gulp", "Soft",
                                                               "Coin",   "Match", "Pur",   "Elev",   "Wheel", "Pop"};

/// The order in which the mute switch flips the cues (the result is the same in any order).
inline constexpr std::array<Cue, 20> kMuteOrder = {Cue::Click, Cue::Locked, Cue::Door, Cue::Item,  Cue::Slide, Cue::Unlock, Cue::Water,
                                                  Cue::Paper, Cue::Cabi,   Cue::Bite1, Cue::Cute, Cue::Gulp,  Cue::Cloth,  Cue::Soft,
                                                  Cue::Coin,  Cue::Match,  Cue::Pur,   Cue::Elev, Cue::Wheel, Cue::Pop};

}  // namespace game
