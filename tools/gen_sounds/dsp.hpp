#pragma once
// Small building blocks for the sound recipes: noise, oscillators, envelopes,
// filters and loop-safe effects. Everything is header-only and inline so the
// recipes stay readable as plain per-sample loops.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gen_sounds::dsp {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kRate = 44100.0;

using Buffer = std::vector<float>;

inline std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}
inline double timeOf(std::size_t sample) { return static_cast<double>(sample) / kRate; }

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Our own generator: the standard distributions may change between library
// versions, and the output files must be byte-identical on every build.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return static_cast<double>(next()) / 4294967296.0; }  // [0, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t state_;
};

// ---- envelopes ---------------------------------------------------------

inline double expDecay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// Linear attack then exponential decay; the attack keeps transients click-free.
inline double attackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

inline double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Raised-cosine bump over [0, length]; zero outside.
inline double bump(double t, double length) {
    if (t <= 0.0 || t >= length) return 0.0;
    return 0.5 - 0.5 * std::cos(kTwoPi * t / length);
}

// Attack / hold / release with smooth edges, for sustained notes.
inline double gate(double t, double attack, double hold, double release) {
    if (t <= 0.0) return 0.0;
    if (t < attack) return smoothstep(t / attack);
    t -= attack;
    if (t < hold) return 1.0;
    t -= hold;
    if (t < release) return 1.0 - smoothstep(t / release);
    return 0.0;
}

// ---- oscillators --------------------------------------------------------

// Fixed-pitch sine by rotating a unit phasor: a few multiplies per sample
// instead of a sin() call, which matters for the long music notes.
class Phasor {
public:
    explicit Phasor(double hz, double phase = 0.0)
        : c_(std::cos(phase)),
          s_(std::sin(phase)),
          wc_(std::cos(kTwoPi * hz / kRate)),
          ws_(std::sin(kTwoPi * hz / kRate)) {}
    double sin() const { return s_; }
    double cos() const { return c_; }
    void step() {
        const double c = c_ * wc_ - s_ * ws_;
        const double s = c_ * ws_ + s_ * wc_;
        // Pull back onto the unit circle so rounding cannot grow the level.
        const double k = 1.5 - 0.5 * (c * c + s * s);
        c_ = c * k;
        s_ = s * k;
    }

private:
    double c_, s_, wc_, ws_;
};

// Variable-pitch phase accumulator for glides and vibrato.
class Phase {
public:
    double advance(double hz) {
        value_ += hz / kRate;
        value_ -= std::floor(value_);
        return value_;
    }
    double value() const { return value_; }
    double sin() const { return std::sin(kTwoPi * value_); }

private:
    double value_ = 0.0;
};

// One ringing mode of a struck object: frequency relative to its base pitch,
// level, and decay time constant in seconds.
struct Mode {
    double ratio, amp, tau;
};

// ---- filters ------------------------------------------------------------

class OnePoleLow {
public:
    explicit OnePoleLow(double cutoffHz = 1000.0) { set(cutoffHz); }
    void set(double cutoffHz) { a_ = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate); }
    double tick(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 0.0, y_ = 0.0;
};

class OnePoleHigh {
public:
    explicit OnePoleHigh(double cutoffHz = 20.0) : low_(cutoffHz) {}
    double tick(double x) { return x - low_.tick(x); }

private:
    OnePoleLow low_;
};

