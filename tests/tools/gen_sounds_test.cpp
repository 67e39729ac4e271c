/*
 * Checks generated sounds from rendered float samples through to Ogg bytes on disk. Cue and music
 * renders are measured for length, level, rest at the ends and repeatability, using small helpers
 * for peak, RMS and decibels. Cues are reduced to a fingerprint of pitch bands and loudness over
 * time; one distance between fingerprints shows both that cues differ from each other and that
 * encoding leaves each one recognisable. Music is held to stricter, sample-level checks at its
 * loop joint and after decoding. Music tests share cached renders, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include "../../tools/gen_sounds/synth.hpp"
#include "../../tools/gen_sounds/ogg.hpp"
#include "game/escape/cues.hpp"

namespace {

using gen_sounds::kSampleRate;
using Samples = std::vector<float>;

double seconds(const Samples& s) { return static_cast<double>(s.size()) / kSampleRate; }

// The floor keeps silence finite: an amplitude of 0 reads as -240 dB instead of minus infinity.
double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12)); }

// NaN samples leave the running maximum unchanged, so a peak says nothing about finiteness; the
// render tests assert that separately. An empty buffer gives 0.
double peak(const Samples& s) {
    double p = 0.0;
    for (float x : s) p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}

// Covers the half-open range from..to, which must lie inside the buffer; an empty range gives 0
// rather than dividing by zero.
double rms(const Samples& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double rms(const Samples& s) { return rms(s, 0, s.size()); }

// Music renders take a moment; share one render per track across tests.
const Samples& music(std::string_view name) {
    // Map nodes stay put on insertion, so a reference handed out for one track stays valid when
    // another is added. The transparent comparator lets find take the string_view without building
    // a string.
    static std::map<std::string, Samples, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), gen_sounds::renderMusic(name)).first;
    return it->second;
}

// ---- names ------------------------------------------------------------------------

TEST(GenSoundsNames, ExactlyTheNamesTheGameLoads) {
    std::vector<std::string_view> cues;
    for (const game::CueRow& c : game::kCues) cues.push_back(c.name);
    EXPECT_EQ(gen_sounds::cueNames(), cues) << "one recipe per cue of the game, in its order";
    EXPECT_EQ(gen_sounds::musicNames(), (std::vector<std::string_view>{"BGM1", "BGM2", "BGM3"}));
    // Cue and music names are separate sets: each renderer must reject a name belonging to the
    // other.
    EXPECT_THROW((void)gen_sounds::renderCue("BGM1"), std::invalid_argument);
    EXPECT_THROW((void)gen_sounds::renderMusic("Click"), std::invalid_argument);
}

// ---- cues ----------------------------------------------------------------------------

TEST(GenSoundsCues, ShortAudibleUnclippedAndClickFree) {
    for (std::string_view name : gen_sounds::cueNames()) {
        SCOPED_TRACE(std::string(name));
        const Samples s = gen_sounds::renderCue(name);
        EXPECT_GE(seconds(s), 0.1);
        EXPECT_LE(seconds(s), 1.2);
        ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));

        const double p = dbfs(peak(s));
        EXPECT_LE(p, gen_sounds::kCuePeakDb + 0.01);
        // A recipe may be trimmed below the common peak, but by no more than kCueTrimMaxDb; the
        // 0.01 dB on either side absorbs rounding.
        EXPECT_GE(p, gen_sounds::kCuePeakDb - gen_sounds::kCueTrimMaxDb - 0.01);
        EXPECT_GT(dbfs(rms(s)), -36.0);

        // Starts and ends at rest, so triggering it never pops.
        EXPECT_LT(std::fabs(s.front()), 1e-3);
        EXPECT_LT(std::fabs(s.back()), 1e-3);
        EXPECT_LT(rms(s, s.size() - 44, s.size()), 0.01);
        // A mean away from zero is a constant offset, which wastes headroom and can thump when
        // playback starts or stops.
        double mean = 0.0;
        for (float x : s) mean += x;
        EXPECT_LT(std::fabs(mean / static_cast<double>(s.size())), 0.005);
    }
}

// Renders and encodes twice, so state carried between calls, in either the noise generators or the
// encoder, would show as differing bytes.
TEST(GenSoundsCues, SameBytesEveryRun) {
    for (std::string_view name : gen_sounds::cueNames()) {
        EXPECT_EQ(gen_sounds::encodeOgg(gen_sounds::renderCue(name), kSampleRate, gen_sounds::kCueQuality),
                  gen_sounds::encodeOgg(gen_sounds::renderCue(name), kSampleRate, gen_sounds::kCueQuality))
            << name;
    }
}

// What a listener tells apart quickly: where the energy sits in pitch, and
// how it moves in time.
struct Fingerprint {
    // Being square roots of shares, the squares add up to 1, which distance() relies on for its
    // 0..1 range.
    std::vector<double> bands;     // sqrt of each band's share of the power
    std::vector<double> envelope;  // 40 ms frames over a fixed 1.2 s, max = 1
};

// In-place radix-2 transform, unscaled; the length must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by reversed index bits, with j counting upwards from the top bit. For n =
    // 8, i = 1 gives j = 4 and swaps them; at i = 4, j is 1, and the i < j test stops the pair
    // being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges neighbouring transforms of len / 2 into ones of len, doubling until the whole array
    // is covered; w steps round the unit circle within each block.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> step(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

Fingerprint fingerprint(const Samples& s) {
    constexpr std::size_t kFft = 1 << 16;
    constexpr int kBands = 18;
    std::vector<std::complex<double>> bins(kFft);
    // Shorter sounds are padded with zeros and anything past 65536 samples is ignored, so every
    // sound gets the same bin spacing.
    for (std::size_t i = 0; i < std::min(s.size(), kFft); ++i) bins[i] = s[i];
    fft(bins);
    Fingerprint fp{std::vector<double>(kBands, 0.0), {}};
    double total = 0.0;
    // Starts at 1 because bin 0 has no logarithm, and stops at half the length because the upper
    // half mirrors the lower for real input.
    for (std::size_t k = 1; k < kFft / 2; ++k) {
        const double hz = static_cast<double>(k) * kSampleRate / kFft;
        // Bands are equal steps in log frequency, each about 1.38 times as wide as the last: 440
        // Hz gives 18 * 2.17 / 5.77 = 6.8, so band 6. The cast truncates towards zero, so band 0
        // also collects roughly 36 to 50 Hz.
        const int band = static_cast<int>(kBands * std::log(hz / 50.0) / std::log(16000.0 / 50.0));
        if (band < 0 || band >= kBands) continue;
        const double power = std::norm(bins[k]);
        fp.bands[band] += power;
        total += power;
    }
    // Dividing by the total removes loudness from the comparison. The sound must not be silent:
    // the zero total would give NaN, which fails each threshold check made on the distance.
    for (double& b : fp.bands) b = std::sqrt(b / total);

    const std::size_t frame = kSampleRate / 25;
    double loudest = 0.0;
    // Always 30 frames, with zeros after the sound ends, so envelopes have equal length and a
    // difference in duration counts as a difference in shape.
    for (std::size_t at = 0; at < 30 * frame; at += frame) {
        const double r = at < s.size() ? rms(s, at, std::min(s.size(), at + frame)) : 0.0;
        fp.envelope.push_back(r);
        loudest = std::max(loudest, r);
    }
    for (double& e : fp.envelope) e /= loudest;
    return fp;
}

// Both fingerprints must have the same sizes, as b is indexed by a's. Two sounds sharing no band
// have squared differences adding up to 2, so their spectral half is sqrt(2 / 2) = 1.
double distance(const Fingerprint& a, const Fingerprint& b) {
    double spectral = 0.0, temporal = 0.0;
    for (std::size_t i = 0; i < a.bands.size(); ++i) spectral += std::pow(a.bands[i] - b.bands[i], 2);
    for (std::size_t i = 0; i < a.envelope.size(); ++i) temporal += std::pow(a.envelope[i] - b.envelope[i], 2);
    // Both halves run 0..1: spectral is a Hellinger distance, temporal an RMS gap.
    return std::sqrt(spectral / 2.0) + std::sqrt(temporal / static_cast<double>(a.envelope.size()));
}

TEST(GenSoundsCues, EveryPairSoundsDifferent) {
    const auto& names = gen_sounds::cueNames();
    std::vector<Fingerprint> fps;
    for (std::string_view name : names) fps.push_back(fingerprint(gen_sounds::renderCue(name)));

    for (std::size_t i = 0; i < fps.size(); ++i)
        for (std::size_t j = i + 1; j < fps.size(); ++j)
            EXPECT_GT(distance(fps[i], fps[j]), 0.3) << names[i] << " vs " << names[j];
}

// ---- music -------------------------------------------------------------------------------

class GenSoundsMusic : public testing::TestWithParam<std::string_view> {};

TEST_P(GenSoundsMusic, GentleLoopOfTheRightLength) {
    const Samples& s = music(GetParam());
    EXPECT_GE(seconds(s), 16.0);
    EXPECT_LE(seconds(s), 30.0);
    ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
    // Sits under the cues.
    EXPECT_NEAR(dbfs(peak(s)), gen_sounds::kMusicPeakDb, 0.01);
    // Compares the constants themselves: even a cue trimmed by the full allowance must peak above
    // the music.
    EXPECT_LT(gen_sounds::kMusicPeakDb, gen_sounds::kCuePeakDb - gen_sounds::kCueTrimMaxDb);
    EXPECT_GT(dbfs(rms(s)), -30.0);
}

TEST_P(GenSoundsMusic, LoopJointIsLikeAnyOtherMoment) {
    const Samples& s = music(GetParam());
    const auto n = static_cast<long>(s.size());
    // Wraps any index round the loop, negatives included: -1 % n is -1 in C++, and adding n before
    // the second modulo gives n - 1, the last sample.
    const auto at = [&](long i) { return static_cast<double>(s[static_cast<std::size_t>((i % n + n) % n)]); };
    // A step in the waveform shows up as a spike in its second difference; a
    // seamless joint is an ordinary sample of it, not one of the outliers.
    const auto bend = [&](long i) { return std::fabs(at(i) - 2.0 * at(i - 1) + at(i - 2)); };
    // Only bends lying wholly inside the track are collected, so the joint cannot influence the
    // 95th percentile it is judged against.
    std::vector<double> bends;
    for (long i = 2; i < n; ++i) bends.push_back(bend(i));
    std::nth_element(bends.begin(), bends.begin() + bends.size() * 95 / 100, bends.end());
    const double usual = bends[bends.size() * 95 / 100];
    // These are the only two bends that straddle the joint: bend(0) reads samples n-2, n-1 and 0,
    // and bend(1) reads n-1, 0 and 1.
    EXPECT_LE(bend(0), usual);
    EXPECT_LE(bend(1), usual);

    // Seamless also means no dip: a loop faded out at both ends joins
    // smoothly but leaves an audible hole.
    const std::size_t quarter = kSampleRate / 4;
    EXPECT_GT(rms(s, s.size() - quarter, s.size()), 0.3 * rms(s));
    EXPECT_GT(rms(s, 0, quarter), 0.3 * rms(s));
}

TEST_P(GenSoundsMusic, SameSamplesEveryRun) { EXPECT_EQ(gen_sounds::renderMusic(GetParam()), music(GetParam())); }

// The track name becomes the test's suffix; GoogleTest requires such suffixes to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, GenSoundsMusic, testing::Values("BGM1", "BGM2", "BGM3"),
                         [](const auto& info) { return std::string(info.param); });

TEST(GenSoundsMusicSet, EveryTrackIsItsOwnPiece) {
    EXPECT_NE(music("BGM1"), music("BGM2"));
    EXPECT_NE(music("BGM1"), music("BGM3"));
    EXPECT_NE(music("BGM2"), music("BGM3"));
}

}  // namespace

// ---- Ogg Vorbis ---------------------------------------------------------------------

struct Decoded {
    // The defaults stand when the stream cannot be opened, so a failed decode shows up as rate 0
    // and no samples.
    int rate = 0;
    int channels = 0;
    Samples samples;
};

// What the mixer reads back: vorbisfile over the bytes in memory.
Decoded decodeOgg(const std::vector<std::uint8_t>& bytes) {
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } reader{&bytes};
    // The seek, close and tell callbacks stay null, so vorbisfile treats the data as an unseekable
    // stream and reads it front to back; the caller keeps ownership of the bytes.
    ov_callbacks io{};
    io.read_func = [](void* to, std::size_t size, std::size_t count, void* from) -> std::size_t {
        auto* r = static_cast<Reader*>(from);
        // Clamped to what remains, so at the end it returns 0, which vorbisfile takes as end of
        // file. As with fread, the result counts items, not bytes.
        const std::size_t n = std::min(size * count, r->bytes->size() - r->at);
        std::copy_n(r->bytes->data() + r->at, n, static_cast<std::uint8_t*>(to));
        r->at += n;
        return n / size;
    };
    OggVorbis_File file;
    Decoded out;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, io) != 0) return out;
    out.rate = static_cast<int>(ov_info(&file, -1)->rate);
    out.channels = ov_info(&file, -1)->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        // Zero is the end and a negative value an error; both stop here, so a broken stream comes
        // back short and fails the length checks.
        if (n <= 0) break;
        // pcm points into the decoder's own buffers, so the samples are copied before the next
        // read. Only the first channel is kept.
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return out;
}

// Signal to error, in dB, of what came back against what went in.
double snrDb(const Samples& in, const Samples& back) {
    // Compares only the overlap, so callers check lengths first. The error floor keeps identical
    // buffers finite; 12 dB means the error holds about a sixteenth of the signal's power.
    double signal = 0.0, error = 0.0;
    for (std::size_t i = 0; i < in.size() && i < back.size(); ++i) {
        signal += static_cast<double>(in[i]) * in[i];
        error += static_cast<double>(in[i] - back[i]) * (in[i] - back[i]);
    }
    return 10.0 * std::log10(signal / std::max(error, 1e-20));
}

// Each sound as the mixer gets it: mono at the game's rate and exactly as long (a music loop
// that grew by a block would stutter where it joins), and still the sound it was. A cue stays
// much nearer its own render than to any other cue (those lie over 0.3 apart); the music,
// tonal throughout, keeps its waveform.
TEST(GenSoundsOgg, EverySoundComesBackAsLongAndSoundingTheSame) {
    for (std::string_view name : gen_sounds::cueNames()) {
        SCOPED_TRACE(std::string(name));
        const Samples in = gen_sounds::renderCue(name);
        const Decoded d = decodeOgg(gen_sounds::encodeOgg(in, kSampleRate, gen_sounds::kCueQuality));
        EXPECT_EQ(d.rate, kSampleRate);
        EXPECT_EQ(d.channels, 1);
        ASSERT_EQ(d.samples.size(), in.size());
        // Fingerprints are used because lossy coding does not preserve the waveform of noisy
        // sounds well, even when they sound alike.
        EXPECT_LT(distance(fingerprint(in), fingerprint(d.samples)), 0.1);
    }
    for (std::string_view name : gen_sounds::musicNames()) {
        SCOPED_TRACE(std::string(name));
        const Decoded d = decodeOgg(gen_sounds::encodeOgg(music(name), kSampleRate, gen_sounds::kMusicQuality));
        EXPECT_EQ(d.rate, kSampleRate);
        EXPECT_EQ(d.channels, 1);
        ASSERT_EQ(d.samples.size(), music(name).size());
        EXPECT_GE(snrDb(music(name), d.samples), 12.0);
    }
}

TEST(GenSoundsOgg, OutOfRangeInputClampsAndNanIsSilence) {
    Samples loud(kSampleRate / 4), nan(kSampleRate / 4, std::nanf(""));
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = 3.0F * static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / kSampleRate));
    // The sine reaches 3.0, so an unclamped encode would come back far above the limit; 1.2 leaves
    // room for lossy coding to overshoot full scale.
    EXPECT_LT(peak(decodeOgg(gen_sounds::encodeOgg(loud, kSampleRate, gen_sounds::kCueQuality)).samples), 1.2);
    const Decoded quiet = decodeOgg(gen_sounds::encodeOgg(nan, kSampleRate, gen_sounds::kCueQuality));
    // Length is asserted first, since an empty decode would also have a peak of 0 and pass for
    // silence.
    ASSERT_EQ(quiet.samples.size(), nan.size());
    EXPECT_LT(peak(quiet.samples), 1e-3);
}

TEST(GenSoundsOgg, WritesTheEncodedBytesAndReportsFailure) {
    // Per process: ctest may run this from several build trees at once.
    const auto dir = std::filesystem::temp_directory_path() / ("gen_sounds_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Samples in(1000, 0.25F);
    gen_sounds::writeOgg(dir / "x.ogg", in, kSampleRate, gen_sounds::kCueQuality);

    std::ifstream f(dir / "x.ogg", std::ios::binary);
    const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(onDisk, gen_sounds::encodeOgg(in, kSampleRate, gen_sounds::kCueQuality));
    std::filesystem::remove_all(dir);

    // The parent folder does not exist, so the file cannot be opened; writeOgg must throw rather
    // than return quietly.
    EXPECT_THROW(gen_sounds::writeOgg(dir / "missing" / "x.ogg", in, kSampleRate, gen_sounds::kCueQuality),
                 std::runtime_error);
}
