#pragma once
// The line breaking before break marks, for the layout benchmark's comparison.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_layout.hpp"

namespace old_layout {

[[nodiscard]] std::vector<std::string> breakLines(std::string_view text, float width, const engine::MeasureText& measure);

}  // namespace old_layout
