/*
 * Stores pictures as runs of pixels behind a fixed header, and reads and writes the text index of
 * the widths prepared. encodePrepared builds plain runs with encodeRuns, then deflates all but the
 * header; decodePreparedInto inflates back to the plain form and calls itself on that. The pixel
 * count comes from the header passed in, so readPreparedHeader has to run on the same bytes first,
 * as decodePrepared does.
 */
#include "engine/render/prepared_picture.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace engine {

namespace {

constexpr char kMagic[4] = {'W', 'P', 'X', '1'};
// The same runs, deflated after the header and their length (flat art's runs deflate to about a
// seventh; inflating a full view's runs takes about a millisecond). Both are read; WPX2 is written.
constexpr char kMagicDeflated[4] = {'W', 'P', 'X', '2'};
// Magic, width, height, flags, then the 64-bit source hash as two words, low half first: 24 bytes.
constexpr size_t kHeaderBytes = 4 + 4 + 4 + 4 + 8;
// The other 31 bits are the count: 0x80000005 is followed by one pixel to draw five times,
// 0x00000005 by five separate pixels.
constexpr std::uint32_t kRepeat = 0x80000000U;  // a word with this bit: count, then one pixel to repeat
constexpr std::uint32_t kOpaqueFlag = 1;
// Longest plain run of pixels in one word (limits a bad file, not a good one).
constexpr std::uint32_t kMaxRun = 0x7fffffffU;

void put32(std::string& out, std::uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}
// Copied with memcpy because the bytes may start at an address not aligned for a 32-bit read.
std::uint32_t get32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

bool Pixels::opaque() const noexcept {
    // A picture without pixels counts as opaque.
    return std::all_of(argb.begin(), argb.end(), [](std::uint32_t p) { return (p >> 24) == 0xff; });
}

std::uint64_t contentHash(std::string_view bytes) noexcept {
    std::uint64_t h = 1469598103934665603ULL;
    // The byte is unsigned so that values above 127 are not sign-extended, which would make the
    // hash depend on the platform's char.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    return h;
}

std::string preparedName(const std::string& picture, int width) { return "prepared/" + picture + "." + std::to_string(width) + ".pix"; }

std::filesystem::path preparedPath(const std::filesystem::path& dataDir, const std::string& picture, int width) {
    return dataDir / preparedName(picture, width);
}

std::filesystem::path preparedIndexPath(const std::filesystem::path& dataDir) { return dataDir / kPreparedIndex; }

// A line: source hash (hex), 1 or 0 for opaque, the widths joined by commas, the picture.
std::string formatPreparedIndex(const std::map<std::string, PreparedEntry>& entries) {
    std::ostringstream out;
    for (const auto& [picture, e] : entries) {
        // With no widths the field would be blank, and the parser would take the start of the
        // picture's name for it.
        if (e.widths.empty()) continue;
        out << std::hex << e.sourceHash << std::dec << ' ' << (e.opaque ? 1 : 0) << ' ';
        for (size_t i = 0; i < e.widths.size(); ++i) out << (i ? "," : "") << e.widths[i];
        out << ' ' << picture << '\n';
    }
    return out.str();
}

std::map<std::string, PreparedEntry> parsePreparedIndex(std::string_view text) {
    std::map<std::string, PreparedEntry> entries;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        PreparedEntry e;
        int opaque = 0;
        std::string widths, picture;
        // The picture comes last and takes the rest of the line, so its name may contain spaces.
        if (!(l >> std::hex >> e.sourceHash >> std::dec >> opaque >> widths) || !std::getline(l >> std::ws, picture) || picture.empty())
            continue;
        e.opaque = opaque == 1;
        std::istringstream w(widths);
        for (std::string part; std::getline(w, part, ',');) {
            try {
                e.widths.push_back(std::stoi(part));
            } catch (const std::exception&) {
                // One width that is no number drops the whole line, as an entry without widths is
                // not stored below.
                e.widths.clear();
                break;
            }
        }
        std::sort(e.widths.begin(), e.widths.end());
        // A picture listed twice keeps the later line.
        if (!e.widths.empty()) entries[picture] = std::move(e);
    }
    return entries;
}

