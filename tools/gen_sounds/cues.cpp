// The twenty one-shot cues. Each recipe builds its sound from a few physical
// ideas (a struck body, a scraped surface, a bubble) rather than samples;
// synth.cpp fades and levels them afterwards.
#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "game/escape/cues.hpp"
#include "recipes.hpp"

namespace gen_sounds {
namespace {

using dsp::Buffer;
using game::Cue;
using game::cueName;
using dsp::kRate;
using dsp::kTwoPi;
using dsp::Mode;
using dsp::Rng;
using dsp::samplesFor;
using dsp::timeOf;

// Strikes a set of modes at `start`; the short attack avoids a hard edge.
void addModes(Buffer& b, double start, double baseHz, std::initializer_list<Mode> modes, double gain,
              double attack = 0.0015) {
    const std::size_t first = samplesFor(start);
    for (const Mode& m : modes) {
        if (m.ratio * baseHz >= 0.45 * kRate) continue;
        dsp::Phasor osc(m.ratio * baseHz);
        for (std::size_t i = first; i < b.size(); ++i) {
            const double t = timeOf(i - first);
            const double env = dsp::attackDecay(t, attack, m.tau);
            if (t > attack && env < 1e-4) break;
            b[i] += static_cast<float>(gain * m.amp * env * osc.sin());
            osc.step();
        }
    }
}

// A resonance excited by a signal, e.g. a wooden body knocked by a noise tick.
struct Resonance {
    double hz, q, gain;
};

void addResonated(Buffer& b, const Buffer& excitation, std::initializer_list<Resonance> body) {
    for (const Resonance& r : body) {
        dsp::Svf f(r.hz, r.q);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(r.gain * f.peak(excitation[i]));
    }
}

// A short decaying noise tick at `start`, for strikes and clicks.
void addTick(Buffer& b, Rng& rng, double start, double tau, double gain) {
    const std::size_t first = samplesFor(start);
    const std::size_t len = samplesFor(tau * 8.0);
    for (std::size_t i = first; i < std::min(b.size(), first + len); ++i)
        b[i] += static_cast<float>(gain * rng.bipolar() * dsp::expDecay(timeOf(i - first), tau));
}

// A sine whose pitch glides exponentially from f0 towards f1 with time constant glideTau.
void addGlide(Buffer& b, double start, double f0, double f1, double glideTau, double attack, double tau, double gain) {
    const std::size_t first = samplesFor(start);
    dsp::Phase ph;
    for (std::size_t i = first; i < b.size(); ++i) {
        const double t = timeOf(i - first);
        const double env = dsp::attackDecay(t, attack, tau);
        if (t > attack && env < 1e-4) break;
        const double hz = f1 + (f0 - f1) * std::exp(-t / glideTau);
        ph.advance(hz);
        b[i] += static_cast<float>(gain * env * ph.sin());
    }
}

// ---- the cues ------------------------------------------------------------

// Handle pulled against the bolt twice: low thud, and the loose metal rattles.
Buffer locked() {
    Buffer b(samplesFor(0.42));
    Buffer rattle(b.size(), 0.0f);
    Rng rng(101);
    for (auto [at, g] : {std::pair{0.0, 1.0}, std::pair{0.16, 0.8}}) {
        addGlide(b, at, 150.0, 72.0, 0.015, 0.002, 0.05, 0.9 * g);
        Buffer knock(b.size(), 0.0f);
        addTick(knock, rng, at, 0.012, 1.0);
        dsp::OnePoleLow lp(500.0);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(0.9 * g * lp.tick(knock[i]));
        for (double d : {0.008, 0.03, 0.052}) addTick(rattle, rng, at + d, 0.004, g * rng.range(0.5, 1.0));
    }
    addResonated(b, rattle, {{2600.0, 9.0, 0.35}, {3900.0, 11.0, 0.2}});
    return b;
}

// A dial detent: a tiny bright ping, then its softer return.
Buffer click() {
    Buffer b(samplesFor(0.12));
    Buffer ex(b.size(), 0.0f);
    Rng rng(202);
    addTick(ex, rng, 0.0, 0.0006, 1.0);
    addTick(ex, rng, 0.02, 0.0005, 0.45);
    addResonated(b, ex, {{3400.0, 14.0, 1.0}, {5900.0, 10.0, 0.5}, {1800.0, 5.0, 0.3}});
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.3f * ex[i];
    return b;
}

// Three bell notes rising through a major triad.
Buffer item() {
    Buffer b(samplesFor(0.75));
    const std::array<double, 3> notes{81, 85, 88};  // A5 C#6 E6
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const double tau = n + 1 == notes.size() ? 0.32 : 0.18;
        addModes(b, 0.075 * static_cast<double>(n), dsp::midiHz(notes[n]),
                 {{1.0, 1.0, tau}, {2.0, 0.3, tau * 0.5}, {3.01, 0.12, tau * 0.3}, {5.43, 0.05, 0.03}}, 0.6);
    }
    return b;
}

// The bolt gives (two mechanical clacks) and a marimba arpeggio lifts off.
Buffer unlock() {
    Buffer b(samplesFor(1.0));
    Buffer ex(b.size(), 0.0f);
    Rng rng(303);
    addTick(ex, rng, 0.0, 0.0015, 1.0);
    addTick(ex, rng, 0.045, 0.0012, 0.8);
    addResonated(b, ex, {{1800.0, 4.0, 0.8}, {900.0, 3.0, 0.6}, {4200.0, 6.0, 0.25}});
    addGlide(b, 0.045, 240.0, 160.0, 0.01, 0.001, 0.025, 0.5);
    const std::array<double, 4> notes{72, 76, 79, 84};  // C5 E5 G5 C6
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const double at = 0.13 + 0.065 * static_cast<double>(n);
        const double tau = n + 1 == notes.size() ? 0.35 : 0.2;
        addModes(b, at, dsp::midiHz(notes[n]), {{1.0, 1.0, tau}, {3.93, 0.22, 0.05}, {9.8, 0.05, 0.012}}, 0.55);
    }
    return b;
}

