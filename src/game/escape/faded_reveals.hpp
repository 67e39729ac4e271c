#pragma once
// Fades that reveal a thing to take. A saved game brings back what they showed, but once the
// thing is taken the engine cannot tell the fade was played: these rows say by which flag it was.
#include <string_view>
#include <vector>

namespace game {

struct FadedReveal {
    std::string_view object;  // the object carrying the clip
    std::string_view clip;
    std::string_view flag;    // set when the clip was played
};

const std::vector<FadedReveal>& fadedReveals();

}  // namespace game
