#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace Engine {

// How the pixels are stored.
enum class TextureFormat : int32_t {
    Alpha8 = 1,  // alpha only; reads back as white with that alpha
    RGB24 = 3,   // no alpha; reads back opaque
    RGBA32 = 4,
    ARGB32 = 5,
};

// A CPU-side image. Pixels run row by row from the bottom-left corner. The renderer uploads them; nothing
// here draws.
class Texture2D : public Texture {
public:
    static constexpr int32_t kMaxSize = 16384;

    // Throws std::invalid_argument for a side outside 1 .. kMaxSize.
    Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    TextureFormat Format() const { return format_; }
    // 1 without a mip chain, else one level per halving of the larger side down to 1.
    int32_t MipmapCount() const;

    bool MipChain() const { return mipChain_; }
    // The stored bytes, row by row from the bottom-left, BytesPerPixel() per pixel: what a renderer uploads.
    std::span<const uint8_t> RawData() const { return data_; }
    size_t BytesPerPixel() const { return BytesPerPixel(format_); }

    std::vector<Color32> GetPixels32() const;
    // Throws std::invalid_argument unless there is exactly one colour per pixel. Channels the format does
    // not store are dropped.
    void SetPixels32(std::span<const Color32> colors);

    // Replaces the pixels with a PNG or JPEG image and takes its size; the format and the mip flag stay.
    // False, with the texture untouched, for anything else or an image larger than kMaxSize.
    bool LoadImage(std::span<const uint8_t> data);

    // Empty on failure.
    std::vector<uint8_t> EncodeToPNG() const;
    // quality is clamped to 1 .. 100. Alpha is dropped.
    std::vector<uint8_t> EncodeToJPG(int32_t quality = 75) const;

private:
    static size_t BytesPerPixel(TextureFormat format);
    static Color32 Unpack(const uint8_t* p, TextureFormat format);
    static void Pack(uint8_t* p, TextureFormat format, const Color32& c);
    Color32 Read(size_t pixel) const;
    void Write(size_t pixel, const Color32& c);
    size_t PixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
    // Top row first, with the given channels (3 or 4) per pixel, as the image encoders take it.
    std::vector<uint8_t> TopDown(int32_t channels) const;

    int32_t width_;
    int32_t height_;
    TextureFormat format_;
    bool mipChain_;
    std::vector<uint8_t> data_;
};

}  // namespace Engine
