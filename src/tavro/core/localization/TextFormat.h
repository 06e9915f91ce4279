#pragma once
#include <cstdint>
#include <string_view>

namespace Tavro {

// Format of the localization text tables.
enum class TextFormat : uint8_t {
    none = 0,
    JsonSingleRoot = 1,
    XmlSingleRoot = 2,
    Obsolete = 3,
    JsonSeveralRoot = 4,
    XmlSeveralRoot = 5,
};

// The file extension of a table in the format; empty for formats without a file of their own.
constexpr std::string_view FileExtension(TextFormat format) {
    switch (format) {
        case TextFormat::JsonSingleRoot:
        case TextFormat::JsonSeveralRoot:
            return ".json";
        case TextFormat::XmlSingleRoot:
        case TextFormat::XmlSeveralRoot:
            return ".xml";
        default:
            return {};
    }
}

}  // namespace Tavro