// Stick-slip of a hinge: a wobbling pulse train ringing a wooden door.
Buffer door() {
    const double len = 1.05;
    Buffer b(samplesFor(len));
    Buffer pulses(b.size(), 0.0f);
    Rng rng(404);
    dsp::OnePoleLow wobble(6.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double rate = 38.0 + 95.0 * dsp::smoothstep(t / 0.7) - 40.0 * dsp::smoothstep((t - 0.7) / 0.3);
        const double w = wobble.tick(rng.bipolar());
        phase += rate * (1.0 + 1.5 * w) / kRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            pulses[i] = static_cast<float>(rng.range(0.55, 1.0));
        }
    }
    addResonated(b, pulses, {{520.0, 7.0, 1.0}, {1150.0, 9.0, 0.7}, {2300.0, 7.0, 0.35}, {260.0, 4.0, 0.5}});
    // Each pulse rings up to a spike; saturating them gives grit and lets the
    // creak sit as loud as the other cues under the same peak.
    const double drive = 3.0 / dsp::peakOf(b);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double env = dsp::gate(t, 0.08, len - 0.4, 0.3) * (0.7 + 0.3 * std::sin(kTwoPi * 1.7 * t));
        b[i] = static_cast<float>(env * std::tanh(drive * b[i]));
    }
    return b;
}

// A drawer on wooden runners: rough noise rising in pitch, then the stop.
Buffer slide() {
    const double len = 0.7;
    Buffer b(samplesFor(len));
    Rng rng(505);
    dsp::Svf band;
    dsp::OnePoleLow grain(45.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        band.set(260.0 * std::pow(3.4, std::min(t / 0.5, 1.0)), 1.6);
        const double rough = 0.55 + 3.0 * std::fabs(grain.tick(rng.bipolar()));
        b[i] = static_cast<float>(0.9 * band.band(rng.bipolar()) * rough * dsp::gate(t, 0.05, 0.38, 0.1));
    }
    addGlide(b, 0.5, 170.0, 95.0, 0.01, 0.002, 0.04, 0.6);
    Buffer ex(b.size(), 0.0f);
    addTick(ex, rng, 0.5, 0.003, 1.0);
    addResonated(b, ex, {{420.0, 4.0, 0.6}});
    return b;
}

