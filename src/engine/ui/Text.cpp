#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

void Text::SetFontSize(int32_t size) { fontSize_ = std::max(size, 0); }
void Text::SetResizeTextMinSize(int32_t size) { resizeTextMinSize_ = std::max(size, 0); }
void Text::SetResizeTextMaxSize(int32_t size) { resizeTextMaxSize_ = std::max(size, 0); }

}  // namespace Engine
