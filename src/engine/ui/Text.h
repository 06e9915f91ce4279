#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

// A text in the UI. Sizes are in points; negative sizes are taken as 0. Lays itself out with the font in its
// rectangle on demand, again whenever the text, a setting or the rectangle has changed. Its mesh is one quad
// per visible glyph, sampling the shared font atlas.
class Text : public MaskableGraphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) {
        text_ = std::move(text);
        SetLayoutDirty();
    }
    // The font set here, else the default built-in font.
    const Engine::Font* GetFont() const;
    void SetFont(const Engine::Font* font) {
        font_ = font;
        SetLayoutDirty();
    }
    int32_t FontSize() const { return fontSize_; }
    void SetFontSize(int32_t size);
    Engine::FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(Engine::FontStyle style) {
        fontStyle_ = style;
        SetLayoutDirty();
    }
    float LineSpacing() const { return lineSpacing_; }  // = 1 // times the font's line height
    void SetLineSpacing(float value) {
        lineSpacing_ = value;
        SetLayoutDirty();
    }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
    bool SupportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value) {
        supportRichText_ = value;
        SetLayoutDirty();
    }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) {
        horizontalOverflow_ = mode;
        SetLayoutDirty();
    }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode) {
        verticalOverflow_ = mode;
        SetLayoutDirty();
    }
    // Best fit: the size shrinks or grows between the minimum and the maximum to fill the rectangle.
    bool ResizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool value) { resizeTextForBestFit_ = value; }
    int32_t ResizeTextMinSize() const { return resizeTextMinSize_; }
    void SetResizeTextMinSize(int32_t size);
    int32_t ResizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int32_t size);

    // The canvas's scale factor (1 without a canvas): the text is laid out in pixels at size x this.
    float pixelsPerUnit() const;
    // The text's settings for laying out in the given box.
    TextGenerationSettings GetGenerationSettings(const Engine::Rect& rect) const;
    // The layout for the current rectangle and settings.
    const TextGenerator& cachedTextGenerator();
    // The font atlas page the glyphs are on.
    Engine::Texture* mainTexture() const override;

    // Layout element: preferred sizes measured with the font; minimum 0, no flexible size.
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshIsStale() const override;

private:
    Engine::Rect CurrentRect() const;

    std::string text_;
    const Engine::Font* font_ = nullptr;
    int32_t fontSize_ = 14;
    Engine::FontStyle fontStyle_ = Engine::FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool supportRichText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit_ = false;
    int32_t resizeTextMinSize_ = 10;
    int32_t resizeTextMaxSize_ = 40;
    TextGenerator generator_;
    std::string meshText_;  // what the mesh was built from
    TextGenerationSettings meshSettings_;
};

}  // namespace Engine
