// citydrive-sounds FOLDER: writes the game scene's sound clips as WAV files into FOLDER
// (assets/resources/Sounds), one per clip the UI hub or the police car plays, named after its
// field, and the race music tracks as RaceMusic/0.., all mono 16-bit at the synthesiser's rate.
// The effects are the engine's synthesised sounds (SoundSynth) or made here from tones; the music
// is a small drum machine, bass, chords and a lead line that comes in halfway. The same bytes on
// every run.
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kRate = engine::SoundSynth::kFrequency;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>; // -1..1

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Adds b into a from the given second on, growing a as needed.
void MixAt(Samples& a, const Samples& b, double at, float gain = 1.0f) {
    std::size_t start = Frames(at);
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) a[start + i] += b[i] * gain;
}

Samples FromClip(const char* name) {
    auto clip = engine::SoundSynth::Make(name);
    Samples out;
    for (std::int16_t s : clip->Samples()) out.push_back(float(s) / 32767.0f);
    return out;
}

// A plucked tone: a few harmonics under an exponential decay.
Samples Tone(double frequency, double length, double decay, double brightness = 0.4) {
    Samples out(Frames(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.004);
        double v = std::sin(2 * kPi * frequency * t) + brightness * std::sin(4 * kPi * frequency * t) +
                   brightness * 0.5 * std::sin(6 * kPi * frequency * t);
        out[i] = float(v * env / (1.0 + 1.5 * brightness));
    }
    return out;
}

// Scaled so its loudest sample is at peak.
Samples Normalised(Samples s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
    return s;
}

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Accepting a mission: a rising major arpeggio.
Samples RaceAccept() {
    Samples s;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) MixAt(s, Tone(Note(notes[i]), 0.5, 0.16), 0.075 * i, 0.6f);
    return Normalised(s, 0.8f);
}

// Through a checkpoint: two bright bell strikes a fifth apart.
Samples Checkpoint() {
    Samples s;
    MixAt(s, Tone(Note(88), 0.6, 0.2, 0.8), 0.0, 0.7f);
    MixAt(s, Tone(Note(95), 0.7, 0.25, 0.8), 0.09, 0.7f);
    return Normalised(s, 0.8f);
}

// Flashed by a speed trap: a camera's high double blip with a short noise burst.
Samples Radar() {
    Samples s(Frames(0.45));
    std::uint32_t seed = 0x2545F491u;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double blip = (t < 0.08 || (t > 0.12 && t < 0.2)) ? std::sin(2 * kPi * 2600 * t) * 0.6 : 0.0;
        seed = seed * 1664525u + 1013904223u;
        double noise = (double(seed >> 8) / double(1u << 24) * 2 - 1) * std::exp(-(t - 0.2) / 0.05) * (t > 0.2 ? 0.5 : 0.0);
        s[i] = float(blip + noise);
    }
    return Normalised(s, 0.8f);
}

// The race start: three beeps a second apart, then the high one.
Samples Countdown() {
    Samples s;
    Samples beep = FromClip("CountdownBeep"), go = FromClip("CountdownBeepFinal");
    for (int i = 0; i < 3; ++i) MixAt(s, beep, double(i));
    MixAt(s, go, 3.0);
    return s;
}

// The siren's rise and fall, twice.
Samples PoliceActivate() {
    Samples s, siren = FromClip("Siren");
    MixAt(s, siren, 0.0);
    MixAt(s, siren, double(siren.size()) / kRate);
    return s;
}

// An electronic siren: a square-ish tone through a horn speaker's band, its pitch swept by
// `sweep` (0 low .. 1 high over one cycle of `period` seconds) between low and high Hz. The
// pitch is nudged so the loop holds whole tone cycles and so repeats without a click.
Samples SirenSweep(double period, int cycles, double low, double high, double (*sweep)(double)) {
    Samples s(Frames(period * cycles));
    auto pitch = [&](std::size_t i) { return low + (high - low) * sweep(std::fmod(double(i) / kRate, period) / period); };
    double turns = 0;
    for (std::size_t i = 0; i < s.size(); ++i) turns += pitch(i) / kRate;
    const double tune = std::round(turns) / turns;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        phase += 2 * kPi * pitch(i) * tune / kRate;
        s[i] = float(std::tanh(2.5 * std::sin(phase)));
    }
    // The horn: a gentle low-pass takes the edge off, a high-pass thins the low end. Run through
    // the loop twice and kept from the second time, the filters meet their own end at the start.
    Samples out(s.size());
    float soft = 0, under = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < s.size(); ++i) {
            soft += 0.35f * (s[i] - soft);
            under += 0.02f * (soft - under);
            out[i] = soft - under;
        }
    return Normalised(out, 0.8f);
}

// The wail: a slow rise over 40 % of its 4 s and a longer fall.
Samples SirenWail() {
    return SirenSweep(4.0, 1, 640, 1480, [](double x) { return x < 0.4 ? std::sin(x / 0.4 * kPi / 2) : 0.5 + 0.5 * std::cos((x - 0.4) / 0.6 * kPi); });
}

// The yelp: the same sweep about three times a second, quick up and a little slower down.
Samples SirenYelp() {
    return SirenSweep(0.32, 10, 680, 1560, [](double x) { return x < 0.35 ? x / 0.35 : 1 - (x - 0.35) / 0.65; });
}

// ---- Race music ----

struct Track {
    double bpm;
    int root;                // MIDI note of the key
    std::vector<int> chords; // root offsets of the bar chords (minor-key progression)
    std::vector<bool> minor; // whether each chord is minor
    unsigned seed;
    int arpStyle;            // 0 up, 1 up-down, 2 broken
};

Samples Kick(double length) {
    Samples s(Frames(length));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = 45 + 90 * std::exp(-t / 0.03);
        phase += 2 * kPi * f / kRate;
        s[i] = float(std::sin(phase) * std::exp(-t / 0.16));
    }
    return s;
}

Samples NoiseHit(double length, double decay, double tone, unsigned seed, double highPass) {
    Samples s(Frames(length));
    std::uint32_t state = seed;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        state = state * 1664525u + 1013904223u;
        float n = float(double(state >> 8) / double(1u << 24) * 2 - 1);
        low += float(highPass) * (n - low);
        float high = n - low;
        double body = tone > 0 ? std::sin(2 * kPi * tone * t) * std::exp(-t / 0.05) * 0.5 : 0.0;
        s[i] = float((high + body) * std::exp(-t / decay));
    }
    return s;
}

