/*
 * Checks which size texts GameWindow::ParseSize turns into a WindowSize and which it answers with
 * nullopt.
 */
#include "engine/platform/GameWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using Engine::GameWindow;
using Engine::WindowSize;

// Each side may run from 1 to 16384, so 0 and 16385 are the first values refused. The whole text
// must match, without spaces or a third number, and a width too big for 32 bits must fail instead
// of wrapping.
TEST(GameWindowTest, ParseSizeTakesWidthByHeightWithinTheTextureLimit) {
    const std::pair<std::string_view, std::optional<WindowSize>> cases[] = {
        {"1280x720", WindowSize{1280, 720}},
        {"640X480", WindowSize{640, 480}},
        {"1x1", WindowSize{1, 1}},
        {"16384x16384", WindowSize{16384, 16384}},
        {"16385x720", std::nullopt},
        {"0x720", std::nullopt},
        {"-1280x720", std::nullopt},
        {"1280x", std::nullopt},
        {"x720", std::nullopt},
        {"1280", std::nullopt},
        {"1280x720x3", std::nullopt},
        {"1280 x 720", std::nullopt},
        {"99999999999x720", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GameWindow::ParseSize(text), size);
    }
}

}  // namespace
