/*
 * Checks that AudioClip::Load turns WAV and OGG Vorbis files into the expected 16-bit samples and
 * refuses damaged or unsupported ones with a logged reason. WAV files are built byte by byte from
 * a WavSpec, whose fields can be made to disagree with the data; the OGG file is encoded on the
 * spot with libvorbisenc. The files go into the fixture's temporary directory and are loaded back
 * from there.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Appends the low bytes of v, least significant first, as RIFF stores its numbers: Put(out, 1000,
// 2) adds E8 03.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct WavSpec {
    int tag = 1, channels = 1, rate = 22050, bits = 16;
    std::string data;
    std::string extraChunk;             // written before "fmt "
    std::int64_t claimedDataSize = -1; // -1: the true size
};

std::string Wav(const WavSpec& w) {
    std::string body = "WAVE" + w.extraChunk + "fmt ";
    Put(body, 16, 4);
    Put(body, static_cast<std::uint32_t>(w.tag), 2);
    Put(body, static_cast<std::uint32_t>(w.channels), 2);
    Put(body, static_cast<std::uint32_t>(w.rate), 4);
    Put(body, static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8), 4);
    Put(body, static_cast<std::uint32_t>(w.channels * w.bits / 8), 2);
    Put(body, static_cast<std::uint32_t>(w.bits), 2);
    body += "data";
    Put(body, static_cast<std::uint32_t>(w.claimedDataSize < 0 ? w.data.size() : w.claimedDataSize), 4);
    body += w.data;
    std::string file = "RIFF";
    Put(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

std::string Pcm16(const std::vector<std::int16_t>& samples) {
    std::string out;
    for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

class AudioClipTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed to Load.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Made anew for each test, and named after the process id so that test processes running side
    // by side do not share files.
    fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("citydrive-clip-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
};

TEST_F(AudioClipTest, WavFilesLoadAsTheirSamples) {
    WavSpec mono;
    mono.data = Pcm16({0, 1000, -1000, 32767, -32768});
    const auto a = AudioClip::Load(Write("beep.wav", Wav(mono)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "beep");
    EXPECT_EQ(a->Frequency(), 22050);
    EXPECT_EQ(a->Channels(), 1);
    EXPECT_EQ(a->Samples(), (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));

    // 8-bit stereo, after an odd-sized chunk that must be skipped with its padding byte.
    WavSpec stereo;
    stereo.channels = 2;
    stereo.bits = 8;
    stereo.rate = 44100;
    // 8-bit WAV samples are unsigned with 128 as silence, and load as (value - 128) << 8: 0x80
    // gives 0, 0xff gives 32512, 0x00 gives -32768. Four bytes in stereo are two frames.
    stereo.data = std::string("\x80\xff\x00\x80", 4);
    // 4 bytes of tag, 4 of size, 3 of data and 1 of padding make 12. The literal is split before
    // abc because those letters would be read as more hex digits of the escape.
    stereo.extraChunk = std::string("LIST\x03\x00\x00\x00" "abc" "\x00", 12);
    const auto b = AudioClip::Load(Write("music.wav", Wav(stereo)));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Channels(), 2);
    EXPECT_EQ(b->Frames(), 2u);
    EXPECT_EQ(b->Samples(), (std::vector<std::int16_t>{0, 127 << 8, -32768, 0}));
    EXPECT_FLOAT_EQ(b->Length(), 2.0f / 44100.0f);
}

TEST_F(AudioClipTest, BrokenOrUnsupportedFilesAreRefusedWithAnError) {
    WavSpec good;
    good.data = Pcm16({1, 2, 3, 4});
    WavSpec overlong = good;
    overlong.claimedDataSize = 1 << 30;
    WavSpec float32 = good;
    float32.tag = 3;
    float32.bits = 32;
    WavSpec threeChannels = good;
    threeChannels.channels = 3;
    WavSpec noSamples = good;
    noSamples.data.clear();
    const std::string valid = Wav(good);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The valid file holds its fmt body in bytes 20 to 35 and the data tag at 36, so cutting at 30
    // splits the format chunk and cutting at 40 leaves the tag without its size.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"text", "hello, this is not a sound file", "not a RIFF/WAVE file"},
        {"data size past the end", Wav(overlong), "past the end"},
        {"format chunk cut short", valid.substr(0, 30), "past the end"},
        {"cut before the data chunk", valid.substr(0, 40), "no data chunk"},
        {"float samples", Wav(float32), "PCM"},
        {"three channels", Wav(threeChannels), "impossible"},
        {"no samples", Wav(noSamples), "impossible"},
        {"OGG signature, broken stream", "OggS broken", "not an OGG Vorbis file"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture log;
        // Every case is saved as bad.wav, the OggS one too, so its expected error shows that the
        // leading bytes decide the format, not the extension.
        EXPECT_FALSE(AudioClip::Load(Write("bad.wav", c.bytes))) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what << ": " << (log.Sink().Entries().empty() ? "" : log.Sink().Entries().back().line);
    }
    ScopedLogCapture log;
    EXPECT_FALSE(AudioClip::Load(dir / "missing.ogg"));
    EXPECT_TRUE(log.Contains("cannot open"));
}

// Encodes a mono sine to OGG Vorbis with libvorbisenc.
void WriteOgg(const fs::path& path, int rate, float seconds, float frequency) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.4f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    std::ofstream out(path, std::ios::binary);
    auto writePage = [&](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    // The three headers go first and are flushed to pages of their own, because Vorbis audio has
    // to start on a fresh page.
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) writePage(page);

    const int frames = static_cast<int>(seconds * static_cast<float>(rate));
    float** buffer = vorbis_analysis_buffer(&vd, frames);
    for (int i = 0; i < frames; ++i) buffer[0][i] = 0.5f * std::sin(2.0f * static_cast<float>(M_PI) * frequency * static_cast<float>(i) / static_cast<float>(rate));
    vorbis_analysis_wrote(&vd, frames);
    // A count of zero marks the end of the stream; the encoder then releases its last blocks and
    // the final page records the exact length.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    // Blocks become packets and packets fill pages. pageout holds back until it has enough for a
    // page, so the flush after the loop writes the remainder.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) writePage(page);
        }
    }
    while (ogg_stream_flush(&os, &page)) writePage(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

TEST_F(AudioClipTest, OggVorbisFilesDecodeToTheirLengthAndTone) {
    const fs::path path = dir / "horn.ogg";
    WriteOgg(path, 22050, 0.5f, 441.0f);
    const auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frames(), 11025u);
    // 441 Hz: two zero crossings per cycle, about 220 in half a second.
    int crossings = 0;
    // 441 Hz for 0.5 s is 220.5 cycles, hence about 441 sign changes; the margin allows for the
    // lossy coding.
    const auto& s = clip->Samples();
    for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 441, 6);
}

} // namespace
