#pragma once
// The twenty sound cues of the game scene, in the order of the sound sources
// on the controller's object.
#include <array>
#include <cstddef>
#include <string_view>

namespace game {

enum class Cue {
    Locked, Click, Item, Unlock, Door, Slide, Water, Paper, Cabi, Bite1,
    Cute, Cloth, Gulp, Soft, Coin, Match, Pur, Elev, Wheel, Pop
};

/// A cue and the name of its sound: the clip on the controller's object, and the
/// file the sound tool writes (sounds/NAME.wav).
struct CueRow {
    Cue cue;
    std::string_view name;
};

inline constexpr std::array<CueRow, 20> kCues = {{
    {.cue = Cue::Locked, .name = "Locked"},
    {.cue = Cue::Click, .name = "Click"},
    {.cue = Cue::Item, .name = "Item"},
    {.cue = Cue::Unlock, .name = "Unlock"},
    {.cue = Cue::Door, .name = "Door"},
    {.cue = Cue::Slide, .name = "Slide"},
    {.cue = Cue::Water, .name = "Water"},
    {.cue = Cue::Paper, .name = "Paper"},
    {.cue = Cue::Cabi, .name = "Cabi"},
    {.cue = Cue::Bite1, .name = "Bite1"},
    {.cue = Cue::Cute, .name = "Cute"},
    {.cue = Cue::Cloth, .name = "Cloth"},
    {.cue = Cue::Gulp, .name = "Gulp"},
    {.cue = Cue::Soft, .name = "Soft"},
    {.cue = Cue::Coin, .name = "Coin"},
    {.cue = Cue::Match, .name = "Match"},
    {.cue = Cue::Pur, .name = "Pur"},
    {.cue = Cue::Elev, .name = "Elev"},
    {.cue = Cue::Wheel, .name = "Wheel"},
    {.cue = Cue::Pop, .name = "Pop"},
}};

/// The name of a cue's sound.
[[nodiscard]] constexpr std::string_view cueName(Cue cue) { return kCues[static_cast<std::size_t>(cue)].name; }

// One row per cue, in the order of the enum, which is the order of the sound sources.
static_assert([] {
    for (std::size_t i = 0; i < kCues.size(); ++i)
        if (static_cast<std::size_t>(kCues[i].cue) != i) return false;
    return kCues.back().cue == Cue::Pop;
}());

/// The order in which the mute switch flips the cues (the result is the same in any order).
inline constexpr std::array<Cue, 20> kMuteOrder = {Cue::Click, Cue::Locked, Cue::Door, Cue::Item,  Cue::Slide, Cue::Unlock, Cue::Water,
                                                  Cue::Paper, Cue::Cabi,   Cue::Bite1, Cue::Cute, Cue::Gulp,  Cue::Cloth,  Cue::Soft,
                                                  Cue::Coin,  Cue::Match,  Cue::Pur,   Cue::Elev, Cue::Wheel, Cue::Pop};

}  // namespace game
