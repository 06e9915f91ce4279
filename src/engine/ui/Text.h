#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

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

// A text in the UI. Sizes are in points; negative sizes are taken as 0.
class Text : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int32_t FontSize() const { return fontSize_; }
    void SetFontSize(int32_t size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
    bool SupportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value) { supportRichText_ = value; }
    // Best fit: the size shrinks or grows between the minimum and the maximum to fill the rectangle.
    bool ResizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool value) { resizeTextForBestFit_ = value; }
    int32_t ResizeTextMinSize() const { return resizeTextMinSize_; }
    void SetResizeTextMinSize(int32_t size);
    int32_t ResizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int32_t size);

private:
    std::string text_;
    int32_t fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool supportRichText_ = true;
    bool resizeTextForBestFit_ = false;
    int32_t resizeTextMinSize_ = 10;
    int32_t resizeTextMaxSize_ = 40;
};

}  // namespace Engine
