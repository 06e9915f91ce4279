#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/ui/Font.h"

namespace Engine {

class Texture2D;

// One glyph of a font at a whole pixel size and style.
struct GlyphKey {
    const Font* font = nullptr;
    int32_t pixelSize = 0;
    FontStyle style = FontStyle::Normal;
    char32_t character = 0;
    bool operator==(const GlyphKey&) const = default;
};

// Rasterised glyphs packed into square Alpha8 pages (bilinear, clamped), each glyph with a transparent border
// so filtering never reaches its neighbour. A full page stays as it is and a fresh one takes the new glyphs,
// so the texture coordinates of placed glyphs never change. Pixels reach a page's texture when it is asked for.
class FontAtlas {
public:
    static constexpr int32_t kPadding = 1;         // pixels around each glyph
    static constexpr int32_t kDefaultPageSize = 1024;

    // Where a glyph's bitmap lies on its page, and where the bitmap sits relative to the pen (y up), in pixels.
    struct Slot {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;  // 0: nothing to draw (white space, or a glyph larger than a page)
        int32_t height = 0;
        int32_t left = 0;
        int32_t bottom = 0;
    };

    explicit FontAtlas(int32_t pageSize = kDefaultPageSize);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The atlas the texts draw with.
    static FontAtlas& Shared();

    // Puts every glyph of keys on one page, rasterising those that page lacks, and returns the page.
    int32_t Place(std::span<const GlyphKey> keys);
    // The glyph's slot on the page; null when it was never placed there.
    const Slot* Find(const GlyphKey& key, int32_t page) const;
    // The texture coordinates (fractions of the page, from the bottom-left) of a box given in pixels relative to
    // the pen, for a glyph placed on the page. A glyph without pixels maps to a transparent texel.
    Rect UV(const GlyphKey& key, int32_t page, const GlyphBox& box) const;
    // The page's texture with every placed glyph in it; null for a page that does not exist.
    Texture2D* PageTexture(int32_t page);

    int32_t PageSize() const { return pageSize_; }
    int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }
    // How many glyph bitmaps have been made: a glyph already on the page is not made again.
    int32_t RasterisedCount() const { return rasterised_; }

private:
    struct KeyHash {
        size_t operator()(const GlyphKey& k) const;
    };
    struct Page;

    Page& NewPage();
    // False when the page has no room left for the bitmap.
    bool Insert(Page& page, const GlyphKey& key, const GlyphBitmap& bitmap);

    int32_t pageSize_;
    std::vector<std::unique_ptr<Page>> pages_;
    int32_t rasterised_ = 0;
    std::vector<Color32> upload_;  // kept: pages are uploaded whenever new glyphs arrive
};

}  // namespace Engine
