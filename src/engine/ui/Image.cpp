/*
 * Builds the mesh of an image that shows a sprite whole, in nine slices, tiled or partly filled.
 * OnPopulateMesh picks a generator by type; each one takes the pixel-adjusted rectangle and the
 * sprite's texture boxes and adds quads to the vertex helper. Boxes are passed as a Vector4
 * holding the minimum corner in x, y and the maximum corner in z, w. Sprite pixels become canvas
 * units through the pixels-per-unit ratio, which the preferred and native sizes use too. The
 * setters only store a value and mark the graphic dirty.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Texture* Image::mainTexture() const {
    // A texture supplied by the base class takes precedence over the sprite's; with neither, the
    // result is null.
    if (Texture* texture = Graphic::mainTexture()) return texture;
    const Engine::Sprite* sprite = GetSprite();
    return sprite ? sprite->Texture() : nullptr;
}

namespace {
constexpr float kDefaultReferencePixelsPerUnit = 100.0f;
// A tiled image with more tiles than this grows its tiles to stay within it.
constexpr double kMaxTileVertices = 65000.0;

// Maps a point of the unit square into a box. Using the same point for the position box and the
// texture box keeps the picture in place when only part of it is drawn.
Vector2 Lerp2(const Vector4& box, const Vector2& n) {
    return {Mathf::LerpUnclamped(box.x, box.z, n.x), Mathf::LerpUnclamped(box.y, box.w, n.y)};
}

// The unit direction of an angle that is a multiple of 90 degrees.
Vector2 AxisDirection(int32_t degrees) {
    // Callers pass angles below 0 and above 360, so they are wrapped first: -90 becomes 270, which
    // the default case handles.
    switch (Mathf::Repeat(degrees, 360)) {
        case 0: return {1.0f, 0.0f};
        case 90: return {0.0f, 1.0f};
        case 180: return {-1.0f, 0.0f};
        default: return {0.0f, -1.0f};
    }
}

// How far the unit square reaches from c along an axis direction.
float Reach(const Vector2& c, const Vector2& d) {
    // From c = (0.5, 0) this gives 0.5 to the right, 1 upwards and 0 downwards.
    if (d.x > 0.0f) return 1.0f - c.x;
    if (d.x < 0.0f) return c.x;
    if (d.y > 0.0f) return 1.0f - c.y;
    return c.y;
}

// A radial fill in the unit square: from the centre c, starting along startDegrees and turning by stepDegrees
// (+90 counter-clockwise, -90 clockwise) per quarter, over `quarters` quarters, fill of the way round. Each
// quarter is the rectangle between c and the square's edges along its two directions; its filled part is the
// sector from its first direction by fill x 90 degrees, measured in the quarter's own unit coordinates.
// Emits one quad (in the unit square) per quarter that has any fill.
template <class Emit>
void RadialFill(const Vector2& c, int32_t startDegrees, int32_t stepDegrees, int32_t quarters, float fill,
                Emit&& emit) {
    for (int32_t k = 0; k < quarters; ++k) {
        // Each quarter takes its part of the total in turn: a fill of 0.6 over 4 quarters is 2.4,
        // so the parts are 1, 1, 0.4 and 0.
        const float part = Mathf::Clamp01(fill * static_cast<float>(quarters) - static_cast<float>(k));
        if (part < 0.001f) continue;
        const Vector2 da = AxisDirection(startDegrees + k * stepDegrees);
        // The end direction of one quarter is the start direction of the next, so neighbouring
        // quarters share an edge.
        const Vector2 db = AxisDirection(startDegrees + (k + 1) * stepDegrees);
        const Vector2 a = da * Reach(c, da);
        const Vector2 b = db * Reach(c, db);
        // Converts the quarter's own coordinates to the unit square: (0, 0) is the centre c, s
        // runs along the first direction and t along the second.
        auto at = [&](float s, float t) { return c + a * s + b * t; };
        std::array<Vector2, 4> q;
        // A nearly full quarter is drawn as a rectangle, which avoids the tangent close to 90
        // degrees, where it grows without bound.
        if (part > 0.999f) {
            q = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
        } else {
            // Up to 45 degrees the edge of the sector leaves through the side s = 1, at height
            // tangent, and the shape is a triangle. Beyond that it leaves through t = 1, at s = 1
            // / tangent: a part of 0.75 is 67.5 degrees, tangent 2.41, so s is 0.41.
            const float tangent = std::tan(part * 90.0f * Mathf::Deg2Rad);
            // A triangle is a quad whose last corner repeats the first.
            if (tangent <= 1.0f) q = {at(0, 0), at(1, 0), at(1, tangent), at(0, 0)};
            else q = {at(0, 0), at(1, 0), at(1, 1), at(1.0f / tangent, 1)};
        }
        emit(q);
    }
}

void AddQuad(VertexHelper& vh, const std::array<Vector2, 4>& n, const Vector4& box, const Vector4& uvBox,
             const Color32& color) {
    // Clockwise, like every other quad.
    float twiceArea = 0.0f;
    // The shoelace sum is positive for counter-clockwise corners; the unit square taken from (0,
    // 0) to (1, 0) and on gives 2. Such a quad is reversed below while keeping its first corner,
    // so fills turning either way face the same side.
    for (size_t i = 0; i < 4; ++i) twiceArea += n[i].x * n[(i + 1) % 4].y - n[(i + 1) % 4].x * n[i].y;
    std::array<Vector2, 4> order = n;
    if (twiceArea > 0.0f) order = {n[0], n[3], n[2], n[1]};
    UIVertex quad[4];
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 p = Lerp2(box, order[i]);
        quad[i] = {{p.x, p.y, 0.0f}, color, Lerp2(uvBox, order[i])};
    }
    vh.AddUIVertexQuad(quad);
}
}  // namespace

void Image::SetSprite(Engine::Sprite* sprite) {
    // Both the stored pointer and the live one must match. A reference to a destroyed sprite
    // therefore counts as a change, even if null or a new sprite at the same address is assigned.
    if (sprite_.Raw() == sprite && sprite_.Get() == sprite) return;
    sprite_ = sprite;
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    // The type affects the preferred size as well as the mesh, so marking only the vertices would
    // not be enough.
    SetAllDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (fillMethod_ == method) return;
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int32_t origin) {
    // The origin indexes the four-entry corner and edge tables in GenerateFilled, so it must stay
    // within 0 to 3.
    fillOrigin_ = std::clamp(origin, 0, 3);
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // A NaN fails every comparison, so clamping could not be relied on to remove it and it would
    // end up in the vertices. The old amount is kept instead.
    if (std::isnan(amount)) return;
    fillAmount_ = Mathf::Clamp01(amount);
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    fillClockwise_ = value;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    fillCenter_ = value;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    if (std::isnan(value)) return;
    pixelsPerUnitMultiplier_ = std::max(0.01f, value);
    SetAllDirty();
}

// The number of sprite pixels per canvas unit: a sprite at 200 against a reference of 100 gives 2,
// so 64 pixels span 32 units.
float Image::PixelsPerUnit() const {
    const Engine::Sprite* sprite = GetSprite();
    const float spritePixelsPerUnit = sprite ? sprite->PixelsPerUnit() : 100.0f;
    float reference = kDefaultReferencePixelsPerUnit;
    if (Canvas* c = canvas()) {
        auto* scaler = c->RootCanvas()->GetComponent<CanvasScaler>();
        // The scaler is looked up on the root canvas, so nested canvases share its reference. A
        // disabled scaler or a reference of zero or less leaves the default, which keeps the
        // divisor positive.
        if (scaler && scaler->Enabled() && scaler->ReferencePixelsPerUnit() > 0.0f)
            reference = scaler->ReferencePixelsPerUnit();
    }
    return spritePixelsPerUnit / reference;
}

bool Image::HasBorder() const {
    const Engine::Sprite* sprite = GetSprite();
    return sprite && sprite->Border().SqrMagnitude() > 0.0f;
}

void Image::SetNativeSize() {
    const Engine::Sprite* sprite = GetSprite();
    if (!sprite) return;
    const float ppu = PixelsPerUnit();
    RectTransform* rt = rectTransform();
    // Bringing the anchors together makes the size delta the whole size; with stretched anchors
    // the parent's size would be added to it.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({sprite->GetRect().width / ppu, sprite->GetRect().height / ppu});
    SetAllDirty();
}

float Image::PreferredWidth() const {
    const Engine::Sprite* sprite = GetSprite();
    if (!sprite) return 0.0f;
    // These types can shrink until only the borders are left, so only the borders are asked for:
    // 10 left and 10 right at a ratio of 1 give 20, however wide the sprite is.
    if (type_ == Type::Sliced || type_ == Type::Tiled)
        return (sprite->Border().x + sprite->Border().z) / PixelsPerUnit();
    return sprite->GetRect().width / PixelsPerUnit();
}

float Image::PreferredHeight() const {
    const Engine::Sprite* sprite = GetSprite();
    if (!sprite) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled)
        return (sprite->Border().y + sprite->Border().w) / PixelsPerUnit();
    return sprite->GetRect().height / PixelsPerUnit();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const Engine::Sprite* sprite = GetSprite();
    if (!sprite) {
        sprite_.Reset();  // so a destroyed sprite is not taken for a change again
        // Without a sprite the base class draws its own plain mesh.
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (type_) {
        case Type::Simple: GenerateSimple(vh, *sprite, preserveAspect_); break;
        case Type::Sliced: GenerateSliced(vh, *sprite); break;
        case Type::Tiled: GenerateTiled(vh, *sprite); break;
        case Type::Filled: GenerateFilled(vh, *sprite, preserveAspect_); break;
    }
}

Vector4 Image::DrawingDimensions(const Engine::Sprite& sprite, bool shouldPreserveAspect) {
    Engine::Rect r = GetPixelAdjustedRect();
    const Vector2 size = sprite.GetRect().Size();
    // Sides of zero or less are left alone, since both ratios divide by a height and the sprite's
    // ratio is itself a divisor.
    if (shouldPreserveAspect && size.x > 0.0f && size.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
        // Shrink the side that is too long, keeping the pivot's place along it.
        const Vector2 pivot = rectTransform()->Pivot();
        const float spriteRatio = size.x / size.y;
        // A sprite of 200 by 100 in a rectangle of 100 by 100 has ratio 2 against 1, so the height
        // drops to 50. With the pivot at 0.5, the bottom edge rises by 25 and the image stays
        // centred.
        if (spriteRatio > r.width / r.height) {
            const float oldHeight = r.height;
            r.height = r.width / spriteRatio;
            r.y += (oldHeight - r.height) * pivot.y;
        } else {
            const float oldWidth = r.width;
            r.width = r.height * spriteRatio;
            r.x += (oldWidth - r.width) * pivot.x;
        }
    }
    return {r.XMin(), r.YMin(), r.XMax(), r.YMax()};
}

void Image::GenerateSimple(VertexHelper& vh, const Engine::Sprite& sprite, bool shouldPreserveAspect) {
    const Vector4 v = DrawingDimensions(sprite, shouldPreserveAspect);
    const Vector4 uv = sprite.OuterUV();
    vh.AddQuad({v.x, v.y}, {v.z, v.w}, GetColor(), {uv.x, uv.y}, {uv.z, uv.w});
}

Vector4 Image::AdjustedBorders(Vector4 border, const Engine::Rect& rect) const {
    // Borders wider than the rectangle shrink together so they meet.
    const float sizes[2] = {rect.width, rect.height};
    for (int32_t axis = 0; axis < 2; ++axis) {
        // An axis and the one two places on are opposite sides: x and z are left and right, y and
        // w bottom and top.
        const float combined = border[axis] + border[axis + 2];
        if (sizes[axis] < combined && combined != 0.0f) {
            // Both sides shrink by the same ratio, keeping their proportion: borders of 30 and 10
            // in a width of 20 become 15 and 5.
            const float ratio = sizes[axis] / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

void Image::GenerateSliced(VertexHelper& vh, const Engine::Sprite& sprite) {
    // With no border there is nothing to slice, so the sprite is stretched over the whole
    // rectangle, without keeping its aspect.
    if (!HasBorder()) {
        GenerateSimple(vh, sprite, false);
        return;
    }
    const Vector4 outer = sprite.OuterUV();
    const Vector4 inner = sprite.InnerUV();
    const Engine::Rect rect = GetPixelAdjustedRect();
    const Vector4 border = AdjustedBorders(sprite.Border() / MultipliedPixelsPerUnit(), rect);

    // Four cut lines per axis make nine patches. The texture cuts below use the same indices, so
    // the corners keep their border size while the edges and the middle stretch.
    const float xs[4] = {rect.XMin(), rect.XMin() + border.x, rect.XMax() - border.z, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + border.y, rect.YMax() - border.w, rect.YMax()};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const Color32 color = GetColor();
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh, const Engine::Sprite& sprite) {
    const Vector4 outer = sprite.OuterUV();
    const Vector4 inner = sprite.InnerUV();
    const Vector2 spriteSize = sprite.GetRect().Size();
    const Engine::Rect rect = GetPixelAdjustedRect();
    const float ppu = MultipliedPixelsPerUnit();
    const Vector4 border = AdjustedBorders(sprite.Border() / ppu, rect);
    const bool hasBorder = HasBorder();

    // From here on, positions are relative to the rectangle's lower left corner; add puts the
    // origin back.
    const float xMin = border.x, xMax = rect.width - border.z;
    const float yMin = border.y, yMax = rect.height - border.w;
    // One tile is the sprite without its borders: 64 pixels wide with borders of 8 and 8 at a
    // ratio of 1 gives 48.
    float tileWidth = (spriteSize.x - sprite.Border().x - sprite.Border().z) / ppu;
    float tileHeight = (spriteSize.y - sprite.Border().y - sprite.Border().w) / ppu;
    // A sprite that is all border has no middle to repeat, so a single tile covers the whole span.
    if (tileWidth <= 0.0f) tileWidth = xMax - xMin;
    if (tileHeight <= 0.0f) tileHeight = yMax - yMin;
    auto tiles = [](float span, float tile) {
        // Rounds up because the last tile may be cut: a span of 100 with tiles of 48 needs 3. An
        // empty span gets none, which also avoids dividing by zero.
        return span > 0.0f && tile > 0.0f ? static_cast<int64_t>(std::ceil(span / tile)) : int64_t{0};
    };
    int64_t tilesW = tiles(xMax - xMin, tileWidth);
    int64_t tilesH = tiles(yMax - yMin, tileHeight);
    // Borders add a column on each side and a row at the top and bottom, so the vertex count
    // includes edges and corners.
    const int64_t extra = hasBorder ? 2 : 0;
    auto vertices = [&] {
        return (static_cast<double>(tilesW + extra)) * (static_cast<double>(tilesH + extra)) * 4.0;
    };
    if (vertices() > kMaxTileVertices) {
        Log::Error("Too many sprite tiles on Image \"" + gameObject()->Name() + "\"; the tiles were made larger.");
        // The count grows with both directions, so each is divided by the square root of the
        // excess: 400 by 400 tiles without borders make 640000 vertices, the divisor is 3.14, and
        // 127 by 127 remain. Border quads and the minimum of one tile can still leave too many, so
        // the loop below takes tiles off the longer direction until the limit holds.
        const double shrink = std::sqrt(vertices() / kMaxTileVertices);
        tilesW = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(tilesW) / shrink));
        tilesH = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(tilesH) / shrink));
        while (vertices() > kMaxTileVertices) (tilesW > tilesH ? tilesW : tilesH) -= 1;
        // Fewer tiles must still cover the same span, so each is enlarged to divide it evenly.
        tileWidth = (xMax - xMin) / static_cast<float>(tilesW);
        tileHeight = (yMax - yMin) / static_cast<float>(tilesH);
    }

    const Color32 color = GetColor();
    const Vector2 origin = rect.Position();
    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    auto add = [&](float x1, float y1, float x2, float y2, Vector2 uv1, Vector2 uv2) {
        vh.AddQuad(origin + Vector2(x1, y1), origin + Vector2(x2, y2), color, uv1, uv2);
    };
    // The span of tile i along an axis, cut at the end, with the uv fraction the cut keeps.
    struct Span {
        float from, to, keep;
    };
    auto span = [](float start, float end, float tile, int64_t i) {
        const float from = start + static_cast<float>(i) * tile;
        const float to = start + static_cast<float>(i + 1) * tile;
        // With tiles of 48 over a span of 100, tile 2 would run from 96 to 144; it is cut at 100
        // and keeps 4 / 48 of its texture.
        if (to <= end) return Span{from, to, 1.0f};
        return Span{from, end, (end - from) / (to - from)};
    };

    if (fillCenter_) {
        for (int64_t j = 0; j < tilesH; ++j) {
            const Span sy = span(yMin, yMax, tileHeight, j);
            for (int64_t i = 0; i < tilesW; ++i) {
                const Span sx = span(xMin, xMax, tileWidth, i);
                // A cut tile shows only the kept fraction of the texture, so the pattern ends at
                // the edge and is not squeezed into the smaller quad.
                add(sx.from, sy.from, sx.to, sy.to, uvMin,
                    {uvMin.x + (uvMax.x - uvMin.x) * sx.keep, uvMin.y + (uvMax.y - uvMin.y) * sy.keep});
            }
        }
    }
    if (!hasBorder) return;
    // The left and right borders repeat along the height with the same spans as the middle, so
    // their pattern lines up with the rows beside them.
    for (int64_t j = 0; j < tilesH; ++j) {
        const Span sy = span(yMin, yMax, tileHeight, j);
        const float v = uvMin.y + (uvMax.y - uvMin.y) * sy.keep;
        add(0.0f, sy.from, xMin, sy.to, {outer.x, uvMin.y}, {uvMin.x, v});
        add(xMax, sy.from, rect.width, sy.to, {uvMax.x, uvMin.y}, {outer.z, v});
    }
    // The bottom and top borders repeat along the width in the same way.
    for (int64_t i = 0; i < tilesW; ++i) {
        const Span sx = span(xMin, xMax, tileWidth, i);
        const float u = uvMin.x + (uvMax.x - uvMin.x) * sx.keep;
        add(sx.from, 0.0f, sx.to, yMin, {uvMin.x, outer.y}, {u, uvMin.y});
        add(sx.from, yMax, sx.to, rect.height, {uvMin.x, uvMax.y}, {u, outer.w});
    }
    // The corners are drawn once each and do not repeat; like the edges, they appear even when the
    // centre is left out.
    add(0.0f, 0.0f, xMin, yMin, {outer.x, outer.y}, {uvMin.x, uvMin.y});
    add(xMax, 0.0f, rect.width, yMin, {uvMax.x, outer.y}, {outer.z, uvMin.y});
    add(0.0f, yMax, xMin, rect.height, {outer.x, uvMax.y}, {uvMin.x, outer.w});
    add(xMax, yMax, rect.width, rect.height, {uvMax.x, uvMax.y}, {outer.z, outer.w});
}

void Image::GenerateFilled(VertexHelper& vh, const Engine::Sprite& sprite, bool shouldPreserveAspect) {
    if (fillAmount_ < 0.001f) return;
    Vector4 v = DrawingDimensions(sprite, shouldPreserveAspect);
    Vector4 uv = sprite.OuterUV();
    const Color32 color = GetColor();
    // For the two straight fills, 1 means starting at the right or the top; any other origin
    // starts at the left or the bottom.
    const bool farOrigin = fillOrigin_ == 1;

    if (fillMethod_ == FillMethod::Horizontal) {
        if (farOrigin) {
            // Position and texture are trimmed by the same fraction, so the sprite is uncovered
            // and not squashed. A box from 0 to 100 filled to 0.25 from the far side starts at 75.
            v.x = v.z - (v.z - v.x) * fillAmount_;
            uv.x = uv.z - (uv.z - uv.x) * fillAmount_;
        } else {
            v.z = v.x + (v.z - v.x) * fillAmount_;
            uv.z = uv.x + (uv.z - uv.x) * fillAmount_;
        }
    } else if (fillMethod_ == FillMethod::Vertical) {
        if (farOrigin) {
            v.y = v.w - (v.w - v.y) * fillAmount_;
            uv.y = uv.w - (uv.w - uv.y) * fillAmount_;
        } else {
            v.w = v.y + (v.w - v.y) * fillAmount_;
            uv.w = uv.y + (uv.w - uv.y) * fillAmount_;
        }
    }
    const bool radial = fillMethod_ != FillMethod::Horizontal && fillMethod_ != FillMethod::Vertical;
    // The straight fills have already trimmed their box, and a complete radial fill covers the
    // whole box, so one quad serves both.
    if (!radial || fillAmount_ >= 1.0f) {
        vh.AddQuad({v.x, v.y}, {v.z, v.w}, color, {uv.x, uv.y}, {uv.z, uv.w});
        return;
    }

    const int32_t o = fillOrigin_;
    const int32_t step = fillClockwise_ ? -90 : 90;
    auto emit = [&](const std::array<Vector2, 4>& q) { AddQuad(vh, q, v, uv, color); };
    switch (fillMethod_) {
        case FillMethod::Radial90: {
            const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // the Origin90 order
            // From a corner, a single quarter reaches across the whole square. At origin 0, the
            // lower left, a counter-clockwise fill starts rightwards at 0 degrees and a clockwise
            // one starts upwards at 90; each further origin turns the start back by 90.
            RadialFill(corners[o], fillClockwise_ ? 90 - 90 * o : -90 * o, step, 1, fillAmount_, emit);
            break;
        }
        case FillMethod::Radial180: {
            const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // the Origin180 order
            // From the middle of an edge, each of the two quarters covers half the square. At
            // origin 0, the bottom, a counter-clockwise fill sweeps from right to left and a
            // clockwise one starts at 180 and goes back.
            RadialFill(edges[o], fillClockwise_ ? 180 - 90 * o : -90 * o, step, 2, fillAmount_, emit);
            break;
        }
        // A full turn starts in the same direction whichever way it goes, so only the step depends
        // on the fill direction here.
        default:
            // Origin360 runs counter-clockwise from the bottom, so its start direction is 270 + 90 * origin.
            RadialFill({0.5f, 0.5f}, 270 + 90 * o, step, 4, fillAmount_, emit);
            break;
    }
}

}  // namespace Engine
