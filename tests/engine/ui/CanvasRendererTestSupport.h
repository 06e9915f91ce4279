/*
 * Runs the interface's drawing code against a backend that records draw calls in memory, so tests
 * can check geometry, order, scissor and stencil state without a graphics device. A test builds
 * canvases and images, calls Draw, then reads the recorded commands or the quads and red values
 * worked out from them. Draw empties the record and zeroes the BeginUI count before it starts, so
 * what the readers return describes the latest Draw. Quads relies on DrawUI having checked the
 * indices before storing them.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace UiTest {

// Keeps what the interface asked to draw; everything else is ignored.
class RecordingBackend : public Engine::RenderBackend {
public:
    // Holds its own copies of the vertices and indices, so a test can read them after DrawAll has
    // returned. The texture is a plain pointer that keeps nothing alive.
    struct Command {
        std::vector<Engine::UIVertex> vertices;
        std::vector<int32_t> indices;
        const Engine::Texture* texture = nullptr;
        Engine::Color color;
        bool scissor = false;
        Engine::PixelRect scissorRect;
        Engine::StencilMode stencil = Engine::StencilMode::None;
        int32_t stencilRef = 0;
        bool colorWrite = true;
    };

    const char* Name() const override { return "Recording"; }
    void BeginFrame(int32_t, int32_t) override {}
    void BeginShadowPass(const Engine::Matrix4x4&, int32_t) override {}
    void DrawShadowCaster(const Engine::DrawCommand&) override {}
    void EndShadowPass() override {}
    void BeginView(const Engine::ViewSetup&) override {}
    void SetLighting(const Engine::LightingSetup&) override {}
    void DrawSky(const Engine::Color&, const Engine::Color&, const Engine::Color&) override {}
    void Draw(const Engine::DrawCommand&) override {}
    void DrawLines(std::span<const Engine::LineVertex>) override {}
    void EndView() override {}
    // Counts calls instead of setting a flag, so a second BeginUI within one Draw also trips the
    // check in the next DrawUI.
    void BeginUI(int32_t width, int32_t height) override {
        ++beginUI;
        uiWidth = width;
        uiHeight = height;
    }
    // A failed assertion returns from this function at once, so a command with a bad index fails
    // the test and is not stored. That lets Quads index the vertices without checking again.
    void DrawUI(const Engine::UIDrawCommand& c) override {
        ASSERT_EQ(beginUI, 1) << "DrawUI before BeginUI";
        for (int32_t i : c.indices) ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < c.vertices.size()) << i;
        // The values are matched to Command by position, so they have to keep the order of its
        // fields.
        commands.push_back({{c.vertices.begin(), c.vertices.end()},
                            {c.indices.begin(), c.indices.end()},
                            c.texture,
                            c.color,
                            c.scissor,
                            c.scissorRect,
                            c.stencil,
                            c.stencilRef,
                            c.colorWrite});
    }
    void DrawImGui(ImDrawData*) override {}
    void EndFrame() override {}
    bool ReadScreen(std::vector<Engine::Color32>&, int32_t&, int32_t&) override { return false; }

    int32_t beginUI = 0;
    // Size given to the latest BeginUI; Draw does not reset it.
    int32_t uiWidth = 0;
    int32_t uiHeight = 0;
    std::vector<Command> commands;
};

// Draws the interface into a recording backend; quads are told apart by the colour of their first vertex.
class CanvasRendererFixture : public Fixture {
protected:
    struct Quad {
        Engine::Color32 color;
        float xMin, yMin, xMax, yMax;
        size_t command;
    };

    // The result refers to the fixture's own backend, so the next Draw replaces what it shows.
    RecordingBackend& Draw() {
        backend.beginUI = 0;
        backend.commands.clear();
        stats = Engine::RenderStats{};
        // The canvases are updated first so that DrawAll sees what the test has just changed, with
        // no frame run in between.
        Engine::Canvas::ForceUpdateCanvases();
        Engine::CanvasRenderer::DrawAll(backend, stats);
        return backend;
    }
    // Every drawn triangle pair in order, with its screen bounds.
    std::vector<Quad> Quads() const {
        std::vector<Quad> out;
        for (size_t c = 0; c < backend.commands.size(); ++c) {
            const auto& cmd = backend.commands[c];
            // Six indices make one quad, so 12 give two, and a remainder shorter than six is
            // skipped. Adding to i, not subtracting from the unsigned size, keeps an empty list
            // from wrapping round.
            for (size_t i = 0; i + 6 <= cmd.indices.size(); i += 6) {
                // The bounds start inside out, at 1e9 and -1e9, so the first corner replaces all
                // four.
                Quad q{cmd.vertices[static_cast<size_t>(cmd.indices[i])].color, 1e9f, 1e9f, -1e9f, -1e9f, c};
                for (size_t k = i; k < i + 6; ++k) {
                    const auto& p = cmd.vertices[static_cast<size_t>(cmd.indices[k])].position;
                    q.xMin = std::min(q.xMin, p.x);
                    q.yMin = std::min(q.yMin, p.y);
                    q.xMax = std::max(q.xMax, p.x);
                    q.yMax = std::max(q.yMax, p.y);
                }
                out.push_back(q);
            }
        }
        return out;
    }
    // The red channel of each drawn quad's colour, in draw order: tests name graphics by it.
    std::vector<int> RedsDrawn() const {
        std::vector<int> out;
        for (const auto& q : Quads()) out.push_back(q.color.r);
        return out;
    }

    // A nested canvas gets override sorting, since without it sortingOrder would have no effect
    // and the canvas would draw inside its parent.
    static Engine::RectTransform* NewCanvas(const std::string& name, int32_t sortingOrder = 0,
                                            Engine::RectTransform* parent = nullptr) {
        Engine::RectTransform* rt = Engine::UI::CreateObject(name, parent);
        auto* canvas = rt->gameObject()->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (parent) canvas->SetOverrideSorting(true);
        return rt;
    }
    // An image of the size with its bottom-left corner at `at` from its parent's centre, named by the red
    // channel of its colour.
    static Engine::Image* Box(Engine::RectTransform* parent, uint8_t red, Engine::Vector2 at = {0, 0},
                              Engine::Vector2 size = {10, 10}) {
        // to_string promotes the uint8_t to int, so red 200 gives the name Box200 and not a
        // character.
        Engine::RectTransform* rt = Engine::UI::CreateObject("Box" + std::to_string(red), parent);
        // With the pivot in the corner, the anchored position places that corner: at {5, 5} the
        // default box spans 5 to 15 on both axes.
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        auto* image = rt->gameObject()->AddComponent<Engine::Image>();
        image->SetColor(Engine::Color32(red, 0, 0, 255));
        return image;
    }

    RecordingBackend backend;
    Engine::RenderStats stats;
};

}  // namespace UiTest
