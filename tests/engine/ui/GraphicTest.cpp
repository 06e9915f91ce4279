#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
    sprite.reset();
    EXPECT_EQ(image->GetSprite(), nullptr);
}

TEST_F(GraphicTest, GraphicGetsARectTransformAndFindsItsCanvas) {
    auto* root = GameObject::Create("Root");
    auto* canvas = root->AddComponent<Canvas>();
    auto* child = GameObject::Create("Label");
    child->SetParent(root, false);
    auto* text = child->AddComponent<Text>();
    EXPECT_NE(child->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(text->rectTransform(), child->GetComponent<RectTransform>());
    EXPECT_EQ(text->canvas(), canvas);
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
