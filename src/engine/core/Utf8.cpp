/*
 * Converts between UTF-8 bytes and code points. Malformed input never stops decoding: each bad
 * byte becomes U+FFFD and the scan resumes at the next byte.
 */
#include "engine/core/Utf8.h"

namespace Engine {

// Needs i < text.size(), and moves i by at least one byte, which guarantees that the loop in
// DecodeUtf8 ends.
char32_t DecodeUtf8At(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return lead;
    }
    // A stray continuation byte or a sequence cut off by the end. Only one byte is skipped, so a
    // final E2 82 yields two U+FFFD.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC it leaves 2, then 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (size_t k = 1; k <= static_cast<size_t>(extra); ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) out.push_back(DecodeUtf8At(text, i));
    return out;
}

std::string EncodeUtf8(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace Engine