namespace {

std::string encodeRuns(const Pixels& px, std::uint64_t sourceHash) {
    std::string out(kMagic, 4);
    put32(out, static_cast<std::uint32_t>(px.width));
    put32(out, static_cast<std::uint32_t>(px.height));
    put32(out, px.opaque() ? kOpaqueFlag : 0);
    put32(out, static_cast<std::uint32_t>(sourceHash));
    put32(out, static_cast<std::uint32_t>(sourceHash >> 32));
    const std::uint32_t* p = px.argb.data();
    const size_t n = px.argb.size();
    size_t i = 0;
    while (i < n) {
        size_t j = i + 1;
        while (j < n && p[j] == p[i] && j - i < kMaxRun) ++j;
        // A repeat costs two words whatever its length, so a pair would save nothing. The pixels A
        // A A A B C become 0x80000004, A, 2, B, C: five words for six pixels.
        if (j - i >= 3) {
            put32(out, kRepeat | static_cast<std::uint32_t>(j - i));
            put32(out, p[i]);
            i = j;
            continue;
        }
        // Plain pixels up to the next run of three alike.
        size_t k = i;
        while (k < n && k - i < kMaxRun && !(k + 2 < n && p[k] == p[k + 1] && p[k] == p[k + 2])) ++k;
        // The count is at least 1, since a run of three starting at i was taken above; so the
        // outer loop moves on each time.
        put32(out, static_cast<std::uint32_t>(k - i));
        out.append(reinterpret_cast<const char*>(p + i), (k - i) * 4);
        i = k;
    }
    return out;
}

/// The runs of a WPX2 file (the header as in WPX1, the runs' length, then the runs deflated), as
/// a WPX1 file; empty when they do not inflate to that length exactly.
std::string inflatedRuns(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes + 4) return {};
    const std::uint32_t length = get32(bytes.data() + kHeaderBytes);
    if (length > (std::uint32_t{1} << 30)) return {};  // a bad file, not a picture
    std::string out(kHeaderBytes + length, '\0');
    // The copy gets the plain magic in place of the deflated one, so the decoder reads it as plain
    // runs.
    std::memcpy(out.data(), kMagic, 4);
    std::memcpy(out.data() + 4, bytes.data() + 4, kHeaderBytes - 4);
    uLongf got = length;
    uLong used = static_cast<uLong>(bytes.size() - kHeaderBytes - 4);
    // uncompress2 sets got and used to what it wrote and consumed, so a stream that ends early and
    // bytes left over behind it are both refused.
    if (uncompress2(reinterpret_cast<Bytef*>(out.data() + kHeaderBytes), &got, reinterpret_cast<const Bytef*>(bytes.data() + kHeaderBytes + 4),
                    &used) != Z_OK ||
        got != length || used != bytes.size() - kHeaderBytes - 4)
        return {};
    return out;
}

}  // namespace

std::string encodePrepared(const Pixels& px, std::uint64_t sourceHash) {
    const std::string runs = encodeRuns(px, sourceHash);
    const auto length = static_cast<uLong>(runs.size() - kHeaderBytes);
    // Room for the worst case; the string is cut to the real size once compress2 has set it.
    uLongf size = compressBound(length);
    std::string out(kHeaderBytes + 4 + size, '\0');
    std::memcpy(out.data(), kMagicDeflated, 4);
    std::memcpy(out.data() + 4, runs.data() + 4, kHeaderBytes - 4);
    const auto length32 = static_cast<std::uint32_t>(length);
    std::memcpy(out.data() + kHeaderBytes, &length32, 4);
    if (compress2(reinterpret_cast<Bytef*>(out.data() + kHeaderBytes + 4), &size, reinterpret_cast<const Bytef*>(runs.data() + kHeaderBytes),
                  length, 6) != Z_OK)
        return runs;  // kept as plain runs: still a good file
    out.resize(kHeaderBytes + 4 + size);
    return out;
}

bool readPreparedHeader(std::string_view bytes, PreparedHeader& out) noexcept {
    if (bytes.size() < kHeaderBytes || (std::memcmp(bytes.data(), kMagic, 4) != 0 && std::memcmp(bytes.data(), kMagicDeflated, 4) != 0))
        return false;
    const char* p = bytes.data();
    const std::uint32_t w = get32(p + 4), h = get32(p + 8);
    // Limits a picture to 16384 * 16384 pixels, 1 GiB, before anyone allocates memory from these
    // numbers. out is not touched on failure.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.opaque = (get32(p + 12) & kOpaqueFlag) != 0;
    out.sourceHash = get32(p + 16) | (static_cast<std::uint64_t>(get32(p + 20)) << 32);
    return true;
}

bool decodePrepared(std::string_view bytes, PreparedHeader& header, std::vector<std::uint32_t>& argb) {
    if (!readPreparedHeader(bytes, header)) return false;
    argb.resize(static_cast<size_t>(header.width) * static_cast<size_t>(header.height));
    return decodePreparedInto(bytes, header, argb.data());
}

// The memory at out must hold width * height pixels. After false it may already contain the first
// runs of the picture.
bool decodePreparedInto(std::string_view bytes, const PreparedHeader& header, std::uint32_t* out) {
    if (bytes.size() >= kHeaderBytes && std::memcmp(bytes.data(), kMagicDeflated, 4) == 0) {
        const std::string runs = inflatedRuns(bytes);
        // Goes one level deep at most, because the inflated copy carries the plain magic.
        return !runs.empty() && decodePreparedInto(runs, header, out);
    }
    const size_t total = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
    size_t done = 0;
    size_t at = kHeaderBytes;
    while (at + 4 <= bytes.size()) {
        const std::uint32_t word = get32(bytes.data() + at);
        at += 4;
        const size_t count = word & ~kRepeat;
        // Checked before each write, so out is never overrun. done cannot exceed total, so the
        // subtraction does not wrap.
        if (count > total - done) return false;
        if (word & kRepeat) {
            if (at + 4 > bytes.size()) return false;
            std::fill_n(out + done, count, get32(bytes.data() + at));
            at += 4;
        } else {
            if (at + count * 4 > bytes.size()) return false;
            std::memcpy(out + done, bytes.data() + at, count * 4);
            at += count * 4;
        }
        done += count;
    }
    // Missing runs leave done below total, and one to three stray bytes at the end leave at short
    // of the size; both are refused.
    return done == total && at == bytes.size();
}

}  // namespace engine
