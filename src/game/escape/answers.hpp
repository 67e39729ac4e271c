#pragma once
// What a refused tap says. A control drawn in its view's picture has nothing of its
// own to shake, and a shake does not say what is missing: such taps show a line
// in the player's language for a moment instead, as silently as the shake.
#include <string_view>
#include <vector>

namespace game {

class Closet1Manager;

/// One answer: the target (by its handler) and what it lacks, and the line it shows then.
struct Answer {
    std::string_view handler;
    std::string_view missing = {};  // the row holds while this flag does not exist (none: whatever the flags)
    std::string_view holding = {};  // ... and while the item with this bar icon is selected (none: whatever is)
    std::string_view line;          // one of answerLines()
};

/// The rows, the first that holds for a handler giving its line.
const std::vector<Answer>& answers();

/// Every line of the rows, once each: the strings key "answer.LINE", shown by the object "answer_LINE".
const std::vector<std::string_view>& answerLines();

/// The line a refused tap on `handler` shows now; empty when no row holds (the shake alone answers).
[[nodiscard]] std::string_view answerFor(const Closet1Manager& m, std::string_view handler);

/// The line on screen: shown for a moment, one at a time, the latest in place of the one before.
class AnswerLine {
public:
    static constexpr double kSeconds = 1.8;

    void say(Closet1Manager& m, std::string_view line, double now);
    /// Takes the line away once its moment has passed.
    void advance(Closet1Manager& m, double now);

private:
    std::string_view shown_;
    double until_ = 0;
};

}  // namespace game
