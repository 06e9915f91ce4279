#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"

namespace Engine {

// Where text sits in its rectangle, numbered row by row from the upper left.
enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The anchor's point as shares of its rectangle: x from the left, y from the top; each 0, 0.5 or 1.
constexpr Vector2 AnchorShares(TextAnchor anchor) {
    const auto a = static_cast<int32_t>(anchor);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

enum class HorizontalWrapMode : int32_t {
    Wrap = 0,
    Overflow = 1,
};

enum class VerticalWrapMode : int32_t {
    Truncate = 0,
    Overflow = 1,
};

// How a text is laid out. Sizes are in canvas units; the layout runs in pixels at size x scaleFactor and
// reports canvas units again.
struct TextGenerationSettings {
    const Font* font = nullptr;  // null: Font::GetDefault()
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;  // times the font's line height
    bool richText = true;
    float scaleFactor = 1.0f;  // canvas pixels per unit; anything not above 0 reads as 1
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;
    Engine::Color color = Engine::Color::White();
    Engine::Rect rect;  // the box, y up

    bool operator==(const TextGenerationSettings&) const = default;
};

struct UILineInfo {
    int32_t startCharIdx = 0;  // byte offset of the line's first character in the text
    float height = 0.0f;
    float topY = 0.0f;
};

// One laid-out character. Positions in the rect's space, y up.
struct UIGlyphQuad {
    int32_t charIdx = 0;  // byte offset in the text
    char32_t character = 0;
    Vector2 min;
    Vector2 max;
    // On the page TextGenerator::AtlasPage of FontAtlas::Shared.
    Vector2 uvMin;
    Vector2 uvMax;
    Engine::Color color;
    float advance = 0.0f;
};

// Lays a UTF-8 text out in a rectangle: wrapping, alignment, rich-text tags, best fit.
class TextGenerator {
public:
    // Lays out anew unless the text and the settings are those of the last call.
    void Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UILineInfo>& Lines() const { return lines_; }
    const std::vector<UIGlyphQuad>& Glyphs() const { return glyphs_; }
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    // The size laid out with: the best-fit result when best fit is on, else the settings' size.
    int32_t FontSizeUsedForBestFit() const { return fontSizeUsed_; }
    // The box around the laid-out lines: the widest line by the sum of the line heights.
    Engine::Rect RectExtents() const { return extents_; }
    // The page of FontAtlas::Shared holding every glyph of the layout.
    int32_t AtlasPage() const { return atlasPage_; }

    // Width of the longest line, without wrapping and without best fit.
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // Height of all lines when wrapped at the settings' rect width (as set), without truncation or best fit.
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    std::string text_;
    TextGenerationSettings settings_;
    bool populated_ = false;
    std::vector<UILineInfo> lines_;
    std::vector<UIGlyphQuad> glyphs_;
    int32_t fontSizeUsed_ = 0;
    Engine::Rect extents_;
    int32_t atlasPage_ = 0;
};

}  // namespace Engine