// A detuned saw note through a simple low-pass, for bass and chords.
Samples Saw(double frequency, double length, double cutoff, double release) {
    Samples s(Frames(length));
    double p1 = 0, p2 = 0;
    float low = 0;
    float k = float(1.0 - std::exp(-2 * kPi * cutoff / kRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        p1 += frequency / kRate;
        p2 += frequency * 1.006 / kRate;
        double v = (p1 - std::floor(p1)) * 2 - 1 + (p2 - std::floor(p2)) * 2 - 1;
        low += k * (float(v * 0.5) - low);
        double env = std::min(1.0, t / 0.005) * std::min(1.0, std::max(0.0, (length - t) / release));
        s[i] = low * float(env);
    }
    return s;
}

// The rotor: blade-pass thumps at 11 a second and a faint turbine whine, 2 s that loop seamlessly
// (22 whole thumps, whine cycles whole too).
Samples Rotor() {
    const double length = 2.0, rate = 11.0;
    Samples s(Frames(length));
    Samples thump = NoiseHit(1.0 / rate, 0.03, 72, 5u, 0.02);
    for (int i = 0; i < int(length * rate); ++i) MixAt(s, thump, i / rate, 0.8f);
    s.resize(Frames(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] += float(0.06 * std::sin(2 * kPi * 1150 * t) + 0.05 * std::sin(2 * kPi * 33 * t));
    }
    return Normalised(s, 0.7f);
}

// A goal: the referee's double whistle over a bright rising fanfare.
Samples Goal() {
    Samples s;
    for (double at : {0.0, 0.22}) {
        Samples whistle(Frames(0.16));
        for (std::size_t i = 0; i < whistle.size(); ++i) {
            double t = double(i) / kRate;
            double trill = 1.0 + 0.04 * std::sin(2 * kPi * 28 * t);
            whistle[i] = float(std::sin(2 * kPi * 2900 * trill * t) * std::min(1.0, t / 0.01) * std::min(1.0, (0.16 - t) / 0.02));
        }
        MixAt(s, whistle, at, 0.35f);
    }
    const int chord[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) MixAt(s, Tone(Note(chord[i]), 1.1 - 0.12 * i, 0.35, 0.5), 0.45 + 0.09 * i, 0.5f);
    MixAt(s, NoiseHit(1.4, 0.5, 0, 9u, 0.05), 0.4, 0.12f); // the crowd's roar
    return Normalised(s, 0.8f);
}

// The lead: one phrase as long as the chord loop, eighth notes on a few fixed rhythms, walking
// the minor scale by small steps and landing on a chord tone at each bar's start. Returns
// (eighth, MIDI note, length in eighths) for each note.
struct LeadNote {
    int eighth, note, length;
};
std::vector<LeadNote> Phrase(const Track& track) {
    const int scale[] = {0, 2, 3, 5, 7, 8, 10};
    const bool rhythms[3][8] = {{1, 0, 1, 0, 1, 1, 0, 1}, {1, 0, 0, 1, 0, 1, 1, 0}, {1, 1, 0, 1, 0, 0, 1, 0}};
    std::uint32_t state = track.seed * 2654435761u;
    auto next = [&](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    };
    std::vector<LeadNote> notes;
    int degree = 7; // scale steps above the key's root: the octave
    for (std::size_t b = 0; b < track.chords.size(); ++b) {
        const bool* rhythm = rhythms[next(3)];
        const int chord = track.chords[b], third = track.minor[b] ? 3 : 4;
        for (int e = 0; e < 8; ++e) {
            if (!rhythm[e]) continue;
            if (e == 0) {
                // The nearest chord tone to where the line is.
                int best = degree, bestGap = 99;
                for (int d = degree - 3; d <= degree + 3; ++d) {
                    const int pitch = (d / 7) * 12 + scale[((d % 7) + 7) % 7], rel = ((pitch - chord) % 12 + 12) % 12;
                    if ((rel == 0 || rel == third || rel == 7) && std::abs(d - degree) < bestGap) best = d, bestGap = std::abs(d - degree);
                }
                degree = best;
            } else {
                degree += next(5) - 2;
            }
            degree = std::clamp(degree, 5, 13);
            int length = 1;
            while (e + length < 8 && !rhythm[e + length]) ++length;
            notes.push_back({int(b) * 8 + e, track.root + (degree / 7) * 12 + scale[degree % 7], length});
        }
    }
    return notes;
}

Samples Music(const Track& track) {
    const double beat = 60.0 / track.bpm, bar = beat * 4;
    // Twice through the chords with drums, bass, pad and arpeggio, then twice more with the lead.
    const int bars = int(track.chords.size()) * 4;
    Samples s(Frames(bar * bars), 0.0f);
    Samples kick = Kick(0.4), snare = NoiseHit(0.25, 0.09, 190, track.seed, 0.05),
            hat = NoiseHit(0.06, 0.018, 0, track.seed + 1, 0.6);
    for (int b = 0; b < bars; ++b) {
        double t0 = bar * b;
        size_t c = size_t(b) % track.chords.size();
        int chordRoot = track.root + track.chords[c];
        int third = track.minor[c] ? 3 : 4;
        bool fill = b == bars - 1;
        for (int q = 0; q < 4; ++q) {
            MixAt(s, kick, t0 + beat * q, 0.9f);
            if (q % 2 == 1) MixAt(s, snare, t0 + beat * q, 0.4f);
        }
        for (int e = 0; e < 8; ++e) MixAt(s, hat, t0 + beat * 0.5 * e + (e % 2 ? 0 : beat * 0.25), e % 2 ? 0.1f : 0.05f);
        if (fill)
            for (int e = 0; e < 4; ++e) MixAt(s, snare, t0 + beat * 3 + beat * 0.25 * e, 0.2f + 0.06f * float(e));
        // Bass: eighths on the chord root, the octave on the off-beats.
        for (int e = 0; e < 8; ++e)
            MixAt(s, Saw(Note(chordRoot - 24 + (e % 2 ? 12 : 0)), beat * 0.45, 520, 0.03), t0 + beat * 0.5 * e, 0.42f);
        // Pad: the chord held over the bar.
        for (int interval : {0, third, 7})
            MixAt(s, Saw(Note(chordRoot + interval), bar * 0.98, 1400, 0.25), t0, 0.12f);
        // Arpeggio: sixteenths over the chord, softer under the lead.
        const int up[] = {0, third, 7, 12}, updown[] = {0, third, 7, 12, 7, third}, broken[] = {0, 7, third, 12, 7, 15};
        for (int x = 0; x < 16; ++x) {
            int interval = track.arpStyle == 0 ? up[x % 4] : track.arpStyle == 1 ? updown[x % 6] : broken[x % 6];
            float gain = (x % 4 == 0 ? 0.2f : 0.13f) * (b >= bars / 2 ? 0.8f : 1.0f);
            MixAt(s, Tone(Note(chordRoot + 12 + interval), beat * 0.3, 0.07, 0.7), t0 + beat * 0.25 * x, gain);
        }
    }
    const std::vector<LeadNote> phrase = Phrase(track);
    for (int pass = 2; pass < 4; ++pass)
        for (const LeadNote& n : phrase) {
            const double at = bar * double(track.chords.size()) * pass + beat * 0.5 * n.eighth;
            MixAt(s, Tone(Note(n.note), beat * 0.5 * n.length * 0.95, 0.22 + 0.06 * n.length, 0.9), at, 0.42f);
        }
    // Tails past the loop's end ring on into its start, so the loop has no seam.
    const std::size_t loop = Frames(bar * bars);
    for (std::size_t i = loop; i < s.size(); ++i) s[i - loop] += s[i];
    s.resize(loop);
    for (float& v : s) v = float(std::tanh(v * 1.1));
    return Normalised(s, 0.85f);
}

bool WriteWav(const fs::path& file, const Samples& s) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.put(char(v & 255)).put(char(v >> 8 & 255)).put(char(v >> 16 & 255)).put(char(v >> 24)); };
    auto u16 = [&](std::uint16_t v) { out.put(char(v & 255)).put(char(v >> 8)); };
    const auto bytes = std::uint32_t(s.size() * 2), rate = std::uint32_t(kRate);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : s) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: citydrive-sounds FOLDER   (writes the scene's sound clips, e.g. assets/resources/Sounds)\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const std::vector<std::pair<std::string, Samples>> clips = {
        {"ButtonClckSounds", FromClip("Click")},
        {"RacePointEnterSound", FromClip("Chime")},
        {"RaceAcceptSound", RaceAccept()},
        {"CheckpointEnterSound", Checkpoint()},
        {"PassNearSound", FromClip("Whoosh")},
        {"RadarSound", Radar()},
        {"PoliceActivateSound", PoliceActivate()},
        {"PoliceHornSound", FromClip("Horn")},
        {"SirenWail", SirenWail()},
        {"SirenYelp", SirenYelp()},
        {"PhoneRingstone", FromClip("RingTone")},
        {"KillSound", FromClip("CrashThud")},
        {"TextSend", FromClip("MessageSent")},
        {"TextRecive", FromClip("MessageReceived")},
        {"CountdownRace", Countdown()},
        {"HelicopterRotor", Rotor()},
        {"GoalSound", Goal()},
        {"RaceMusic/0", Music({124, 57, {0, 8, 3, 10}, {true, false, false, false}, 11u, 0})},
        {"RaceMusic/1", Music({132, 62, {0, 5, 10, 7}, {true, true, false, false}, 23u, 1})},
        {"RaceMusic/2", Music({140, 52, {0, 8, 10, 5}, {true, false, false, true}, 37u, 2})},
    };
    int failed = 0;
    for (const auto& [name, samples] : clips)
        if (!WriteWav(folder / (name + ".wav"), samples)) {
            std::fprintf(stderr, "citydrive-sounds: cannot write %s.wav\n", name.c_str());
            ++failed;
        }
    std::printf("citydrive-sounds: %zu clips in %s\n", clips.size() - size_t(failed), folder.c_str());
    return failed ? 1 : 0;
}
