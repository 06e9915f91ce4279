#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Decodes one UTF-8 character at text[i] and moves i past it; a malformed byte reads as U+FFFD and moves i by one.
char32_t DecodeUtf8At(std::string_view text, size_t& i);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view chars);

}  // namespace Engine
