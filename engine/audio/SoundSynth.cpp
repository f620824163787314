/*
 * Makes sound effects from formulas instead of files. A recipe fills a float buffer at whatever
 * amplitude its sums reach, ToPcm scales that to a common peak in 16 bits, and Make wraps the
 * result in a mono clip. Names and Make read the same recipe table, so a listed name can be made.
 * Recipes keep no state between calls and seed their noise with constants, so a name gives the
 * same samples each time.
 */
#include "engine/audio/SoundSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = SoundSynth::kFrequency;
constexpr float kPeak = 0.8f; // of full scale, leaving headroom for mixing

using Samples = std::vector<float>;

// Rounds, so a product just under a whole number does not lose a frame. At 44100 Hz, 0.03 s would
// be 1323 frames.
std::size_t FramesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
double TimeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

// Fixed-seed noise, so every run makes the same sound.
class Noise {
public:
    // The seed must not be 0: shifts and exclusive-ors would keep the state at 0 and the output at
    // -1.
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to -1..1; a state of 2147483648 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// State-variable filter; cutoff may change per sample.
class Filter {
public:
    struct Out {
        float low, band;
    };
    Out Step(float in, double cutoff, float damping = 0.5f) {
        // The cutoff is capped at a sixth of the sample rate, where f reaches 2 * sin(pi / 6) = 1,
        // to keep the feedback stable.
        const auto f = static_cast<float>(2.0 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate));
        // The order matters: high uses the low value just updated, and band then uses high. More
        // damping means less resonance at the cutoff.
        low_ += f * band_;
        const float high = in - low_ - damping * band_;
        band_ += f * high;
        return {low_, band_};
    }

private:
    float low_ = 0, band_ = 0;
};

// Rises over attack seconds, falls over release seconds at the end of a length-second sound.
double Edges(double t, double length, double attack, double release) {
    double g = 1.0;
    // A zero attack or release switches that edge off. With length 0.7, attack 0.01 and release
    // 0.05, the gain is 0.5 at both 0.005 s and 0.675 s. Where the edges overlap the smaller gain
    // wins.
    if (attack > 0 && t < attack) g = t / attack;
    if (release > 0 && t > length - release) g = std::min(g, std::max(0.0, (length - t) / release));
    return g;
}

double Sine(double frequency, double t) { return std::sin(2.0 * kPi * frequency * t); }

// A struck bell: the note and a quieter inharmonic partial, decaying.
double Bell(double frequency, double t, double decay) {
    // Silence before zero lets callers delay a note by subtracting its start time.
    if (t < 0) return 0;
    // The huge length leaves just the 3 ms attack, which avoids a click. After decay seconds the
    // note is down to about 37%.
    return (Sine(frequency, t) + 0.3 * Sine(frequency * 2.76, t)) * std::exp(-t / decay) * Edges(t, 1e9, 0.003, 0);
}

// Sawtooth built only from harmonics below the filter's reach, so it does not alias.
double SoftSaw(double frequency, double t) {
    double s = 0;
    // At 370 Hz this sums 18 harmonics, the last at 6660 Hz. The frequency must be positive, or
    // the loop would not reach its bound.
    for (int k = 1; k * frequency < 7000.0; ++k) s += Sine(k * frequency, t) / k;
    return s;
}

Samples EngineHum() {
    // 0.5 s holds whole cycles of every component (60 Hz and its harmonics, 30 Hz, 10 Hz), so it loops.
    Samples s(FramesFor(0.5));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        double v = 0.4 * Sine(30, t);
        // The 0.7 * k offsets keep the harmonics from peaking together and do not change their
        // periods.
        for (int k = 1; k <= 10; ++k) v += std::pow(k, -0.8) * std::sin(2.0 * kPi * 60.0 * k * t + 0.7 * k);
        // Loudness swings between 0.75 and 1.25 ten times a second.
        s[i] = static_cast<float>(v * (1.0 + 0.25 * Sine(10, t)));
    }
    return s;
}

Samples Click() {
    Samples s(FramesFor(0.03));
    Noise noise(11);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The noise dies four times faster than the tone, so it colours just the onset.
        s[i] = static_cast<float>(Sine(2000, t) * std::exp(-t / 0.004) + 0.5 * noise.Next() * std::exp(-t / 0.001));
    }
    return s;
}

