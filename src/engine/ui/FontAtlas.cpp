/*
 * Packs glyph coverage into pages held in memory and copies a page into its texture when
 * PageTexture is called. A text first hands its keys to Place, then uses the returned index with
 * UV and PageTexture; a texture fetched before Place lacks the new pixels until it is asked for
 * again. Place adds glyphs to the last page alone, so earlier pages keep their slots and pixels.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"

namespace Engine {

struct FontAtlas::Page {
    std::vector<uint8_t> alpha;  // bottom row first
    std::unordered_map<GlyphKey, Slot, KeyHash> slots;
    int32_t cursorX = 0;  // shelf packing: glyphs left to right on shelves stacked upwards
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    bool dirty = true;
    std::unique_ptr<Texture2D> texture;
};

size_t FontAtlas::KeyHash::operator()(const GlyphKey& k) const {
    size_t h = std::hash<const void*>()(k.font);
    h = h * 1000003u ^ static_cast<size_t>(k.pixelSize);
    h = h * 1000003u ^ static_cast<size_t>(k.style);
    h = h * 1000003u ^ static_cast<size_t>(k.character);
    return h;
}

// The lower bound is 5, which leaves room for a 3 x 3 glyph with its border.
FontAtlas::FontAtlas(int32_t pageSize) : pageSize_(std::clamp(pageSize, 4 * kPadding + 1, Texture2D::kMaxSize)) {}

FontAtlas::~FontAtlas() {
    // The backend releases each texture while the object still exists; the pages delete it after
    // this body has run.
    for (auto& page : pages_)
        if (page->texture) RenderPipeline::Backend().Release(page->texture.get());
}

FontAtlas& FontAtlas::Shared() {
    static auto* atlas = new FontAtlas();  // never freed: texts may be drawn during static destruction
    return *atlas;
}

// Pages sit behind unique_ptr, so the returned reference survives later growth of pages_. The zero
// fill is what makes the borders transparent, as Insert writes only the glyph's own pixels.
FontAtlas::Page& FontAtlas::NewPage() {
    auto page = std::make_unique<Page>();
    page->alpha.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
    pages_.push_back(std::move(page));
    return *pages_.back();
}

bool FontAtlas::Insert(Page& page, const GlyphKey& key, const GlyphBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        page.slots[key] = Slot{};
        return true;
    }
    const int32_t w = bitmap.width + 2 * kPadding;
    const int32_t h = bitmap.height + 2 * kPadding;
    // A new shelf starts when the padded glyph would cross the right edge: on a 1024 page with the
    // cursor at 1010, a glyph 12 wide takes 14 and just fits, one 13 wide moves up.
    if (page.cursorX + w > pageSize_) {
        page.shelfY += page.shelfHeight;
        page.cursorX = 0;
        page.shelfHeight = 0;
    }
    if (w > pageSize_ || page.shelfY + h > pageSize_) return false;
    Slot slot{page.cursorX + kPadding, page.shelfY + kPadding, bitmap.width, bitmap.height, bitmap.left,
              bitmap.bottom};
    const auto row = static_cast<size_t>(bitmap.width);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const size_t to =
            static_cast<size_t>(slot.y + y) * static_cast<size_t>(pageSize_) + static_cast<size_t>(slot.x);
        std::copy_n(bitmap.alpha.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                    page.alpha.begin() + static_cast<std::ptrdiff_t>(to));
    }
    page.slots[key] = slot;
    page.cursorX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    page.dirty = true;
    return true;
}

int32_t FontAtlas::Place(std::span<const GlyphKey> keys) {
    if (pages_.empty()) NewPage();
    Page* page = pages_.back().get();
    // Read once, before anything is added, and later only set to true. This limits a call to one
    // extra page and ends the restarts.
    bool fresh = page->slots.empty();
    for (size_t i = 0; i < keys.size();) {
        const GlyphKey& key = keys[i];
        if (page->slots.contains(key)) {
            ++i;
            continue;
        }
        GlyphBitmap bitmap;
        // A null font or a size of zero or less leaves the bitmap empty, and Insert then records
        // an empty slot.
        if (key.font && key.pixelSize > 0)
            bitmap = key.font->Rasterize(key.character, static_cast<float>(key.pixelSize), key.style);
        ++rasterised_;
        if (Insert(*page, key, bitmap)) {
            ++i;
            continue;
        }
        if (!fresh) {
            // All of keys go on the fresh page, so one draw of the text needs one texture.
            page = &NewPage();
            fresh = true;
            i = 0;
            continue;
        }
        page->slots[key] = Slot{};  // more than an empty page holds: drawn as nothing
        ++i;
    }
    return PageCount() - 1;
}

const FontAtlas::Slot* FontAtlas::Find(const GlyphKey& key, int32_t page) const {
    if (page < 0 || page >= PageCount()) return nullptr;
    const auto& slots = pages_[static_cast<size_t>(page)]->slots;
    auto it = slots.find(key);
    return it == slots.end() ? nullptr : &it->second;
}

Rect FontAtlas::UV(const GlyphKey& key, int32_t page, const GlyphBox& box) const {
    const auto size = static_cast<float>(pageSize_);
    const Slot* slot = Find(key, page);
    ENGINE_ASSERT(slot != nullptr, "the glyph was not placed on that page");
    if (!slot || slot->width == 0) return {0.5f / size, 0.5f / size, 0.0f, 0.0f};  // texel (0, 0) is padding
    // Texel position of the pen. With slot x 101 and left -1 it is 102, so a box starting at -0.5
    // begins at texel 101.5, inside the bitmap's first column.
    const auto dx = static_cast<float>(slot->x - slot->left);
    const auto dy = static_cast<float>(slot->y - slot->bottom);
    return Rect::MinMaxRect((dx + box.x0) / size, (dy + box.y0) / size, (dx + box.x1) / size, (dy + box.y1) / size);
}

Texture2D* FontAtlas::PageTexture(int32_t page) {
    if (page < 0 || page >= PageCount()) return nullptr;
    Page& p = *pages_[static_cast<size_t>(page)];
    if (!p.texture) {
        p.texture = std::make_unique<Texture2D>(pageSize_, pageSize_, TextureFormat::Alpha8, false);
        p.texture->SetName("Font Atlas " + std::to_string(page));
        p.texture->SetFilterMode(FilterMode::Bilinear);
        p.texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    // Set on a new page and by Insert after writing pixels; the upload covers the whole page even
    // for one glyph.
    if (p.dirty) {
        upload_.resize(p.alpha.size());
        for (size_t i = 0; i < upload_.size(); ++i) upload_[i] = {255, 255, 255, p.alpha[i]};
        p.texture->SetPixels32(upload_);
        p.dirty = false;
    }
    return p.texture.get();
}

}  // namespace Engine
