/*
 * Puts static settings, log overrides and font state back to their defaults around each interface
 * test and gives the tests a page to build on. Page makes the canvas and the constructor that a
 * test then fills. Centre and TapOn turn the resulting rectangles into touches, while Text and
 * Placement turn vectors, colours and layouts into strings that can be compared.
 */
#pragma once
#include <cstdio>
#include <string>

#include "engine/ui/EventTestSupport.h"
#include "engine/ui/Font.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/gui/CanvasConstructor.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace TavroTests {

// A phone screen with an event system and scripted touches, unloaded settings, default log channels and the
// constructor's font not yet looked up.
class GuiTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        Reset();
    }
    // Undoes SetUp in reverse order: the static state is reset while the event fixture is still
    // up.
    void TearDown() override {
        Reset();
        EventFixture::TearDown();
    }
    static void Reset() {
        Tavro::TavroSettings::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
        Tavro::CanvasConstructor::ResetDefaultFontForTests();
        Engine::Font::SetSearchPaths(Engine::Font::DefaultSearchPaths());
    }

    // A page filling a constructor-made overlay canvas.
    Engine::RectTransform* Page() {
        Engine::RectTransform* canvas = nullptr;
        Tavro::CanvasConstructor::CreateCanvas("Canvas", Engine::RenderMode::ScreenSpaceOverlay, canvas);
        // Kept in the member so that the constructor outlives this call and tests can go on using
        // it; a second call to Page replaces it.
        page = std::make_unique<Tavro::CanvasConstructor>("Page", canvas);
        return page->baseTran.Get();
    }
    // The rectangle's centre on the screen.
    static Engine::Vector2 Centre(Engine::RectTransform* rect) {
        // Corners 0 and 2 lie opposite each other, so (100, 100) and (200, 200) give (150, 150).
        auto corners = rect->WorldCorners();
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }
    void TapOn(Engine::RectTransform* rect) { Tap(Centre(rect)); }

    static std::string Text(const Engine::Vector2& v) {
        char buf[64];
        // %g drops trailing zeros, so 0.5 and 100 print as "(0.5, 100)".
        std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
        return buf;
    }
    static std::string Text(const Engine::Color& c) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%.6f, %.6f, %.6f, %.6f)", static_cast<double>(c.r), static_cast<double>(c.g),
                      static_cast<double>(c.b), static_cast<double>(c.a));
        return buf;
    }
    // "name under parent: anchors (..) to (..), pivot (..), at (..), size (..)".
    static std::string Placement(Engine::RectTransform* rect) {
        // A root rectangle has no parent and gets "-" in its place.
        auto* parent = rect->transform()->Parent();
        return rect->gameObject()->Name() + " under " + (parent ? parent->gameObject()->Name() : "-") + ": anchors " +
               Text(rect->AnchorMin()) + " to " + Text(rect->AnchorMax()) + ", pivot " + Text(rect->Pivot()) + ", at " +
               Text(rect->AnchoredPosition()) + ", size " + Text(rect->SizeDelta());
    }

    std::unique_ptr<Tavro::CanvasConstructor> page;
};

}  // namespace TavroTests
