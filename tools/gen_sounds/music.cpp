// The three music loops. Notes are written into a buffer exactly one loop long
// and wrap around its end, and effects run as if the loop had always been
// playing, so the joint is just another sample.
#include <array>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "recipes.hpp"

namespace gen_sounds {
namespace {

using dsp::Buffer;
using dsp::kRate;
using dsp::kTwoPi;
using dsp::Rng;
using dsp::samplesFor;
using dsp::timeOf;

// A loop measured in beats; beat positions map to whole samples.
class Loop {
public:
    Loop(int beats, double bpm)
        : beatSamples_(static_cast<std::size_t>(std::lround(kRate * 60.0 / bpm))),
          length_(static_cast<std::size_t>(beats) * beatSamples_) {}
    std::size_t at(double beat) const {
        return static_cast<std::size_t>(std::lround(beat * static_cast<double>(beatSamples_)));
    }
    double beatSeconds() const { return static_cast<double>(beatSamples_) / kRate; }
    double seconds() const { return timeOf(length_); }
    Buffer blank() const { return Buffer(length_, 0.0f); }

private:
    std::size_t beatSamples_;
    std::size_t length_;
};

using dsp::Mode;

// Adds a rendered note into a loop bus, wrapping past the end.
void stamp(Buffer& bus, std::size_t start, const Buffer& note, double gain) {
    const float g = static_cast<float>(gain);
    const float* in = note.data();
    std::size_t left = note.size();
    std::size_t pos = start % bus.size();
    while (left > 0) {
        const std::size_t chunk = std::min(left, bus.size() - pos);
        float* out = bus.data() + pos;
        for (std::size_t i = 0; i < chunk; ++i) out[i] += g * in[i];
        in += chunk;
        left -= chunk;
        pos = 0;
    }
}

// The same pitch recurs all through a loop: render it once, stamp copies.
class NoteCache {
public:
    // `variant` is whatever else shapes the note (length, timbre).
    template <typename Render>
    const Buffer& get(int voice, double midi, double variant, Render render) {
        const auto key = std::tuple{voice, midi, variant};
        auto it = notes_.find(key);
        if (it == notes_.end()) it = notes_.emplace(key, render()).first;
        return it->second;
    }

private:
    std::map<std::tuple<int, double, double>, Buffer> notes_;
};

// Phasor rotation in the inner loops below is written out by hand: it is
// most of the work, and stays cheap even in unoptimised builds. Drift over a
// few seconds of double-precision rotation is far below 16-bit resolution.

// A struck, freely ringing note (music box, marimba); tails past `seconds`
// are eased out rather than cut.
Buffer strikeNote(double hz, std::initializer_list<Mode> modes, double attack, double seconds) {
    Buffer out(samplesFor(seconds), 0.0f);
    const std::size_t ramp = std::max<std::size_t>(1, samplesFor(attack));
    const std::size_t fadeFrom = samplesFor(0.8 * seconds);
    for (const Mode& m : modes) {
        if (m.ratio * hz >= 0.45 * kRate) continue;
        const double w = kTwoPi * m.ratio * hz / kRate;
        const double wc = std::cos(w), ws = std::sin(w);
        const double decay = std::exp(-1.0 / (m.tau * kRate));
        double c = 1.0, s = 0.0, level = m.amp;
        for (std::size_t i = 0; i < out.size() && level > 1e-5; ++i) {
            double env = level;
            if (i < ramp) env *= static_cast<double>(i) / static_cast<double>(ramp);
            if (i >= fadeFrom)
                env *= 1.0 -
                       dsp::smoothstep(static_cast<double>(i - fadeFrom) / static_cast<double>(out.size() - fadeFrom));
            out[i] += static_cast<float>(env * s);
            const double nc = c * wc - s * ws;
            s = c * ws + s * wc;
            c = nc;
            level *= decay;
        }
    }
    return out;
}

Buffer musicBoxNote(double midi) {
    // Tine partials sit far above the fundamental and die fast: that is the "ting".
    return strikeNote(dsp::midiHz(midi), {{1.0, 1.0, 1.1}, {2.0, 0.06, 0.4}, {6.27, 0.14, 0.09}, {17.5, 0.04, 0.02}},
                      0.002, 3.5);
}

Buffer marimbaNote(double midi) {
    return strikeNote(dsp::midiHz(midi), {{1.0, 1.0, 0.5}, {3.93, 0.22, 0.07}, {9.2, 0.04, 0.015}}, 0.003, 2.0);
}

// Slow-breathing chord tone: three slightly detuned sines with a touch of
// second harmonic; the beating between them gives the pad its shimmer.
Buffer padNote(double midi, double hold, double attack, double release) {
    const double hz = dsp::midiHz(midi);
    Buffer out(samplesFor(attack + hold + release), 0.0f);
    const auto step = [hz](double cents) {
        const double w = kTwoPi * hz * std::pow(2.0, cents / 1200.0) / kRate;
        return std::pair{std::cos(w), std::sin(w)};
    };
    const auto [ac, as] = step(-6.0);
    const auto [bc, bs] = step(0.0);
    const auto [cc, cs] = step(6.5);
    // Voices start out of phase so the chord does not open with a thump.
    double a1 = 1.0, a2 = 0.0, b1 = std::cos(0.7), b2 = std::sin(0.7), c1 = std::cos(1.4), c2 = std::sin(1.4);
    float* o = out.data();
    for (std::size_t i = 0; i < out.size(); ++i) {
        o[i] = static_cast<float>((a2 + b2 + c2 + 0.35 * (a2 * a1 + b2 * b1 + c2 * c1)) / 3.0);
        double n = a1 * ac - a2 * as;
        a2 = a1 * as + a2 * ac;
        a1 = n;
        n = b1 * bc - b2 * bs;
        b2 = b1 * bs + b2 * bc;
        b1 = n;
        n = c1 * cc - c2 * cs;
        c2 = c1 * cs + c2 * cc;
        c1 = n;
    }
    // Envelope only where it is not flat.
    const std::size_t rise = samplesFor(attack), fallFrom = samplesFor(attack + hold);
    for (std::size_t i = 0; i < rise; ++i) o[i] *= static_cast<float>(dsp::smoothstep(timeOf(i) / attack));
    for (std::size_t i = fallFrom; i < out.size(); ++i)
        o[i] *= static_cast<float>(1.0 - dsp::smoothstep(timeOf(i - fallFrom) / release));
    return out;
}

// Two-operator bell: the modulation fades faster than the tone, so the
// strike is bright and the tail pure.
Buffer bellNote(double midi, double ratio, double seconds) {
    const double hz = dsp::midiHz(midi);
    Buffer out(samplesFor(seconds), 0.0f);
    const double wc = kTwoPi * hz / kRate, wm = wc * ratio;
    const double cc = std::cos(wc), cs = std::sin(wc), mc = std::cos(wm), ms = std::sin(wm);
    const double indexDecay = std::exp(-1.0 / (0.35 * kRate));
    const double decay = std::exp(-1.0 / (1.3 * kRate));
    const std::size_t ramp = samplesFor(0.003);
    const std::size_t fadeFrom = samplesFor(0.75 * seconds);
    double c = 1.0, s = 0.0, m1 = 1.0, m2 = 0.0, index = 1.8, level = 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double y = s;
        if (index > 1e-3) {
            const double b = index * m2;
            y = s * std::cos(b) + c * std::sin(b);
            index *= indexDecay;
        }
        double env = level;
        if (i < ramp) env *= static_cast<double>(i) / static_cast<double>(ramp);
        if (i >= fadeFrom)
            env *=
                1.0 - dsp::smoothstep(static_cast<double>(i - fadeFrom) / static_cast<double>(out.size() - fadeFrom));
        out[i] = static_cast<float>(env * y);
        level *= decay;
        double n = c * cc - s * cs;
        s = c * cs + s * cc;
        c = n;
        n = m1 * mc - m2 * ms;
        m2 = m1 * ms + m2 * mc;
        m1 = n;
    }
    return out;
}

// Breathy wooden flute: soft attack, vibrato that arrives late, a little air.
void flute(Buffer& bus, std::size_t start, double seconds, double midi, double gain, Rng& rng) {
    const double hz = dsp::midiHz(midi);
    Buffer out(samplesFor(seconds + 0.4), 0.0f);
    dsp::Svf air(hz * 2.0, 2.0);
    dsp::Phasor vibrato(4.8);
    double c = 1.0, s = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double tone = s + 0.18 * 2.0 * s * c + 0.05 * s * (3.0 - 4.0 * s * s);
        const double env = dsp::gate(t, 0.12, seconds - 0.05, 0.35);
        out[i] = static_cast<float>(env * (tone + 0.15 * air.band(rng.bipolar())));
        // Small-angle rotation (series to w^5) lets the pitch move each sample.
        const double w = kTwoPi * hz / kRate * (1.0 + 0.005 * vibrato.sin() * dsp::smoothstep((t - 0.3) / 0.5));
        const double w2 = w * w;
        const double rc = 1.0 - w2 / 2.0 + w2 * w2 / 24.0;
        const double rs = w * (1.0 - w2 / 6.0 + w2 * w2 / 120.0);
        const double nc = c * rc - s * rs;
        s = c * rs + s * rc;
        c = nc;
        const double k = 1.5 - 0.5 * (c * c + s * s);
        c *= k;
        s *= k;
        vibrato.step();
    }
    stamp(bus, start, out, gain);
}