// State-variable filter in trapezoidal form: stays stable and quiet while the
// cutoff moves every sample, which the sweeps rely on.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Svf() { set(1000.0, 0.707); }
    Svf(double cutoffHz, double q) { set(cutoffHz, q); }
    void set(double cutoffHz, double q) {
        const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
        const double g = std::tan(kPi * fc / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out tick(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    double low(double x) { return tick(x).low; }
    double band(double x) { return tick(x).band; }
    double high(double x) { return tick(x).high; }
    // Band output scaled to unit gain at the centre, so Q does not change level.
    double peak(double x) { return tick(x).band * k_; }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// ---- mixing ---------------------------------------------------------------

// Runs a filter-like processor over a loop as if it had been playing forever:
// the loop's own end is fed in first to settle its state, then the loop is
// processed for real, so its end flows into its start with no seam. The
// warm-up only has to outlast the processor's memory; by default it is the
// whole loop.
template <typename Processor>
void processCircular(Buffer& loop, Processor& proc, double warmSeconds = 1e9) {
    const std::size_t warm = std::min(loop.size(), samplesFor(warmSeconds));
    for (std::size_t i = loop.size() - warm; i < loop.size(); ++i) (void)proc.tick(loop[i]);
    for (float& x : loop) x = static_cast<float>(proc.tick(x));
}

class Delay {
public:
    explicit Delay(std::size_t length) : line_(std::max<std::size_t>(length, 1), 0.0) {}
    double read() const { return line_[pos_]; }
    void write(double x) {
        line_[pos_] = x;
        if (++pos_ == line_.size()) pos_ = 0;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
};

// A plain comb-and-allpass room; cheap, smooth enough for soft music.
// Written flat over raw arrays: it touches every sample of every loop.
class Reverb {
public:
    Reverb(double feedback, double dampingHz, double wet)
        : feedback_(feedback), damp_(1.0 - std::exp(-kTwoPi * dampingHz / kRate)), wet_(wet) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < kLines; ++i) {
            start_[i] = at;
            at += kLength[i];
        }
        memory_.assign(at, 0.0);
        for (std::size_t i = 0; i < kLines; ++i) pos_[i] = start_[i];
    }
    Reverb(const Reverb&) = delete;
    Reverb& operator=(const Reverb&) = delete;

    double tick(double x) {
        double* mem = memory_.data();
        double sum = 0.0;
        for (std::size_t i = 0; i < kCombs; ++i) {
            const double out = mem[pos_[i]];
            low_[i] += damp_ * (out - low_[i]);
            mem[pos_[i]] = x + feedback_ * low_[i];
            if (++pos_[i] == start_[i] + kLength[i]) pos_[i] = start_[i];
            sum += out;
        }
        double y = 0.25 * sum;
        for (std::size_t i = kCombs; i < kLines; ++i) {
            const double d = mem[pos_[i]];
            const double v = y + 0.5 * d;
            mem[pos_[i]] = v;
            if (++pos_[i] == start_[i] + kLength[i]) pos_[i] = start_[i];
            y = d - 0.5 * v;
        }
        return x + wet_ * y;
    }

private:
    static constexpr std::size_t kCombs = 4, kLines = 6;
    // Four combs then two allpasses. Mutually prime lengths keep the echoes
    // from piling up on one pitch.
    static constexpr std::size_t kLength[kLines] = {1423, 1601, 1747, 1871, 389, 127};
    double feedback_, damp_, wet_;
    std::vector<double> memory_;  // all lines back to back
    std::size_t start_[kLines] = {};
    std::size_t pos_[kLines] = {};
    double low_[kCombs] = {};
};

// Feedback echo with a darkening loop.
class Echo {
public:
    Echo(double seconds, double feedback, double wet, double toneHz)
        : line_(samplesFor(seconds)), feedback_(feedback), wet_(wet), tone_(toneHz) {}
    double tick(double x) {
        const double d = line_.read();
        line_.write(x + feedback_ * tone_.tick(d));
        return x + wet_ * d;
    }

private:
    Delay line_;
    double feedback_, wet_;
    OnePoleLow tone_;
};

// ---- finishing ------------------------------------------------------------

inline double peakOf(const Buffer& b) {
    double p = 0.0;
    for (float x : b) p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}

inline void normalise(Buffer& b, double peakDb) {
    const double p = peakOf(b);
    if (p <= 0.0) return;
    const double g = dbToGain(peakDb) / p;
    for (float& x : b) x = static_cast<float>(x * g);
}

}  // namespace gen_sounds::dsp
