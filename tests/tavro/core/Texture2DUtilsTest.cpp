/*
 * Checks loading of textures and sprites from image bytes and files, and what each failure leaves
 * behind. The images are made by encoding a small known texture, so a loaded one can be compared
 * pixel by pixel. Loading a texture reports failure by its result, a null output and, for some
 * causes, a log entry; loading a sprite goes further and deletes a file it could not read. The
 * files are written under the fixture's root folder, apart from one system file that cannot be
 * deleted.
 */
#include "tavro/core/Texture2DUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tavro/support/CoreFixture.h"

namespace {

using Engine::Color32;
using Engine::LogLevel;
using Engine::Texture2D;
using Engine::TextureFormat;
using Tavro::Texture2DUtils;

// Six pixels for a texture 3 wide and 2 high. The alpha values differ on purpose, so a format that
// drops alpha gives a visible difference.
const std::vector<Color32> kPixels{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                   {10, 20, 30, 40}, {1, 2, 3, 4},     {200, 100, 50, 25}};

class Texture2DUtilsTest : public TavroTests::CoreTest {
protected:
    // PNG keeps pixels exactly, so decoding these bytes must give back kPixels without any
    // tolerance.
    static std::vector<uint8_t> Png() {
        Texture2D texture(3, 2);
        texture.SetPixels32(kPixels);
        return texture.EncodeToPNG();
    }

    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        auto path = root / name;
        // The stream is a temporary destroyed at the end of this statement, so the file is flushed
        // and closed before its path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Makes a named pipe: a path that exists but is no regular file. A plain open for reading
    // would wait for a writer that does not come, so these cases also show that the loader
    // returns.
    std::string Fifo(const std::string& name) {
        auto path = (root / name).string();
        if (::mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed";
        return path;
    }

    // The prefix must be followed by a space, so it matches whole words at the start of the
    // message and not the beginning of a longer one.
    bool LoggedException(std::string_view prefix) {
        for (const auto& entry : log->Entries(LogLevel::Exception))
            if (entry.message.starts_with(std::string(prefix) + " ")) return true;
        return false;
    }
};

TEST_F(Texture2DUtilsTest, CreateDecodesIntoATrilinearTextureWithoutMipmaps) {
    auto texture = Texture2DUtils::Create(Png(), TextureFormat::ARGB32);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Format(), TextureFormat::ARGB32);
    EXPECT_EQ(texture->MipmapCount(), 1);
    EXPECT_EQ(texture->GetFilterMode(), Engine::FilterMode::Trilinear);
    EXPECT_EQ(texture->GetPixels32(), kPixels);

