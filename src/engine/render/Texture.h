#pragma once
#include <cstdint>

#include "engine/core/Object.h"

namespace Engine {

enum class FilterMode : int32_t {
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};

enum class TextureWrapMode : int32_t {
    Repeat = 0,
    Clamp = 1,
};

// Anything a material or a raw image can sample: a CPU-side image or a render target.
class Texture : public Object {
public:
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    FilterMode GetFilterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    // Changes whenever the pixels change, so a renderer knows to upload them again.
    uint32_t ContentVersion() const { return version_; }

protected:
    void ContentChanged() { ++version_; }

private:
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    uint32_t version_ = 1;
};

}  // namespace Engine
