/*
 * Turns a number into text and inserts text into a format, keeping no state.
 */
#include "game/ui/NumberText.h"

#include <string>

#include "game/utils/NumberFormat.h"

namespace Games::Scripts::UI {

std::string NumberText(std::variant<float, int32_t> value) {
    if (const auto* f = std::get_if<float>(&value)) return Game::Scripts::Utils::GeneralFloatText(*f);
    return std::to_string(std::get<int32_t>(value));
}

std::string ComposeText(std::string_view format, std::string_view text) {
    std::string out;
    size_t from = 0;
    for (size_t at = format.find("{0}"); at != std::string_view::npos; at = format.find("{0}", from)) {
        out.append(format, from, at - from);
        out += text;
        // The search goes on in format behind the placeholder, so a "{0}" inside text is not
        // expanded: "{0}/{0}" with "5" gives "5/5".
        from = at + 3;
    }
    out.append(format, from, std::string_view::npos);
    return out;
}

}  // namespace Games::Scripts::UI
