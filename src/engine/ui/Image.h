#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/MaskableGraphic.h"

namespace Engine {

// A sprite (or a plain colour without one), drawn whole, nine-sliced, tiled or partly filled. Without a sprite
// every type draws the plain rectangle.
class Image : public MaskableGraphic, public ILayoutElement {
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
    void SetSprite(Engine::Sprite* sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // One of the origin enumerations of the fill method, as a number; clamped to 0 .. 3. The horizontal and
    // vertical methods have two origins and read 2 and 3 as their first (Left, Bottom).
    int32_t FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int32_t origin);
    // Clamped to 0 .. 1; NaN is ignored.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Radial fills grow clockwise (default) or counter-clockwise from their origin.
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    // Simple and filled images keep the sprite's aspect inside the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    // Sliced and tiled images draw the part inside the border.
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    // Scales the sprite's pixels per unit for sliced and tiled images; at least 0.01.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value);
    // The sprite's pixels per unit over the canvas's reference pixels per unit (its scaler's, else 100).
    float PixelsPerUnit() const;
    bool HasBorder() const;

    // Sizes the rectangle to the sprite's size in canvas units, with the anchors together.
    void SetNativeSize();

    // The material's "_MainTex" when it has one, else the sprite's texture.
    Engine::Texture* mainTexture() const override;

    // Minimum 0, preferred the sprite's size in canvas units (the border's for sliced and tiled), 0 without a
    // sprite; flexible -1.
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshIsStale() const override { return sprite_.IsSet() && !sprite_.Get(); }

private:
    float MultipliedPixelsPerUnit() const { return PixelsPerUnit() * pixelsPerUnitMultiplier_; }
    // The drawn rectangle as (xMin, yMin, xMax, yMax), fitted to the sprite's aspect when asked.
    Vector4 DrawingDimensions(const Engine::Sprite& sprite, bool shouldPreserveAspect);
    void GenerateSimple(VertexHelper& vh, const Engine::Sprite& sprite, bool shouldPreserveAspect);
    void GenerateSliced(VertexHelper& vh, const Engine::Sprite& sprite);
    void GenerateTiled(VertexHelper& vh, const Engine::Sprite& sprite);
    void GenerateFilled(VertexHelper& vh, const Engine::Sprite& sprite, bool shouldPreserveAspect);
    Vector4 AdjustedBorders(Vector4 border, const Engine::Rect& rect) const;

    Ref<Engine::Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int32_t fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace Engine
