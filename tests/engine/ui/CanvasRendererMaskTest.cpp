#include <gtest/gtest.h>

#include <vector>

#include "CanvasRendererTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

class CanvasRendererMaskTest : public UiTest::CanvasRendererFixture {
protected:
    void SetUp() override {
        CanvasRendererFixture::SetUp();
        canvas = NewCanvas("Canvas");
    }
    struct Step {
        int red;
        StencilMode stencil;
        int32_t ref;
        bool colorWrite;
        bool operator==(const Step&) const = default;
    };
    // Each drawn quad with the stencil state of its batch.
    std::vector<Step> Steps() const {
        std::vector<Step> out;
        for (const auto& q : Quads()) {
            const auto& c = backend.commands[q.command];
            out.push_back({q.color.r, c.stencil, c.stencilRef, c.colorWrite});
        }
        return out;
    }
    static Mask* MaskOn(Image* image, bool show = true) {
        auto* mask = image->gameObject()->AddComponent<Mask>();
        mask->SetShowMaskGraphic(show);
        return mask;
    }
    RectTransform* canvas = nullptr;
};


TEST_F(CanvasRendererMaskTest, AMaskWritesTheStencilTestsItsChildrenAndErasesAfterThem) {
    Image* mask = Box(canvas, 1);
    MaskOn(mask);
    Box(mask->rectTransform(), 2);
    Box(mask->rectTransform(), 3);
    Box(canvas, 4);
    Draw();
    const std::vector<Step> expected = {{1, StencilMode::Write, 1, true},
                                        {2, StencilMode::Test, 1, true},
                                        {3, StencilMode::Test, 1, true},
                                        {1, StencilMode::Erase, 1, false},
                                        {4, StencilMode::None, 0, true}};
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(backend.commands.size(), 4u) << "the two tested children share a batch";
}

TEST_F(CanvasRendererMaskTest, NestedMasksRaiseTheReference) {
    Image* outer = Box(canvas, 1);
    MaskOn(outer, false);
    Image* inner = Box(outer->rectTransform(), 2);
    MaskOn(inner);
    Box(inner->rectTransform(), 3);
    Box(outer->rectTransform(), 4);
    Draw();
    const std::vector<Step> expected = {{1, StencilMode::Write, 1, false}, {2, StencilMode::Write, 2, true},
                                        {3, StencilMode::Test, 2, true},   {2, StencilMode::Erase, 2, false},
                                        {4, StencilMode::Test, 1, true},   {1, StencilMode::Erase, 1, false}};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(CanvasRendererMaskTest, MaskCasesThatChangeTheSequence) {
    struct Case {
        const char* what;
        void (*change)(Image& mask, Image& child);
        std::vector<Step> expected;
    };
    const Case cases[] = {
        {"a clear mask graphic still writes its area",
         [](Image& mask, Image&) { mask.SetColor({0, 0, 0, 0}); },
         {{0, StencilMode::Write, 1, true}, {2, StencilMode::Test, 1, true}, {0, StencilMode::Erase, 1, false}}},
        {"a disabled mask does nothing",
         [](Image& mask, Image&) { mask.GetComponent<Mask>()->SetEnabled(false); },
         {{1, StencilMode::None, 0, true}, {2, StencilMode::None, 0, true}}},
        {"a child that is not maskable is not tested",
         [](Image&, Image& child) { child.SetMaskable(false); },
         {{1, StencilMode::Write, 1, true}, {2, StencilMode::None, 0, true}, {1, StencilMode::Erase, 1, false}}},
    };
    for (const auto& c : cases) {
        RectTransform* root = NewCanvas("Case");
        Image* mask = Box(root, 1);
        MaskOn(mask);
        Image* child = Box(mask->rectTransform(), 2);
        c.change(*mask, *child);
        Draw();
        EXPECT_EQ(Steps(), c.expected) << c.what;
        Object::DestroyImmediate(root->gameObject());
    }
}

TEST_F(CanvasRendererMaskTest, RectMasksScissorToTheirIntersection) {
    // The canvas centre is (960, 540); boxes have their bottom-left corner at the given offset from it.
    Image* outer = Box(canvas, 1, {0, 0}, {100, 100});
    outer->gameObject()->AddComponent<RectMask2D>();
    Image* inner = Box(outer->rectTransform(), 2, {-100, 10}, {100, 100});  // from the outer's centre
    auto* innerMask = inner->gameObject()->AddComponent<RectMask2D>();
    innerMask->SetPadding({10, 0, 0, 0});
    Box(inner->rectTransform(), 3, {0, -50}, {20, 20});
    Box(inner->rectTransform(), 4, {500, 500}, {20, 20});  // wholly outside: skipped
    Box(canvas, 5);
    Draw();
    EXPECT_EQ(RedsDrawn(), (std::vector<int>{1, 2, 3, 5}));
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 4u);
    const auto& first = backend.commands[quads[0].command];
    EXPECT_TRUE(first.scissor);
    EXPECT_EQ(first.scissorRect, (PixelRect{960, 540, 100, 100}));
    const auto& nested = backend.commands[quads[1].command];
    EXPECT_TRUE(nested.scissor);
    // Inner spans x 910 .. 1010 (padded from 920), y 600 .. 700; outer x 960 .. 1060, y 540 .. 640.
    EXPECT_EQ(nested.scissorRect, (PixelRect{960, 600, 50, 40}));
    EXPECT_EQ(quads[2].command, quads[1].command);
    EXPECT_FALSE(backend.commands[quads[3].command].scissor);
}

