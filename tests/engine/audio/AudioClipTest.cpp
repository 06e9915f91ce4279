#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class AudioClipTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content = dataDir + "/content";
        Paths::SetContentPath(content);
        Paths::SetGeneratedContentPath(dataDir + "/generated");
        for (const char* file : {"Sounds/Folder/b.ogg", "Sounds/Folder/A.wav", "Sounds/Folder/notes.txt",
                                 "Sounds/Folder/Inner/c.ogg", "../generated/Sounds/Folder/b.ogg",
                                 "../generated/Sounds/Folder/d.wav"}) {
            std::filesystem::create_directories((std::filesystem::path(content) / file).parent_path());
            std::ofstream(std::filesystem::path(content) / file) << "x";
        }
    }
    void TearDown() override {
        Resources::UnloadAll();
        Paths::SetContentPath("");
        Paths::SetGeneratedContentPath("");
        EngineTest::TearDown();
    }
    static std::vector<std::string> Names(const std::vector<AudioClip*>& clips) {
        std::vector<std::string> names;
        for (auto* clip : clips) names.push_back(clip->Name());
        return names;
    }
    std::string content;
};

TEST_F(AudioClipTest, AFolderListsItsSoundFilesOnceEachUntilUnloaded) {
    auto clips = Resources::LoadAllAudioClips("Sounds/Folder/");
    EXPECT_EQ(Names(clips), (std::vector<std::string>{"A", "b", "d"}));
    EXPECT_EQ(Resources::LoadAllAudioClips("Sounds/Folder"), clips);
    EXPECT_TRUE(Resources::LoadAllAudioClips("Sounds/Missing/").empty());

    Ref<AudioClip> kept = clips.front();
    Resources::UnloadAll();
    EXPECT_FALSE(kept);
}

}  // namespace
