#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

enum class FontStyle : int32_t {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

// A glyph's box in pixels at some size, relative to the pen on the baseline, y up.
struct GlyphBox {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// A glyph's coverage in pixels: rows from the bottom, left and bottom its place relative to the pen on the
// baseline (y up). It covers Font::Box rounded outwards.
struct GlyphBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    std::vector<uint8_t> alpha;  // width x height, bottom row first
};

// A TrueType font with its bold and italic faces, measured in pixels at a given pixel size. The built-in
// fonts "Arial.ttf" and "LegacyRuntime.ttf" are Liberation Sans, read from the system's font folder.
// A font whose file is missing has no face and measures with a fixed fallback metric.
class Font : public Object {
public:
    static constexpr const char* kDefaultName = "LegacyRuntime.ttf";
    static constexpr const char* kArialName = "Arial.ttf";

    // A built-in font by name; cached. Null for a name that is not built in, and null with one error when
    // its file is missing from every search folder.
    static Font* Load(const std::string& name);
    // The default built-in font; never null: without its file, a font with the fallback metric.
    static Font* GetDefault();
    // The folders searched for the font files, in order. Changing them makes Load and GetDefault look again;
    // fonts handed out before stay valid.
    static void SetSearchPaths(std::vector<std::string> folders);
    static std::vector<std::string> DefaultSearchPaths();

    ~Font() override;

    // False: no face could be read, every measure is the fallback metric.
    bool HasFace() const;
    const std::string& FilePath() const { return path_; }

    // Vertical metrics in pixels at pixel size `size`: ascent above the baseline, descent below it (positive),
    // line height = ascent + descent + line gap.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    // Horizontal advance of a character in whole pixels (the rasterised glyph cache rounds it).
    float Advance(char32_t c, float size, FontStyle style = FontStyle::Normal) const;
    // Kerning between two characters in whole pixels, usually 0 or negative.
    float Kerning(char32_t left, char32_t right, float size, FontStyle style = FontStyle::Normal) const;
    GlyphBox Box(char32_t c, float size, FontStyle style = FontStyle::Normal) const;
    bool HasCharacter(char32_t c) const;
    // The glyph's coverage at pixel size `size`; without a face, a filled box of the fallback metric (empty
    // for white space).
    GlyphBitmap Rasterize(char32_t c, float size, FontStyle style = FontStyle::Normal) const;

    // Fallback metric, as fractions of the pixel size.
    static constexpr float kFallbackAdvance = 0.5f;
    static constexpr float kFallbackAscent = 0.9f;
    static constexpr float kFallbackDescent = 0.2f;

private:
    struct Face;
    Font(std::string name, std::string path, std::unique_ptr<Face> regular);
    // The face for a style, loaded on first use from the regular face's folder; the regular one when missing.
    const Face* FaceFor(FontStyle style) const;
    static Font* Find(const std::string& name, bool fallback);

    std::string path_;
    std::unique_ptr<Face> regular_;
    mutable std::unique_ptr<Face> styled_[3];
    mutable bool styledTried_[3] = {false, false, false};
};

}  // namespace Engine