Samples Horn() {
    const double length = 0.7;
    Samples s(FramesFor(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        s[i] = static_cast<float>((SoftSaw(370, t) + SoftSaw(466, t)) * Edges(t, length, 0.01, 0.05));
    }
    return s;
}

Samples Siren() {
    // Wails 600..1300 Hz once per 2 s; the phase comes back to whole cycles at the end, so it loops.
    const double length = 2.0, centre = 950, swing = 350, rate = 1.0 / length;
    Samples s(FramesFor(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The phase is the integral of 950 + 350 * sin(2 pi * rate * t), which peaks at 1300 Hz at
        // 0.5 s and bottoms at 600 Hz at 1.5 s. At 2 s the cosine term is back to 0 and 1900 whole
        // cycles have passed.
        const double phase = 2.0 * kPi * (centre * t + swing * (1.0 - std::cos(2.0 * kPi * rate * t)) / (2.0 * kPi * rate));
        s[i] = static_cast<float>(std::sin(phase) + 0.2 * std::sin(3.0 * phase));
    }
    return s;
}

Samples RingTone() {
    // Two trilled rings, then silence up to 2 s, so it can repeat while the phone rings.
    Samples s(FramesFor(2.0));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch alternates in 25 ms steps: 0.03 s falls in step 1, the high one.
        const bool high = static_cast<int>(t * 40.0) % 2 == 1;
        // Adding up the phase keeps the wave continuous when the pitch switches.
        phase += 2.0 * kPi * (high ? 1650.0 : 1320.0) / kRate;
        double gain = 0;
        // The rings cover 0 to 0.4 s and 0.6 to 1.0 s; elsewhere the gain stays 0.
        for (double start : {0.0, 0.6})
            if (t >= start && t < start + 0.4) gain = Edges(t - start, 0.4, 0.005, 0.005);
        s[i] = static_cast<float>(std::sin(phase) * gain);
    }
    return s;
}

Samples MessageSent() {
    const double length = 0.25;
    Samples s(FramesFor(length));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // Glides from 500 to 1100 Hz, summed per sample so the phase follows the changing pitch.
        phase += 2.0 * kPi * (500.0 + 600.0 * t / length) / kRate;
        s[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.08) * Edges(t, length, 0.005, 0.02));
    }
    return s;
}

Samples MessageReceived() {
    const double length = 0.45;
    Samples s(FramesFor(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The second bell enters 0.12 s late and is still sounding at the end, so a 20 ms fade
        // closes it.
        s[i] = static_cast<float>((Bell(988, t, 0.1) + Bell(1319, t - 0.12, 0.1)) * Edges(t, length, 0, 0.02));
    }
    return s;
}

Samples Whoosh() {
    const double length = 0.6;
    Samples s(FramesFor(length));
    Noise noise(23);
    Filter filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i), u = t / length;
        // The cutoff climbs from 400 to 2500 Hz at the middle and comes back.
        const double cutoff = 400.0 + 2100.0 * std::sin(kPi * u);
        // The squared sine is 0 at both ends, so no separate edges are needed.
        const double shape = std::pow(std::sin(kPi * u), 2.0);
        s[i] = static_cast<float>(filter.Step(noise.Next(), cutoff, 0.7f).band * shape);
    }
    return s;
}

