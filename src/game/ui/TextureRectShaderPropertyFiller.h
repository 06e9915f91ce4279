#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::UI {

// Tells the material of the image on its object where the image's sprite lies in its atlas: "_TextureRect"
// holds (x, y, width, height) in texels, or (0, 0, 1, 1) for a sprite outside an atlas. Written after every
// frame when it differs.
class TextureRectShaderPropertyFiller : public Engine::Behaviour {
public:
    static constexpr const char* c_textureRectPropName = "_TextureRect";
    // PENDING(ShaderPropertyIds): a shader property id looked up once; materials take property names.
    static constexpr Engine::Vector4 c_defaultRect{0.0f, 0.0f, 1.0f, 1.0f};

    Engine::Ref<Engine::Image> m_target;  // the image on the same object, filled in when unset

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Game::Scripts::UI
