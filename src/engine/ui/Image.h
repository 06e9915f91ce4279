#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A sprite (or a plain colour without one), drawn whole, nine-sliced, tiled or partly filled.
class Image : public Graphic {
public:
    enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins by method.
    enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
    enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
    enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // Null once the sprite has been destroyed.
    Engine::Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Engine::Sprite* sprite) { sprite_ = sprite; }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // One of the origin enumerations of the fill method, as a number; clamped to 0 .. 3.
    int32_t FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int32_t origin);
    // Clamped to 0 .. 1; NaN is ignored.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

private:
    Ref<Engine::Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int32_t fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace Engine