// Plucked string by a noise burst circulating in a damped delay line.
Buffer pluckNote(double midi, std::uint32_t seed, double seconds = 2.6) {
    const double hz = dsp::midiHz(midi);
    // The averaging filter adds half a sample of delay; take it off the line.
    const std::size_t n = static_cast<std::size_t>(std::max(2L, std::lround(kRate / hz - 0.5)));
    std::vector<double> line(n);
    Rng rng(seed);
    dsp::OnePoleLow soften(hz * 6.0);
    double mean = 0.0;
    for (double& x : line) mean += (x = soften.tick(rng.bipolar()));
    mean /= static_cast<double>(n);
    for (double& x : line) x -= mean;
    dsp::OnePoleLow warm(2200.0);
    Buffer out(samplesFor(seconds), 0.0f);
    std::size_t idx = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double y = line[idx];
        const std::size_t next = idx + 1 == n ? 0 : idx + 1;
        line[idx] = 0.997 * 0.5 * (y + line[next]);
        idx = next;
        out[i] = static_cast<float>(3.0 * warm.tick(y) * dsp::gate(timeOf(i), 0.002, seconds - 0.6, 0.6));
    }
    return out;
}

void mixInto(Buffer& out, const Buffer& bus, double gain) { stamp(out, 0, bus, gain); }

