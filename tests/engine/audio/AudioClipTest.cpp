#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoding.h"
#include "engine/io/Files.h"
#include "support/EngineFixture.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extraChunk = false;  // an odd-sized chunk before the data
};

std::vector<uint8_t> Wav(const WavSpec& spec) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, spec.format);
    Put16(out, spec.channels);
    Put32(out, spec.rate);
    Put32(out, spec.rate * spec.channels * spec.bits / 8u);
    Put16(out, static_cast<uint16_t>(spec.channels * spec.bits / 8u));
    Put16(out, spec.bits);
    if (spec.extraChunk) {
        PutTag(out, "LIST");
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(spec.data.size()));
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

TEST(WavDecoderTest, ReadsPcmSamplesOfEachLayout) {
    struct Case {
        const char* name;
        WavSpec spec;
        std::vector<int16_t> samples;
        int32_t frames;
    };
    const Case cases[] = {
        {"mono 16", {1, 1, 22050, 16, {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80}}, {1, 32767, -32768}, 3},
        {"stereo 16", {1, 2, 44100, 16, {0x10, 0x00, 0xF0, 0xFF}}, {16, -16}, 1},
        {"mono 8", {1, 1, 8000, 8, {0x80, 0xFF, 0x00}}, {0, 127 * 256, -128 * 256}, 3},
        {"stereo 8 with a partial frame", {1, 2, 8000, 8, {0x80, 0x81, 0x82}}, {0, 256}, 1},
        {"after an odd chunk", {1, 1, 8000, 16, {0x02, 0x00}, true}, {2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto decoded = Engine::DecodeWav(Wav(c.spec), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->channels, c.spec.channels);
        EXPECT_EQ(decoded->frequency, static_cast<int32_t>(c.spec.rate));
        EXPECT_EQ(decoded->samples, c.samples);
        auto clip = Engine::AudioClip::Decode("clip", Wav(c.spec));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Samples(), c.frames);
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.frames) / static_cast<float>(c.spec.rate));
    }
}

TEST(WavDecoderTest, RejectsTruncatedAndForeignFilesWithAReason) {
    auto good = Wav({1, 1, 8000, 16, std::vector<uint8_t>(64, 0)});
    auto truncated = good;
    truncated.resize(good.size() - 10);
    auto header = good;
    header.resize(30);
    auto noData = good;
    noData.resize(36);
    auto dataFirst = Wav({1, 1, 8000, 16, {0, 0}});
    std::memcpy(dataFirst.data() + 12, "data", 4);
    auto oversized = good;
    std::memset(oversized.data() + 40, 0xFF, 4);  // the data chunk claims 4 GiB
    std::string garbage = "this is not a sound file at all";
    std::string ogg = "OggS garbage that is not a vorbis stream";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {garbage.begin(), garbage.end()}},
        {"garbage with an Ogg tag", {ogg.begin(), ogg.end()}},
        {"data cut short", truncated},
        {"format chunk cut short", header},
        {"no data chunk", noData},
        {"data before format", dataFirst},
        {"data size past the end", oversized},
        {"float samples", Wav({3, 1, 8000, 32, {0, 0, 0, 0}})},
        {"24-bit samples", Wav({1, 1, 8000, 24, {0, 0, 0}})},
        {"three channels", Wav({1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}})},
        {"zero sample rate", Wav({1, 1, 0, 16, {0, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Engine::AudioClip::Decode("clip", c.bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

class AudioClipTest : public TestSupport::EngineTest {};

TEST_F(AudioClipTest, LoadIsNamedByTheFileAndReportsAMissingFile) {
    auto path = std::filesystem::path(dataDir) / "Button - Click.wav";
    auto bytes = Wav({1, 1, 8000, 16, {0, 0, 1, 0}});
    ASSERT_TRUE(Engine::Files::WriteAllBytesAtomic(path, bytes));
    auto clip = Engine::AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Button - Click");
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    std::string error;
    EXPECT_EQ(Engine::AudioClip::Load(std::filesystem::path(dataDir) / "missing.wav", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
