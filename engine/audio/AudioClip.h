#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved 16-bit samples, mono or stereo. Mono clips can be positioned in
// 3D; stereo clips (music) always play flat.
class AudioClip {
public:
    // Null and a logged error when the description is impossible (no samples, 0 Hz, 3 channels...).
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples);
    // A WAV file (PCM, 8 or 16 bits) or an OGG Vorbis file, mono or stereo. Null and a logged error
    // when the file cannot be read or is not such a sound.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

    const std::string& Name() const { return name_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(frequency_); }
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    // Unique for the life of the process; the audio system keys its buffers by it.
    std::uint64_t Serial() const { return serial_; }

private:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
    std::uint64_t serial_;
};

} // namespace engine
