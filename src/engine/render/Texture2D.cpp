/*
 * Stores an image as tightly packed pixels in one byte buffer, with the bottom row first, and
 * converts it to and from Color32, PNG and JPEG. Pack and Unpack hold the channel layout of each
 * format, and the pixel access, loading and encoding paths go through them. Loading and encoding
 * flip the rows, because image files run top down. Replacing the pixels also raises the content
 * version, which tells a renderer to upload them again.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

// LoadImage accepts only data that starts with one of these two signatures, although stb_image can
// decode other formats too.
constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<uint8_t, 3> kJpegSignature{0xff, 0xd8, 0xff};

template <size_t N>
bool StartsWith(std::span<const uint8_t> data, const std::array<uint8_t, N>& prefix) {
    // The size test comes first, so input shorter than the signature is never read past its end.
    return data.size() >= N && std::equal(prefix.begin(), prefix.end(), data.begin());
}

void CheckSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
        throw std::invalid_argument("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(Texture2D::kMaxSize));
}

// Output callback for the stb writers, which may call it several times per image. The context is
// the encoder's output vector, and each chunk goes at its end.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Pixels decoded by stb must be released with its own free function, so the unique_ptr in
// LoadImage uses this deleter.
struct StbiFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mipChain_(mipChain) {
    // Must run before the resize, since a negative side would turn into a huge unsigned size.
    CheckSize(width, height);
    data_.resize(PixelCount() * BytesPerPixel(format));  // BytesPerPixel rejects unknown formats
}

int32_t Texture2D::MipmapCount() const {
    if (!mipChain_) return 1;
    // Counts the halvings of the longer side down to 1: 256x64 gives bit_width(256) = 9 levels,
    // and 300 gives 9 as well.
    return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(std::max(width_, height_))));
}

size_t Texture2D::BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return 1;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32: return 4;
    }
    throw std::invalid_argument("Unknown texture format " + std::to_string(static_cast<int32_t>(format)));
}

// The index counts along rows from the bottom-left pixel and must be below PixelCount(), as it is
// not checked here.
Color32 Texture2D::Read(size_t pixel) const {
    return Unpack(data_.data() + pixel * BytesPerPixel(format_), format_);
}

// Channels the format lacks are filled in: Alpha8 reads as white with its alpha, RGB24 as fully
// opaque.
Color32 Texture2D::Unpack(const uint8_t* p, TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return {255, 255, 255, p[0]};
        case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
        case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
        case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
    }
    return {};
}

void Texture2D::Write(size_t pixel, const Color32& c) {
    Pack(data_.data() + pixel * BytesPerPixel(format_), format_, c);
}

// Channels the format lacks are dropped, so a colour with alpha 128 written to RGB24 reads back
// with alpha 255.
void Texture2D::Pack(uint8_t* p, TextureFormat format, const Color32& c) {
    switch (format) {
        case TextureFormat::Alpha8: p[0] = c.a; break;
        case TextureFormat::RGB24: p[0] = c.r; p[1] = c.g; p[2] = c.b; break;
        case TextureFormat::RGBA32: p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; break;
        case TextureFormat::ARGB32: p[0] = c.a; p[1] = c.r; p[2] = c.g; p[3] = c.b; break;
    }
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> colors(PixelCount());
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = Read(i);
    return colors;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    // Checked before the first write, so a wrong count throws with the old pixels intact.
    if (colors.size() != PixelCount())
        throw std::invalid_argument("SetPixels32 needs " + std::to_string(PixelCount()) + " colours, got " +
                                    std::to_string(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i) Write(i, colors[i]);
    // Once per call, after the last write, so a whole batch counts as one change.
    ContentChanged();
}

// Decodes into local buffers and touches the members only at the end, so a false return leaves the
// old image in place. The texture takes the image's size but keeps its own format.
bool Texture2D::LoadImage(std::span<const uint8_t> data) {
    if (!StartsWith(data, kPngSignature) && !StartsWith(data, kJpegSignature)) return false;
    // stb takes the length as an int, so larger data is refused before the cast could change its
    // value.
    if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const int length = static_cast<int>(data.size());

    // The header alone tells the size, so an oversized image is refused before anything is allocated for it.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data.data(), length, &w, &h, &channels)) return false;
    if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) return false;

    // The final 4 asks for RGBA whatever the file holds, which is why the copy below steps four
    // bytes per source pixel. The channels variable receives the file's own count and is not used
    // afterwards.
    std::unique_ptr<stbi_uc, StbiFree> rgba(stbi_load_from_memory(data.data(), length, &w, &h, &channels, 4));
    // The decoder writes w and h again, so the limits are tested once more before they size the
    // buffer.
    if (!rgba || w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) return false;

    const auto rowPixels = static_cast<size_t>(w);
    const auto rows = static_cast<size_t>(h);
    const size_t bytesPerPixel = BytesPerPixel(format_);
    std::vector<uint8_t> pixels(rowPixels * rows * bytesPerPixel);
    uint8_t* dst = pixels.data();
    for (size_t row = 0; row < rows; ++row) {
        // Image rows run top down, ours bottom up.
        const stbi_uc* src = rgba.get() + (rows - 1 - row) * rowPixels * 4;
        for (size_t x = 0; x < rowPixels; ++x, src += 4, dst += bytesPerPixel)
            Pack(dst, format_, Color32(src[0], src[1], src[2], src[3]));
    }
    // Size and pixels change together, since Read and Write rely on the buffer matching width,
    // height and format.
    width_ = w;
    height_ = h;
    data_ = std::move(pixels);
    ContentChanged();
    return true;
}

// Builds the top-down rows the encoders expect. Pass 3 or 4 channels, because three bytes are
// written for each pixel regardless.
std::vector<uint8_t> Texture2D::TopDown(int32_t channels) const {
    const auto rowPixels = static_cast<size_t>(width_);
    const auto rows = static_cast<size_t>(height_);
    const auto n = static_cast<size_t>(channels);
    std::vector<uint8_t> out(PixelCount() * n);
    uint8_t* dst = out.data();
    for (size_t row = 0; row < rows; ++row) {
        for (size_t x = 0; x < rowPixels; ++x, dst += n) {
            // With 4 rows, output row 0 reads from pixel 3 * width, the start of the top row.
            Color32 c = Read((rows - 1 - row) * rowPixels + x);
            dst[0] = c.r;
            dst[1] = c.g;
            dst[2] = c.b;
            if (n == 4) dst[3] = c.a;
        }
    }
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // Alpha8 also takes four channels, so its alpha survives, over white.
    const int32_t channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    const std::vector<uint8_t> pixels = TopDown(channels);
    std::vector<uint8_t> out;
    // The last argument is the row stride in bytes, 15 for a 5-pixel RGB row. On failure an empty
    // vector is returned instead of any partial output.
    if (!stbi_write_png_to_func(Append, &out, width_, height_, channels, pixels.data(), width_ * channels))
        return {};
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int32_t quality) const {
    // The encoder reads 0 as its own default of 90, so the clamp comes first.
    quality = std::clamp(quality, 1, 100);
    // JPEG carries no alpha, so three channels are passed and an Alpha8 texture comes out plain
    // white.
    const std::vector<uint8_t> pixels = TopDown(3);
    std::vector<uint8_t> out;
    if (!stbi_write_jpg_to_func(Append, &out, width_, height_, 3, pixels.data(), quality)) return {};
    return out;
}

}  // namespace Engine
