#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace Engine {
class RenderTexture;
class Texture2D;
}

namespace Engine::GL {

struct GpuTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;   // render textures
    GLuint depthBuffer = 0;   // render textures with depth bits
    std::shared_ptr<ObjectLife> life;
    uint32_t version = 0;
    bool mipmaps = false;
    GLint baseLevel = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
};

// GPU copies of textures: images uploaded again when their content version moves on, render textures as
// framebuffers with a colour texture (and a depth renderbuffer) that materials and the interface sample.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The texture to sample; the white texture for null or a texture of no known kind.
    GLuint Sample(const Texture* texture);
    // The framebuffer that draws into target.
    GLuint Framebuffer(const RenderTexture& target);
    void Release(const Texture* texture);
    void CollectDead();
    void Clear();
    size_t Size() const { return entries_.size(); }
    // True once after the cache bound a texture of its own on the active unit.
    bool TakeTouched() { return std::exchange(touched_, false); }

private:
    GpuTexture& Entry(const Texture& texture);
    void Upload(const Texture2D& image, GpuTexture& entry);
    void MakeTarget(const RenderTexture& target, GpuTexture& entry);
    static void ApplySampling(const Texture& texture, GpuTexture& entry);
    GLuint White();

    std::unordered_map<const Texture*, GpuTexture> entries_;
    GLuint white_ = 0;
    bool touched_ = false;
};

}  // namespace Engine::GL