struct Note {
    double beat, midi, beats;
};

// The rooms below lose over 100 dB in this time, so that much warm-up makes
// the loop joint exact to well under one 16-bit step.
constexpr double kRoomMemorySeconds = 3.0;

// ---- BGM1: the closet --------------------------------------------------------
// C major at a walking pace: a music-box tune over a rolling marimba.

Buffer bgm1() {
    const Loop loop(32, 88.0);
    NoteCache cache;
    Buffer box = loop.blank();
    Buffer wood = loop.blank();
    Buffer pads = loop.blank();

    const std::array<std::array<double, 4>, 8> chords{{{48, 55, 60, 64},
                                                       {45, 52, 57, 60},
                                                       {41, 48, 53, 57},
                                                       {43, 50, 55, 59},
                                                       {48, 55, 60, 64},
                                                       {40, 47, 52, 55},
                                                       {41, 48, 53, 57},
                                                       {43, 50, 55, 62}}};
    const std::array<int, 8> roll{0, 1, 2, 3, 2, 1, 2, 1};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double b0 = 4.0 * static_cast<double>(bar);
        for (std::size_t e = 0; e < roll.size(); ++e) {
            const double accent = e % 2 == 0 ? 1.0 : 0.65;
            const double midi = chords[bar][roll[e]];
            stamp(wood, loop.at(b0 + 0.5 * static_cast<double>(e)),
                  cache.get(0, midi, 0, [&] { return marimbaNote(midi); }), accent);
        }
        for (std::size_t v = 1; v < 4; ++v) {
            const double midi = chords[bar][v] + 12.0;
            stamp(pads, loop.at(b0),
                  cache.get(1, midi, 0, [&] { return padNote(midi, loop.beatSeconds() * 3.0, 1.4, 2.2); }), 1.0);
        }
    }

    const std::vector<Note> tune{
        {0, 76, 1},  {1, 79, 1},  {2, 84, 1},    {3, 83, 0.5},   {3.5, 79, 0.5},   // C
        {4, 81, 2},  {6, 76, 1},  {7, 84, 1},                                      // Am
        {8, 81, 1},  {9, 84, 1},  {10, 83, 0.5}, {10.5, 81, .5}, {11, 77, 1},      // F, with the curious B
        {12, 79, 2}, {14, 86, 1}, {15, 83, 1},                                     // G
        {16, 84, 1}, {17, 88, 1}, {18, 86, 0.5}, {18.5, 84, .5}, {19, 79, 1},      // C
        {20, 83, 2}, {22, 79, 1}, {23, 76, 1},                                     // Em
        {24, 81, 1}, {25, 84, 1}, {26, 89, 1},   {27, 88, 0.5},  {27.5, 86, 0.5},  // F
        {28, 86, 2}, {30, 83, 1}, {31, 79, 1},                                     // G, back to the top
    };
    const auto musicBox = [&](double beat, double midi, double gain) {
        stamp(box, loop.at(beat), cache.get(2, midi, 0, [&] { return musicBoxNote(midi); }), gain);
    };
    for (const Note& n : tune) musicBox(n.beat, n.midi, n.beats >= 2 ? 1.0 : 0.85);
    // Far-off sparkles high above the tune, one every other bar.
    for (double beat : {5.5, 13.5, 21.5, 29.5}) musicBox(beat, beat < 16 ? 100 : 98, 0.25);

    Buffer out = loop.blank();
    mixInto(out, box, 0.5);
    mixInto(out, wood, 0.22);
    mixInto(out, pads, 0.035);
    dsp::Reverb room(0.78, 3500.0, 0.45);
    dsp::processCircular(out, room, kRoomMemorySeconds);
    return out;
}

