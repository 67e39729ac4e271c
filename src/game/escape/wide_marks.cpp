#include "game/escape/wide_marks.hpp"

#include "game/progress/flags.hpp"

namespace game {

const std::vector<WideMark>& wideMarks() {
    using namespace flags;
    static const std::vector<WideMark> marks = {
        // The suitcase's latches spring open on the first wall.
        {.mark = "wide_suitlatches", .flag = Gotsuitlock},
        // ... and the perfume cabinet's lock hangs open beside its door.
        {.mark = "wide_perflock", .flag = Gotperflock},
        // The last door stands open once the last key has turned in it.
        {.mark = "wide_lastdoor", .flag = Gotlastdoor},
        // The sock's door stands open on the second wall, and its lock hangs open.
        {.mark = "wide_sockopen", .object = "sockdoor2"},
        {.mark = "wide_socklock", .flag = Gotsocklock},
        // The marble dresser's drawers stand open on the third wall as they do close up.
        {.mark = "wide_drawer1", .object = "madrawer1b"},
        {.mark = "wide_drawer2", .object = "madrawer2b"},
        {.mark = "wide_drawer3", .object = "madrawer3b"},
        // The electric box lights up in the embroidery world's main view.
        {.mark = "wide_elebox", .flag = Gotelelock},
        // ... and the claw machine's lamp with it.
        {.mark = "wide_clawlamp", .flag = Gotelelock},
        // Close up, the claw machine stands dark until then: lights out, play button dull.
        {.mark = "claw_unpowered", .flag = Gotelelock, .until = true},
        {.mark = "claw_deadbtn", .flag = Gotelelock, .until = true},
        // The star panel's socket is bare on the first wall once the plate is off, and the panel
        // stands open there once the star is in.
        {.mark = "wide_starhole", .flag = Gotallnails},
        {.mark = "wide_starpanel", .flag = Gotsetstar},
        // The water cabinet's door stands open on the fourth wall.
        {.mark = "wide_waterdoor", .object = "wcabi2"},
        // The cardigan opened, the poncho lifted and the window opened show on their walls.
        {.mark = "wide_cardiopen", .object = "cardi2"},
        {.mark = "wide_mexup", .object = "mex2"},
        {.mark = "wide_winopen", .object = "win2"},
        // The steamed dresses show their symbols on the rail (the second steamed sets no flag of its own).
        {.mark = "wide_pinksteamed", .object = "pink2"},
        {.mark = "wide_purpsteamed", .object = "purp2"},
        // The candle burns on its table and, from the magazine rack, on its stand.
        {.mark = "wide_candle", .flag = Gotlit},
        {.mark = "wide_magcandle", .flag = Gotlit},
        // The vase stand's drawers stand open from the magazine rack.
        {.mark = "wide_vasedra1", .object = "vasedra1open"},
        {.mark = "wide_vasedra2", .object = "vasedra2open"},
        // The inn's front door stands open from outside.
        {.mark = "wide_inndoor", .object = "endoor2"},
        // What its view closes again on the way out keeps a sign of having been opened: the
        // suitcase's lid lies loose once unlatched, the porch hatch ajar once emptied.
        {.mark = "wide_lidajar", .flag = Gotsuitlock},
        {.mark = "wide_bluedoorajar", .flag = Gotnecklace},
        // The pin box's chest shows its lock open, and the switch box its wires led in.
        {.mark = "wide_pinboxopen", .flag = Gotpinlock},
        {.mark = "wide_elewires", .flag = Gotelelock},
        // The coin going into the claw machine is the moon coin when that is the one put in.
        {.mark = "wide_slotmoon", .flag = Gotsetcoin3},
    };
    return marks;
}

}  // namespace game
