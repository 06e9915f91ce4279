/*
 * Reads image files into textures and sprites and encodes textures back to bytes. TryLoadSprite
 * goes through TryLoad, which reads the bytes and hands them to Create for decoding. Both loaders
 * clear the caller's pointer before anything else, so a false result leaves it null and drops
 * whatever it held before.
 */
#include "tavro/core/Texture2DUtils.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "tavro/core/Utils.h"

namespace Tavro {
namespace {

// Anything but a folder counts as a file, so a file that is there but unreadable is reported, not skipped.
bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, which matters
    // because both loaders call this outside their try blocks.
    auto status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

std::unique_ptr<Engine::Texture2D> Texture2DUtils::Create(std::span<const uint8_t> data,
                                                          Engine::TextureFormat format) {
    // 2 by 2 is only a starting size; LoadImage brings the image's own dimensions.
    auto texture = std::make_unique<Engine::Texture2D>(2, 2, format, false);
    if (!texture->LoadImage(data)) return nullptr;
    texture->SetFilterMode(Engine::FilterMode::Trilinear);
    return texture;
}

bool Texture2DUtils::TryLoad(std::string_view path, std::unique_ptr<Engine::Texture2D>& texture,
                             Engine::TextureFormat format) {
    texture.reset();
    const std::filesystem::path file(path);
    if (!FileExists(file)) return false;
    try {
        auto bytes = Engine::Files::ReadAllBytes(file);
        // Both failures are thrown so that the catch below is the one place that clears the
        // texture and logs.
        if (!bytes) throw std::runtime_error("Can't read the file " + file.string());
        texture = Create(*bytes, format);
        if (!texture) throw std::runtime_error("Not a PNG or JPEG image: " + file.string());
        return true;
    } catch (...) {
        texture.reset();
        Utils::LogException(std::current_exception(), "Read texture");
        return false;
    }
}

bool Texture2DUtils::TryLoadSprite(std::string_view path, std::unique_ptr<Engine::Sprite>& sprite) {
    sprite.reset();
    const std::filesystem::path file(path);
    // TryLoad returns false for an absent file and a bad one alike; testing here first keeps an
    // absent file from being reported and removed.
    if (!FileExists(file)) return false;

    std::unique_ptr<Engine::Texture2D> texture;
    if (TryLoad(path, texture)) {
        // The size is read before the move below empties texture.
        const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()),
                                 static_cast<float>(texture->Height()));
        sprite = Engine::Sprite::Create(std::move(texture), whole, Engine::Vector2(0.5f, 0.5f));
        return true;
    }

    Engine::Log::Error("Can't read content at " + std::string(path));
    try {
        std::filesystem::remove(file);
    } catch (...) {
        Utils::LogException(std::current_exception(), "Delete corrupted cache");
    }
    return false;
}

std::vector<uint8_t> Texture2DUtils::EncodeToPNG(const Engine::Texture2D& texture) { return texture.EncodeToPNG(); }

std::vector<uint8_t> Texture2DUtils::EncodeToJPG(const Engine::Texture2D& texture) { return texture.EncodeToJPG(); }

}  // namespace Tavro