// Pouring: a soft noisy stream with many small bubbles popping up in it.
Buffer water() {
    const double len = 1.1;
    Buffer b(samplesFor(len));
    Rng rng(606);
    dsp::Svf stream(1300.0, 0.8);
    dsp::OnePoleLow swirl(8.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double mod = 0.6 + 2.0 * std::fabs(swirl.tick(rng.bipolar()));
        b[i] = static_cast<float>(0.12 * mod * stream.band(rng.bipolar()) * dsp::gate(t, 0.1, len - 0.35, 0.25));
    }
    for (int n = 0; n < 46; ++n) {
        const double at = rng.range(0.02, len - 0.15);
        const double f0 = rng.range(450.0, 1500.0);
        const double tau = rng.range(0.012, 0.03);
        // Bubbles rise in pitch as they shrink towards the surface.
        addGlide(b, at, f0, f0 * 1.5, 0.04, 0.002, tau, rng.range(0.2, 0.45) * dsp::bump(at + 0.1, len + 0.1));
    }
    return b;
}

// Crinkles: sparse bright noise grains in two handfuls.
Buffer paper() {
    const double len = 0.55;
    Buffer b(samplesFor(len));
    Buffer grains(b.size(), 0.0f);
    Rng rng(707);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double density = 0.2 * dsp::bump(t - 0.02, 0.22) + 0.15 * dsp::bump(t - 0.24, 0.28);
        if (rng.uniform() < density * 2600.0 / kRate)
            addTick(grains, rng, t, rng.range(0.0005, 0.003), rng.range(0.2, 1.0));
        grains[i] += static_cast<float>(0.25 * density * rng.bipolar());
    }
    dsp::Svf hp(1800.0, 0.7);
    dsp::OnePoleLow soften(9000.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(soften.tick(hp.high(grains[i])));
    return b;
}

// Cabinet: the latch ticks, the wooden door claps shut, a small rebound.
Buffer cabi() {
    Buffer b(samplesFor(0.35));
    Buffer latch(b.size(), 0.0f);
    Buffer wood(b.size(), 0.0f);
    Rng rng(808);
    addTick(latch, rng, 0.0, 0.0006, 0.5);
    addTick(wood, rng, 0.035, 0.002, 1.0);
    addTick(wood, rng, 0.1, 0.0015, 0.3);
    addResonated(b, latch, {{3600.0, 8.0, 0.8}});
    addResonated(b, wood, {{640.0, 10.0, 1.0}, {1480.0, 12.0, 0.6}, {2950.0, 8.0, 0.3}});
    addGlide(b, 0.035, 260.0, 180.0, 0.01, 0.001, 0.03, 0.45);
    return b;
}

// Teeth through something crisp: a dense burst of crackles over a jaw thud.
Buffer bite1() {
    const double len = 0.36;
    Buffer b(samplesFor(len));
    Rng rng(909);
    addGlide(b, 0.0, 130.0, 85.0, 0.01, 0.002, 0.025, 0.45);
    const double end = 0.26;
    double t = 0.0;
    while (t < end) {
        const double dur = rng.range(0.0006, 0.0035);
        dsp::Svf f(rng.range(1200.0, 5200.0), 1.2);
        const double g = rng.range(0.3, 1.0) * (1.0 - t / end) * (1.0 - t / end);
        const std::size_t first = samplesFor(t);
        for (std::size_t i = first; i < std::min(b.size(), first + samplesFor(dur * 5.0)); ++i) {
            const double env = dsp::expDecay(timeOf(i - first), dur);
            b[i] += static_cast<float>(1.3 * g * f.band(rng.bipolar()) * env);
        }
        t += rng.range(0.0008, 0.004) * (1.0 + 6.0 * t);
    }
    return b;
}

