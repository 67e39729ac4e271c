#pragma once
// The hint panel: sixteen pages in a row, each under a cover the player
// removes, and five secret pages that open after the last door.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

struct HintPage {
    std::string object;   // shown by its handler, which hides its two neighbours
    std::string handler;  // turns to it
    std::string cover = {};  // the cover over it, hidden by coverHandler; empty for the secret pages
    std::string coverHandler = {};
    std::vector<std::string_view> doneWhen = {};  // the progress flags that together mean its step is done
    std::vector<std::string_view> shownWhenDone = {};  // or, for a step that writes no flag, the saved objects it shows
};

/// The sixteen pages in order, and the five secret ones.
const std::vector<HintPage>& hintPages();
const std::vector<HintPage>& secretHintPages();
/// The handler of the panel's "next step" control: turns to the first page whose step is not
/// done, in the secret row once the secret pages are out and every other step is done; to the
/// last page when all are.
inline constexpr std::string_view kHintWhereIAm = "Pushtohintnow";
void describeHints(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
