/*
 * Checks the geometry that images hand to the renderer: vertex and index counts, positions,
 * covered area and texture coordinates for filled, sliced, tiled and plain images, plus the sizes
 * they report to layout. The fixture owns the texture and the sprites, and the tests build an
 * image from them, set its options and read the mesh back through GetMesh, which rebuilds it after
 * a change. Radial fills are compared with an area computed independently from trigonometry, so
 * the expected values do not repeat the mesh code. Positions are relative to the pivot: a 200 x
 * 100 image with a centred pivot runs from (-100, -50) to (100, 50).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

using Method = Image::FillMethod;

// The area the triangles cover (they never overlap in an image's mesh).
float MeshArea(const VertexHelper& vh) {
    // Half the absolute cross product of two edges gives a triangle's area, so winding does not
    // matter. An overlap would be counted twice and show up as too large a sum.
    const auto& v = vh.Vertices();
    const auto& i = vh.Indices();
    float area = 0.0f;
    for (size_t k = 0; k + 2 < i.size(); k += 3) {
        const Vector3 a = v[static_cast<size_t>(i[k])].position;
        const Vector3 b = v[static_cast<size_t>(i[k + 1])].position;
        const Vector3 c = v[static_cast<size_t>(i[k + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Matches on position alone, within a thousandth of a unit, because tangents and divisions leave
// rounding noise in the coordinates.
bool HasVertex(const VertexHelper& vh, float x, float y) {
    for (const auto& v : vh.Vertices())
        if (std::fabs(v.position.x - x) < 1e-3f && std::fabs(v.position.y - y) < 1e-3f) return true;
    return false;
}

// Gathers the grid lines of a mesh along x (xs true) or y. Rounding to thousandths merges
// neighbours such as 49.9999 and 50, which lets the tests compare whole sets for equality.
std::set<float> Distinct(const VertexHelper& vh, bool xs) {
    std::set<float> out;
    for (const auto& v : vh.Vertices()) out.insert(std::round((xs ? v.position.x : v.position.y) * 1000.0f) / 1000.0f);
    return out;
}

// The part of a quarter (in its own unit coordinates) a sector of fill x 90 degrees covers.
float SectorShare(float fill) {
    // A full quarter returns early because the tangent of 90 degrees has no finite value.
    if (fill >= 1.0f) return 1.0f;
    // The edge of the sector is a ray from the corner of a unit square. Up to 45 degrees it leaves
    // a triangle with legs 1 and t; beyond that it crosses the adjacent side, and the uncovered
    // triangle has legs 1 and 1/t. A fill of 0.25 gives t = 0.414 and a share of 0.207; 0.75 gives
    // t = 2.414 and a share of 0.793.
    const float t = std::tan(fill * 90.0f * Mathf::Deg2Rad);
    return t <= 1.0f ? t * 0.5f : 1.0f - 0.5f / t;
}

// A radial fill of `quarters` quarters covers whole quarters and a sector of the next.
float RadialArea(float total, int quarters, float amount) {
    // Example: 20000 over 2 quarters at 0.75 makes 1.5 turns, one whole quarter plus a half-filled
    // one with share 0.5, so 10000 * 1.5 = 15000.
    const float turns = amount * static_cast<float>(quarters);
    const float whole = std::floor(turns);
    return total / static_cast<float>(quarters) * (whole + (whole < quarters ? SectorShare(turns - whole) : 0.0f));
}

class ImageMeshTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, before this class creates its own texture. The 40 x 40
        // size is the divisor behind the texture coordinates expected below.
        Fixture::SetUp();
        texture = std::make_shared<Texture2D>(40, 40);
    }
    // A size x size image with its pivot at the centre.
    Image* MakeImage(Vector2 size, Sprite* sprite, Vector2 pivot = {0.5f, 0.5f}) {
        // The object has no parent, so its size delta is the size of its rectangle. The sprite is
        // passed as a raw pointer and may be null; the caller keeps it alive.
        RectTransform* rt = UI::CreateObject("Image");
        rt->SetSizeDelta(size);
        rt->SetPivot(pivot);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }
    // The border is given as left, bottom, right, top in pixels. The returned pointer stays valid
    // while the list grows, because the vector moves the owning pointers and not the sprites
    // themselves.
    Sprite* MakeSprite(Rect rect, Vector4 border = Vector4::Zero(), float pixelsPerUnit = 100.0f) {
        sprites.push_back(Sprite::Create(texture, rect, {0.5f, 0.5f}, pixelsPerUnit, border));
        return sprites.back().get();
    }
    std::shared_ptr<Texture2D> texture;
    // Owns the sprites for the length of a test, since the images are given raw pointers to them.
    std::vector<std::unique_ptr<Sprite>> sprites;
};

TEST_F(ImageMeshTest, FilledImageCoversTheFilledPart) {
    struct Case {
        Method method;
        int32_t origin;
        bool clockwise;
        float amount;
        // Four per quad: a radial fill adds one quad for each quarter it reaches, so 0.6 of four
        // quarters (2.4 turns) takes three quads and 12 vertices.
        int32_t vertices;
        float area;  // of the 200 x 100 image
        std::vector<std::pair<float, float>> corners;
    };
    const float full = 200.0f * 100.0f;
    // Besides ordinary fills the table covers the edges of the input range: a horizontal origin of
    // 3 gives the same result as origin 0, an amount of 0 or 0.0005 gives an empty mesh, and a
    // full radial 360 collapses to one plain quad instead of four.
    const Case cases[] = {
        {Method::Horizontal, 0, true, 0.25f, 4, full * 0.25f, {{-100, -50}, {-50, 50}}},
        {Method::Horizontal, 1, true, 0.25f, 4, full * 0.25f, {{50, -50}, {100, 50}}},
        {Method::Horizontal, 3, true, 0.25f, 4, full * 0.25f, {{-100, -50}, {-50, 50}}},
        {Method::Vertical, 0, true, 0.5f, 4, full * 0.5f, {{-100, -50}, {100, 0}}},
        {Method::Vertical, 1, true, 0.5f, 4, full * 0.5f, {{-100, 0}, {100, 50}}},
        {Method::Horizontal, 0, true, 0.0f, 0, 0.0f, {}},
        // Radial 90 around a corner; clockwise starts along the edge that runs up from the bottom-left corner.
        {Method::Radial90, 0, true, 0.5f, 4, RadialArea(full, 1, 0.5f), {{-100, -50}, {-100, 50}, {100, 50}}},
        {Method::Radial90, 0, true, 0.25f, 4, RadialArea(full, 1, 0.25f), {{-100, -50}, {-100, 50}}},
        {Method::Radial90, 0, false, 0.25f, 4, RadialArea(full, 1, 0.25f), {{-100, -50}, {100, -50}}},
        {Method::Radial90, 2, true, 0.75f, 4, RadialArea(full, 1, 0.75f), {{100, 50}, {100, -50}, {-100, -50}}},
        {Method::Radial90, 1, false, 1.0f / 3.0f, 4, RadialArea(full, 1, 1.0f / 3.0f), {{-100, 50}, {-100, -50}}},
        {Method::Radial90, 3, true, 0.9f, 4, RadialArea(full, 1, 0.9f), {{100, -50}, {-100, -50}, {-100, 50}}},
        // Radial 180 around the middle of an edge, one quarter per half.
        {Method::Radial180, 0, true, 0.5f, 4, full * 0.5f, {{0, -50}, {-100, -50}, {-100, 50}, {0, 50}}},
        {Method::Radial180, 0, false, 0.5f, 4, full * 0.5f, {{0, -50}, {100, -50}, {100, 50}, {0, 50}}},
        {Method::Radial180, 1, true, 0.75f, 8, RadialArea(full, 2, 0.75f), {{-100, 0}, {-100, 50}, {100, 50}}},
        {Method::Radial180, 2, true, 0.3f, 4, RadialArea(full, 2, 0.3f), {{0, 50}, {100, 50}}},
        {Method::Radial180, 3, false, 0.6f, 8, RadialArea(full, 2, 0.6f), {{100, 0}, {100, 50}, {-100, 50}}},
        // Radial 360 around the centre, one quarter per corner.
        {Method::Radial360, 0, true, 0.25f, 4, full * 0.25f, {{0, 0}, {0, -50}, {-100, -50}, {-100, 0}}},
        {Method::Radial360, 0, false, 0.25f, 4, full * 0.25f, {{0, 0}, {0, -50}, {100, -50}, {100, 0}}},
        {Method::Radial360, 1, true, 0.3f, 8, RadialArea(full, 4, 0.3f), {{0, 0}, {100, 0}, {100, -50}, {0, -50}}},
        {Method::Radial360, 2, true, 0.6f, 12, RadialArea(full, 4, 0.6f), {{0, 50}, {100, 50}, {100, -50}}},
        {Method::Radial360, 3, false, 0.99f, 16, RadialArea(full, 4, 0.99f), {{-100, 0}, {-100, -50}, {100, 50}}},
        {Method::Radial360, 0, true, 1.0f, 4, full, {{-100, -50}, {100, 50}}},
        {Method::Radial360, 0, true, 0.0005f, 0, 0.0f, {}},
    };
    // One image serves the whole table, so a case also proves that the setters invalidate the mesh
    // built for the case before it. Every option that varies is set on each pass, which keeps
    // cases independent of their order.
    Image* image = MakeImage({200, 100}, MakeSprite({0, 0, 40, 40}));
    image->SetType(Image::Type::Filled);
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                     (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount));
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const VertexHelper& mesh = image->GetMesh();
        EXPECT_EQ(mesh.CurrentVertCount(), c.vertices);
        // Two triangles per quad make six indices for four vertices. A partly filled quarter is
        // still a quad, with its corners pulled onto the edge of the sector.
        EXPECT_EQ(mesh.CurrentIndexCount(), c.vertices / 4 * 6);
        // The tolerance is half a square unit out of 20000, enough for float error in the
        // tangents.
        EXPECT_NEAR(MeshArea(mesh), c.area, 0.5f);
        for (auto [x, y] : c.corners) EXPECT_TRUE(HasVertex(mesh, x, y)) << x << ", " << y;
    }
}

TEST_F(ImageMeshTest, RadialSectorEndsOnTheFillAngle) {
    // 100 x 100, radial 90 from the bottom-left corner: a quarter fill stops 22.5 degrees from its first edge.
    Image* image = MakeImage({100, 100}, MakeSprite({0, 0, 40, 40}), {0, 0});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Method::Radial90);
    // The sector's edge meets the opposite side at 100 * tan(22.5 degrees), about 41.42 units
    // along it.
    const float reach = 100.0f * std::tan(22.5f * Mathf::Deg2Rad);
    // Origin and direction are left at their defaults here, so the next check also depends on the
    // defaults being the bottom-left corner and clockwise.
    image->SetFillAmount(0.25f);
    EXPECT_TRUE(HasVertex(image->GetMesh(), reach, 100.0f));  // clockwise: from the left edge
    image->SetFillClockwise(false);
    EXPECT_TRUE(HasVertex(image->GetMesh(), 100.0f, reach));  // counter-clockwise: from the bottom edge
    // The texture follows the geometry.
    for (const auto& v : image->GetMesh().Vertices()) {
        // With the pivot at the bottom left and a sprite that fills the texture, position divided
        // by 100 is exactly the texture coordinate. A cut corner that kept its old coordinate
        // would distort the picture and fail here.
        EXPECT_NEAR(v.uv0.x, v.position.x / 100.0f, 1e-4f);
        EXPECT_NEAR(v.uv0.y, v.position.y / 100.0f, 1e-4f);
    }
}

TEST_F(ImageMeshTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    // A 20 x 30 sprite at (10, 5) in the 40 x 40 texture; border left 4, bottom 6, right 8, top 10 pixels.
    Image* image = MakeImage({100, 60}, MakeSprite({10, 5, 20, 30}, {4, 6, 8, 10}), {0, 0});
    image->SetType(Image::Type::Sliced);
    struct Case {
        std::string name;
        Vector2 size;
        bool fillCenter;
        // Divides the border's size on screen: at 2 the left border of 4 pixels takes 2 units and
        // the right one of 8 takes 4, so the inner line moves from 92 to 96.
        float multiplier;
        int32_t vertices;
        std::set<float> xs, ys;
    };
    // In the narrow case the horizontal borders need 4 + 8 = 12 units but have 6, so they halve to
    // 2 and 4 and meet at x = 2; vertically 6 + 10 shrinks to 3 + 5. The middle then has no
    // extent, which leaves three distinct lines per axis, yet nine quads are still emitted.
    const Case cases[] = {
        {"nine quads", {100, 60}, true, 1.0f, 36, {0, 4, 92, 100}, {0, 6, 50, 60}},
        {"no centre", {100, 60}, false, 1.0f, 32, {0, 4, 92, 100}, {0, 6, 50, 60}},
        {"denser pixels", {100, 60}, true, 2.0f, 36, {0, 2, 96, 100}, {0, 3, 55, 60}},
        // Borders wider than the rectangle shrink in proportion until they meet.
        {"too narrow", {6, 8}, true, 1.0f, 36, {0, 2, 6}, {0, 3, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image->rectTransform()->SetSizeDelta(c.size);
        image->SetFillCenter(c.fillCenter);
        image->SetPixelsPerUnitMultiplier(c.multiplier);
        const VertexHelper& mesh = image->GetMesh();
        EXPECT_EQ(mesh.CurrentVertCount(), c.vertices);
        EXPECT_EQ(Distinct(mesh, true), c.xs);
        EXPECT_EQ(Distinct(mesh, false), c.ys);
    }
    // The corners take the border's texels, the middle the inside of the border.
    image->SetPixelsPerUnitMultiplier(1.0f);
    // The last case left the rectangle at 6 x 8, so the size is put back before the texture
    // coordinates are read.
    image->rectTransform()->SetSizeDelta({100, 60});
    const auto& v = image->GetMesh().Vertices();
    // Stops the test here if the count is wrong, because the checks below index up to vertex 34.
    ASSERT_EQ(v.size(), 36u);
    // Within a quad vertex 0 is the lower left and vertex 2 the upper right. Vertices 0 and 2
    // therefore span the bottom-left border, from pixel (10, 5) to (14, 11), and vertex 34 is the
    // far corner of the ninth quad, at pixel (10 + 20, 5 + 30).
    EXPECT_TRUE(UiTest::Near(Vector3(v[0].uv0), Vector3(10 / 40.0f, 5 / 40.0f, 0)));
    EXPECT_TRUE(UiTest::Near(Vector3(v[2].uv0), Vector3(14 / 40.0f, 11 / 40.0f, 0)));
    EXPECT_TRUE(UiTest::Near(Vector3(v[34].uv0), Vector3(30 / 40.0f, 35 / 40.0f, 0)));
}

TEST_F(ImageMeshTest, SlicedImageWithoutBorderIsOneQuad) {
    Image* image = MakeImage({100, 60}, MakeSprite({0, 0, 40, 40}));
    image->SetType(Image::Type::Sliced);
    // With no border to keep, slicing has nothing to cut and the result equals a simple image.
    EXPECT_EQ(image->GetMesh().CurrentVertCount(), 4);
}

TEST_F(ImageMeshTest, TiledImageRepeatsTheSpriteAndCutsTheLastTile) {
    // 20 x 20 pixels are 20 x 20 units: a 50 x 30 image holds 3 x 2 tiles, the last column and row cut.
    Image* image = MakeImage({50, 30}, MakeSprite({0, 0, 20, 20}), {0, 0});
    image->SetType(Image::Type::Tiled);
    const VertexHelper& mesh = image->GetMesh();
    // Six tiles of four vertices; neighbouring tiles do not share vertices, because their texture
    // coordinates differ at the seam.
    EXPECT_EQ(mesh.CurrentVertCount(), 24);
    EXPECT_NEAR(MeshArea(mesh), 50.0f * 30.0f, 1e-2f);
    EXPECT_EQ(Distinct(mesh, true), (std::set<float>{0, 20, 40, 50}));
    EXPECT_EQ(Distinct(mesh, false), (std::set<float>{0, 20, 30}));
    // Starting from zero makes the check fail if no vertex lies on the right edge at all.
    float maxU = 0.0f;
    for (const auto& v : mesh.Vertices())
        if (std::fabs(v.position.x - 50.0f) < 1e-3f) maxU = std::max(maxU, v.uv0.x);
    EXPECT_NEAR(maxU, 0.25f, 1e-4f);  // half of the 20-pixel sprite's 0.5 of the texture
}

TEST_F(ImageMeshTest, TiledImageWithBorderTilesTheEdgesToo) {
    // 20 x 20 sprite with a 5-pixel border: the 10 x 10 inside tiles a 40 x 30 inside of a 50 x 40 image.
    Image* image = MakeImage({50, 40}, MakeSprite({0, 0, 20, 20}, {5, 5, 5, 5}), {0, 0});
    image->SetType(Image::Type::Tiled);
    const VertexHelper& mesh = image->GetMesh();
    // In order: the 4 x 3 inside tiles, the left and right edges with 3 tiles each, the bottom and
    // top edges with 4 each, and the four corners. That is 30 quads, or 120 vertices.
    EXPECT_EQ(mesh.CurrentVertCount(), (4 * 3 + 2 * 3 + 2 * 4 + 4) * 4);
    EXPECT_NEAR(MeshArea(mesh), 50.0f * 40.0f, 1e-2f);
}

TEST_F(ImageMeshTest, TooManyTilesGrowTheTiles) {
    // One-pixel tiles would need 16 million quads, far more than one mesh may hold.
    Image* image = MakeImage({4000, 4000}, MakeSprite({0, 0, 1, 1}), {0, 0});
    image->SetType(Image::Type::Tiled);
    const VertexHelper& mesh = image->GetMesh();
    EXPECT_LE(mesh.CurrentVertCount(), 65000);
    // The lower bound keeps the tiles from growing much further than the limit requires; 65000
    // vertices are 16250 quads.
    EXPECT_GT(mesh.CurrentVertCount(), 60000);
    EXPECT_NEAR(MeshArea(mesh), 4000.0f * 4000.0f, 4000.0f);
    EXPECT_TRUE(Log().Contains("Too many sprite tiles"));
}

TEST_F(ImageMeshTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    struct Case {
        std::string name;
        Rect sprite;
        Vector2 pivot;
        Rect drawn;  // in the object's own space
    };
    // The sprite keeps its ratio inside a 100 x 100 rectangle: 40 x 20 becomes 100 x 50 and 10 x
    // 40 becomes 25 x 100. The spare space goes to the side away from the pivot, so a bottom pivot
    // leaves the drawing at y = 0 to 50.
    const Case cases[] = {
        {"wide sprite, centre pivot", {0, 0, 40, 20}, {0.5f, 0.5f}, {-50, -25, 100, 50}},
        {"wide sprite, bottom pivot", {0, 0, 40, 20}, {0.5f, 0.0f}, {-50, 0, 100, 50}},
        {"wide sprite, top pivot", {0, 0, 40, 20}, {0.5f, 1.0f}, {-50, -50, 100, 50}},
        {"tall sprite, left pivot", {0, 0, 10, 40}, {0.0f, 0.5f}, {0, -50, 25, 100}},
        {"tall sprite, right pivot", {0, 0, 10, 40}, {1.0f, 0.5f}, {-25, -50, 25, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = MakeImage({100, 100}, MakeSprite(c.sprite), c.pivot);
        image->SetPreserveAspect(true);
        const auto& v = image->GetMesh().Vertices();
        ASSERT_EQ(v.size(), 4u);
        // Vertices 0 and 2 are opposite corners of the single quad, enough to recover the drawn
        // rectangle.
        EXPECT_TRUE(UiTest::Near(Rect::MinMaxRect(v[0].position.x, v[0].position.y, v[2].position.x, v[2].position.y),
                                 c.drawn));
        image->SetPreserveAspect(false);
        // The mesh is fetched again after the change instead of reading on through the earlier
        // reference.
        const auto& stretched = image->GetMesh().Vertices();
        EXPECT_TRUE(UiTest::Near(Vector3(stretched[2].position - stretched[0].position), Vector3(100, 100, 0)));
    }
}

TEST_F(ImageMeshTest, NativeAndPreferredSizeComeFromTheSprite) {
    struct Case {
        std::string name;
        float spritePixelsPerUnit;
        float referencePixelsPerUnit;  // 0: no canvas scaler
        Image::Type type;
        Vector2 size;
    };
    // Size is pixels * reference / sprite density: 40 * 100 / 200 = 20 for the denser sprite and
    // 40 * 50 / 100 = 20 with the scaler. A sliced image asks just for its borders, 4 + 8 wide and
    // 2 + 4 high.
    const Case cases[] = {
        {"default", 100, 0, Image::Type::Simple, {40, 20}},
        {"denser sprite", 200, 0, Image::Type::Simple, {20, 10}},
        {"scaler reference", 100, 50, Image::Type::Simple, {20, 10}},
        {"sliced: the border", 100, 0, Image::Type::Sliced, {12, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* root = UI::CreateObject("Canvas");
        root->gameObject()->AddComponent<Canvas>();
        if (c.referencePixelsPerUnit > 0)
            root->gameObject()->AddComponent<CanvasScaler>()->SetReferencePixelsPerUnit(c.referencePixelsPerUnit);
        RectTransform* rt = UI::CreateObject("Image", root);
        // Stretched anchors make the size depend on the parent, so the later check can show that
        // SetNativeSize brings the anchors together.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(MakeSprite({0, 0, 40, 20}, {4, 2, 8, 4}, c.spritePixelsPerUnit));
        image->SetType(c.type);
        // Layout code looks images up through this interface, so the lookup must find the image
        // itself.
        EXPECT_EQ(rt->gameObject()->GetComponent<ILayoutElement>(), image);
        EXPECT_FLOAT_EQ(image->MinWidth(), 0.0f);
        EXPECT_FLOAT_EQ(image->FlexibleHeight(), -1.0f);
        EXPECT_FLOAT_EQ(image->PreferredWidth(), c.size.x);
        EXPECT_FLOAT_EQ(image->PreferredHeight(), c.size.y);
        // For a sliced image the table holds the sum of the borders, not the sprite's own size, so
        // the native size cannot be compared with it.
        if (c.type != Image::Type::Simple) continue;
        image->SetNativeSize();
        EXPECT_EQ(rt->AnchorMax(), rt->AnchorMin());
        EXPECT_TRUE(UiTest::Near(rt->Rect(), {-c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y}));
    }
    // Without a sprite there is no size to report: the preferred width is 0 and SetNativeSize
    // leaves the rectangle at 10 x 10.
    Image* bare = MakeImage({10, 10}, nullptr);
    EXPECT_FLOAT_EQ(bare->PreferredWidth(), 0.0f);
    bare->SetNativeSize();
    EXPECT_TRUE(UiTest::Near(bare->rectTransform()->Rect(), {-5, -5, 10, 10}));
}

TEST_F(ImageMeshTest, MeshFollowsColourRectangleAndSprite) {
    // Held by the test and not in the fixture's list, so that it can be destroyed while the image
    // still refers to it.
    auto sprite = Sprite::Create(texture, {0, 0, 20, 20}, {0.5f, 0.5f});
    Image* image = MakeImage({100, 100}, sprite.get());
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Method::Horizontal);
    image->SetFillAmount(0.5f);
    EXPECT_TRUE(HasVertex(image->GetMesh(), 0, 50));
    // Reading the mesh rebuilds it and clears the dirty flag; without this check the one after
    // SetColor would prove nothing.
    EXPECT_FALSE(image->IsVerticesDirty());

    image->SetColor(Color::Red());
    EXPECT_TRUE(image->IsVerticesDirty());
    EXPECT_EQ(image->GetMesh().Vertices()[0].color, Color32(255, 0, 0, 255));
    image->rectTransform()->SetSizeDelta({200, 100});
    EXPECT_TRUE(HasVertex(image->GetMesh(), 0, 50));
    // This is the check that catches a stale mesh: the vertex at (0, 50) exists for both widths,
    // while the left edge moves from -50 to -100.
    EXPECT_TRUE(HasVertex(image->GetMesh(), -100, -50));
    // Without its sprite the image is the plain rectangle over the whole texture.
    sprite.reset();
    const auto& v = image->GetMesh().Vertices();
    ASSERT_EQ(v.size(), 4u);
    // The fill is still set to half, but the quad reaches the full right edge at x = 100, so the
    // fill settings are ignored once the sprite is gone.
    EXPECT_TRUE(UiTest::Near(v[2].position, {100, 50, 0}));
    EXPECT_TRUE(UiTest::Near(Vector3(v[2].uv0), {1, 1, 0}));
}

TEST_F(ImageMeshTest, RawImageShowsItsUvRect) {
    RectTransform* rt = UI::CreateObject("Raw");
    auto* raw = rt->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(texture.get());
    raw->SetUvRect({0.25f, 0.5f, 0.5f, 0.25f});
    const auto& v = raw->GetMesh().Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(UiTest::Near(Vector3(v[0].uv0), {0.25f, 0.5f, 0}));
    // The far corner is the rectangle's origin plus its size: 0.25 + 0.5 and 0.5 + 0.25.
    EXPECT_TRUE(UiTest::Near(Vector3(v[2].uv0), {0.75f, 0.75f, 0}));
    EXPECT_TRUE(UiTest::Near(v[2].position, {50, 50, 0}));
    raw->SetNativeSize();
    // Native size counts just the shown part of the 40 x 40 texture: 40 * 0.5 = 20 by 40 * 0.25 =
    // 10, centred on the pivot.
    EXPECT_TRUE(UiTest::Near(rt->Rect(), {-10, -5, 20, 10}));
}

}  // namespace
