#pragma once
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// A rectangle of a texture with a pivot. Sprites share their texture, which lives as long as the last
// sprite or owner holding it.
class Sprite : public Object {
public:
    // rect is in pixels from the texture's bottom-left corner and must lie inside it; pivot is relative to the
    // rectangle ((0.5, 0.5) is its centre). Throws std::invalid_argument for a missing texture or a rectangle
    // outside it.
    static std::unique_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Engine::Rect& rect,
                                          const Vector2& pivot) {
        if (!texture) throw std::invalid_argument("Sprite needs a texture");
        // Written so that NaN fails too.
        const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width >= 0.0f && rect.height >= 0.0f &&
                            rect.XMax() <= static_cast<float>(texture->Width()) &&
                            rect.YMax() <= static_cast<float>(texture->Height());
        if (!inside) throw std::invalid_argument("Sprite rectangle lies outside the texture");
        return std::unique_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot));
    }
    // As above, with the pixels per world unit (above 0) and the nine-slice border in pixels (left, bottom,
    // right, top; each at least 0, the opposite pairs not wider than the rectangle).
    static std::unique_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Engine::Rect& rect,
                                          const Vector2& pivot, float pixelsPerUnit,
                                          const Vector4& border = Vector4::Zero()) {
        if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
            throw std::invalid_argument("Sprite pixels per unit must be above 0");
        const bool fits = border.x >= 0.0f && border.y >= 0.0f && border.z >= 0.0f && border.w >= 0.0f &&
                          border.x + border.z <= rect.width && border.y + border.w <= rect.height;
        if (!fits) throw std::invalid_argument("Sprite border does not fit its rectangle");
        auto sprite = Create(std::move(texture), rect, pivot);
        sprite->pixelsPerUnit_ = pixelsPerUnit;
        sprite->border_ = border;
        return sprite;
    }

    // Null once the texture has been destroyed.
    Texture2D* Texture() const { return Engine::IsAlive(texture_.get()) ? texture_.get() : nullptr; }
    const Engine::Rect& GetRect() const { return rect_; }
    const Vector2& Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }  // = 100
    // Left, bottom, right, top, in pixels.
    const Vector4& Border() const { return border_; }
    // The rectangle as fractions of the texture: (xMin, yMin, xMax, yMax); the inner one inside the border.
    Vector4 OuterUV() const { return UV(rect_); }
    Vector4 InnerUV() const {
        return UV(Engine::Rect::MinMaxRect(rect_.XMin() + border_.x, rect_.YMin() + border_.y,
                                           rect_.XMax() - border_.z, rect_.YMax() - border_.w));
    }

private:
    Sprite(std::shared_ptr<Texture2D> texture, const Engine::Rect& rect, const Vector2& pivot)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

    Vector4 UV(const Engine::Rect& r) const {
        const auto w = static_cast<float>(texture_->Width());
        const auto h = static_cast<float>(texture_->Height());
        return {r.XMin() / w, r.YMin() / h, r.XMax() / w, r.YMax() / h};
    }

    std::shared_ptr<Texture2D> texture_;
    Engine::Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};

}  // namespace Engine