// A bouncy four-note tune in a soft square voice, with sleigh-bell sparkle.
Buffer cute() {
    const double len = 1.0;
    Buffer b(samplesFor(len));
    Rng rng(1010);
    struct Note {
        double at, midi, dur;
    };
    const std::array<Note, 5> tune{
        {{0.0, 84, 0.1}, {0.11, 91, 0.1}, {0.22, 88, 0.1}, {0.33, 91, 0.08}, {0.42, 96, 0.5}}};
    for (const Note& n : tune) {
        const std::size_t first = samplesFor(n.at);
        dsp::Phase ph;
        for (std::size_t i = first; i < b.size(); ++i) {
            const double t = timeOf(i - first);
            const double env = dsp::gate(t, 0.006, n.dur, 0.08) * (0.6 + 0.4 * std::exp(-t / 0.05));
            if (t > n.dur + 0.09) break;
            const double vib = 1.0 + 0.006 * std::sin(kTwoPi * 6.5 * t) * dsp::smoothstep(t / 0.25);
            const double p = kTwoPi * ph.advance(dsp::midiHz(n.midi) * vib);
            const double tone = std::sin(p) + 0.3 * std::sin(3.0 * p) + 0.1 * std::sin(5.0 * p);
            b[i] += static_cast<float>(0.35 * env * tone);
        }
    }
    Buffer jingle(b.size(), 0.0f);
    for (const Note& n : tune)
        for (int k = 0; k < 3; ++k) addTick(jingle, rng, n.at + 0.012 * k, 0.004, 0.5);
    addResonated(b, jingle, {{6800.0, 12.0, 0.35}, {8300.0, 14.0, 0.3}});
    return b;
}

// Fabric brushing past: a smooth noise swell whose colour follows its loudness.
Buffer cloth() {
    const double len = 0.45;
    Buffer b(samplesFor(len));
    Rng rng(1111);
    dsp::Svf band;
    dsp::OnePoleLow soft(5000.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // Faster in than out, like an arm swinging.
        const double x = t < 0.14 ? t / 0.14 : 1.0 - (t - 0.14) / 0.28;
        const double env = dsp::smoothstep(x);
        band.set(650.0 + 1700.0 * env, 0.9);
        b[i] = static_cast<float>(env * soft.tick(band.band(rng.bipolar())));
    }
    return b;
}

