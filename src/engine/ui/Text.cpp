#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Text::SetFontSize(int32_t size) {
    fontSize_ = std::max(size, 0);
    SetLayoutDirty();
}
void Text::SetResizeTextMinSize(int32_t size) { resizeTextMinSize_ = std::max(size, 0); }
void Text::SetResizeTextMaxSize(int32_t size) { resizeTextMaxSize_ = std::max(size, 0); }

const Font* Text::GetFont() const { return font_ ? font_ : Font::GetDefault(); }

float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    return c ? c->ScaleFactor() : 1.0f;
}

Rect Text::CurrentRect() const {
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->Rect() : Rect{};
}

TextGenerationSettings Text::GetGenerationSettings(const Rect& rect) const {
    TextGenerationSettings s;
    s.font = GetFont();
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.lineSpacing = lineSpacing_;
    s.richText = supportRichText_;
    s.scaleFactor = pixelsPerUnit();
    s.textAnchor = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.resizeTextForBestFit = resizeTextForBestFit_;
    s.resizeTextMinSize = resizeTextMinSize_;
    s.resizeTextMaxSize = resizeTextMaxSize_;
    s.color = GetColor();
    s.rect = rect;
    return s;
}

const TextGenerator& Text::cachedTextGenerator() {
    generator_.Populate(text_, GetGenerationSettings(CurrentRect()));
    return generator_;
}

Texture* Text::mainTexture() const { return FontAtlas::Shared().PageTexture(generator_.AtlasPage()); }

void Text::OnPopulateMesh(VertexHelper& vh) {
    meshText_ = text_;
    meshSettings_ = GetGenerationSettings(CurrentRect());
    generator_.Populate(text_, meshSettings_);
    for (const UIGlyphQuad& glyph : generator_.Glyphs()) {
        if (!(glyph.max.x > glyph.min.x && glyph.max.y > glyph.min.y)) continue;  // white space
        vh.AddQuad(glyph.min, glyph.max, glyph.color, glyph.uvMin, glyph.uvMax);
    }
}

bool Text::MeshIsStale() const {
    return text_ != meshText_ || !(GetGenerationSettings(CurrentRect()) == meshSettings_);
}

float Text::PreferredWidth() const {
    return TextGenerator::GetPreferredWidth(text_, GetGenerationSettings(Rect{}));
}

float Text::PreferredHeight() const {
    Rect rect = CurrentRect();
    return TextGenerator::GetPreferredHeight(text_, GetGenerationSettings(Rect{0.0f, 0.0f, rect.width, 0.0f}));
}

}  // namespace Engine
