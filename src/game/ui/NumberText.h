#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Games::Scripts::UI {

// The shortest text that reads back as value.
std::string NumberText(std::variant<float, int32_t> value);
// format with every "{0}" replaced by text.
std::string ComposeText(std::string_view format, std::string_view text);

}  // namespace Games::Scripts::UI
