#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

void Image::SetFillOrigin(int32_t origin) { fillOrigin_ = std::clamp(origin, 0, 3); }

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace Engine