// ---- BGM2: the embroidery world at night --------------------------------------
// D major, slow: breathing pads, a sub bass, and bells echoing into the dark.

Buffer bgm2() {
    const Loop loop(32, 72.0);
    NoteCache cache;
    Buffer pads = loop.blank();
    Buffer bass = loop.blank();
    Buffer bells = loop.blank();

    const std::array<std::array<double, 5>, 8> chords{{{50, 57, 61, 64, 66},
                                                       {47, 54, 57, 61, 62},
                                                       {43, 50, 54, 59, 61},
                                                       {45, 52, 54, 59, 62},
                                                       {50, 57, 61, 64, 66},
                                                       {42, 49, 52, 57, 61},
                                                       {43, 50, 54, 59, 62},
                                                       {45, 52, 57, 62, 64}}};
    const double barSeconds = 4.0 * loop.beatSeconds();
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const std::size_t start = loop.at(4.0 * static_cast<double>(bar));
        for (std::size_t v = 1; v < 5; ++v) {
            const double midi = chords[bar][v];
            stamp(pads, start, cache.get(0, midi, 0, [&] { return padNote(midi, barSeconds - 1.6, 1.6, 2.4); }), 1.0);
        }
        const double root = chords[bar][0] - 12.0;
        stamp(bass, start, cache.get(1, root, 0, [&] { return padNote(root, barSeconds - 1.2, 0.6, 1.6); }), 1.0);
    }

    const std::vector<Note> tune{
        {0, 81, 1},  {1.5, 78, 1},  {3, 76, 1},  {4, 74, 1},  {5.5, 78, 1},  {6.5, 85, 1},
        {8, 83, 1},  {9.5, 81, 1},  {11, 78, 1}, {12, 76, 1}, {14, 78, 1},   {15, 81, 1},
        {16, 81, 1}, {17.5, 86, 1}, {19, 85, 1}, {20, 81, 1}, {21.5, 76, 1}, {22.5, 73, 1},
        {24, 83, 1}, {25.5, 86, 1}, {27, 90, 1}, {28, 88, 1}, {29.5, 86, 1}, {31, 83, 1},
    };
    const auto bell = [&](double beat, double midi, double gain, double ratio, double seconds) {
        stamp(bells, loop.at(beat), cache.get(2, midi, ratio, [&] { return bellNote(midi, ratio, seconds); }), gain);
    };
    for (const Note& n : tune) bell(n.beat, n.midi, 0.8, 3.5, 3.5);
    // Stars: faint high bells on a fixed scatter.
    Rng rng(2002);
    const std::array<double, 5> stars{86, 88, 90, 93, 95};
    for (int half = 0; half < 64; ++half) {
        if (rng.uniform() < 0.22) bell(0.5 * half + 0.25, stars[rng.next() % stars.size()], 0.18, 1.41, 2.5);
    }
    dsp::Echo echo(loop.beatSeconds() * 0.75, 0.38, 0.45, 3000.0);
    dsp::processCircular(bells, echo);

    Buffer out = loop.blank();
    mixInto(out, pads, 0.06);
    mixInto(out, bass, 0.12);
    mixInto(out, bells, 0.25);
    dsp::Reverb room(0.84, 2800.0, 0.6);
    dsp::processCircular(out, room, kRoomMemorySeconds);
    return out;
}

// ---- BGM3: the deep forest ---------------------------------------------------------
// A minor at sixty: a low drone, warm plucked strings and a wandering flute.

