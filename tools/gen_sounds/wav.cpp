/*
 * Builds the whole WAV image in memory, then writes it in one go. The put helpers append integers
 * low byte first whatever the host's byte order, so the header is laid down field by field in file
 * order with the samples after it.
 */
#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace gen_sounds {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // 44100 is 0xAC44, so it goes out as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void tag(std::vector<std::uint8_t>& out, std::string_view fourcc) {
    out.insert(out.end(), fourcc.begin(), fourcc.end());
}

}  // namespace

std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlock = kChannels * kBits / 8;
    // Two bytes a sample, so a second at 44100 Hz takes 88200. The size fields are 32 bits wide,
    // which bounds the length that can be encoded.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlock);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // Counts everything after this field: the 44-byte header less the 8 bytes of tag and size,
    // plus the data.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, kChannels);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * kBlock);
    put16(out, kBlock);
    put16(out, kBits);
    tag(out, "data");
    put32(out, dataBytes);
    for (float x : samples) {
        // NaN is caught first because clamp would let it through and lround has no defined result
        // for it.
        const float c = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5
        // (16383.5) rounds away from zero to 16384.
        const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

void writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = encodeWav(samples, sampleRate);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace gen_sounds
