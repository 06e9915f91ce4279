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

}  // namespace Game::Scripts::Utils
