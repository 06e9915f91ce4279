/*
 * Checks text layout: measured widths, wrapping, alignment, overflow, rich text, best fit and the
 * reading of UTF-8. Each test passes settings and a string either to the static measuring calls,
 * which return a size, or to Populate(), which leaves lines, glyphs and extents in the generator
 * to be read. The pinned sizes depend on the default font, whose file name is checked too.
 * Character positions are byte offsets into the original string, which matters for Cyrillic and
 * for tags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

using namespace Engine;

namespace {

// Measures with the Liberation Sans face of the font package; the pinned numbers are what a player sees.
class TextGeneratorTest : public UiTest::Fixture {
protected:
    // The default rectangle is empty, which is enough for preferred widths, as they are measured
    // without wrapping. Tests that call Populate() pass a real box.
    static TextGenerationSettings Settings(int32_t size, Rect rect = {}) {
        TextGenerationSettings s;
        s.fontSize = size;
        s.rect = rect;
        return s;
    }
    // Reduces a layout to the byte offsets where its lines begin, which is enough to pin each
    // break.
    static std::vector<int32_t> LineStarts(const TextGenerator& generator) {
        std::vector<int32_t> starts;
        for (const auto& line : generator.Lines()) starts.push_back(line.startCharIdx);
        return starts;
    }
};

TEST_F(TextGeneratorTest, TheDefaultFontIsLiberationSans) {
    const Font* font = Font::GetDefault();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->HasFace());
    EXPECT_TRUE(font->FilePath().ends_with("/LiberationSans-Regular.ttf")) << font->FilePath();
}

TEST_F(TextGeneratorTest, MeasuredWidthsArePinned) {
    struct Case {
        const char* text;
        int32_t size;
        float scale;
        float width;
    };
    // Trailing spaces add nothing: Hello with three spaces after it still measures 32. At scale 2
    // Play takes 55 pixels, or 27.5 units, and the tolerance of 0.25 tells this from the 27 at
    // scale 1.
    const Case cases[] = {
        {"Hello", 14, 1.0f, 32.0f},         {"Hello", 20, 1.0f, 44.0f},        {"Settings", 20, 1.0f, 72.0f},
        {"AVATAR", 32, 1.0f, 119.0f},       {"WAVE", 20, 1.0f, 56.0f},         {"Tavro Moto", 14, 1.0f, 71.0f},
        {"Play the game now", 14, 1.0f, 121.0f},
        {"Привет", 20, 1.0f, 66.0f},        {"Настройки", 32, 1.0f, 158.0f},
        // At a canvas scale of 2 the text is laid out at 28 pixels and reported in canvas units.
        {"Play", 14, 2.0f, 27.5f},         {"Play", 14, 1.0f, 27.0f},
        {"", 14, 1.0f, 0.0f},               {"Hello   ", 14, 1.0f, 32.0f},
    };
    for (const auto& c : cases) {
        TextGenerationSettings s = Settings(c.size);
        s.scaleFactor = c.scale;
        EXPECT_NEAR(TextGenerator::GetPreferredWidth(c.text, s), c.width, 0.25f) << c.text << " at " << c.size;
    }
}

TEST_F(TextGeneratorTest, KerningFromTheFontNarrowsPairs) {
    // A and V measured apart cannot form a pair, so the sum is free of kerning. At size 100 the
    // pair is narrower by 7 pixels.
    TextGenerationSettings s = Settings(100);
    float pair = TextGenerator::GetPreferredWidth("AV", s);
    float apart = TextGenerator::GetPreferredWidth("A", s) + TextGenerator::GetPreferredWidth("V", s);
    EXPECT_FLOAT_EQ(apart - pair, 7.0f);
}

TEST_F(TextGeneratorTest, WrapsAtSpacesAndBreaksOnlyWordsTooLongAlone) {
    struct Case {
        const char* text;
        float width;
        HorizontalWrapMode mode;
        std::vector<int32_t> starts;
    };
    // At width 60 the lines are Play the, game and now, starting at 0, 9 and 14. Two newlines in a
    // row give an empty line with its own start. Hello is exactly 32 wide and fits a box of 32,
    // while World loses its d to a third line. Six two-byte letters and a space put the last start
    // at 13.
    const Case cases[] = {
        {"Play the game now", 200.0f, HorizontalWrapMode::Wrap, {0}},
        {"Play the game now", 60.0f, HorizontalWrapMode::Wrap, {0, 9, 14}},
        {"Play the game now", 70.0f, HorizontalWrapMode::Wrap, {0, 9}},
        {"Play the game now", 40.0f, HorizontalWrapMode::Wrap, {0, 5, 9, 14}},
        {"Play the game now", 40.0f, HorizontalWrapMode::Overflow, {0}},
        {"one\ntwo three", 200.0f, HorizontalWrapMode::Wrap, {0, 4}},
        {"one\n\ntwo", 200.0f, HorizontalWrapMode::Wrap, {0, 4, 5}},
        // The space at the break hangs at the end of the line.
        {"Hello World", 40.0f, HorizontalWrapMode::Wrap, {0, 6}},
        {"Hello World", 32.0f, HorizontalWrapMode::Wrap, {0, 6, 10}},
        // A word wider than the box alone is split where it overflows.
        {"Go Motorcycles", 40.0f, HorizontalWrapMode::Wrap, {0, 3, 8}},
        {"Привет мир", 50.0f, HorizontalWrapMode::Wrap, {0, 13}},
    };
    for (const auto& c : cases) {
        TextGenerationSettings s = Settings(14, {0.0f, 0.0f, c.width, 500.0f});
        s.horizontalOverflow = c.mode;
        TextGenerator generator;
        generator.Populate(c.text, s);
        EXPECT_EQ(LineStarts(generator), c.starts) << c.text << " in " << c.width;
        // Wrapped text must stay inside the box even with a space hanging at the break or a word
        // split. Overflow mode has no such bound, so the limit is a huge number.
        EXPECT_LE(generator.RectExtents().width, c.mode == HorizontalWrapMode::Wrap ? c.width : 1e9f) << c.text;
    }
}

TEST_F(TextGeneratorTest, AlignmentPlacesTheTextInItsBox) {
    // "Play" at 20 pixels: 38 wide, one 23-pixel line, in a 100 x 50 box with its lower-left corner at (10, 20).
    struct Case {
        TextAnchor anchor;
        float x, top;
    };
    // The box spans x 10 to 110 and y 20 to 70, with y upwards. Centred text starts at 10 + (100 -
    // 38) / 2 = 41 and right-aligned text at 110 - 38 = 72. The line's top is 70, 45 + 11.5 = 56.5
    // or 20 + 23 = 43.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 10.0f, 70.0f},   {TextAnchor::UpperCenter, 41.0f, 70.0f},
        {TextAnchor::UpperRight, 72.0f, 70.0f},  {TextAnchor::MiddleLeft, 10.0f, 56.5f},
        {TextAnchor::MiddleCenter, 41.0f, 56.5f}, {TextAnchor::MiddleRight, 72.0f, 56.5f},
        {TextAnchor::LowerLeft, 10.0f, 43.0f},   {TextAnchor::LowerCenter, 41.0f, 43.0f},
        {TextAnchor::LowerRight, 72.0f, 43.0f},
    };
    for (const auto& c : cases) {
        TextGenerationSettings s = Settings(20, {10.0f, 20.0f, 100.0f, 50.0f});
        s.textAnchor = c.anchor;
        TextGenerator generator;
        generator.Populate("Play", s);
        ASSERT_EQ(generator.LineCount(), 1);
        EXPECT_FLOAT_EQ(generator.Lines()[0].height, 23.0f);
        EXPECT_FLOAT_EQ(generator.Lines()[0].topY, c.top) << static_cast<int>(c.anchor);
        EXPECT_TRUE(UiTest::Near(generator.RectExtents(), {c.x, c.top - 23.0f, 38.0f, 23.0f}))
            << static_cast<int>(c.anchor);
        ASSERT_EQ(generator.Glyphs().size(), 4u);
        EXPECT_NEAR(generator.Glyphs()[0].min.x, c.x, 3.0f);
    }
}

TEST_F(TextGeneratorTest, VerticalOverflowTruncatesWholeLines) {
    // Three 16-pixel lines in a 40-pixel box: two fit.
    for (auto mode : {VerticalWrapMode::Truncate, VerticalWrapMode::Overflow}) {
        TextGenerationSettings s = Settings(14, {0.0f, 0.0f, 200.0f, 40.0f});
        s.verticalOverflow = mode;
        TextGenerator generator;
        generator.Populate("one\ntwo\nthree", s);
        EXPECT_EQ(generator.LineCount(), mode == VerticalWrapMode::Truncate ? 2 : 3);
        std::string shown;
        // Line breaks leave no glyph, so the words run together. The cast to char loses nothing
        // because the text is ASCII.
        for (const auto& g : generator.Glyphs()) shown += static_cast<char>(g.character);
        EXPECT_EQ(shown, mode == VerticalWrapMode::Truncate ? "onetwo" : "onetwothree");
    }
}

TEST_F(TextGeneratorTest, LineSpacingScalesLineHeight) {
    TextGenerationSettings s = Settings(14);
    // Two lines of 16 make 32. The spacing stretches each line, the last included, so 1.5 gives 2
    // * 24 = 48 rather than 40.
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredHeight("a\nb", s), 32.0f);
    s.lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredHeight("a\nb", s), 48.0f);
}

TEST_F(TextGeneratorTest, RichTextTagsAreLeftOutOfMeasures) {
    struct Case {
        const char* text;
        bool richText;
        const char* plain;  // the same width as this text without tags
        FontStyle style;
    };
    // Each tagged text must be as wide as its plain form in the style the tags give. The size tag
    // repeats the base size, so it must change nothing.
    const Case cases[] = {
        {"<color=red>Play</color> now", true, "Play now", FontStyle::Normal},
        {"<color=#00ff0080>Play</color>", true, "Play", FontStyle::Normal},
        {"<b>Play</b>", true, "Play", FontStyle::Bold},
        {"<i><b>Play</b></i>", true, "Play", FontStyle::BoldAndItalic},
        {"<size=14>Play</size>", true, "Play", FontStyle::Normal},
        // Without rich text, and for tags that do not parse or close what is not open, the text is literal.
        {"<b>Play</b>", false, "&lt;b&gt;Play&lt;/b&gt;", FontStyle::Normal},
        {"<color=nocolor>Play", true, "&lt;color=nocolor&gt;Play", FontStyle::Normal},
        {"Play</b>", true, "Play&lt;/b&gt;", FontStyle::Normal},
    };
    for (const auto& c : cases) {
        std::string plain = c.plain;
        // Turns the entities back into angle brackets. Both are four characters long, which the
        // replace relies on, and the loop ends because a bracket is never part of an entity.
        for (auto [entity, ch] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}}) {
            for (size_t at; (at = plain.find(entity)) != std::string::npos;) plain.replace(at, 4, ch);
        }
        TextGenerationSettings tagged = Settings(14);
        tagged.richText = c.richText;
        TextGenerationSettings reference = Settings(14);
        reference.richText = false;
        reference.fontStyle = c.style;
        EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth(c.text, tagged),
                        TextGenerator::GetPreferredWidth(plain, reference))
            << c.text;
    }
    // Backs up the bold cases above: if bold were no wider than normal, they would pass even with
    // the style ignored.
    EXPECT_GT(TextGenerator::GetPreferredWidth("Play", [] { auto s = Settings(14); s.fontStyle = FontStyle::Bold; return s; }()),
              TextGenerator::GetPreferredWidth("Play", Settings(14)));
}

TEST_F(TextGeneratorTest, RichTextSetsColourAndSizePerCharacter) {
    TextGenerator generator;
    TextGenerationSettings s = Settings(14, {0.0f, 0.0f, 500.0f, 100.0f});
    s.color = Color::Black();
    generator.Populate("a<color=red>b</color><size=28>a</size>", s);
    ASSERT_EQ(generator.Glyphs().size(), 3u);
    EXPECT_EQ(generator.Glyphs()[0].color, Color::Black());
    EXPECT_EQ(generator.Glyphs()[1].color, Color::Red());
    // Tags count towards charIdx: the first a is byte 0 and the opening colour tag takes bytes 1
    // to 11, so b is at 12.
    EXPECT_EQ(generator.Glyphs()[1].charIdx, 12);
    EXPECT_FLOAT_EQ(generator.Glyphs()[2].advance, 2.0f * generator.Glyphs()[0].advance);
    ASSERT_EQ(generator.LineCount(), 1);
    EXPECT_FLOAT_EQ(generator.Lines()[0].height, 32.0f);  // the line takes its tallest size
}

TEST_F(TextGeneratorTest, CyrillicHasGlyphsAndMeasures) {
    const Font* font = Font::GetDefault();
    TextGenerator generator;
    generator.Populate("Ждите", Settings(14, {0.0f, 0.0f, 500.0f, 100.0f}));
    ASSERT_EQ(generator.Glyphs().size(), 5u);
    for (const auto& g : generator.Glyphs()) {
        EXPECT_TRUE(font->HasCharacter(g.character)) << static_cast<uint32_t>(g.character);
        EXPECT_GT(g.advance, 0.0f);
        EXPECT_GT(g.max.x, g.min.x);
    }
    EXPECT_EQ(generator.Glyphs()[1].charIdx, 2);  // two bytes a letter
}

TEST_F(TextGeneratorTest, BestFitTakesTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        float width, height;
        int32_t min, max;
        int32_t used;
    };
    // Either side can be the limit: at a width of 60 Play gets size 30, and with the height cut to
    // 20 only 17.
    const Case cases[] = {
        {"Play", 200.0f, 100.0f, 10, 40, 40},
        {"Play", 60.0f, 100.0f, 10, 40, 30},
        {"Play", 60.0f, 20.0f, 10, 40, 17},
        {"Settings", 100.0f, 30.0f, 10, 40, 26},
        {"Ждите, идёт загрузка", 120.0f, 60.0f, 10, 40, 20},
        {"Play the game now", 100.0f, 60.0f, 10, 40, 22},
        // Nothing fits: the minimum.
        {"Play", 5.0f, 5.0f, 10, 40, 10},
        {"Play", 200.0f, 100.0f, 12, 12, 12},
    };
    for (const auto& c : cases) {
        TextGenerationSettings s = Settings(14, {0.0f, 0.0f, c.width, c.height});
        s.resizeTextForBestFit = true;
        s.resizeTextMinSize = c.min;
        s.resizeTextMaxSize = c.max;
        TextGenerator generator;
        generator.Populate(c.text, s);
        EXPECT_EQ(generator.FontSizeUsedForBestFit(), c.used) << c.text << " in " << c.width << " x " << c.height;
        // At the minimum size the text may stick out of the box, as Play does in 5 x 5, so the
        // extents are checked only above it.
        if (c.used > c.min) {
            EXPECT_LE(generator.RectExtents().width, c.width) << c.text;
            EXPECT_LE(generator.RectExtents().height, c.height) << c.text;
        }
    }
}

TEST_F(TextGeneratorTest, PopulateLaysOutAgainOnlyForChanges) {
    TextGenerator generator;
    TextGenerationSettings s = Settings(14, {0.0f, 0.0f, 500.0f, 100.0f});
    generator.Populate("Play", s);
    EXPECT_EQ(generator.Glyphs().size(), 4u);
    generator.Populate("Play now", s);
    EXPECT_EQ(generator.Glyphs().size(), 8u);
    // Only the rectangle changes here, and that must be enough for a new layout: Play takes 27 of
    // the 30 units and the second word moves down.
    s.rect.width = 30.0f;
    generator.Populate("Play now", s);
    EXPECT_EQ(generator.LineCount(), 2);
}

TEST_F(TextGeneratorTest, MalformedUtf8ReadsAsReplacementCharacters) {
    TextGenerator generator;
    // The literal is split because the hex escape would otherwise take b as another digit. \xD0
    // opens a two-byte letter that b cannot continue, so that byte alone is replaced and b is
    // kept. \xFF is never valid in UTF-8.
    generator.Populate(std::string("a\xD0") + "b\xFF", Settings(14, {0.0f, 0.0f, 500.0f, 100.0f}));
    std::vector<char32_t> read;
    for (const auto& g : generator.Glyphs()) read.push_back(g.character);
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', 0xFFFD, U'b', 0xFFFD}));
}

}  // namespace
