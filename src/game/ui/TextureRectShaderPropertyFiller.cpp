#include "game/ui/TextureRectShaderPropertyFiller.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Game::Scripts::UI {
namespace {

// PENDING(SpriteAtlas): sprites carry no packing flag yet; one cut from a larger texture stands for a packed one.
bool IsPacked(const Engine::Sprite& sprite) {
    const auto* texture = sprite.Texture();
    if (!texture) return false;
    const auto& rect = sprite.GetRect();
    return rect.width < static_cast<float>(texture->Width()) || rect.height < static_cast<float>(texture->Height());
}

bool Same(const Engine::Vector4& a, const Engine::Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

void TextureRectShaderPropertyFiller::Awake() {
    if (!m_target.IsSet()) m_target = GetComponent<Engine::Image>();
}

void TextureRectShaderPropertyFiller::LateUpdate() {
    auto* image = m_target.Get();
    if (!image) return;
    auto* material = image->GetMaterial();
    if (!material) return;  // the default material has no such property
    // PENDING(OverrideSprite): images have no override sprite yet; the sprite in use is their own.
    const auto* sprite = image->GetSprite();
    Engine::Vector4 value = c_defaultRect;
    if (sprite && IsPacked(*sprite)) {
        const auto& rect = sprite->GetRect();
        value = {rect.x, rect.y, rect.width, rect.height};
    }
    if (material->HasProperty(c_textureRectPropName) && Same(material->GetVector(c_textureRectPropName), value)) return;
    material->SetVector(c_textureRectPropName, value);
}

}  // namespace Game::Scripts::UI
