#include "game/ui/NumberText.h"

#include <charconv>

namespace Games::Scripts::UI {

std::string NumberText(std::variant<float, int32_t> value) {
    char buf[64];
    const auto r = std::visit([&buf](auto v) { return std::to_chars(buf, buf + sizeof buf, v); }, value);
    return std::string(buf, r.ptr);
}

std::string ComposeText(std::string_view format, std::string_view text) {
    std::string out;
    size_t from = 0;
    for (size_t at = format.find("{0}"); at != std::string_view::npos; at = format.find("{0}", from)) {
        out.append(format, from, at - from);
        out += text;
        from = at + 3;
    }
    out.append(format, from, std::string_view::npos);
    return out;
}

}  // namespace Games::Scripts::UI
