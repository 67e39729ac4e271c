#pragma once
// What a close view changes, shown in the wider views (and close-up cards) that show the same thing:
// each mark is a picture over a wide view, shown while its flag exists or while
// the close view's object that shows the change is shown.
#include <string_view>
#include <vector>

namespace game {

struct WideMark {
    std::string_view mark;        // the picture over the wide view
    std::string_view flag = {};   // shown while this flag exists, or
    std::string_view object = {}; // while this object is shown (its own flag)
    bool until = false;           // the other way round: shown until the flag exists
};

const std::vector<WideMark>& wideMarks();

}  // namespace game