// A swallow: the throat drops ("gl"), closes ("uk"), and a little air returns.
Buffer gulp() {
    Buffer b(samplesFor(0.45));
    Rng rng(1212);
    addGlide(b, 0.01, 520.0, 190.0, 0.03, 0.012, 0.05, 0.8);
    addGlide(b, 0.13, 150.0, 95.0, 0.02, 0.003, 0.035, 0.9);
    Buffer closure(b.size(), 0.0f);
    addTick(closure, rng, 0.13, 0.01, 1.0);
    dsp::OnePoleLow lp(380.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(0.8 * lp.tick(closure[i]));
    addGlide(b, 0.25, 650.0, 980.0, 0.03, 0.003, 0.025, 0.3);
    return b;
}

// A neutral, rounded tap: short falling sine with a soft touch of noise.
Buffer soft() {
    Buffer b(samplesFor(0.18));
    Rng rng(1313);
    addGlide(b, 0.0, 560.0, 380.0, 0.02, 0.0015, 0.03, 0.8);
    Buffer ex(b.size(), 0.0f);
    addTick(ex, rng, 0.0, 0.002, 1.0);
    dsp::OnePoleLow lp(1800.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(0.35 * lp.tick(ex[i]));
    return b;
}

// Metal disc: inharmonic ringing partials, struck three times as it settles.
Buffer coin() {
    Buffer b(samplesFor(0.9));
    Rng rng(1414);
    const auto strike = [&](double at, double baseHz, double g) {
        addModes(b, at, baseHz,
                 {{1.0, 1.0, 0.34}, {1.505, 0.7, 0.26}, {2.21, 0.5, 0.18}, {2.93, 0.35, 0.12}, {3.62, 0.2, 0.08}},
                 0.3 * g, 0.0005);
        Buffer ex(b.size(), 0.0f);
        addTick(ex, rng, at, 0.0006, g);
        dsp::OnePoleHigh hp(3000.0);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(0.4 * hp.tick(ex[i]));
    };
    strike(0.0, 2350.0, 1.0);
    strike(0.13, 2520.0, 0.55);
    strike(0.21, 2410.0, 0.25);
    return b;
}

// Match head dragged over the strip, then the flame catches and settles.
Buffer match() {
    const double len = 1.0;
    Buffer b(samplesFor(len));
    Rng rng(1515);
    dsp::Svf scratchHp(2600.0, 0.8);
    dsp::OnePoleLow scratchGrain(180.0);
    dsp::Svf flame;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double rough = std::fabs(scratchGrain.tick(rng.bipolar())) * 6.0;
        const double scratch = scratchHp.high(rng.bipolar()) * rough * dsp::gate(t, 0.01, 0.1, 0.04);
        const double flareEnv = dsp::attackDecay(t - 0.11, 0.07, 0.33);
        flame.set(300.0 + 2400.0 * flareEnv, 0.7);
        const double roar = flame.low(rng.bipolar()) * flareEnv;
        b[i] = static_cast<float>(0.7 * scratch + 1.6 * roar);
    }
    Buffer crackle(b.size(), 0.0f);
    for (int n = 0; n < 14; ++n) {
        const double at = rng.range(0.14, 0.8);
        addTick(crackle, rng, at, 0.0004, rng.range(0.3, 1.0) * dsp::attackDecay(at - 0.11, 0.06, 0.3));
    }
    addResonated(b, crackle, {{3000.0, 2.0, 0.6}});
    return b;
}

// Purring: a low buzz pulsing ~25 times a second, breathing in and out.
Buffer pur() {
    const double len = 1.2;
    Buffer b(samplesFor(len));
    Rng rng(1616);
    dsp::OnePoleLow body(320.0);
    dsp::Svf chest(140.0, 1.5);
    dsp::Phase pulse;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const bool inhale = t < 0.52;
        const double breath = inhale ? dsp::bump(t, 0.52) : dsp::bump(t - 0.56, 0.62);
        const double p = pulse.advance(inhale ? 23.0 : 27.0);
        const double shape = std::pow(std::sin(dsp::kPi * p), 4.0);
        const double src = rng.bipolar() + 1.5 * std::sin(kTwoPi * p);
        const double s = 0.5 * body.tick(src) + chest.peak(src) * 0.3;
        b[i] = static_cast<float>(s * shape * breath * (inhale ? 0.8 : 1.0));
    }
    return b;
}

// Two square beeps, then a small motor whirring up.
Buffer elev() {
    const double len = 1.0;
    Buffer b(samplesFor(len));
    const auto beep = [&](double at, double hz) {
        const std::size_t first = samplesFor(at);
        for (std::size_t i = first; i < std::min(b.size(), first + samplesFor(0.12)); ++i) {
            const double t = timeOf(i - first);
            const double p = kTwoPi * hz * t;
            double sq = 0.0;
            for (int h = 1; h <= 9; h += 2) sq += std::sin(h * p) / h;
            b[i] += static_cast<float>(0.45 * sq * dsp::gate(t, 0.004, 0.1, 0.015));
        }
    };
    beep(0.0, 988.0);
    beep(0.15, 1319.0);
    dsp::Phase motor;
    dsp::Phase whine;
    dsp::Svf lp(1400.0, 0.9);
    for (std::size_t i = samplesFor(0.3); i < b.size(); ++i) {
        const double t = timeOf(i) - 0.3;
        const double spin = dsp::smoothstep(t / 0.5);
        const double hz = 85.0 + 110.0 * spin;
        const double saw = 2.0 * motor.advance(hz) - 1.0;
        whine.advance(hz * 4.5);
        const double flutter = 0.8 + 0.2 * std::sin(kTwoPi * 13.0 * t);
        const double env = dsp::gate(t, 0.12, 0.35, 0.22);
        b[i] += static_cast<float>(env * flutter * (0.5 * lp.low(saw) + 0.15 * whine.sin()));
    }
    return b;
}