Buffer bgm3() {
    const Loop loop(24, 60.0);
    NoteCache cache;
    Buffer drone = loop.blank();
    Buffer strings = loop.blank();
    Buffer pads = loop.blank();
    Buffer wind = loop.blank();
    Buffer breath = loop.blank();

    // Drone tones and their swell run whole cycles per loop, or the waveform
    // would jump at the joint.
    {
        const auto locked = [&](double hz) { return std::round(hz * loop.seconds()) / loop.seconds(); };
        dsp::Phasor a(locked(dsp::midiHz(33)));
        dsp::Phasor e(locked(dsp::midiHz(40) * 1.001));
        dsp::Phasor swell(3.0 / loop.seconds());
        for (float& x : drone) {
            x = static_cast<float>((0.75 + 0.25 * swell.sin()) * (a.sin() + 0.3 * a.sin() * a.cos() + 0.6 * e.sin()));
            a.step();
            e.step();
            swell.step();
        }
    }

    struct Chord {
        double beat, beats;
        std::array<double, 5> notes;
    };
    const std::array<Chord, 7> chords{{{0, 4, {45, 52, 55, 59, 60}},
                                       {4, 4, {41, 48, 52, 57, 59}},
                                       {8, 4, {38, 45, 52, 53, 57}},
                                       {12, 4, {45, 52, 55, 59, 60}},
                                       {16, 4, {41, 48, 52, 57, 60}},
                                       {20, 2, {40, 47, 52, 57, 59}},
                                       {22, 2, {40, 47, 52, 56, 59}}}};
    std::uint32_t seed = 3003;
    for (const Chord& c : chords) {
        const double secs = c.beats * loop.beatSeconds();
        for (std::size_t v = 1; v < 5; ++v) {
            const double midi = c.notes[v];
            stamp(pads, loop.at(c.beat), cache.get(0, midi, secs, [&] { return padNote(midi, secs - 1.0, 1.0, 2.0); }),
                  1.0);
        }
        // Picked pattern: low root, then chord tones answering off the beat.
        const std::array<std::pair<double, std::size_t>, 4> picks{{{0, 0}, {1.5, 2}, {2, 3}, {3, 4}}};
        for (auto [off, idx] : picks) {
            if (off >= c.beats) continue;
            const double midi = idx == 0 ? c.notes[0] : c.notes[idx] + 12.0;
            stamp(strings, loop.at(c.beat + off), pluckNote(midi, seed++), idx == 0 ? 1.0 : 0.7);
        }
    }

    Rng rng(3030);
    const std::vector<Note> tune{
        {1, 76, 1.5}, {2.5, 74, 0.5}, {3, 72, 1},    {4, 71, 2},      {6, 69, 1},  {7, 72, 1},
        {8, 74, 1.5}, {9.5, 76, 0.5}, {10, 77, 2},   {12, 76, 3},     {16, 81, 1}, {17, 79, 1},
        {18, 77, 1},  {19, 76, 1},    {20, 74, 1.5}, {21.5, 72, 0.5}, {22, 71, 1}, {23, 68, 1},
    };
    for (const Note& n : tune) flute(breath, loop.at(n.beat), n.beats * loop.beatSeconds(), n.midi, 1.0, rng);
    dsp::Echo echo(loop.beatSeconds() * 1.5, 0.3, 0.3, 2000.0);
    dsp::processCircular(breath, echo);

    // Leaves: soft band-passed noise, its sway locked to the loop length.
    {
        for (float& x : wind) x = static_cast<float>(rng.bipolar());
        dsp::Svf leaves(700.0, 0.6);
        struct Band {
            dsp::Svf& f;
            double tick(double x) { return f.band(x); }
        } band{leaves};
        dsp::processCircular(wind, band);
        const double sway = kTwoPi * 2.0 / loop.seconds();
        for (std::size_t i = 0; i < wind.size(); ++i)
            wind[i] *= static_cast<float>(0.6 + 0.4 * std::sin(sway * timeOf(i) + 1.0));
    }

    Buffer out = loop.blank();
    mixInto(out, drone, 0.07);
    mixInto(out, pads, 0.035);
    mixInto(out, strings, 0.3);
    mixInto(out, breath, 0.22);
    mixInto(out, wind, 0.03);
    dsp::Reverb room(0.82, 2400.0, 0.5);
    dsp::processCircular(out, room, kRoomMemorySeconds);
    return out;
}

const std::array<Recipe, 3> kMusic{{{"BGM1", bgm1}, {"BGM2", bgm2}, {"BGM3", bgm3}}};

}  // namespace

std::span<const Recipe> musicRecipes() { return kMusic; }

}  // namespace gen_sounds
