/*
 * Checks a canvas's place on the screen and among other canvases: the size and scale of its rect,
 * what a nested canvas takes from its root, and the order in which SortedCanvases lists canvases
 * for drawing. Tests build hierarchies with MakeCanvas and compare the listing by name through
 * SortedNames. State is read straight after a change with no frame run, so a stale cached value
 * would show up. Expected rects come from a 1920 x 1080 screen unless the test sets another size.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

class CanvasTest : public UiTest::Fixture {
protected:
    // Sets the order but not override sorting, so under a parent canvas the number does not affect
    // the listing until the test turns overriding on.
    Canvas* MakeCanvas(const std::string& name, int32_t order, Transform* parent = nullptr) {
        auto* canvas = UI::CreateObject(name, parent)->gameObject()->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    // The first name is the canvas furthest back.
    static std::vector<std::string> SortedNames() {
        std::vector<std::string> names;
        for (auto* c : Canvas::SortedCanvases()) names.push_back(c->gameObject()->Name());
        return names;
    }
};

TEST_F(CanvasTest, RootCanvasCoversTheScreenDividedByTheScaleFactor) {
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        std::string name;
        int32_t screenWidth, screenHeight;
        bool scaler, scalerEnabled;
        Mode mode;
        float constantScale;
        Vector2 reference;
        Match match;
        float matchWeight;
        float scale;
    };
    // A 700 x 700 reference gives the ratios 2.742857 and 1.542857; Expand takes the smaller,
    // Shrink the larger. 800 x 600 gives 2.4 and 1.8, and half way is their geometric mean, the
    // square root of 4.32. The last four rows expect 1: the scaler is off, or a zero size or scale
    // would otherwise lead to a scale of 0 or a division by 0.
    const Case cases[] = {
        {"no scaler", 1920, 1080, false, true, Mode::ConstantPixelSize, 1, {}, Match::Expand, 0, 1},
        {"constant pixel size 2", 1920, 1080, true, true, Mode::ConstantPixelSize, 2, {}, Match::Expand, 0, 2},
        {"expand 700 x 700", 1920, 1080, true, true, Mode::ScaleWithScreenSize, 1, {700, 700}, Match::Expand, 0,
         1080.0f / 700.0f},
        {"shrink 700 x 700", 1920, 1080, true, true, Mode::ScaleWithScreenSize, 1, {700, 700}, Match::Shrink, 0,
         1920.0f / 700.0f},
        {"match width", 1920, 1080, true, true, Mode::ScaleWithScreenSize, 1, {800, 600}, Match::MatchWidthOrHeight,
         0, 2.4f},
        {"match height", 1920, 1080, true, true, Mode::ScaleWithScreenSize, 1, {800, 600}, Match::MatchWidthOrHeight,
         1, 1.8f},
        {"match half way", 1920, 1080, true, true, Mode::ScaleWithScreenSize, 1, {800, 600},
         Match::MatchWidthOrHeight, 0.5f, 2.0784610f},
        {"portrait expand", 1080, 2400, true, true, Mode::ScaleWithScreenSize, 1, {700, 700}, Match::Expand, 0,
         1080.0f / 700.0f},
        {"disabled scaler", 1920, 1080, true, false, Mode::ConstantPixelSize, 2, {}, Match::Expand, 0, 1},
        {"screen of size 0", 0, 0, true, true, Mode::ScaleWithScreenSize, 1, {700, 700}, Match::Expand, 0, 1},
        {"reference of size 0", 1920, 1080, true, true, Mode::ScaleWithScreenSize, 1, {0, 0},
         Match::MatchWidthOrHeight, 0.5f, 1},
        {"constant scale 0", 1920, 1080, true, true, Mode::ConstantPixelSize, 0, {}, Match::Expand, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::SetScreenSize(c.screenWidth, c.screenHeight);
        // Canvases of earlier rows stay alive, so a row also shows that root canvases do not
        // disturb each other's size.
        Canvas* canvas = MakeCanvas(c.name, 0);
        if (c.scaler) {
            auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
            scaler->SetUiScaleMode(c.mode);
            scaler->SetScaleFactor(c.constantScale);
            scaler->SetReferenceResolution(c.reference);
            scaler->SetScreenMatchMode(c.match);
            scaler->SetMatchWidthOrHeight(c.matchWeight);
            // Disabling comes after the scale of 2 has been set, so the canvas has to return to 1
            // once its scaler is off.
            scaler->SetEnabled(c.scalerEnabled);
        }
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        // At scale 2 a 1920 x 1080 screen gives w = 960 and h = 540, so the rect is {-480, -270,
        // 960, 540}, centred on the pivot.
        float w = static_cast<float>(c.screenWidth) / c.scale, h = static_cast<float>(c.screenHeight) / c.scale;
        EXPECT_TRUE(UiTest::Near(canvas->rectTransform()->Rect(), {-w / 2, -h / 2, w, h}));
        auto corners = canvas->rectTransform()->WorldCorners();
        Vector3 topRight{static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight), 0};
        // World corners are in screen pixels. The canvas's scale cancels the division above, so
        // the top right corner, index 2, lands on the screen's size whatever the scale.
        EXPECT_TRUE(UiTest::Near(corners[2], topRight));
    }
}

TEST_F(CanvasTest, WorldSpaceAndNestedCanvasesAreNotDrivenByTheScreen) {
    Canvas* world = MakeCanvas("World", 0);
    world->SetRenderMode(RenderMode::WorldSpace);
    // In world space a size set by hand is kept, where a root canvas on the screen takes its size
    // from the screen.
    world->rectTransform()->SetSizeDelta({4, 3});
    EXPECT_TRUE(UiTest::Near(world->rectTransform()->Rect(), {-2, -1.5f, 4, 3}));

    Canvas* root = MakeCanvas("Root", 0);
    root->SetRenderMode(RenderMode::ScreenSpaceCamera);
    root->SetScaleFactor(2);
    Canvas* nested = MakeCanvas("Nested", 0, root->transform());
    // Anchors in the parent's corners with a size delta of zero stretch the rect over the whole
    // parent: 1920 x 1080 at the root's scale of 2 is 960 x 540.
    nested->rectTransform()->SetAnchorMin({0, 0});
    nested->rectTransform()->SetAnchorMax({1, 1});
    nested->rectTransform()->SetSizeDelta({0, 0});
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    // Neither the mode nor the scale was set on the nested canvas; both are read from its root.
    EXPECT_EQ(nested->GetRenderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2);
    EXPECT_TRUE(UiTest::Near(nested->rectTransform()->Rect(), {-480, -270, 960, 540}));
}

TEST_F(CanvasTest, CanvasAddsItsRectTransform) {
    // Created without UI::CreateObject, so the RectTransform has to come from adding the canvas,
    // and there must be exactly one.
    auto* go = GameObject::Create("Plain");
    auto* canvas = go->AddComponent<Canvas>();
    auto* rt = go->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(canvas->rectTransform(), rt);
    EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
    EXPECT_TRUE(UiTest::Near(rt->Rect(), {-960, -540, 1920, 1080}));
}

TEST_F(CanvasTest, SortingOrderIsClampedToItsRange) {
    struct Case {
        int32_t set, read;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // The range is that of a signed 16-bit integer, and values beyond it must stop at its ends. A
    // bare cast would instead wrap 32768 to -32768 and turn kMax into -1.
    const Case cases[] = {{0, 0},           {-500, -500},      {32766, 32766}, {32767, 32767}, {32768, 32767},
                          {-32768, -32768}, {-32769, -32768}, {kMax, 32767},  {kMin, -32768}};
    Canvas* canvas = MakeCanvas("Canvas", 0);
    for (const auto& c : cases) {
        canvas->SetSortingOrder(c.set);
        EXPECT_EQ(canvas->SortingOrder(), c.read) << c.set;
    }
}

TEST_F(CanvasTest, SortedCanvasesDrawBackToFront) {
    // The canvases are made in an order unlike the sorted one, so a listing in creation order
    // would fail. Game and Other tie at 0 and stay in the order they were made.
    MakeCanvas("Service", 32766);
    Canvas* game = MakeCanvas("Game", 0);
    MakeCanvas("Simple", -500);
    MakeCanvas("Menu", 10);
    MakeCanvas("Other", 0);
    MakeCanvas("Popup", 20, game->transform())->SetOverrideSorting(true);
    MakeCanvas("Inner", -1000, game->transform());  // draws inside Game
    // This canvas and the two below have orders, -2000 and 5, that would place them among the
    // others if they were not left out.
    MakeCanvas("World", -2000)->SetRenderMode(RenderMode::WorldSpace);
    MakeCanvas("Disabled", 5)->SetEnabled(false);
    MakeCanvas("Inactive", 5)->gameObject()->SetActive(false);

    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"Simple", "Game", "Other", "Menu", "Popup", "Service"}));

    Object::DestroyImmediate(GameObject::Find("Menu"));
    // Popup keeps its own 20 when its parent moves to 15, so it still follows Game, while Other at
    // 0 now comes before Game.
    game->SetSortingOrder(15);
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"Simple", "Other", "Game", "Popup", "Service"}));
}

TEST_F(CanvasTest, NestedCanvasesSortOnTheirOwnOnlyWithOverrideSorting) {
    Canvas* root = MakeCanvas("Root", 5);
    Canvas* panel = MakeCanvas("Panel", 100, root->transform());  // draws inside Root
    // Tooltip and Badge sit under a panel that is not listed itself. Their orders of 1 and -3 are
    // compared with Root's 5, not with the panel's 100.
    MakeCanvas("Tooltip", 1, panel->transform())->SetOverrideSorting(true);
    MakeCanvas("Badge", -3, panel->transform())->SetOverrideSorting(true);
    Canvas* world = MakeCanvas("World", 0);
    world->SetRenderMode(RenderMode::WorldSpace);
    MakeCanvas("InWorld", 50, world->transform())->SetOverrideSorting(true);  // not drawn on the screen

    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"Badge", "Tooltip", "Root"}));
    // The panel's order of 100 had no effect so far; it counts from here on and puts the panel
    // after Root.
    panel->SetOverrideSorting(true);
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"Badge", "Tooltip", "Root", "Panel"}));
    // Overriding changes the sorting alone, so the root canvas of these three is still Root.
    for (const char* name : {"Panel", "Tooltip", "Badge"})
        EXPECT_EQ(GameObject::Find(name)->GetComponent<Canvas>()->RootCanvas(), root) << name;
    // Turning off the root also removes the nested canvases that sort on their own.
    root->gameObject()->SetActive(false);
    EXPECT_TRUE(SortedNames().empty());
}

TEST_F(CanvasTest, CameraAndPixelRectComeFromTheRoot) {
    Canvas* root = MakeCanvas("Root", 0);
    root->SetRenderMode(RenderMode::ScreenSpaceCamera);
    // No camera is set on the nested canvas, so what it returns has to come from the root,
    // including null once the camera is destroyed.
    Canvas* nested = MakeCanvas("Nested", 0, root->transform());
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    root->SetWorldCamera(camera);
    EXPECT_EQ(nested->WorldCamera(), camera);
    Platform::SetScreenSize(1280, 720);
    // With no scaler both rects have the same size, but the pixel rect starts at the screen's
    // corner and the transform's rect is centred on its pivot.
    EXPECT_TRUE(UiTest::Near(root->PixelRect(), {0, 0, 1280, 720}));
    EXPECT_TRUE(UiTest::Near(root->rectTransform()->Rect(), {-640, -360, 1280, 720}));
    Object::DestroyImmediate(camera->gameObject());
    EXPECT_EQ(nested->WorldCamera(), nullptr);
}

TEST_F(CanvasTest, ReenabledCanvasSortsAfterEqualOnes) {
    Canvas* a = MakeCanvas("A", 0);
    MakeCanvas("B", 0);
    // Among equal orders the canvas enabled earlier comes first, so turning A off and on moves it
    // after B although it was made before it.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(SortedNames(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(CanvasTest, EnumNumbersAndDefaults) {
    // These numbers would shift without a compile error if an enumerator were inserted or moved.
    EXPECT_EQ(static_cast<int32_t>(RenderMode::ScreenSpaceOverlay), 0);
    EXPECT_EQ(static_cast<int32_t>(RenderMode::ScreenSpaceCamera), 1);
    EXPECT_EQ(static_cast<int32_t>(RenderMode::WorldSpace), 2);
    EXPECT_EQ(static_cast<int32_t>(CanvasScaler::ScaleMode::ScaleWithScreenSize), 1);
    EXPECT_EQ(static_cast<int32_t>(CanvasScaler::ScreenMatchMode::Expand), 1);
    EXPECT_EQ(static_cast<int32_t>(GraphicRaycaster::BlockingObjects::All), 3);

    Canvas* canvas = MakeCanvas("Canvas", 0);
    EXPECT_EQ(canvas->GetRenderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(canvas->OverrideSorting());
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    EXPECT_EQ(scaler->UiScaleMode(), CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_EQ(scaler->ReferenceResolution(), Vector2(800, 600));
    EXPECT_EQ(scaler->GetScreenMatchMode(), CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0);
    // The weight is clamped to the range from 0, the width, to 1, the height, so 3 reads back as
    // 1.
    scaler->SetMatchWidthOrHeight(3);
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 1);
    auto* raycaster = canvas->gameObject()->AddComponent<GraphicRaycaster>();
    EXPECT_TRUE(raycaster->IgnoreReversedGraphics());
    EXPECT_EQ(raycaster->GetBlockingObjects(), GraphicRaycaster::BlockingObjects::None);
}

}  // namespace
