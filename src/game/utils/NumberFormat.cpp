/*
 * Fills a number into a text template by copying the text around each "{0...}" placeholder and
 * replacing the placeholder itself. Both FormatNumber overloads go through Compose, which handles
 * fixed decimals itself and calls back into the overload for the text of a bare "{0}". Decimals
 * decides whether the part after the colon is a format that can be rendered.
 */
#include "game/utils/NumberFormat.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace Game::Scripts::Utils {
namespace {

// Decimals of a "0", "0.00" or "F2" format; nullopt for a format this helper does not read.
std::optional<int> Decimals(std::string_view format) {
    if (format.size() >= 1 && (format[0] == 'F' || format[0] == 'f')) {
        if (format.size() == 1) return 2;
        int n = 0;
        auto r = std::from_chars(format.data() + 1, format.data() + format.size(), n);
        // The whole rest must be a number from 0 to 20, so "F2x" and "F21" are both refused.
        if (r.ec != std::errc() || r.ptr != format.data() + format.size() || n < 0 || n > 20) return std::nullopt;
        return n;
    }
    size_t dot = format.find('.');
    std::string_view whole = format.substr(0, dot);
    // Only zeros may stand before the dot, and at least one: "#.0" and ".00" are refused. Extra
    // zeros are accepted but do not pad, so "000" acts like "0".
    if (whole.empty() || whole.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    if (dot == std::string_view::npos) return 0;
    std::string_view fraction = format.substr(dot + 1);
    if (fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    return static_cast<int>(fraction.size());
}

// For "{0:0.00} ms" and 16.667, inner is ":0.00", Decimals gives 2, and the result is "16.67 ms".
// The loop goes on after the closing brace, so a template may hold several placeholders.
template <class Plain>
std::string Compose(std::string_view format, double value, Plain plain) {
    std::string out;
    size_t from = 0;
    while (true) {
        size_t at = format.find("{0", from);
        // A missing "{0" is passed on as npos, so the one check below ends the loop for both a
        // missing and an unclosed placeholder. The rest of the text is then copied unchanged after
        // the loop.
        size_t close = at == std::string_view::npos ? at : format.find('}', at);
        if (close == std::string_view::npos) break;
        std::string_view inner = format.substr(at + 2, close - at - 2);
        out.append(format.substr(from, at - from));
        if (inner.empty()) {
            out += plain();
        } else if (inner[0] == ':' && Decimals(inner.substr(1))) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", *Decimals(inner.substr(1)), value);
            out += buf;
        } else {
            out.append(format.substr(at, close + 1 - at));  // not a placeholder this helper knows
        }
        from = close + 1;
    }
    out.append(format.substr(from));
    return out;
}

}  // namespace

std::string FormatNumber(std::string_view format, double value) {
    return Compose(format, value, [value] { return GeneralFloatText(static_cast<float>(value)); });
}

std::string GeneralFloatText(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

std::string FormatNumber(std::string_view format, int32_t value) {
    // A double holds every int32_t exactly, so the fixed-decimal path loses nothing.
    return Compose(format, static_cast<double>(value), [value] { return std::to_string(value); });
}

}  // namespace Game::Scripts::Utils
