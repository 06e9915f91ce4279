/*
 * Checks that the Text component passes its settings, rectangle and canvas scale on to the layout
 * and reports sizes through ILayoutElement. The tests change one setting after another on the same
 * object and read the result straight away, with no frame in between, so the cached layout must
 * follow each change by itself. Sizes are those of the default font, at size 14 unless a test sets
 * another.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

class TextTest : public UiTest::Fixture {
protected:
    // Without a parent the rectangle is centred on its origin, so a height of 50 puts the top at
    // 25 and the bottom at -25, which the topY checks rely on.
    Text* MakeText(const std::string& value, Vector2 size, Transform* parent = nullptr) {
        RectTransform* rt = UI::CreateObject("Text", parent);
        rt->SetSizeDelta(size);
        Text* text = rt->gameObject()->AddComponent<Text>();
        text->SetText(value);
        return text;
    }
};

TEST_F(TextTest, DefaultsAndLayoutElementSizes) {
    Text* text = MakeText("Play the game now", {70, 100});
    EXPECT_EQ(text->GetFont(), Font::GetDefault());
    EXPECT_EQ(text->GetFontStyle(), FontStyle::Normal);
    EXPECT_FLOAT_EQ(text->LineSpacing(), 1.0f);
    EXPECT_EQ(text->HorizontalOverflow(), HorizontalWrapMode::Wrap);
    EXPECT_EQ(text->VerticalOverflow(), VerticalWrapMode::Truncate);

    const ILayoutElement& element = *text;
    EXPECT_FLOAT_EQ(element.MinWidth(), 0.0f);
    EXPECT_FLOAT_EQ(element.MinHeight(), 0.0f);
    EXPECT_FLOAT_EQ(element.FlexibleWidth(), -1.0f);
    EXPECT_FLOAT_EQ(element.FlexibleHeight(), -1.0f);
    // Unwrapped for the width; wrapped at the rectangle's 70 units for the height: two 16-unit lines.
    EXPECT_FLOAT_EQ(element.PreferredWidth(), 121.0f);
    EXPECT_FLOAT_EQ(element.PreferredHeight(), 32.0f);
    text->SetText("Play");
    EXPECT_FLOAT_EQ(element.PreferredWidth(), 27.0f);
    EXPECT_FLOAT_EQ(element.PreferredHeight(), 16.0f);
    text->SetFontSize(20);
    EXPECT_FLOAT_EQ(element.PreferredWidth(), 38.0f);
}

TEST_F(TextTest, TheCachedLayoutFollowsTextSettingsAndRectangle) {
    Text* text = MakeText("Play the game now", {200, 50});
    EXPECT_EQ(text->cachedTextGenerator().LineCount(), 1);
    EXPECT_FLOAT_EQ(text->cachedTextGenerator().Lines()[0].topY, 25.0f);

    // The text is 121 units wide, so it fits on one line in 200 but needs two in 70.
    text->rectTransform()->SetSizeDelta({70, 50});
    EXPECT_EQ(text->cachedTextGenerator().LineCount(), 2);
    text->SetAlignment(TextAnchor::LowerLeft);
    EXPECT_FLOAT_EQ(text->cachedTextGenerator().Lines()[0].topY, 7.0f);  // 32 units of text above the bottom
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->cachedTextGenerator().LineCount(), 1);
    // Four lines of 16 need 64 units and the box is 50 high, so truncation leaves three.
    text->SetText("one\ntwo\nthree\nfour");
    EXPECT_EQ(text->cachedTextGenerator().LineCount(), 3);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text->cachedTextGenerator().LineCount(), 4);
    text->SetLineSpacing(2.0f);
    EXPECT_FLOAT_EQ(text->cachedTextGenerator().Lines()[0].height, 32.0f);
}

TEST_F(TextTest, BestFitThroughTheComponent) {
    Text* text = MakeText("Settings", {100, 30});
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(40);
    EXPECT_EQ(text->cachedTextGenerator().FontSizeUsedForBestFit(), 26);
    // With best fit off, the reported size falls back to the component's own font size, 14.
    text->SetResizeTextForBestFit(false);
    EXPECT_EQ(text->cachedTextGenerator().FontSizeUsedForBestFit(), 14);
}

TEST_F(TextTest, LaysOutAtTheCanvasScaleFactor) {
    auto* canvas = UI::CreateObject("Canvas")->gameObject()->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->SetScaleFactor(2.0f);
    Text* text = MakeText("Play", {100, 100}, canvas->transform());
    EXPECT_FLOAT_EQ(text->pixelsPerUnit(), 2.0f);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 27.5f);  // laid out at 28 pixels: 55 wide
    // The line is 32 pixels high at size 28 and is reported in canvas units, so the height stays
    // 16.
    EXPECT_FLOAT_EQ(text->cachedTextGenerator().Lines()[0].height, 16.0f);
}

}  // namespace