    // Bytes that are no image give a null texture, not an exception.
    EXPECT_EQ(Texture2DUtils::Create(std::vector<uint8_t>{1, 2, 3}, TextureFormat::RGBA32), nullptr);
}

TEST_F(Texture2DUtilsTest, TryLoadReadsTheFileInTheAskedFormat) {
    const auto path = Put("icon.png", Png());
    std::unique_ptr<Texture2D> texture;
    ASSERT_TRUE(Texture2DUtils::TryLoad(path, texture));
    EXPECT_EQ(texture->Format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture->GetPixels32(), kPixels);

    ASSERT_TRUE(Texture2DUtils::TryLoad(path, texture, TextureFormat::RGB24));
    EXPECT_EQ(texture->Format(), TextureFormat::RGB24);
    // RGB24 stores no alpha, so the 128 of this pixel reads back as 255.
    EXPECT_EQ(texture->GetPixels32()[1], Color32(0, 255, 0, 255));
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(Texture2DUtilsTest, TryLoadFailures) {
    struct Case {
        const char* name;
        std::string path;
        bool logged;
    };
    // The folder has to exist before the loop, or its row would only repeat the missing-file case.
    std::filesystem::create_directories(root / "folder");
    // Nothing to read at the path, or a folder there, counts as an ordinary miss and is silent.
    // Content that is present but cannot be turned into a texture logs exactly one exception.
    const Case cases[] = {
        {"missing", (root / "missing.png").string(), false},
        {"folder", (root / "folder").string(), false},
        {"unreadable", Fifo("pipe.png"), true},
        {"not an image", Put("bad.png", {'n', 'o', 'p', 'e'}), true},
        {"empty", Put("empty.png", {}), true},
    };
    for (const Case& c : cases) {
        log->Clear();
        auto texture = std::make_unique<Texture2D>(1, 1);  // a previous value must not survive
        EXPECT_FALSE(Texture2DUtils::TryLoad(c.path, texture)) << c.name;
        EXPECT_EQ(texture, nullptr) << c.name;
        EXPECT_EQ(LoggedException("Read texture"), c.logged) << c.name;
        EXPECT_EQ(log->Entries().size(), c.logged ? 1u : 0u) << c.name;
    }
}

TEST_F(Texture2DUtilsTest, TryLoadSpriteCoversTheWholeTexture) {
    const auto path = Put("icon.png", Png());
    std::unique_ptr<Engine::Sprite> sprite;
    ASSERT_TRUE(Texture2DUtils::TryLoadSprite(path, sprite));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect(), Engine::Rect(0, 0, 3, 2));
    EXPECT_EQ(sprite->Pivot(), Engine::Vector2(0.5f, 0.5f));
    ASSERT_TRUE(sprite->Texture());
    EXPECT_EQ(sprite->Texture()->GetPixels32(), kPixels);
    // A successful load leaves the file in place; deletion is kept for unreadable content.
    EXPECT_TRUE(std::filesystem::exists(path));

    // The sprite from the load above is still held here, so the null check shows that a miss
    // clears the output.
    EXPECT_FALSE(Texture2DUtils::TryLoadSprite((root / "missing.png").string(), sprite));
    EXPECT_EQ(sprite, nullptr);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(Texture2DUtilsTest, TryLoadSpriteDeletesWhatItCannotRead) {
    auto truncated = Png();
    // Half of the bytes still start like a PNG, so the failure comes from the missing rest and not
    // from an unknown format.
    truncated.resize(truncated.size() / 2);
    for (const std::string& path : {Put("corrupt.png", truncated), Fifo("pipe.png")}) {
        log->Clear();
        std::unique_ptr<Engine::Sprite> sprite;
        EXPECT_FALSE(Texture2DUtils::TryLoadSprite(path, sprite)) << path;
        EXPECT_EQ(sprite, nullptr);
        EXPECT_TRUE(LoggedException("Read texture")) << path;
        ASSERT_EQ(log->Entries(LogLevel::Error).size(), 1u) << path;
        EXPECT_EQ(log->Entries(LogLevel::Error)[0].message, "Can't read content at " + path);
        // symlink_status looks at the path itself and does not open or follow it, so it suits the
        // pipe as well as the file.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
    }
}

TEST_F(Texture2DUtilsTest, TryLoadSpriteLogsAFailedDeletion) {
    // Readable but not an image, and not removable even by root.
    const std::string path = "/proc/self/status";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no /proc";
    std::unique_ptr<Engine::Sprite> sprite;
    EXPECT_FALSE(Texture2DUtils::TryLoadSprite(path, sprite));
    // Both errors are expected: the unreadable content is reported first in its own entry, and the
    // failed deletion adds an exception instead of leaving the call.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Can't read content at " + path));
    EXPECT_TRUE(LoggedException("Delete corrupted cache"));
}

TEST_F(Texture2DUtilsTest, EncodersAreTheTexturesOwn) {
    Texture2D texture(3, 2);
    texture.SetPixels32(kPixels);
    EXPECT_EQ(Texture2DUtils::EncodeToPNG(texture), texture.EncodeToPNG());
    // Fixes the quality used when the caller gives none at 75.
    EXPECT_EQ(Texture2DUtils::EncodeToJPG(texture), texture.EncodeToJPG(75));
    EXPECT_FALSE(Texture2DUtils::EncodeToJPG(texture).empty());
}

}  // namespace
