/*
 * Maps engine textures to OpenGL objects, creating them when first asked for and remembering the
 * state last sent for each. Sample() returns a texture name for drawing and Framebuffer() a name
 * to draw into; both find their record through Entry(), then go to Upload() for image data or
 * MakeTarget() for a render target. The records hold content version, filter, wrap and base level,
 * so an unchanged texture costs comparisons and no GL calls. Paths that bind a texture raise
 * touched_, because they replace what the active unit had bound. Creation and deletion both need
 * the GL context current.
 */
#include "engine/render/gl/GLTextureCache.h"

#include <algorithm>

#include "engine/core/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLEntries.h"

namespace Engine::GL {
namespace {

// Zeroing the names makes a second call on the same record do nothing. The other fields keep their
// old values, so a record that will be reused must also be reset, as Entry() does.
void Free(GpuTexture& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depthBuffer) glDeleteRenderbuffers(1, &t.depthBuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t.framebuffer = t.depthBuffer = t.texture = 0;
}

}  // namespace

TextureCache::~TextureCache() { Clear(); }

GLuint TextureCache::White() {
    if (white_ == 0) {
        touched_ = true;
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps; with the single level here the texture
        // would be incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Records are keyed by address, and an address can be reused by a later texture. A differing
// Life() reveals that: the old GL objects are freed and the record starts blank, so the callers
// see zero names and build anew.
GpuTexture& TextureCache::Entry(const Texture& texture) {
    auto [it, added] = entries_.try_emplace(&texture);
    GpuTexture& entry = it->second;
    if (!added && entry.life != texture.Life()) {
        Free(entry);
        entry = GpuTexture{};
    }
    entry.life = texture.Life();
    return entry;
}

// Returns a name without promising that it is bound, since the unchanged path makes no bind. Null,
// dead or unrecognised textures give the white pixel, so there is a name to bind in those cases
// too.
GLuint TextureCache::Sample(const Texture* texture) {
    if (!texture || !texture->IsAlive()) return White();
    if (const auto* image = dynamic_cast<const Texture2D*>(texture)) {
        GpuTexture& entry = Entry(*image);
        // Upload() applies the sampling settings itself, so the cheaper branch is needed only when
        // the pixels are current but filter or wrap changed.
        if (entry.texture == 0 || entry.version != image->ContentVersion()) Upload(*image, entry);
        else if (entry.filter != image->GetFilterMode() || entry.wrap != image->WrapMode()) {
            touched_ = true;
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            ApplySampling(*image, entry);
        }
        // The quality's mipmap limit skips the largest levels, keeping at least the smallest.
        const GLint base =
            entry.mipmaps ? std::min(QualitySettings::GlobalTextureMipmapLimit(), image->MipmapCount() - 1) : 0;
        // With 4 levels, a limit of 2 gives base 2, while a limit of 5 is held to 3, the last
        // level. Upload() resets the base to 0, so this comparison also restores the limit after
        // new pixels arrive.
        if (entry.baseLevel != base) {
            touched_ = true;
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
            entry.baseLevel = base;
        }
        return entry.texture;
    }
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        GpuTexture& entry = Entry(*target);
        if (entry.framebuffer == 0) MakeTarget(*target, entry);
        if (entry.filter != target->GetFilterMode() || entry.wrap != target->WrapMode()) {
            touched_ = true;
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            ApplySampling(*target, entry);
        }
        return entry.texture;
    }
    return White();
}

GLuint TextureCache::Framebuffer(const RenderTexture& target) {
    GpuTexture& entry = Entry(target);
    if (entry.framebuffer == 0) MakeTarget(target, entry);
    return entry.framebuffer;
}

void TextureCache::Upload(const Texture2D& image, GpuTexture& entry) {
    touched_ = true;
    if (entry.texture == 0) glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // Rows are tightly packed. An RGB24 row 3 pixels wide takes 9 bytes, but the default alignment
    // of 4 would make GL step 12 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint internal = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    switch (image.Format()) {
        case TextureFormat::Alpha8:
            internal = GL_R8;
            format = GL_RED;
            // The single stored channel is read as alpha, with red, green and blue fixed at one.
            swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE;
            swizzle[3] = GL_RED;
            break;
        case TextureFormat::RGB24:
            internal = GL_RGB8;
            format = GL_RGB;
            break;
        case TextureFormat::RGBA32: break;
        case TextureFormat::ARGB32:  // bytes a, r, g, b
            // Bytes 255, 10, 20, 30 land in the R, G, B, A channels unchanged; the swizzle then
            // reads red 10, green 20, blue 30 and alpha 255.
            swizzle[0] = GL_GREEN;
            swizzle[1] = GL_BLUE;
            swizzle[2] = GL_ALPHA;
            swizzle[3] = GL_RED;
            break;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, image.Width(), image.Height(), 0, format, GL_UNSIGNED_BYTE,
                 image.RawData().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    entry.mipmaps = image.MipChain() && (image.Width() > 1 || image.Height() > 1);
    // The chain is generated from the base level, so from the new full-size image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    entry.baseLevel = 0;
    if (entry.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Without a chain, the maximum must be 0 so that GL treats the lone level as complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, entry.mipmaps ? 1000 : 0);
    entry.version = image.ContentVersion();
    ApplySampling(image, entry);
}

void TextureCache::MakeTarget(const RenderTexture& target, GpuTexture& entry) {
    touched_ = true;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    entry.mipmaps = false;
    ApplySampling(target, entry);

    GLint previous = 0;
    // Sample() can arrive here while another framebuffer is bound for drawing, so the binding is
    // saved and put back after the clear.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
    if (target.DepthBits() > 0) {
        glGenRenderbuffers(1, &entry.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, entry.depthBuffer);
        // Depth requests above 16 bits, 32 included, get 24; 1 to 16 get 16.
        glRenderbufferStorage(GL_RENDERBUFFER, target.DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              target.Width(), target.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depthBuffer);
    }
    // A target sampled before anything drew into it reads black; the clear keeps the state it found.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean depthMask = GL_TRUE;
    GLfloat clearColor[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    // Scissor and write masks also limit glClear, so leftovers from earlier drawing could leave
    // parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | (entry.depthBuffer ? GL_DEPTH_BUFFER_BIT : 0));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    entry.version = target.ContentVersion();
}

// Acts on whichever texture is bound, so callers bind entry.texture first. entry.mipmaps must
// already be set, because it decides whether the minifying filter may use mip levels. Wrap modes
// other than Clamp become repeat.
void TextureCache::ApplySampling(const Texture& texture, GpuTexture& entry) {
    GLint mag = GL_LINEAR;
    GLint min = GL_LINEAR;
    switch (texture.GetFilterMode()) {
        case FilterMode::Point:
            mag = GL_NEAREST;
            min = entry.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            break;
        case FilterMode::Bilinear: min = entry.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case FilterMode::Trilinear: min = entry.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
    }
    const GLint wrap = texture.WrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.filter = texture.GetFilterMode();
    entry.wrap = texture.WrapMode();
}

void TextureCache::Release(const Texture* texture) { EraseEntry(entries_, texture, [](auto& entry) { Free(entry); }); }

void TextureCache::CollectDead() { EraseDeadEntries(entries_, [](auto& entry) { Free(entry); }); }

// Zeroing white_ lets White() create the pixel again later, and keeps the destructor's call from
// deleting it twice.
void TextureCache::Clear() {
    EraseAllEntries(entries_, [](auto& entry) { Free(entry); });
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace Engine::GL
