#pragma once
// Where the lines of each game text may break, marked once by the build (the
// host tool tools/mark_breaks) so the game needs no line breaking data of its
// own: a flat JSON object from each text to its marks (see text_layout.hpp).
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameFiles;

/// Where the build writes the marks among the game files.
inline constexpr const char* kLineBreaksFile = "strings/line_breaks.json";

class LineBreaks {
public:
    LineBreaks() = default;
    explicit LineBreaks(std::map<std::string, std::string, std::less<>> marks) : marks_(std::move(marks)) {}
    /// The marks in the game files; none when the file is not there (texts break by the
    /// fallback). Throws DataError naming the file when it is broken.
    [[nodiscard]] static LineBreaks load(const GameFiles& files);
    /// The marks of `text`; empty when the build did not mark it.
    [[nodiscard]] std::string_view marksFor(std::string_view text) const;
    [[nodiscard]] size_t size() const noexcept { return marks_.size(); }

private:
    std::map<std::string, std::string, std::less<>> marks_;
};

}  // namespace engine