TEST_F(CanvasRendererMaskTest, ADisabledRectMaskDoesNotClip) {
    Image* outer = Box(canvas, 1, {0, 0}, {100, 100});
    outer->gameObject()->AddComponent<RectMask2D>()->SetEnabled(false);
    Box(outer->rectTransform(), 2, {500, 500}, {20, 20});
    Draw();
    EXPECT_EQ(RedsDrawn(), (std::vector<int>{1, 2}));
    EXPECT_EQ(backend.commands.size(), 1u);
    EXPECT_FALSE(backend.commands[0].scissor);
}

TEST_F(CanvasRendererMaskTest, TextsAreMaskedAndClippedLikeImages) {
    Image* panel = Box(canvas, 1, {0, 0}, {200, 50});
    MaskOn(panel);
    panel->gameObject()->AddComponent<RectMask2D>();
    RectTransform* rt = UI::CreateObject("Label", panel->rectTransform());
    rt->SetSizeDelta({200, 50});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("Go");
    Draw();
    ASSERT_EQ(backend.commands.size(), 3u);
    const auto& text = backend.commands[1];
    EXPECT_NE(text.texture, nullptr);
    EXPECT_EQ(text.stencil, StencilMode::Test);
    EXPECT_EQ(text.stencilRef, 1);
    EXPECT_TRUE(text.scissor);
    EXPECT_EQ(text.scissorRect, (PixelRect{960, 540, 200, 50}));
    EXPECT_EQ(backend.commands[2].stencil, StencilMode::Erase);
}

// A graphic that is not a MaskableGraphic.
class PlainGraphic : public Graphic {};

TEST_F(CanvasRendererMaskTest, AGraphicThatIsNotAMaskableGraphicIsTestedAndClipped) {
    Image* panel = Box(canvas, 1, {0, 0}, {100, 100});
    MaskOn(panel);
    panel->gameObject()->AddComponent<RectMask2D>();
    RectTransform* rt = UI::CreateObject("Plain", panel->rectTransform());
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({20, 20});
    rt->gameObject()->AddComponent<PlainGraphic>()->SetColor(Color32(2, 0, 0, 255));
    Box(panel->rectTransform(), 3, {0, 0}, {20, 20})->SetMaskable(false);
    Draw();
    const std::vector<Step> expected = {{1, StencilMode::Write, 1, true},
                                        {2, StencilMode::Test, 1, true},
                                        {3, StencilMode::None, 0, true},
                                        {1, StencilMode::Erase, 1, false}};
    EXPECT_EQ(Steps(), expected);
    ASSERT_EQ(backend.commands.size(), 4u);
    EXPECT_TRUE(backend.commands[1].scissor);
    EXPECT_FALSE(backend.commands[2].scissor);
}

}  // namespace
