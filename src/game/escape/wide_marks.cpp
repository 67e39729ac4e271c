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
    };
    return marks;
}

}  // namespace game