Samples Beep(double frequency, double length, double release) {
    Samples s(FramesFor(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        s[i] = static_cast<float>((Sine(frequency, t) + 0.2 * Sine(2 * frequency, t)) * Edges(t, length, 0.005, release));
    }
    return s;
}

Samples Chime() {
    const double length = 1.4;
    Samples s(FramesFor(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // Three bells enter 0.1 s apart and ring over one another.
        const double v = Bell(1047, t, 0.35) + Bell(1319, t - 0.1, 0.35) + Bell(1568, t - 0.2, 0.4);
        s[i] = static_cast<float>(v * Edges(t, length, 0, 0.05));
    }
    return s;
}

Samples CrashThud() {
    const double length = 0.7;
    Samples s(FramesFor(length));
    Noise noise(37);
    Filter body, crunch;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch drops from 90 Hz towards 40 Hz, passing about 58 Hz at 0.08 s.
        phase += 2.0 * kPi * (40.0 + 50.0 * std::exp(-t / 0.08)) / kRate;
        // One noise value feeds both filters, which must step once per sample because they carry
        // state.
        const float n = noise.Next();
        double v = std::sin(phase) * std::exp(-t / 0.12);
        v += 1.5 * body.Step(n, 600).low * std::exp(-t / 0.05);
        v += 0.4 * crunch.Step(n, 2000, 0.8f).band * std::exp(-t / 0.15);
        s[i] = static_cast<float>(v * Edges(t, length, 0.001, 0.05));
    }
    return s;
}

Samples TyreSqueal() {
    // A wavering 1100 Hz scream; every wobble fits whole cycles into 1 s, so it loops.
    Samples s(FramesFor(1.0));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // Differentiating the cosine terms gives a pitch swing of 60 Hz at 7 Hz plus 25 Hz at 13
        // Hz, so the pitch stays within 1015 to 1185 Hz.
        const double phase = 2.0 * kPi * 1100.0 * t - 60.0 / 7.0 * std::cos(2.0 * kPi * 7.0 * t) -
                             25.0 / 13.0 * std::cos(2.0 * kPi * 13.0 * t);
        const double v = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.15 * std::sin(3.0 * phase);
        s[i] = static_cast<float>(v * (0.8 + 0.2 * Sine(5, t)));
    }
    return s;
}

Samples NitroWhoosh() {
    const double length = 1.0;
    Samples s(FramesFor(length));
    Noise noise(41);
    Filter filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i), u = t / length;
        // Rises tenfold, from 300 to 3000 Hz, by equal ratios in equal times: about 949 Hz
        // halfway.
        const double cutoff = 300.0 * std::pow(10.0, u);
        double v = filter.Step(noise.Next(), cutoff, 0.6f).band * Edges(t, length, 0.05, 0.4);
        // A 55 Hz tone adds weight to the start and fades under the noise.
        v += 0.5 * Sine(55, t) * std::exp(-t / 0.3) * Edges(t, length, 0.02, 0.1);
        s[i] = static_cast<float>(v);
    }
    return s;
}

struct Recipe {
    std::string name;
    std::function<Samples()> make;
};

// Built on first use. The table's order is also the order of Names, and a new entry reaches both
// Names and Make.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"EngineHum", EngineHum},
        {"Click", Click},
        {"Horn", Horn},
        {"Siren", Siren},
        {"RingTone", RingTone},
        {"MessageSent", MessageSent},
        {"MessageReceived", MessageReceived},
        {"Whoosh", Whoosh},
        {"CountdownBeep", [] { return Beep(880, 0.18, 0.03); }},
        {"CountdownBeepFinal", [] { return Beep(1760, 0.6, 0.15); }},
        {"Chime", Chime},
        {"CrashThud", CrashThud},
        {"TyreSqueal", TyreSqueal},
        {"NitroWhoosh", NitroWhoosh},
    };
    return recipes;
}

std::vector<std::int16_t> ToPcm(const Samples& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Silence gets a scale of 0 instead of a division by zero. A peak of 2.5 gives about 10485, so
    // the loudest sample lands at 26214, inside the 16-bit range.
    const float scale = peak > 0 ? kPeak * 32767.0f / peak : 0.0f;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<std::int16_t>(std::lround(s[i] * scale));
    return pcm;
}

} // namespace

const std::vector<std::string>& SoundSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : Recipes()) out.push_back(r.name);
        return out;
    }();
    return names;
}

std::shared_ptr<AudioClip> SoundSynth::Make(std::string_view name) {
    // The samples are computed again on each call, so a caller that plays a sound often should
    // keep the clip.
    for (const Recipe& r : Recipes())
        if (r.name == name) return AudioClip::Create(r.name, kFrequency, 1, ToPcm(r.make()));
    Log::Error("SoundSynth: no sound named \"", name, "\"");
    return nullptr;
}

} // namespace engine
