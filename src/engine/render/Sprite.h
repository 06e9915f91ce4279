#pragma once
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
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

    // Null once the texture has been destroyed.
    Texture2D* Texture() const { return Engine::IsAlive(texture_.get()) ? texture_.get() : nullptr; }
    const Engine::Rect& GetRect() const { return rect_; }
    const Vector2& Pivot() const { return pivot_; }

private:
    Sprite(std::shared_ptr<Texture2D> texture, const Engine::Rect& rect, const Vector2& pivot)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

    std::shared_ptr<Texture2D> texture_;
    Engine::Rect rect_;
    Vector2 pivot_;
};

}  // namespace Engine
