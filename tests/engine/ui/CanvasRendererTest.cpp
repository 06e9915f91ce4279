#include <gtest/gtest.h>

#include <memory>

#include "CanvasRendererTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"

using namespace Engine;

namespace {

class CanvasRendererTest : public UiTest::CanvasRendererFixture {
protected:
    static std::unique_ptr<Sprite> SpriteOf(const std::shared_ptr<Texture2D>& texture) {
        return Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
    }
};

TEST_F(CanvasRendererTest, CanvasesInSortOrderGraphicsDepthFirst) {
    RectTransform* front = NewCanvas("Front", 5);
    RectTransform* back = NewCanvas("Back", -1);
    Image* p = Box(front, 10);
    Image* c1 = Box(p->rectTransform(), 11);
    Box(c1->rectTransform(), 12);
    Box(p->rectTransform(), 13);
    Box(back, 20);
    // Sorts on its own between the two roots; its graphics are not drawn again inside Front.
    RectTransform* nested = NewCanvas("Nested", 2, c1->rectTransform());
    Box(nested, 30);
    Box(front, 14);

    Draw();
    EXPECT_EQ(backend.beginUI, 1);
    EXPECT_EQ(backend.uiWidth, 1920);
    EXPECT_EQ(backend.uiHeight, 1080);
    EXPECT_EQ(RedsDrawn(), (std::vector<int>{20, 30, 10, 11, 12, 13, 14}));

    // Without override sorting the nested canvas draws in its place in the hierarchy.
    nested->GetComponent<Canvas>()->SetOverrideSorting(false);
    Draw();
    EXPECT_EQ(RedsDrawn(), (std::vector<int>{20, 10, 11, 12, 30, 13, 14}));
}

TEST_F(CanvasRendererTest, ScreenSpaceModesAreDrawnOnTheScreenWorldSpaceIsNot) {
    const std::pair<RenderMode, bool> cases[] = {
        {RenderMode::ScreenSpaceOverlay, true}, {RenderMode::ScreenSpaceCamera, true}, {RenderMode::WorldSpace, false}};
    for (const auto& [mode, drawn] : cases) {
        RectTransform* canvas = NewCanvas("Canvas");
        canvas->GetComponent<Canvas>()->SetRenderMode(mode);
        Box(canvas, 1, {-5, -5});
        Draw();
        auto quads = Quads();
        ASSERT_EQ(quads.size(), drawn ? 1u : 0u) << static_cast<int>(mode);
        if (drawn) {
            EXPECT_FLOAT_EQ(quads[0].xMin, 955) << "the screen's centre less 5";
        }
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CanvasRendererTest, HiddenGraphicsAreLeftOut) {
    struct Case {
        const char* what;
        void (*hide)(Image& image, Image& child);
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"nothing hidden", [](Image&, Image&) {}, {1, 2, 3}},
        {"inactive object", [](Image& image, Image&) { image.gameObject()->SetActive(false); }, {3}},
        {"disabled graphic", [](Image& image, Image&) { image.SetEnabled(false); }, {2, 3}},
        {"clear colour", [](Image& image, Image&) { image.SetColor({1, 0, 0, 0}); }, {2, 3}},
        {"clear renderer colour", [](Image& image, Image&) { image.SetCanvasRendererColor({1, 1, 1, 0}); }, {2, 3}},
        {"group alpha 0", [](Image& image, Image&) { image.gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
         {3}},
        {"inactive child", [](Image&, Image& child) { child.gameObject()->SetActive(false); }, {1, 3}},
        {"disabled canvas",
         [](Image& image, Image&) {
             image.transform()->Parent()->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
         },
         {}},
    };
    for (const auto& c : cases) {
        RectTransform* canvas = NewCanvas("Canvas");
        Image* image = Box(canvas, 1);
        Image* child = Box(image->rectTransform(), 2);
        Box(canvas, 3);
        c.hide(*image, *child);
        Draw();
        EXPECT_EQ(RedsDrawn(), c.drawn) << c.what;
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CanvasRendererTest, VerticesAreScreenPixelsOfAScaledCanvas) {
    RectTransform* canvas = NewCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({960, 540});  // scale factor 2 on 1920 x 1080
    Image* corner = Box(canvas, 1, {10, 20}, {30, 40});
    corner->rectTransform()->SetAnchorMin({0, 0});
    corner->rectTransform()->SetAnchorMax({0, 0});
    Box(canvas, 2, {0, 0}, {5, 5});  // bottom-left at the canvas centre

    Draw();
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_TRUE(UiTest::Near(Rect::MinMaxRect(quads[0].xMin, quads[0].yMin, quads[0].xMax, quads[0].yMax),
                             {20, 40, 60, 80}));
    EXPECT_TRUE(UiTest::Near(Rect::MinMaxRect(quads[1].xMin, quads[1].yMin, quads[1].xMax, quads[1].yMax),
                             {960, 540, 10, 10}));
    for (const auto& v : backend.commands[0].vertices) EXPECT_EQ(v.position.z, 0.0f);
}

TEST_F(CanvasRendererTest, NeighboursSharingTextureAndStateBatch) {
    auto t1 = std::make_shared<Texture2D>(4, 4);
    auto t2 = std::make_shared<Texture2D>(4, 4);
    auto s1 = SpriteOf(t1);
    auto s2 = SpriteOf(t2);
    auto tinted = Material::Create(Shader::kUI, {1, 0, 0, 1});
    struct Case {
        const char* what;
        std::vector<int> textures;  // per image: 0 none, 1 or 2 the sprite, 3 the tinted material over sprite 1
        std::vector<size_t> batchOfImage;
    };
    const Case cases[] = {
        {"same texture", {1, 1, 1}, {0, 0, 0}},
        {"plain colours", {0, 0}, {0, 0}},
        {"texture changes", {1, 2, 1}, {0, 1, 2}},
        {"runs of one texture", {1, 1, 2, 2, 0}, {0, 0, 1, 1, 2}},
        {"material colour", {1, 3, 1}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        RectTransform* canvas = NewCanvas("Canvas");
        for (size_t i = 0; i < c.textures.size(); ++i) {
            Image* image = Box(canvas, static_cast<uint8_t>(i + 1));
            if (c.textures[i] == 1 || c.textures[i] == 3) image->SetSprite(s1.get());
            if (c.textures[i] == 2) image->SetSprite(s2.get());
            if (c.textures[i] == 3) image->SetMaterial(tinted.get());
        }
        Draw();
        auto quads = Quads();
        ASSERT_EQ(quads.size(), c.textures.size()) << c.what;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].command, c.batchOfImage[i]) << c.what << ", image " << i;
            const Texture* expected = c.textures[i] == 0 ? nullptr : c.textures[i] == 2 ? t2.get() : t1.get();
            EXPECT_EQ(backend.commands[quads[i].command].texture, expected) << c.what << ", image " << i;
        }
        const auto batches = static_cast<int32_t>(backend.commands.size());
        EXPECT_EQ(stats.uiBatches, batches) << c.what;
        EXPECT_EQ(stats.drawCalls, batches) << c.what;
        Object::DestroyImmediate(canvas->gameObject());
    }
    EXPECT_EQ(backend.commands.back().color, Color::White());
}

TEST_F(CanvasRendererTest, AMaterialTextureAndColourOverTheSprite) {
    auto sheet = std::make_shared<Texture2D>(4, 4);
    auto other = std::make_shared<Texture2D>(4, 4);
    auto sprite = SpriteOf(sheet);
    auto material = Material::Create(Shader::kUI, {0.5f, 1, 1, 1});
    RectTransform* canvas = NewCanvas("Canvas");
    Image* image = Box(canvas, 1);
    image->SetSprite(sprite.get());
    image->SetMaterial(material.get());
    Draw();
    ASSERT_EQ(backend.commands.size(), 1u);
    EXPECT_EQ(backend.commands[0].texture, sheet.get()) << "the sprite's, the material having none";
    EXPECT_EQ(backend.commands[0].color, Color(0.5f, 1, 1, 1));
    material->SetMainTexture(other.get());
    Draw();
    EXPECT_EQ(backend.commands[0].texture, other.get());
}

TEST_F(CanvasRendererTest, CanvasGroupAlphaAndRendererColourReachTheVertices) {
    struct Case {
        const char* what;
        float outer, inner;
        bool innerIgnoresParents;
        float expectedAlpha;
    };
    const Case cases[] = {
        {"no groups", 1, 1, false, 1},
        {"nested groups multiply", 0.5f, 0.5f, false, 0.25f},
        {"ignoring parents", 0.2f, 0.6f, true, 0.6f},
        {"outer only", 0.4f, 1, false, 0.4f},
    };
    for (const auto& c : cases) {
        RectTransform* canvas = NewCanvas("Canvas");
        Image* panel = Box(canvas, 1);
        panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.outer);
        Image* image = Box(panel->rectTransform(), 2);
        image->SetColor({1, 1, 1, 0.5f});
        image->SetCanvasRendererColor({0.5f, 1, 1, 1});
        auto* group = image->gameObject()->AddComponent<CanvasGroup>();
        group->SetAlpha(c.inner);
        group->SetIgnoreParentGroups(c.innerIgnoresParents);
        Draw();
        auto quads = Quads();
        ASSERT_EQ(quads.size(), 2u) << c.what;
        EXPECT_NEAR(quads[0].color.a, 255 * c.outer, 1) << c.what;
        const Color32 expected(128, 255, 255, static_cast<uint8_t>(std::lround(127.5f * c.expectedAlpha)));
        for (size_t i = 4; i < 8; ++i) {
            const Color32 v = backend.commands[0].vertices[i].color;
            EXPECT_NEAR(v.r, expected.r, 1) << c.what;
            EXPECT_EQ(v.g, 255) << c.what;
            EXPECT_NEAR(v.a, expected.a, 1) << c.what;
        }
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CanvasRendererTest, ARawImageShowsARenderTextureWithItsUvRect) {
    RenderTexture target(64, 32);
    RectTransform* canvas = NewCanvas("Canvas");
    RectTransform* rt = UI::CreateObject("Raw", canvas);
    auto* raw = rt->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(&target);
    raw->SetUvRect({0.25f, 0.5f, 0.5f, 0.5f});
    raw->SetNativeSize();
    EXPECT_EQ(rt->SizeDelta(), Vector2(32, 16));
    Draw();
    ASSERT_EQ(backend.commands.size(), 1u);
    EXPECT_EQ(backend.commands[0].texture, &target);
    float uMin = 1, vMin = 1, uMax = 0, vMax = 0;
    for (const auto& v : backend.commands[0].vertices) {
        uMin = std::min(uMin, v.uv0.x);
        vMin = std::min(vMin, v.uv0.y);
        uMax = std::max(uMax, v.uv0.x);
        vMax = std::max(vMax, v.uv0.y);
    }
    EXPECT_TRUE(UiTest::Near(Rect::MinMaxRect(uMin, vMin, uMax, vMax), {0.25f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(CanvasRendererTest, AGraphicMovedOrRecolouredIsDrawnAsItIsNow) {
    RectTransform* canvas = NewCanvas("Canvas");
    Image* image = Box(canvas, 1, {0, 0}, {10, 10});
    Draw();
    image->rectTransform()->SetAnchoredPosition({100, 0});
    image->SetColor(Color32(7, 0, 0, 255));
    Draw();
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color.r, 7);
    EXPECT_FLOAT_EQ(quads[0].xMin, 1060);
}

}  // namespace
