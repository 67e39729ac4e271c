/*
 * Turns a save's flags and snapshot into the bytes of a file and back. Encoding writes the JSON
 * text by hand and joins the checksums of its parts, so a snapshot encoded earlier goes in as it
 * is. Decoding compares the check line with the JSON line before parsing it, and tries the older
 * format when no check line follows. Either way, a failure returns nothing and leaves the reason
 * in `problem`.
 */
#include "engine/store/save_format.hpp"

#include <algorithm>
#include <array>
#include <exception>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/core/printable.hpp"

namespace engine {
using nlohmann::json;

namespace {

constexpr int kLegacyFormat = 1;
constexpr std::string_view kCheckPrefix = "check ";
constexpr std::size_t kCheckDigits = 8;

// Fills from the right, lowest four bits first, so leading zeros stay: 0x1f gives "0000001f". The
// digits are lower case, and decodeSave compares them as text.
std::string hex8(std::uint32_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kCheckDigits, '0');
    for (std::size_t i = 0; i < kCheckDigits; ++i) out[kCheckDigits - 1 - i] = kHex[(v >> (4 * i)) & 0xf];
    return out;
}

// A template because the flags and the snapshot use maps with different comparators. It stops at
// the first bad entry and may leave `out` half filled; parseBody then drops the whole result.
template <class Map>
bool readBoolTable(const json& doc, const char* member, const char* what, Map& out, std::string& problem) {
    const auto it = doc.find(member);
    if (it == doc.end()) {
        problem = std::string("\"") + member + "\" is missing";
        return false;
    }
    if (!it->is_object()) {
        problem = std::string("\"") + member + "\" is " + it->type_name() + ", expected an object";
        return false;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const json& value = entry.value();
        if (!value.is_boolean()) {
            problem = std::string(what) + " \"" + entry.key() + "\" is " + value.type_name() + ", expected a boolean";
            return false;
        }
        out.insert_or_assign(entry.key(), value.get<bool>());
    }
    return true;
}

// Strict on purpose of the format: exactly these three members, each of the right type. `problem`
// is set on each return without a result.
std::optional<SaveContents> parseBody(std::string_view body, int wantFormat, std::string& problem) {
    json doc;
    try {
        doc = json::parse(body);
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string_view what = e.what();
        if (const auto end = what.find("] "); what.starts_with('[') && end != std::string_view::npos)
            what.remove_prefix(end + 2);
        // `what` points into the exception's own text, so it is copied into `problem` before the
        // handler ends.
        problem = "not JSON: " + std::string(what);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problem = std::string("top level is ") + doc.type_name() + ", expected an object";
        return std::nullopt;
    }
    // SaveContents has no place for another member, so accepting one here would lose it at the
    // next write.
    for (const auto& [key, value] : doc.items()) {
        if (key != "format" && key != "flags" && key != "snapshot") {
            problem = "unexpected member \"" + key + "\"";
            return std::nullopt;
        }
    }
    const auto format = doc.find("format");
    if (format == doc.end()) {
        problem = "\"format\" is missing";
        return std::nullopt;
    }
    // The type is tested first because get would throw on a string. 2.0 is refused too, as JSON
    // parses it to a float.
    if (!format->is_number_integer() || format->get<long long>() != wantFormat) {
        // decodeSave looks for the start of this text to recognise a file that lost its check
        // line; change both together.
        problem = "\"format\" is " + format->dump() + ", expected " + std::to_string(wantFormat);
        return std::nullopt;
    }
    SaveContents out;
    if (!readBoolTable(doc, "flags", "flag", out.flags, problem)) return std::nullopt;
    if (!readBoolTable(doc, "snapshot", "snapshot entry", out.snapshot, problem)) return std::nullopt;
    return out;
}

// Length of the well-formed UTF-8 sequence at the start of s, 0 if none.
std::size_t utf8SequenceLength(std::string_view s) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // The length test makes a sequence cut off at the end of the text count as malformed. `lo` and
    // `hi` narrow the second byte where the first one alone would let bad forms through.
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xbf) {
        return i < s.size() && at(i) >= lo && at(i) <= hi;
    };
    // Reads the first byte unchecked, so `s` must not be empty; the loop in appendJsonString sees
    // to that.
    const unsigned char b = at(0);
    if (b < 0x80) return 1;
    // 0xc0 and 0xc1 are left out: they could only start overlong forms of ASCII.
    if (b >= 0xc2 && b <= 0xdf) return cont(1) ? 2 : 0;
    if (b == 0xe0) return cont(1, 0xa0) && cont(2) ? 3 : 0;  // no overlong forms
    if (b == 0xed) return cont(1, 0x80, 0x9f) && cont(2) ? 3 : 0;  // no surrogates
    if (b >= 0xe1 && b <= 0xef) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xf0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xf1 && b <= 0xf3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xf4) return cont(1, 0x80, 0x8f) && cont(2) && cont(3) ? 4 : 0;  // up to U+10FFFF
    return 0;
}

// Written by hand: this runs on every flag write, and the library's
// serialiser costs more than the disk sync for a late-game file. A key that
// is not UTF-8 gets U+FFFD for its bad bytes rather than a file that will not
// parse back. Control characters are escaped, so the JSON stays one line.
void appendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!s.empty()) {
        // Plain printable ASCII (every name the game uses) goes in one append.
        size_t plain = 0;
        while (plain < s.size() && static_cast<unsigned char>(s[plain]) >= 0x20 && static_cast<unsigned char>(s[plain]) < 0x80 &&
               s[plain] != '"' && s[plain] != '\\')
            ++plain;
        if (plain > 0) {
            out.append(s.substr(0, plain));
            s.remove_prefix(plain);
            continue;
        }
        const auto c = static_cast<unsigned char>(s.front());
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = utf8SequenceLength(s); n > 0) {
            out.append(s.substr(0, n));
            s.remove_prefix(n);
            continue;
        } else {
            out += "\\ufffd";
        }
        s.remove_prefix(1);
    }
    out += '"';
}

