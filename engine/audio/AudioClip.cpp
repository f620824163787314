/*
 * Loads sound files into clips of interleaved 16-bit samples. Load picks a decoder from the first
 * four bytes; the decoder hands back a Decoded, or nothing plus an error text that Load logs with
 * the path. Create then checks the result before a clip is constructed, so decoders may pass on a
 * format they did not judge, such as three channels. The constructor takes the clip's serial from
 * a counter shared by the whole process.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {

namespace {

// Atomic, so clips made on different threads still get distinct serials. It starts at 1, which
// leaves 0 unused.
std::atomic<std::uint64_t> g_nextSerial{1};

struct Decoded {
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Little-endian, up to 4 bytes: 44 AC 00 00 gives 0xAC44, 44100. It does not check bounds, so
// callers make sure the bytes exist.
std::uint32_t ReadLE(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// RIFF/WAVE with a "fmt " chunk (PCM or extensible PCM, 8 or 16 bits) and a "data" chunk. Every
// chunk size is checked against what the file holds.
std::optional<Decoded> DecodeWav(const std::vector<unsigned char>& file, std::string& error) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Decoded out;
    int bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter tail is ignored.
    while (pos + 8 <= file.size()) {
        const unsigned char* chunk = file.data() + pos;
        const std::size_t size = ReadLE(chunk + 4, 4);
        const std::size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // adding size to body could where size_t is 32 bits.
        if (size > file.size() - body) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end with the bit depth at offsets 14 and 15, hence 16 bytes.
            if (size < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            const unsigned char* f = file.data() + body;
            std::uint32_t tag = ReadLE(f, 2);
            if (tag == 0xFFFE && size >= 26) tag = ReadLE(f + 24, 2); // extensible: the sub-format's tag
            out.channels = static_cast<int>(ReadLE(f + 2, 2));
            out.frequency = static_cast<int>(ReadLE(f + 4, 4));
            bits = static_cast<int>(ReadLE(f + 14, 2));
            if (tag != 1 || (bits != 8 && bits != 16)) {
                error = "only 8- and 16-bit PCM is supported";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The bit depth decides how the data bytes are read, so the format has to come first.
            if (!haveFormat) {
                error = "data before the format chunk";
                return std::nullopt;
            }
            const unsigned char* d = file.data() + body;
            if (bits == 8) {
                out.samples.resize(size);
                // 8-bit WAV is unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
                // 255 becomes 32512.
                for (std::size_t i = 0; i < size; ++i) out.samples[i] = static_cast<std::int16_t>((d[i] - 128) << 8);
            } else {
                // An odd last byte is dropped: 5 bytes make 2 samples.
                out.samples.resize(size / 2);
                for (std::size_t i = 0; i < out.samples.size(); ++i)
                    out.samples[i] = static_cast<std::int16_t>(ReadLE(d + 2 * i, 2));
            }
            return out;
        }
        // A 5-byte body at 20 puts the next chunk at 26.
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

// Once the open succeeds, the ways out go through ov_clear, which also closes the file.
std::optional<Decoded> DecodeOgg(const std::filesystem::path& path, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(path.string().c_str(), &vf) != 0) {
        error = "not an OGG Vorbis file";
        return std::nullopt;
    }
    Decoded out;
    const vorbis_info* info = ov_info(&vf, -1);
    // Without stream info both values stay 0, and Create turns the sound down.
    out.channels = info ? info->channels : 0;
    out.frequency = info ? static_cast<int>(info->rate) : 0;
    char buffer[16384];
    int section = 0;
    for (;;) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The result counts
        // bytes, so 4096 adds 2048 samples.
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&vf);
            error = "damaged OGG Vorbis stream";
            return std::nullopt;
        }
        const std::size_t old = out.samples.size();
        out.samples.resize(old + static_cast<std::size_t>(n) / 2);
        std::memcpy(out.samples.data() + old, buffer, static_cast<std::size_t>(n) / 2 * 2);
    }
    ov_clear(&vf);
    return out;
}

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)),
      serial_(g_nextSerial++) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples) {
    // The channel count is tested before the remainder is taken, so 0 channels cannot divide by
    // zero.
    if (frequency <= 0 || (channels != 1 && channels != 2) || samples.empty() ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip \"", name, "\": impossible sound (", frequency, " Hz, ", channels, " channels, ",
                   samples.size(), " samples)");
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frequency, channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: cannot open ", path.string());
        return nullptr;
    }
    std::vector<unsigned char> head(4);
    in.read(reinterpret_cast<char*>(head.data()), 4);
    std::string error;
    std::optional<Decoded> sound;
    // A file under 4 bytes goes to the WAV decoder, which rejects it for its size.
    if (in.gcount() == 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
        in.close();
        sound = DecodeOgg(path, error);
    } else {
        in.seekg(0);
        const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        sound = DecodeWav(file, error);
    }
    if (!sound) {
        Log::Error("AudioClip: ", path.string(), ": ", error);
        return nullptr;
    }
    // Drops an incomplete last frame, which Create would refuse: 7 stereo samples become 6.
    if (sound->channels > 0) sound->samples.resize(sound->samples.size() - sound->samples.size() % static_cast<std::size_t>(sound->channels));
    return Create(path.stem().string(), sound->frequency, sound->channels, std::move(sound->samples));
}

} // namespace engine
