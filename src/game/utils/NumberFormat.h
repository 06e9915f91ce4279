#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Game::Scripts::Utils {

// Composite formats with one argument, as the HUD's editor fields write them: "{0}", "{0:0}", "{0:0.00} ms",
// "{0:F1}%". A custom "0.0..." or "F<n>" format gives that many decimals; text around the placeholder is kept.
// Invariant culture.
std::string FormatNumber(std::string_view format, double value);
std::string FormatNumber(std::string_view format, int32_t value);
// A float in the general form: at most seven significant digits, no trailing zeros (1.79f -> "1.79", also
// when the sum that made it reads 1.7900002 to the last bit).
std::string GeneralFloatText(float value);

}  // namespace Game::Scripts::Utils