// Entries go out in the table's own order, so a map and a vector sorted the same way give the same
// bytes, such as {"a":true,"b":false}.
template <class Map>
void appendBoolTable(std::string& out, const Map& table) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, key);
        out += value ? ":true" : ":false";
    }
    out += '}';
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    // zlib's is the same CRC, several times faster than a byte table; it takes lengths in uInt.
    uLong c = ::crc32(0L, Z_NULL, 0);
    // Pieces of at most 1 GiB fit in uInt. Empty input skips the loop and gives 0.
    for (std::size_t at = 0; at < bytes.size();) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, 1U << 30));
        c = ::crc32(c, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
        at += n;
    }
    return static_cast<std::uint32_t>(c);
}

std::string encodeSave(const SaveContents& contents) { return encodeSave(contents.flags, contents.snapshot); }

namespace {

template <class Table>
EncodedTable encodeAnyTable(const Table& table) {
    EncodedTable out;
    // Room for the braces and a guess of 24 bytes an entry, 2402 for 100 entries; longer names
    // only cost a reallocation.
    out.json.reserve(2 + 24 * table.size());
    appendBoolTable(out.json, table);
    out.crc = crc32(out.json);
    return out;
}

}  // namespace

EncodedTable encodeTable(const std::map<std::string, bool>& table) { return encodeAnyTable(table); }

EncodedTable encodeTable(const std::vector<std::pair<std::string, bool>>& sortedTable) { return encodeAnyTable(sortedTable); }

std::string encodeSave(const std::map<std::string, bool, std::less<>>& flags, const std::map<std::string, bool>& snapshot) {
    return encodeSave(flags, encodeTable(snapshot));
}

// `snapshot.crc` must belong to `snapshot.json`: it is not worked out again here, and a mismatch
// would make decodeSave refuse the file.
std::string encodeSave(const std::map<std::string, bool, std::less<>>& flags, const EncodedTable& snapshot) {
    std::string out;
    out.reserve(80 + 24 * flags.size() + snapshot.json.size());
    out += "{\"format\":";
    out += std::to_string(kSaveFormat);
    out += ",\"flags\":";
    appendBoolTable(out, flags);
    out += ",\"snapshot\":";
    // The body's check from its three parts: the snapshot's own is known already.
    uLong check = crc32(out);
    out += snapshot.json;
    // Gives the checksum of the first text followed by the second without reading either again. It
    // needs the second one's exact length in bytes, and the parts must be combined in the order
    // they are appended.
    check = ::crc32_combine(check, snapshot.crc, static_cast<z_off_t>(snapshot.json.size()));
    out += "}";
    // The closing brace is the last byte covered. The newline stays out, just as decodeSave checks
    // only what comes before it.
    check = ::crc32_combine(check, crc32("}"), 1);
    out += '\n';
    out += kCheckPrefix;
    out += hex8(static_cast<std::uint32_t>(check));
    out += '\n';
    return out;
}

std::optional<SaveContents> decodeSave(std::string_view bytes, std::string& problem) {
    try {
        if (bytes.empty()) {
            problem = "file is empty";
            return std::nullopt;
        }
        if (bytes.size() > kMaxSaveBytes) {
            // Never a real save (a few kilobytes): reading it would stall the start, and every write would copy it.
            problem = "file is larger than " + std::to_string(kMaxSaveBytes) + " bytes, far more than a save holds";
            return std::nullopt;
        }
        const auto newline = bytes.find('\n');
        const std::string_view rest = newline == std::string_view::npos ? std::string_view() : bytes.substr(newline + 1);
        // The prefix is shortened to what is left of the file, so a check line cut to "che" still
        // counts as one and is reported as malformed, not tried as the older format.
        if (!rest.empty() && rest.starts_with(kCheckPrefix.substr(0, std::min(rest.size(), kCheckPrefix.size())))) {
            // The current format: the JSON line must match its check line.
            const std::string_view body = bytes.substr(0, newline);
            const std::string_view said = rest.substr(std::min(rest.size(), kCheckPrefix.size()));
            const std::string want = hex8(crc32(body));
            // Exactly eight digits and a newline, nine bytes in all: a cut line and extra bytes
            // after it both fail.
            if (said.size() != kCheckDigits + 1 || said.back() != '\n') {
                problem = "check line is malformed";
                return std::nullopt;
            }
            if (said.substr(0, kCheckDigits) != want) {
                problem = "checksum does not match (file says " + printable(said.substr(0, kCheckDigits)) +
                          ", content gives " + want + ")";
                return std::nullopt;
            }
            return parseBody(body, kSaveFormat, problem);
        }
        // No check line: only the previous format may lack one.
        std::string legacyProblem;
        // The whole file is parsed, not just its first line; JSON allows whitespace such as a
        // final newline.
        if (auto legacy = parseBody(bytes, kLegacyFormat, legacyProblem)) return legacy;
        // A current file cut before its check line parses as JSON but fails on its format number,
        // 2 where 1 was wanted. Saying that the check line is missing names the real damage.
        if (legacyProblem.find("\"format\" is " + std::to_string(kSaveFormat)) == 0) {
            problem = "check line is missing";
        } else {
            problem = legacyProblem;
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        // parseBody catches only what the parser throws; other exceptions, such as a failed
        // allocation, end here.
        problem = std::string("cannot be read: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace engine
