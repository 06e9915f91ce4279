/*
 * Checks how a font name leads to a face file, how styles pick their own metrics, and what happens
 * when the file is missing or broken. In the failing cases Load gives null while GetDefault still
 * returns a font, one without a face. The search paths are shared static state, which the fixture
 * restores after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "UiTestSupport.h"
#include "engine/io/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

using namespace Engine;

namespace {

class FontTest : public UiTest::Fixture {
protected:
    void TearDown() override {
        Font::SetSearchPaths(Font::DefaultSearchPaths());
        UiTest::Fixture::TearDown();
    }
};

TEST_F(FontTest, BuiltInNamesAreLiberationSans) {
    struct Case {
        const char* name;
        bool builtIn;
    };
    const Case cases[] = {{"Arial.ttf", true}, {"LegacyRuntime.ttf", true}, {"Comic.ttf", false}, {"", false}};
    for (const auto& c : cases) {
        Font* font = Font::Load(c.name);
        ASSERT_EQ(font != nullptr, c.builtIn) << c.name;
        if (!font) continue;
        EXPECT_TRUE(font->HasFace()) << c.name;
        EXPECT_EQ(font->Name(), c.name);
        EXPECT_TRUE(font->FilePath().ends_with("LiberationSans-Regular.ttf")) << font->FilePath();
        EXPECT_EQ(Font::Load(c.name), font) << "cached";
    }
    EXPECT_EQ(Font::GetDefault(), Font::Load("LegacyRuntime.ttf"));
}

TEST_F(FontTest, StylesUseTheirOwnFaces) {
    const Font* font = Font::GetDefault();
    // Regular and bold a are equally wide at 56, so only o, with 56 against 61, shows that bold
    // uses a different face.
    EXPECT_FLOAT_EQ(font->Advance('a', 100.0f, FontStyle::Normal), 56.0f);
    EXPECT_FLOAT_EQ(font->Advance('a', 100.0f, FontStyle::Bold), 56.0f);
    EXPECT_FLOAT_EQ(font->Advance('o', 100.0f, FontStyle::Bold), 61.0f);
    EXPECT_FLOAT_EQ(font->Advance('o', 100.0f, FontStyle::Normal), 56.0f);
}

TEST_F(FontTest, AnUnreadableFontFileLogsOnceAndFallsBack) {
    std::string folder = dataDir + "/fonts";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // font is looked up.
    std::ofstream(folder + "/LiberationSans-Regular.ttf") << "not a font";
    Font::SetSearchPaths({folder});
    EXPECT_EQ(Font::Load("Arial.ttf"), nullptr);
    EXPECT_FALSE(Font::GetDefault()->HasFace());
    EXPECT_EQ((*log)->Count(LogLevel::Error), 1u);
    EXPECT_TRUE((*log)->Contains(LogLevel::Error, "cannot be read"));
}

TEST_F(FontTest, AMissingFontFileLogsOnceAndMeasuresWithTheFallbackMetric) {
    Font::SetSearchPaths({"/nonexistent/fonts"});
    EXPECT_EQ(Font::Load("Arial.ttf"), nullptr);
    Font* fallback = Font::GetDefault();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->HasFace());
    EXPECT_EQ(Font::GetDefault(), fallback);
    EXPECT_EQ(Font::Load("LegacyRuntime.ttf"), nullptr);

    TextGenerationSettings s;
    s.fontSize = 20;
    s.rect = {0.0f, 0.0f, 45.0f, 100.0f};
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth("Hello", s), 50.0f);  // 10 pixels a character
    // Five characters but ten bytes in UTF-8, so a width of 50 shows that characters are counted.
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth("Ждите", s), 50.0f);
    TextGenerator generator;
    generator.Populate("Hello Moto", s);
    // At 10 pixels a character the width of 45 holds four. The first word breaks after Hell, o and
    // the space take indices 4 and 5, and Moto starts at 6.
    ASSERT_EQ(generator.LineCount(), 3);  // "Hell", "o ", "Moto"
    EXPECT_EQ(generator.Lines()[2].startCharIdx, 6);
    EXPECT_FLOAT_EQ(generator.Lines()[0].height, 22.0f);

    // One error in all, although two loads and two calls of GetDefault came before.
    EXPECT_EQ((*log)->Count(LogLevel::Error), 1u);
    EXPECT_TRUE((*log)->Contains(LogLevel::Error, "LiberationSans-Regular.ttf"));

    // Back on the real folders the face is found again; fonts handed out before stay usable.
    Font::SetSearchPaths(Font::DefaultSearchPaths());
    EXPECT_TRUE(Font::GetDefault()->HasFace());
    EXPECT_FALSE(fallback->HasFace());
}

}  // namespace
