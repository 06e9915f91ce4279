/*
 * Checks the generated sounds from two sides: the built .wav files must parse and stay within
 * limits of length, loudness and edge level, and the generator must reproduce those files byte for
 * byte. GeneratedFile finds a sound's bytes in the content, ReadClip parses them strictly into a
 * Clip, and the first test measures the samples. The table kSounds says which files are required
 * and which are held to the loop limits, and the generator's own list must match it exactly, so
 * adding or renaming a sound means changing both.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/io/Files.h"
#include "soundgen/Sounds.h"

namespace {

using Engine::Resources;

struct Clip {
    int sampleRate = 0;
    std::vector<int16_t> samples;
    // Needs a nonzero sampleRate. ReadClip returns a clip only after its rate has been checked, so
    // 22050 samples at 22050 Hz give 1.0.
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Reads a little-endian number of up to four bytes: 44 AC 00 00 gives 0x44 + (0xAC << 8) = 68 +
// 44032 = 44100. It does not check bounds, so the caller must know that at + bytes lies inside the
// buffer.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// A RIFF/WAVE reader that accepts only what the game's clips must be: PCM, mono, 16 bits, 44.1 or 22.05 kHz.
std::optional<Clip> ReadClip(const std::vector<uint8_t>& b, std::string& why) {
    // The size test comes first, so a tag near the end of a short buffer compares as false instead
    // of being read.
    const auto tag = [&](size_t at, const char* t) { return b.size() >= at + 4 && std::equal(t, t + 4, &b[at]); };
    const auto fail = [&](const char* reason) {
        why = reason;
        return std::optional<Clip>();
    };
    // Finding WAVE at offset 8 proves that there are at least 12 bytes, which the size field read
    // and the subtraction of 8 below rely on.
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) return fail("not RIFF/WAVE");
    if (Le(b, 4, 4) != b.size() - 8) return fail("RIFF size is not the file size");
    Clip clip;
    bool format = false;
    // Walks the chunks from just after the 12-byte header. Each turn needs a whole 8-byte chunk
    // header, a four-letter tag and a size, before it reads anything.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return fail("chunk runs past the end");
        if (tag(at, "fmt ")) {
            // The size test must stay first: it guarantees the 16 bytes that the other reads in
            // this branch use.
            if (size < 16 || Le(b, at + 8, 2) != 1 || Le(b, at + 10, 2) != 1 || Le(b, at + 22, 2) != 16)
                return fail("not 16-bit mono PCM");
            clip.sampleRate = static_cast<int>(Le(b, at + 12, 4));
            if (clip.sampleRate != 44100 && clip.sampleRate != 22050) return fail("unexpected rate");
            // With one channel of two bytes a frame is 2 bytes, so a rate of 44100 needs a byte
            // rate of 88200.
            if (Le(b, at + 16, 4) != static_cast<uint32_t>(clip.sampleRate) * 2 || Le(b, at + 20, 2) != 2)
                return fail("byte rate or block align wrong");
            format = true;
        } else if (tag(at, "data")) {
            if (!format) return fail("data before fmt");
            if (size % 2) return fail("odd data size");
            // The unsigned 16-bit value is reinterpreted as signed, so bytes FE FF read as 65534
            // and become -2. The even-size check above keeps the last pair inside the chunk.
            for (size_t i = 0; i < size; i += 2)
                clip.samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(Le(b, at + 8 + i, 2))));
            // The first data chunk ends the parse, and whatever follows it is not looked at. An
            // empty one still returns a clip, which is why the caller checks the sample count
            // itself.
            return clip;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return fail("no data chunk");
}

// Returns nullopt when the content has no such file, which lets callers report the missing sound
// by name.
std::optional<std::vector<uint8_t>> GeneratedFile(const std::string& name) {
    auto path = Resources::FindContentFile(std::string(SoundGen::kFolder) + "/" + name + ".wav");
    if (!path) return std::nullopt;
    return Engine::Files::ReadAllBytes(*path);
}

// What the game plays: by name through the audio controller, the settings' button click, the reward-track
// sound types, the engine layers, the traffic cars and the garage music.
struct Expected {
    const char* name;
    bool loop;
};
constexpr Expected kSounds[] = {
    {"Hit", false},          {"Crash", false},         {"NearMiss", false},          {"BonusPickup", false},
    {"drift", true},         {"CoinsDrop", false},     {"Notification_show", false}, {"Notification_hide", false},
    {"Button - Click", false}, {"Click", false},       {"GetReward", false},         {"Engine_Idle", true},
    {"Engine_MidOn", true},  {"Engine_MidOff", true},  {"Traffic_Engine", true},     {"Music_Garage", true},
};

TEST(GeneratedSoundsTest, EveryNamedSoundIsAnAudibleUnclippedClip) {
    for (const auto& expected : kSounds) {
        SCOPED_TRACE(expected.name);
        auto bytes = GeneratedFile(expected.name);
        ASSERT_TRUE(bytes) << "missing from the built content";
        std::string why;
        auto clip = ReadClip(*bytes, why);
        ASSERT_TRUE(clip) << why;
        const auto& s = clip->samples;
        // Two samples are the least that give front(), back() and one step between neighbours, all
        // used below.
        ASSERT_GE(s.size(), 2u);

        if (expected.loop) {
            EXPECT_GE(clip->Seconds(), 0.5);
            EXPECT_LE(clip->Seconds(), 30.0);
        } else {
            EXPECT_GE(clip->Seconds(), 0.03);
            EXPECT_LE(clip->Seconds(), 3.0);
        }

        int peak = 0;
        double energy = 0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            // Summed as double because a single square can reach 2^30, so a few loud samples would
            // overflow an int.
            energy += static_cast<double>(v) * v;
        }
        // Dividing by 32768 makes full scale 1.0, so the 0.01 floor corresponds to an RMS of about
        // 328 in sample units.
        const double rms = std::sqrt(energy / s.size()) / 32768.0;
        EXPECT_GE(rms, 0.01) << "silent";
        // 32440 is 99% of 32768. The peak is taken on int values, so a sample of -32768 has a
        // valid absolute value and is caught too.
        EXPECT_LE(peak, 32440) << "clipped: a sample at or next to full scale";

        // Within 1% of full scale of silence at both ends: no click on starting, stopping or looping.
        EXPECT_LE(std::abs(s.front()), 328) << "starts with a click";
        EXPECT_LE(std::abs(s.back()), 328) << "ends with a click";
        if (expected.loop) {
            // The step from the last sample back to the first is no larger than any step inside the clip.
            int largestStep = 0;
            for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the loop point clicks";
        }
    }
}

TEST(GeneratedSoundsTest, TheSettingsButtonClickIsAmongThem) {
    auto settings = Resources::LoadText("data/ProjectSettings.json");
    ASSERT_TRUE(settings);
    // A missing key or a value that is not a string throws here, which fails the test before any
    // file is looked up.
    const std::string click = nlohmann::json::parse(*settings).at("click_btn_sound").get<std::string>();
    EXPECT_TRUE(GeneratedFile(click)) << click;
}

// The sound storage keys clips by lower-case name and rejects a second clip under the same key.
TEST(GeneratedSoundsTest, TheGeneratorMakesExactlyTheseNamesDistinctIgnoringCase) {
    std::set<std::string> made, lower;
    for (const auto& sound : SoundGen::Sounds()) {
        made.insert(sound.name);
        std::string key = sound.name;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        // The insert reports false when the lowered name is already present, so "Click" beside
        // "click" fails, and so does an exact repeat that the set of made names would hide.
        EXPECT_TRUE(lower.insert(key).second) << sound.name;
    }
    std::set<std::string> expected;
    for (const auto& e : kSounds) expected.insert(e.name);
    // Set equality works both ways: a generated sound missing from the table fails just as a
    // listed sound that is not generated does.
    EXPECT_EQ(made, expected);
}

TEST(GeneratedSoundsTest, TheGeneratorIsDeterministic) {
    for (const auto& sound : SoundGen::Sounds()) {
        SCOPED_TRACE(sound.name);
        const auto first = SoundGen::MakeWav(sound.name);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == SoundGen::MakeWav(sound.name)) << "differs between two runs";
        // A missing file compares unequal to the bytes, so this also fails when the build did not
        // produce the sound.
        EXPECT_TRUE(GeneratedFile(sound.name) == first) << "differs from the build's file";
    }
}

}  // namespace
