#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Tavro {

// Images kept as PNG or JPEG files. Main thread only.
class Texture2DUtils {
public:
    // A texture of format without mipmaps, with trilinear filtering, sized to the decoded image; null when
    // data is not a PNG or JPEG image.
    static std::unique_ptr<Engine::Texture2D> Create(std::span<const uint8_t> data, Engine::TextureFormat format);

    // False and no texture when there is no file at path. A file that cannot be read or decoded is logged
    // ("Read texture") and also gives false and no texture.
    static bool TryLoad(std::string_view path, std::unique_ptr<Engine::Texture2D>& texture,
                        Engine::TextureFormat format = Engine::TextureFormat::RGBA32);

    // A sprite over the whole loaded texture, pivot at its centre. A file that cannot be loaded is reported
    // and deleted.
    static bool TryLoadSprite(std::string_view path, std::unique_ptr<Engine::Sprite>& sprite);

    static std::vector<uint8_t> EncodeToPNG(const Engine::Texture2D& texture);
    static std::vector<uint8_t> EncodeToJPG(const Engine::Texture2D& texture);
};

}  // namespace Tavro
