/*
 * Checks how content files are found across two root folders, one for shipped and one for
 * generated content. The fixture points both roots into a temporary folder, and the tests write
 * small files there and look them up by relative path. The shipped root wins when both hold the
 * file, and a file found in neither gives an empty optional.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Paths.h"
#include "engine/io/TempFolder.h"

namespace {

using Engine::Paths;
using Engine::Resources;
using EngineTests::TempFolder;
namespace fs = std::filesystem;

// A shipped and a generated content root of the test's own.
class ContentRootsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetContentPath((dir / "shipped").string());
        Paths::SetGeneratedContentPath((dir / "generated").string());
    }
    void TearDown() override {
        // The roots are static, so they are put back before the temporary folder, a member of the
        // fixture, is destroyed.
        Paths::SetContentPath("");
        Paths::SetGeneratedContentPath("");
    }
    void Write(const std::string& root, const std::string& relative, const std::string& text) {
        const fs::path path = dir / root / relative;
        // Opening an ofstream does not create folders, so the parents must exist first.
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text can be read
        // back right after.
        std::ofstream(path) << text;
    }
    TempFolder dir;
};

TEST_F(ContentRootsTest, ShippedContentFirstThenGeneratedContent) {
    // The same path exists in both roots with different text, so the content tells which root
    // answered.
    Write("shipped", "texts/Both.txt", "shipped");
    Write("generated", "texts/Both.txt", "generated");
    Write("generated", "Sounds/NonLanguage/Hit.wav", "RIFF");

    EXPECT_EQ(Resources::FindContentFile("texts/Both.txt"), (dir / "shipped" / "texts/Both.txt").string());
    EXPECT_EQ(Resources::FindContentFile("Sounds/NonLanguage/Hit.wav"),
              (dir / "generated" / "Sounds/NonLanguage/Hit.wav").string());
    EXPECT_EQ(Resources::FindContentFile("Sounds/NonLanguage/Crash.wav"), std::nullopt);

    EXPECT_EQ(Resources::LoadText("texts/Both.txt"), "shipped");
    EXPECT_EQ(Resources::LoadText("Sounds/NonLanguage/Hit.wav"), "RIFF");
    EXPECT_EQ(Resources::LoadText("texts/Missing.txt"), std::nullopt);
}

TEST_F(ContentRootsTest, GeneratedContentDefaultsToTheBuildsFolderAndIsNeverCreated) {
    // The trailing slash is dropped from the stored path.
    Paths::SetGeneratedContentPath((dir / "elsewhere").string() + "/");
    EXPECT_EQ(Paths::GeneratedContentPath(), (dir / "elsewhere").string());
    EXPECT_EQ(Resources::FindContentFile("x"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    Paths::SetGeneratedContentPath("");
    EXPECT_EQ(Paths::GeneratedContentPath(), TAVRO_GENERATED_CONTENT_DIR);
}

}  // namespace
