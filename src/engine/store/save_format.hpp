#pragma once
// The bytes of a save file: a JSON line with the flags and the snapshot, then
// a line with the CRC-32 of that JSON line. The checksum catches every single
// bit flip and every short burst; a cut file loses its check line. Files of
// format 1 (no check line) are still read so older saves carry over.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct SaveContents {
    std::map<std::string, bool, std::less<>> flags;
    std::map<std::string, bool> snapshot;
    bool operator==(const SaveContents&) const = default;
};

constexpr int kSaveFormat = 2;
/// A real save is a few kilobytes; a file over this is taken for damaged.
constexpr std::size_t kMaxSaveBytes = std::size_t{1} << 20;

/// CRC-32 (the common reflected 0xEDB88320 polynomial).
[[nodiscard]] std::uint32_t crc32(std::string_view bytes);

/// The file's bytes in the current format.
[[nodiscard]] std::string encodeSave(const SaveContents& contents);
/// The same from the two tables, with no copy of them.
[[nodiscard]] std::string encodeSave(const std::map<std::string, bool, std::less<>>& flags, const std::map<std::string, bool>& snapshot);

/// A table's JSON text with its CRC-32: the store keeps its snapshot's, so a
/// flag write neither encodes nor checksums an unchanged snapshot again.
struct EncodedTable {
    std::string json;
    std::uint32_t crc = 0;
};
[[nodiscard]] EncodedTable encodeTable(const std::map<std::string, bool>& table);
/// The same from a table already sorted by name, each name once.
[[nodiscard]] EncodedTable encodeTable(const std::vector<std::pair<std::string, bool>>& sortedTable);
/// The same bytes as encodeSave(flags, snapshot), from the snapshot already encoded.
[[nodiscard]] std::string encodeSave(const std::map<std::string, bool, std::less<>>& flags, const EncodedTable& snapshot);

/// Reads a file of the current or the previous format. On any problem
/// returns nothing and says why in `problem` (fit for a log line once made printable).
/// Never throws.
[[nodiscard]] std::optional<SaveContents> decodeSave(std::string_view bytes, std::string& problem);

}  // namespace engine
