#pragma once
// Pictures rasterised ahead of time (at build time, by tools/prepare_pictures)
// so the frame thread never rasterises an SVG the build already could.
// A prepared file holds 32-bit ARGB pixels as runs, deflated (WPX2; files of
// plain runs, WPX1, are still read): views are flat art, so a full-canvas
// picture is some 70 KB and decodes in about two milliseconds.
// The header carries a hash of the source file: a changed picture is never
// shown from a stale preparation.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row after row, no padding
    [[nodiscard]] bool opaque() const noexcept;
};

struct PreparedHeader {
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::uint64_t sourceHash = 0;
};

/// Hash of a source picture's bytes (the same on every machine).
[[nodiscard]] std::uint64_t contentHash(std::string_view bytes) noexcept;

/// Where the prepared form of a data-relative picture at one width lives.
[[nodiscard]] std::filesystem::path preparedPath(const std::filesystem::path& dataDir, const std::string& picture, int width);
/// The same as a game file name.
[[nodiscard]] std::string preparedName(const std::string& picture, int width);

/// What is prepared of one picture: the widths it is drawn at in the scenes, for one source.
struct PreparedEntry {
    std::uint64_t sourceHash = 0;
    bool opaque = false;          // at every width
    std::vector<int> widths;      // ascending
};
/// The index of everything prepared under DATA/prepared, one line per picture.
[[nodiscard]] std::filesystem::path preparedIndexPath(const std::filesystem::path& dataDir);
inline constexpr const char* kPreparedIndex = "prepared/index.txt";
[[nodiscard]] std::string formatPreparedIndex(const std::map<std::string, PreparedEntry>& entries);
/// Lines that do not read are skipped: a picture missing here is rasterised, never shown wrong.
[[nodiscard]] std::map<std::string, PreparedEntry> parsePreparedIndex(std::string_view text);

[[nodiscard]] std::string encodePrepared(const Pixels& pixels, std::uint64_t sourceHash);
/// False on anything but a whole, well-formed prepared file.
[[nodiscard]] bool readPreparedHeader(std::string_view bytes, PreparedHeader& out) noexcept;
[[nodiscard]] bool decodePrepared(std::string_view bytes, PreparedHeader& header, std::vector<std::uint32_t>& argb);
/// Into memory of header.width * header.height pixels (a locked texture), no copy between.
[[nodiscard]] bool decodePreparedInto(std::string_view bytes, const PreparedHeader& header, std::uint32_t* out);

}  // namespace engine
