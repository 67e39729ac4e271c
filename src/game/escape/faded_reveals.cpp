/*
 * Ties four reveal clips to the progress flags that record their playing, in a table built on
 * first call.
 */
#include "game/escape/faded_reveals.hpp"

#include "game/progress/flags.hpp"

namespace game {

using namespace flags;

const std::vector<FadedReveal>& fadedReveals() {
    // Whatever plays a clip must also set its row's flag, as Perfallset does for crabAnim.
    static const std::vector<FadedReveal> rows = {
        {.object = "crabAnim", .clip = "crabAnim", .flag = Gotsetperf},
        {.object = "picAnim", .clip = "picAnim", .flag = Gotsetstar},
        {.object = "liftAnim", .clip = "liftAnim", .flag = Gotcamera},
        {.object = "candleAnim", .clip = "candleAnim", .flag = Gotlit},
    };
    return rows;
}

}  // namespace game
