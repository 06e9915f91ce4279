/*
 * Runs debug panels through engine frames and inspects the draw data that comes out. A panel is a
 * callback called once a frame, and its window is found in the output by name. The tests also
 * cover a panel that throws, removal by the id given at registration, and an engine reset that
 * drops the panels.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <stdexcept>
#include <string>

#include "engine/core/Platform.h"
#include "engine/debug/ImGuiLayer.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using ImGuiLayerTest = TestSupport::EngineTest;

// Returns the list whose owner name equals the window title, or null if there is none; lists
// without an owner name are passed over.
const ImDrawList* ListOf(const ImDrawData* data, const std::string& window) {
    for (int i = 0; i < data->CmdListsCount; ++i)
        if (data->CmdLists[i]->_OwnerName && window == data->CmdLists[i]->_OwnerName) return data->CmdLists[i];
    return nullptr;
}

void Window(const char* title) {
    ImGui::Begin(title);
    ImGui::Text("cpu %.2f ms", 16.67);
    ImGui::End();
}

TEST_F(ImGuiLayerTest, ARegisteredPanelsWindowIsInTheFramesDrawData) {
    Platform::SetScreenSize(1280, 720);
    EXPECT_EQ(ImGuiLayer::DrawData(), nullptr);
    int calls = 0;
    int32_t timings = ImGuiLayer::AddPanel([&] {
        ++calls;
        Window("Frame timings");
    });
    // Registered between two working panels, so the one after it shows whether the exception was
    // contained.
    ImGuiLayer::AddPanel([] { throw std::runtime_error("panel broke"); });
    ImGuiLayer::AddPanel([] { Window("Other"); });

    // A new window takes one frame to measure itself before it draws.
    Runner().RunFrames(2);
    EXPECT_EQ(calls, 2);
    ImDrawData* data = ImGuiLayer::DrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Valid);
    EXPECT_FLOAT_EQ(data->DisplaySize.x, 1280.0f);
    EXPECT_FLOAT_EQ(data->DisplaySize.y, 720.0f);
    const ImDrawList* list = ListOf(data, "Frame timings");
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->CmdBuffer.Size, 0);
    EXPECT_GT(list->VtxBuffer.Size, 0);
    EXPECT_NE(ListOf(data, "Other"), nullptr);  // the failing panel did not stop the others
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "panel broke"));
    // One step of the runner's default 60 frames a second reaches ImGui as its delta time.
    EXPECT_FLOAT_EQ(ImGui::GetIO().DeltaTime, 1.0f / 60.0f);

    ImGuiLayer::RemovePanel(timings);
    Runner().RunFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ListOf(ImGuiLayer::DrawData(), "Frame timings"), nullptr);
}

TEST_F(ImGuiLayerTest, AnEngineResetStartsWithoutTheEarlierPanels) {
    int calls = 0;
    ImGuiLayer::AddPanel([&] { ++calls; });
    Runner().RunFrames(1);
    EXPECT_EQ(calls, 1);
    runner.reset();  // resets the engine
    // Asks for the context again after the reset, yet the old panel must stay gone and its count
    // at 1.
    ImGuiLayer::Context();
    Runner().RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(ImGuiLayer::DrawData(), nullptr);
}

}  // namespace