// A dry tap valve: each turn squeaks, with a small ratchet tick as it catches.
Buffer wheel() {
    const double len = 0.9;
    Buffer b(samplesFor(len));
    Rng rng(1717);
    Buffer ticks(b.size(), 0.0f);
    struct Squeak {
        double at, f0, f1;
    };
    for (const Squeak& s : {Squeak{0.0, 1450.0, 1850.0}, Squeak{0.29, 1600.0, 2050.0}, Squeak{0.58, 1380.0, 1720.0}}) {
        addTick(ticks, rng, s.at, 0.0008, 0.8);
        const std::size_t first = samplesFor(s.at + 0.01);
        dsp::Phase ph;
        dsp::OnePoleLow drift(30.0);
        for (std::size_t i = first; i < std::min(b.size(), first + samplesFor(0.22)); ++i) {
            const double t = timeOf(i - first);
            const double hz = s.f0 + (s.f1 - s.f0) * t / 0.22 + 250.0 * drift.tick(rng.bipolar());
            const double p = kTwoPi * ph.advance(hz);
            const double chatter = 0.55 + 0.45 * std::sin(kTwoPi * 38.0 * t);
            const double tone = std::sin(p) + 0.35 * std::sin(2.0 * p) + 0.15 * std::sin(3.0 * p);
            b[i] += static_cast<float>(0.4 * tone * chatter * dsp::gate(t, 0.02, 0.14, 0.06));
        }
    }
    addResonated(b, ticks, {{4200.0, 9.0, 0.9}});
    return b;
}

// Three bubbles bursting: quick upward blips with a wet snap.
Buffer pop() {
    Buffer b(samplesFor(0.45));
    Rng rng(1818);
    Buffer snaps(b.size(), 0.0f);
    for (auto [at, hz, g] : {std::tuple{0.0, 420.0, 1.0}, std::tuple{0.11, 640.0, 0.8}, std::tuple{0.26, 520.0, 0.9}}) {
        addGlide(b, at, hz, hz * 3.2, 0.012, 0.001, 0.035, 0.7 * g);
        addTick(snaps, rng, at, 0.0005, g);
    }
    addResonated(b, snaps, {{2500.0, 3.0, 0.5}});
    return b;
}

// One recipe per cue of the game's table, in its order.
const std::array<Recipe, game::kCues.size()> kCues{{
    {.name = cueName(Cue::Locked), .render = locked},
    {.name = cueName(Cue::Click), .render = click},
    {.name = cueName(Cue::Item), .render = item, .trimDb = -1.0},
    {.name = cueName(Cue::Unlock), .render = unlock},
    {.name = cueName(Cue::Door), .render = door},
    {.name = cueName(Cue::Slide), .render = slide},
    {.name = cueName(Cue::Water), .render = water},
    {.name = cueName(Cue::Paper), .render = paper},
    {.name = cueName(Cue::Cabi), .render = cabi},
    {.name = cueName(Cue::Bite1), .render = bite1},
    {.name = cueName(Cue::Cute), .render = cute, .trimDb = -2.0},
    {.name = cueName(Cue::Cloth), .render = cloth},
    {.name = cueName(Cue::Gulp), .render = gulp},
    {.name = cueName(Cue::Soft), .render = soft},
    {.name = cueName(Cue::Coin), .render = coin},
    {.name = cueName(Cue::Match), .render = match},
    {.name = cueName(Cue::Pur), .render = pur},
    {.name = cueName(Cue::Elev), .render = elev, .trimDb = -2.0},
    {.name = cueName(Cue::Wheel), .render = wheel, .trimDb = -3.0},
    {.name = cueName(Cue::Pop), .render = pop},
}};

}  // namespace

std::span<const Recipe> cueRecipes() { return kCues; }

}  // namespace gen_sounds
