/*
 * Pins the behaviour of the drawable UI components: default values, clamping in setters, the link
 * to the canvas, colour fades and the list of graphics per canvas. The first fixture reads values
 * right after setting them, without running frames. The second runs frames of 0.25 seconds:
 * CrossFadeColor starts a fade, RunFrames moves it on and CanvasRendererColor shows how far it
 * got. The graphic's own colour is a separate value, and DrawColor multiplies the two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

class GraphicTest : public UiTest::Fixture {
protected:
    Image* MakeImage() { return UI::CreateObject("Image")->gameObject()->AddComponent<Image>(); }
};

TEST_F(GraphicTest, FillAmountIsClampedToZeroOneAndNaNIgnored) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set, read;
    };
    // The order matters, as all cases share one image and NaN keeps the previous value: the first
    // NaN follows 0 and reads 0, the second follows infinity and reads 1.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {0.0f, 0.0f},
                          {kNaN, 0.0f},   {kInf, 1.0f},  {kNaN, 1.0f}, {-kInf, 0.0f}};
    Image* image = MakeImage();
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    for (const auto& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.read) << c.set;
    }
}

TEST_F(GraphicTest, FillOriginStaysWithinTheFourOrigins) {
    struct Case {
        int32_t set, read;
    };
    // Values below 0 become 0 and values above 3 become 3; the smallest int32_t checks the lower
    // bound at its extreme.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {-1, 0}, {std::numeric_limits<int32_t>::min(), 0}};
    Image* image = MakeImage();
    image->SetFillMethod(Image::FillMethod::Radial360);
    for (const auto& c : cases) {
        image->SetFillOrigin(c.set);
        EXPECT_EQ(image->FillOrigin(), c.read) << c.set;
    }
}

TEST_F(GraphicTest, ImageDefaultsAndEnumNumbers) {
    Image* image = MakeImage();
    EXPECT_EQ(image->GetColor(), Color::White());
    EXPECT_TRUE(image->RaycastTarget());
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetType(), Image::Type::Simple);
    EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_EQ(image->FillOrigin(), 0);
    EXPECT_FALSE(image->PreserveAspect());

    // Fixes the underlying numbers, so that inserting or reordering enumerators fails here.
    EXPECT_EQ(static_cast<int32_t>(Image::Type::Sliced), 1);
    EXPECT_EQ(static_cast<int32_t>(Image::Type::Filled), 3);
    EXPECT_EQ(static_cast<int32_t>(Image::FillMethod::Horizontal), 0);
    EXPECT_EQ(static_cast<int32_t>(Image::FillMethod::Radial360), 4);
}

TEST_F(GraphicTest, SpriteReadsNullOnceDestroyed) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto sprite = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
    Image* image = MakeImage();
    image->SetSprite(sprite.get());
    EXPECT_EQ(image->GetSprite(), sprite.get());
    // Drops the sprite while the image still refers to it. The image does not keep it alive, and
    // GetSprite has to read null instead of a dangling pointer.
    sprite.reset();
    EXPECT_EQ(image->GetSprite(), nullptr);
}

TEST_F(GraphicTest, GraphicGetsARectTransformAndFindsItsCanvas) {
    auto* root = GameObject::Create("Root");
    auto* canvas = root->AddComponent<Canvas>();
    // Created through GameObject and not UI::CreateObject, so the RectTransform checked below has
    // to come with the Text.
    auto* child = GameObject::Create("Label");
    child->SetParent(root, false);
    auto* text = child->AddComponent<Text>();
    EXPECT_NE(child->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(text->rectTransform(), child->GetComponent<RectTransform>());
    EXPECT_EQ(text->canvas(), canvas);
    // The canvas has to be found even while its object is inactive.
    root->SetActive(false);
    EXPECT_EQ(text->canvas(), canvas);
}

TEST_F(GraphicTest, TextDefaultsAndAnchorNumbers) {
    Text* text = UI::CreateObject("Text")->gameObject()->AddComponent<Text>();
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(text->FontSize(), 14);
    EXPECT_EQ(text->Alignment(), TextAnchor::UpperLeft);
    EXPECT_TRUE(text->SupportRichText());
    EXPECT_FALSE(text->ResizeTextForBestFit());
    EXPECT_EQ(text->ResizeTextMinSize(), 10);
    EXPECT_EQ(text->ResizeTextMaxSize(), 40);
    text->SetFontSize(-3);
    EXPECT_EQ(text->FontSize(), 0);

    // Numbered row by row from the upper left; code that names anchors by number relies on it.
    const TextAnchor anchors[] = {TextAnchor::UpperLeft,   TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                  TextAnchor::MiddleLeft,  TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                  TextAnchor::LowerLeft,   TextAnchor::LowerCenter,  TextAnchor::LowerRight};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(static_cast<int32_t>(anchors[i]), i);
}

}  // namespace

namespace {

class GraphicFadeTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Runner().SetFrameTime(0.25f);
        image = UI::CreateObject("Image")->gameObject()->AddComponent<Image>();
    }
    Image* image = nullptr;
};

TEST_F(GraphicFadeTest, CrossFadeColorRunsOnScaledOrUnscaledTime) {
    struct Case {
        bool ignoreTimeScale;
        int frames;
        float grey;  // the renderer colour's red, green and blue after the frames
    };
    // Frames of 0.25 s at time scale 0.5; a fade to black over 1 s.
    const Case cases[] = {{false, 0, 1.0f}, {false, 1, 0.875f}, {false, 4, 0.5f}, {false, 8, 0.0f}, {false, 9, 0.0f},
                          {true, 1, 0.75f}, {true, 2, 0.5f},    {true, 4, 0.0f}};
    Time::SetTimeScale(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ignoreTimeScale ? "unscaled, " : "scaled, ") + std::to_string(c.frames));
        // Some cases stop in the middle of a fade. Setting white and starting a new fade replaces
        // what is left of it, so each case starts from 1.
        image->SetCanvasRendererColor(Color::White());
        image->CrossFadeColor(Color::Black(), 1.0f, c.ignoreTimeScale, true);
        Runner().RunFrames(c.frames);
        EXPECT_EQ(image->CanvasRendererColor(), Color(c.grey, c.grey, c.grey, 1.0f));
        EXPECT_EQ(image->GetColor(), Color::White());  // the graphic's own colour stays
    }
}

TEST_F(GraphicFadeTest, CrossFadeMovesOnlyTheChosenChannels) {
    image->SetCanvasRendererColor({1.0f, 1.0f, 1.0f, 1.0f});
    // Alpha goes from 1 to 0 in one second and is half way after two frames; the colour channels
    // stay at 1.
    image->CrossFadeAlpha(0.0f, 1.0f, true);
    Runner().RunFrames(2);
    EXPECT_EQ(image->CanvasRendererColor(), Color(1.0f, 1.0f, 1.0f, 0.5f));
    // A new fade replaces the running one, from where it got to.
    image->CrossFadeColor({0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, true, false);
    // The alpha fade is gone, so alpha stays at 0.5 while the colour channels go from 1 to 0.5.
    // Three more frames make 1.25 s in all, past the end, and the channels stop at 0.
    Runner().RunFrames(2);
    EXPECT_EQ(image->CanvasRendererColor(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    Runner().RunFrames(3);
    EXPECT_EQ(image->CanvasRendererColor(), Color(0.0f, 0.0f, 0.0f, 0.5f));
    image->CrossFadeColor(Color::Red(), 1.0f, true, false, false);  // no channel: nothing moves
    Runner().RunFrames(4);
    EXPECT_EQ(image->CanvasRendererColor(), Color(0.0f, 0.0f, 0.0f, 0.5f));
}

TEST_F(GraphicFadeTest, CrossFadeEndsAtOnceWithoutDurationOrOnAnInactiveObject) {
    // With a duration of 0 the target is there on return, without a frame having run.
    image->CrossFadeColor(Color::Red(), 0.0f, false, true);
    EXPECT_EQ(image->CanvasRendererColor(), Color::Red());
    image->gameObject()->SetActive(false);
    // On an inactive object the 2 seconds are not waited for: the target is set at once.
    image->CrossFadeColor(Color::Blue(), 2.0f, false, true);
    EXPECT_EQ(image->CanvasRendererColor(), Color::Blue());
}

TEST_F(GraphicFadeTest, DrawColorCombinesColourFadeAndCanvasGroups) {
    RectTransform* panel = UI::CreateObject("Panel");
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    image->gameObject()->SetParent(panel->gameObject(), false);
    image->SetColor({1.0f, 0.5f, 1.0f, 0.8f});
    image->SetCanvasRendererColor({0.5f, 1.0f, 1.0f, 0.5f});
    // Product per channel: red 1 * 0.5, green 0.5 * 1, blue 1 * 1, and alpha 0.8 * 0.5 * 0.5 =
    // 0.2, where the last factor is the group's. The group affects only alpha.
    EXPECT_EQ(image->DrawColor(), Color(0.5f, 0.5f, 1.0f, 0.2f));
}

TEST_F(GraphicFadeTest, RegistryListsEnabledGraphicsUnderTheirNearestCanvas) {
    RectTransform* root = UI::CreateObject("Root");
    auto* rootCanvas = root->gameObject()->AddComponent<Canvas>();
    RectTransform* popup = UI::CreateObject("Popup", root);
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    auto* a = UI::CreateObject("A", root)->gameObject()->AddComponent<Image>();
    auto* b = UI::CreateObject("B", root)->gameObject()->AddComponent<RawImage>();
    auto* c = UI::CreateObject("C", popup)->gameObject()->AddComponent<Text>();
    using List = std::vector<Graphic*>;
    // Popup lies under Root but has a canvas of its own, so c is listed there and not under the
    // root canvas as well.
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(rootCanvas), (List{a, b}));
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(popupCanvas), (List{c}));

    a->SetEnabled(false);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(rootCanvas), (List{b}));
    a->SetEnabled(true);  // back at the end
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(rootCanvas), (List{b, a}));
    // Changing the parent moves b to the other canvas without treating it as newly enabled: b was
    // enabled before c and is listed first, whereas a went to the back when it was enabled again.
    b->gameObject()->SetParent(popup->gameObject(), false);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(rootCanvas), (List{a}));
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(popupCanvas), (List{b, c}));
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(popupCanvas), List{});
    Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(rootCanvas), List{});
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(nullptr), List{});
}

}  // namespace
