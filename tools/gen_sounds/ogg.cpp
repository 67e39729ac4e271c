/*
 * Turns mono float samples into a complete Ogg Vorbis stream in memory, and can then write it to
 * disk. Samples pass through the Vorbis analysis state as blocks, come out as packets, and are
 * gathered by the Ogg stream into pages that are appended to one byte vector. The three header
 * packets must enter the stream before any audio.
 */
#include "ogg.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace gen_sounds {
namespace {

// The libvorbis state, released in the order it was made.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Runs in reverse of the setup order, since the later states point into the earlier ones. The
    // zeroed members let it run even when setup stopped after the constructor.
    ~Encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would hold the same library-owned pointers, and both destructors would free them.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// Copies at once, because a page only points into the stream's buffers, which later calls on the
// stream reuse.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> encodeOgg(std::span<const float> samples, int sampleRate, float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder takes no such rate or quality");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 1);  // fixed serial: the same bytes every build

    std::vector<std::uint8_t> out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);  // the audio starts on a page of its own

    constexpr std::size_t kChunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808, then a pass with n = 0 ends the stream; empty
    // input goes straight to that pass.
    for (std::size_t at = 0;; at += kChunk) {
        const std::size_t n = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
        if (n > 0) {
            float* to = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n))[0];
            for (std::size_t i = 0; i < n; ++i) {
                const float x = samples[at + i];
                // NaN needs its own test, as std::clamp would let it through.
                to[i] = std::isnan(x) ? 0.0F : std::clamp(x, -1.0F, 1.0F);
            }
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));  // 0: the end of the stream
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            // No packet is taken here, because the bitrate manager hands them out below.
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) append(out, page);
            }
        }
        // Leaves only after the closing blocks are drained.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
    return out;
}

void writeOgg(const std::filesystem::path& path, std::span<const float> samples, int sampleRate, float quality) {
    // Encoding first means a refused rate or quality throws before an existing file is truncated.
    const std::vector<std::uint8_t> bytes = encodeOgg(samples, sampleRate, quality);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace gen_sounds
