/*
 * Draws one quad over the pixel-adjusted rectangle, textured or in plain colour; the setters only
 * mark what must be rebuilt.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

void RawImage::SetTexture(Texture* texture) {
    // Get() is null for a destroyed texture, so a new one at the same address is still taken.
    if (texture_.Raw() == texture && texture_.Get() == texture) return;
    texture_ = texture;
    SetAllDirty();
}

void RawImage::SetUvRect(const Engine::Rect& value) {
    if (uvRect_ == value) return;
    uvRect_ = value;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    const Texture* texture = GetTexture();
    if (!texture) return;
    RectTransform* rt = rectTransform();
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({static_cast<float>(texture->Width()) * uvRect_.width,
                      static_cast<float>(texture->Height()) * uvRect_.height});
    SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    // Dropping a destroyed texture makes MeshIsStale() false again.
    if (!GetTexture()) texture_.Reset();
    const Engine::Rect r = GetPixelAdjustedRect();
    vh.AddQuad(r.Min(), r.Max(), GetColor(), uvRect_.Min(), uvRect_.Max());
}

}  // namespace Engine
