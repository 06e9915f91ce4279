/*
 * Checks how WAV bytes become audio clips, from the decoder through single-file loading to listing
 * a whole content folder. The decoder tests feed byte buffers made in memory, some then damaged at
 * chosen header offsets, and expect either exact samples or a null result with a reason. The
 * folder tests write files under two roots, shipped and generated, and check which are listed,
 * from which root, and how long the returned pointers last. Sample rate serves there as the mark
 * that tells two files of the same name apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoding.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "support/EngineFixture.h"
#include "support/WavFile.h"

namespace {

using TestSupport::WavLayout;

std::vector<uint8_t> Wav(const WavLayout& layout) { return TestSupport::WavBytes(layout); }

TEST(WavDecoderTest, ReadsPcmSamplesOfEachLayout) {
    // samples holds the values of all channels interleaved, while frames counts one per channel
    // group, so a stereo row has twice as many samples as frames.
    struct Case {
        const char* name;
        WavLayout layout;
        std::vector<int16_t> samples;
        int32_t frames;
    };
    // 16-bit data is little-endian and signed. 8-bit data is unsigned around 128 and is widened:
    // 0xFF becomes (255 - 128) * 256. A frame missing one channel is dropped, so three stereo
    // bytes leave one frame. A RIFF chunk of odd size is followed by a padding byte, which the
    // reader must skip to find the next chunk.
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
        auto decoded = Engine::DecodeWav(Wav(c.layout), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->channels, c.layout.channels);
        EXPECT_EQ(decoded->frequency, static_cast<int32_t>(c.layout.rate));
        EXPECT_EQ(decoded->samples, c.samples);
        auto clip = Engine::AudioClip::Decode("clip", Wav(c.layout));
        ASSERT_NE(clip, nullptr);
        // Despite its name, Samples counts frames: the 16-bit stereo row has two stored values and
        // expects 1.
        EXPECT_EQ(clip->Samples(), c.frames);
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.frames) / static_cast<float>(c.layout.rate));
    }
}

TEST(WavDecoderTest, RejectsTruncatedAndForeignFilesWithAReason) {
    auto good = Wav({1, 1, 8000, 16, std::vector<uint8_t>(64, 0)});
    auto truncated = good;
    // Cuts into the sample bytes while the header still announces all 64 of them.
    truncated.resize(good.size() - 10);
    auto header = good;
    // The RIFF header takes 12 bytes and the format chunk the next 24, so 30 ends inside the
    // format chunk.
    header.resize(30);
    auto noData = good;
    // Ends right behind the format chunk, at 12 + 24, leaving no data chunk at all.
    noData.resize(36);
    auto dataFirst = Wav({1, 1, 8000, 16, {0, 0}});
    // Offset 12 holds the id of the first chunk. Renaming the format chunk makes the reader meet
    // data before it knows the sample format.
    std::memcpy(dataFirst.data() + 12, "data", 4);
    auto oversized = good;
    std::memset(oversized.data() + 40, 0xFF, 4);  // the data chunk claims 4 GiB
    std::string garbage = "this is not a sound file at all";
    std::string ogg = "OggS garbage that is not a vorbis stream";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The last four rows are whole files with settings the decoder doesn't accept; the others are
    // broken or not WAV at all.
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
        // A null result alone isn't enough: callers rely on the text to say why a file was
        // refused.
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
    // The clip takes the file name without directory and extension, with spaces and dash intact.
    EXPECT_EQ(clip->Name(), "Button - Click");
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    std::string error;
    EXPECT_EQ(Engine::AudioClip::Load(std::filesystem::path(dataDir) / "missing.wav", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

class AudioFolderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content = dataDir + "/content";
        Engine::Paths::SetContentPath(content);
        Engine::Paths::SetGeneratedContentPath(dataDir + "/generated");
        const std::string sound = TestSupport::SilentWavText();
        // Same kind of sound at 16000 Hz instead of 8000, so the frequency of a loaded clip shows
        // which root it came from.
        const std::string other = [] {
            auto bytes = TestSupport::WavBytes({1, 1, 16000, 16, {0, 0}});
            return std::string(bytes.begin(), bytes.end());
        }();
        // Each file tests one rule: b.ogg can't be decoded, C.WAV has an upper-case extension,
        // notes.txt holds valid sound under a foreign extension, Inner lies one folder deeper, and
        // d.wav exists under both roots while e.wav is only generated.
        for (auto [file, text] : {std::pair{"Sounds/Folder/b.ogg", std::string("x")}, {"Sounds/Folder/A.wav", sound},
                                  {"Sounds/Folder/C.WAV", sound}, {"Sounds/Folder/notes.txt", sound},
                                  {"Sounds/Folder/Inner/c.wav", sound}, {"Sounds/Folder/d.wav", sound},
                                  {"../generated/Sounds/Folder/d.wav", other},
                                  {"../generated/Sounds/Folder/e.wav", other}}) {
            auto path = std::filesystem::path(content) / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
    }
    void TearDown() override {
        // Clips and content paths are shared by the whole process, so both are put back here
        // before the next test.
        Engine::Resources::UnloadAll();
        Engine::Paths::SetContentPath("");
        Engine::Paths::SetGeneratedContentPath("");
        EngineTest::TearDown();
    }
    static std::vector<std::string> Names(const std::vector<Engine::AudioClip*>& clips) {
        std::vector<std::string> names;
        for (auto* clip : clips) names.push_back(clip->Name());
        return names;
    }
    std::string content;
};

TEST_F(AudioFolderTest, AFolderListsItsSoundFilesOnceEachUntilUnloaded) {
    auto clips = Engine::Resources::LoadAllAudioClips("Sounds/Folder/");
    // Results of both roots come as one list ordered by name, with d only once.
    EXPECT_EQ(Names(clips), (std::vector<std::string>{"A", "C", "d", "e"}));
    EXPECT_EQ(clips[0]->Frequency(), 8000);
    EXPECT_EQ(clips[2]->Frequency(), 8000);  // the shipped file, not the generated one
    EXPECT_EQ(clips[3]->Frequency(), 16000);
    // A broken file is reported but doesn't keep the rest of the folder from loading.
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "b.ogg"));
    // Compares pointers: the path without the slash must return the very same clips, not decode
    // them again.
    EXPECT_EQ(Engine::Resources::LoadAllAudioClips("Sounds/Folder"), clips);
    EXPECT_TRUE(Engine::Resources::LoadAllAudioClips("Sounds/Missing/").empty());

    // The plain pointers in clips can't show that their objects are gone after unloading; the Ref
    // can.
    Engine::Ref<Engine::AudioClip> kept = clips.front();
    Engine::Resources::UnloadAll();
    EXPECT_FALSE(kept);
}

}  // namespace
