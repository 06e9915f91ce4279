/*
 * Checks two image widgets by running frames and looking at the result: a colour cycle that tweens
 * an image from step to step, and a filler that writes the rectangle of an image's sprite into its
 * material. The cycle tests count time in frames of 0.25 s and use Tweens::ActiveCount() to prove
 * that a running cycle holds one tween and a disabled one none. The filler tests read the
 * _TextureRect vector back from the material after a frame. Each fixture has a Make method that
 * builds the object under test and leaves its image in a member for the test to inspect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/ui/RGBColorAnimation.h"
#include "game/ui/TextureRectShaderPropertyFiller.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::UI::RGBColorAnimation;
using Game::Scripts::UI::TextureRectShaderPropertyFiller;

namespace {

class ColorWidgetsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.25f);
        Runner().RunFrames(1);  // the first frame has no length
    }
    void TearDown() override {
        Tweens::Init(false, true, TweenLogLevel::Default);
        EngineTest::TearDown();
    }
    RGBColorAnimation* MakeCycle(bool startOnAwake = false) {
        auto* go = UI::CreateObject("Rainbow")->gameObject();
        // Inactive while the fields are set, so that m_image and m_startOnAwake already hold their
        // values when the component wakes.
        go->SetActive(false);
        image = go->AddComponent<Image>();
        auto* anim = go->AddComponent<RGBColorAnimation>();
        anim->m_image = image;
        anim->m_startOnAwake = startOnAwake;
        go->SetActive(true);
        return anim;
    }
    // The cast truncates, so s should be a multiple of 0.25: 1.5 runs 6 frames, but 1.6 would run
    // 6 as well.
    void Seconds(float s) { Runner().RunFrames(static_cast<int>(s / 0.25f)); }
    // Frames run until the image shows color, at most limit.
    int FramesUntil(const Color& color, int limit = 100) {
        // A frame runs before the first comparison, so a colour already on show is not found at 0;
        // -1 means the limit ran out.
        for (int n = 1; n <= limit; ++n) {
            Runner().RunFrames(1);
            if (image->GetColor() == color) return n;
        }
        return -1;
    }

    Image* image = nullptr;
};

// Yellow is not 1, 1, 0: its green and blue are 235/255 and 4/255.
const Color kRed(1, 0, 0, 1), kYellow(1, 0.92156863f, 0.015686275f, 1), kGreen(0, 1, 0, 1), kCyan(0, 1, 1, 1),
    kBlue(0, 0, 1, 1), kMagenta(1, 0, 1, 1);

TEST_F(ColorWidgetsTest, TheCycleShowsRedAtOnceThenTakesThreeSecondsPerColourAndComesBackToRed) {
    auto* anim = MakeCycle();
    image->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    anim->StartCycle();
    EXPECT_EQ(image->GetColor(), kRed);
    // Each count starts on the frame that ended the step before, so 12 every time means that no
    // frame is lost between steps, nor at the wrap from magenta to red.
    for (const auto& next : {kYellow, kGreen, kCyan, kBlue, kMagenta, kRed, kYellow})
        EXPECT_EQ(FramesUntil(next), 12);  // 3 s
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(ColorWidgetsTest, StartingARunningCycleChangesNothing) {
    auto* anim = MakeCycle(true);
    Runner().RunFrames(1);  // Start
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Seconds(1.25f);
    const Color midway = image->GetColor();
    anim->StartCycle();
    EXPECT_EQ(image->GetColor(), midway);
    // The frame of Start counts too: 1 + 5 + 6 = 12 frames, or 3 s. Had the second StartCycle
    // begun afresh, yellow would not be reached yet.
    Seconds(1.5f);
    EXPECT_EQ(image->GetColor(), kYellow);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(ColorWidgetsTest, DisablingEndsTheCycleAndStartingAgainGoesOnFromTheStepThatWasRunning) {
    auto* anim = MakeCycle();
    anim->StartCycle();
    Seconds(4.5f);  // yellow reached, halfway to green
    anim->SetEnabled(false);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    const Color stopped = image->GetColor();
    anim->SetEnabled(true);
    // Enabling alone doesn't resume the cycle; two full steps' worth of time leaves the colour
    // untouched.
    Seconds(6.0f);
    EXPECT_EQ(image->GetColor(), stopped);

    anim->StartCycle();  // from the colour of the step that was running
    EXPECT_EQ(image->GetColor(), kGreen);
    Seconds(3.0f);
    EXPECT_EQ(image->GetColor(), kCyan);
}

TEST_F(ColorWidgetsTest, ANewStepReplacesTheRunningOne) {
    auto* anim = MakeCycle();
    anim->StartCycle();
    Seconds(1.0f);
    // Called 1 s into the step to yellow, which is dropped: green arrives 3 s from here, and the
    // cycle carries on to cyan.
    anim->NextStep();  // on to green
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Seconds(3.0f);
    EXPECT_EQ(image->GetColor(), kGreen);
    Seconds(3.0f);
    EXPECT_EQ(image->GetColor(), kCyan);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

class TextureRectFillerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        atlas = std::make_shared<Texture2D>(256, 128);
        single = std::make_shared<Texture2D>(32, 32);
        // A part of the 256 x 128 atlas, unlike the next sprite, which covers its whole texture.
        packed = Sprite::Create(atlas, Rect(64, 32, 48, 16), Vector2(0.5f, 0.5f));
        alone = Sprite::Create(single, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f));
    }
    TextureRectShaderPropertyFiller* MakeFiller(Sprite* sprite, std::vector<std::string> properties) {
        auto* go = UI::CreateObject("Icon")->gameObject();
        // The image must exist before the filler is added, which finds its target on the same
        // object without being told.
        image = go->AddComponent<Image>();
        image->SetSprite(sprite);
        material = std::make_unique<Material>(std::move(properties));
        // The image gets a bare pointer; the fixture owns the material, and a second call would
        // destroy the one before.
        image->SetMaterial(material.get());
        return go->AddComponent<TextureRectShaderPropertyFiller>();
    }
    Vector4 Written() const { return material->GetVector("_TextureRect"); }

    std::shared_ptr<Texture2D> atlas, single;
    std::unique_ptr<Sprite> packed, alone;
    std::unique_ptr<Material> material;
    Image* image = nullptr;
};

void ExpectExactly(const Vector4& actual, const Vector4& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

TEST_F(TextureRectFillerTest, WritesTheSpritesAtlasRectangleOrTheWholeTextureAfterEachFrame) {
    auto* filler = MakeFiller(packed.get(), {"_TextureRect"});
    EXPECT_EQ(filler->m_target.Get(), image);
    Runner().RunFrames(1);
    ExpectExactly(Written(), {64, 32, 48, 16});

    image->SetSprite(alone.get());
    Runner().RunFrames(1);
    // The whole texture is written as 0, 0, 1, 1, not as the sprite's pixels 0, 0, 32, 32.
    ExpectExactly(Written(), {0, 0, 1, 1});

    // Spoils the value without touching the sprite: its return after one frame shows that the
    // filler doesn't wait for a sprite change.
    material->SetVector("_TextureRect", {9, 9, 9, 9});
    Runner().RunFrames(1);
    ExpectExactly(Written(), {0, 0, 1, 1});
}

TEST_F(TextureRectFillerTest, WritesAlsoWhenTheShaderLacksTheProperty) {
    // The material declares no properties here, yet the vector is stored and can be read back.
    MakeFiller(packed.get(), {});
    Runner().RunFrames(1);
    ExpectExactly(Written(), {64, 32, 48, 16});
}

TEST_F(TextureRectFillerTest, AnImageWithoutASpriteGetsTheWholeTexture) {
    MakeFiller(nullptr, {"_TextureRect"});
    Runner().RunFrames(1);
    ExpectExactly(Written(), {0, 0, 1, 1});
}

}  // namespace
