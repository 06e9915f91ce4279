#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/MaskableGraphic.h"

namespace Engine {

// A texture drawn over the rectangle, showing the part of it that uvRect names (fractions of the texture).
class RawImage : public MaskableGraphic {
public:
    // Any texture, render textures too. Null once the texture has been destroyed; without one the rectangle is
    // drawn in the colour.
    Texture* GetTexture() const { return texture_.Get(); }
    void SetTexture(Texture* texture);
    Engine::Rect UvRect() const { return uvRect_; }  // = (0, 0, 1, 1)
    void SetUvRect(const Engine::Rect& value);

    // Sizes the rectangle to the shown part of the texture in pixels, with the anchors together.
    void SetNativeSize();

    Engine::Texture* mainTexture() const override { return GetTexture(); }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshIsStale() const override { return texture_.IsSet() && !texture_.Get(); }

private:
    Ref<Texture> texture_;
    Engine::Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
