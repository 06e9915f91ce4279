#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Rectangle properties a layout component controls, as flags.
enum class DrivenTransformProperties : int32_t {
    None = 0,
    SizeDeltaX = 1 << 0,
    SizeDeltaY = 1 << 1,
};

// The record of which rectangle properties a component drives; an editor shows them as read-only. It has no
// effect at run time; a rectangle added again has its properties merged.
class DrivenRectTransformTracker {
public:
    void Add(const Object* /*driver*/, RectTransform* rect, DrivenTransformProperties properties) {
        for (auto& e : entries_)
            if (e.rect.Get() == rect) {
                e.properties = static_cast<DrivenTransformProperties>(static_cast<int32_t>(e.properties) |
                                                                      static_cast<int32_t>(properties));
                return;
            }
        entries_.push_back({Ref<RectTransform>(rect), properties});
    }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<RectTransform> rect;
        DrivenTransformProperties properties;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine
