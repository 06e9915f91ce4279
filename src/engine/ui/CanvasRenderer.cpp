/*
 * Walks the object tree of each sorted canvas and turns its graphics into batched draw commands.
 * DrawAll prepares the shared Batcher and starts a TreeDrawer per canvas; clip, group alpha and
 * stencil depth pass down by value, so one sibling's settings do not leak into the next.
 * DrawGraphic converts a mesh to screen pixels and adds it to the batcher, which sends a command
 * whenever the state changes. The Batcher outlives the frame, but its backend and stats pointers
 * are set only during DrawAll.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

struct Clip {
    // While this is false the rect has no meaning, and comparisons of batch state leave it out.
    bool scissor = false;
    PixelRect rect;
};

// What a batch shares.
struct BatchState {
    const Texture* texture = nullptr;
    Color color = Color::White();
    Clip clip;
    StencilMode stencil = StencilMode::None;
    int32_t stencilRef = 0;
    bool colorWrite = true;

    bool operator==(const BatchState& o) const {
        return texture == o.texture && color == o.color && clip.scissor == o.clip.scissor &&
               (!clip.scissor || clip.rect == o.clip.rect) && stencil == o.stencil && stencilRef == o.stencilRef &&
               colorWrite == o.colorWrite;
    }
};

// A mask graphic's screen geometry, kept to erase its stencil after its children.
struct MaskShape {
    std::vector<UIVertex> vertices;
    std::vector<int32_t> indices;
    BatchState erase;
    // Tells the walk whether the mask's shape really went to the batcher and therefore has to be
    // erased.
    bool written = false;
};

// Buffers kept between frames so a steady interface allocates nothing.
struct Batcher {
    RenderBackend* backend = nullptr;
    RenderStats* stats = nullptr;
    BatchState state;
    std::vector<UIVertex> vertices;
    std::vector<int32_t> indices;
    std::vector<MaskShape> shapes;  // by stencil depth
    std::vector<UIVertex> screen;   // the graphic being added, in screen pixels

    // Sends the gathered geometry under the current state. With nothing gathered it issues no
    // command, so the first state change of a frame costs no draw call.
    void Flush() {
        if (!indices.empty()) {
            UIDrawCommand command;
            command.vertices = vertices;
            command.indices = indices;
            command.texture = state.texture;
            command.color = state.color;
            command.scissor = state.clip.scissor;
            command.scissorRect = state.clip.rect;
            command.stencil = state.stencil;
            command.stencilRef = state.stencilRef;
            command.colorWrite = state.colorWrite;
            backend->DrawUI(command);
            ++stats->uiBatches;
            ++stats->drawCalls;
        }
        vertices.clear();
        indices.clear();
    }

    // Geometry merges only with the batch directly before it, never with an earlier one of equal
    // state, because reordering would change what lies on top.
    void Add(const BatchState& s, const std::vector<UIVertex>& v, const std::vector<int32_t>& i) {
        if (!(s == state)) {
            Flush();
            state = s;
        }
        // Mesh indices count from their own first vertex and must be shifted: with 4 vertices
        // already gathered, indices 0, 1, 2 become 4, 5, 6.
        const auto base = static_cast<int32_t>(vertices.size());
        vertices.insert(vertices.end(), v.begin(), v.end());
        for (int32_t index : i) indices.push_back(base + index);
    }

    // A call for a greater depth can reallocate the list, so a returned reference must not be kept
    // across one.
    MaskShape& ShapeAt(int32_t depth) {
        if (shapes.size() <= static_cast<size_t>(depth)) shapes.resize(static_cast<size_t>(depth) + 1);
        return shapes[static_cast<size_t>(depth)];
    }
};

Batcher& GetBatcher() {
    static Batcher batcher;
    return batcher;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int32_t x0 = std::max(a.x, b.x);
    const int32_t y0 = std::max(a.y, b.y);
    const int32_t x1 = std::min(a.x + a.width, b.x + b.width);
    const int32_t y1 = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rectangles give a zero size, not a negative one: spans 0 to 10 and 20 to 30 yield
    // start 20 and width 10 - 20, raised to 0.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// The padded rectangle in screen pixels: world space under a screen-space canvas is screen pixels.
PixelRect ScreenRect(RectMask2D& mask) {
    RectTransform& rt = *mask.rectTransform();
    const Vector4 pad = mask.Padding();
    const Rect r = rt.Rect();
    const Matrix4x4 toWorld = rt.transform()->LocalToWorldMatrix();
    // Padding is read as left, bottom, right, top in x, y, z, w, and positive values shrink the
    // rectangle. All four corners are needed because a rotated mask clips to the upright box
    // around it.
    const Vector3 corners[4] = {{r.XMin() + pad.x, r.YMin() + pad.y, 0.0f},
                                {r.XMin() + pad.x, r.YMax() - pad.w, 0.0f},
                                {r.XMax() - pad.z, r.YMax() - pad.w, 0.0f},
                                {r.XMax() - pad.z, r.YMin() + pad.y, 0.0f}};
    float xMin = std::numeric_limits<float>::infinity(), yMin = xMin;
    float xMax = -xMin, yMax = -xMin;
    for (const Vector3& corner : corners) {
        const Vector3 p = toWorld.MultiplyPoint3x4(corner);
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    auto pixel = [](float v) {
        constexpr float kLimit = 1e9f;  // keeps the conversion defined for absurd layouts
        // NaN is caught first since clamp would pass it on. With both edges within 1e9 of zero,
        // their difference of at most 2e9 still fits in 32 bits.
        return std::isnan(v) ? 0 : static_cast<int32_t>(std::lround(std::clamp(v, -kLimit, kLimit)));
    };
    const int32_t x0 = pixel(xMin), y0 = pixel(yMin);
    // Edges are rounded, not the size, so rectangles that share an edge still meet: 10.4 to 20.6
    // becomes 10 to 21, a width of 11.
    return {x0, y0, std::max(pixel(xMax) - x0, 0), std::max(pixel(yMax) - y0, 0)};
}

Color32 Times(const Color32& c, const Color& by) { return Color32(static_cast<Color>(c) * by); }

// What the walk reads from a component.
enum class Role : uint8_t { None, Graphic, MaskableGraphic, RectMask, Mask, Group, Canvas };

// The role follows from the component's class alone, so the casts run once per class, not per object per frame.
Role RoleOf(Component& c) {
    static std::unordered_map<const std::type_info*, Role> roles;
    const std::type_info* type = &typeid(c);
    if (auto it = roles.find(type); it != roles.end()) return it->second;
    Role role = Role::None;
    if (auto* g = dynamic_cast<Graphic*>(&c))
        role = dynamic_cast<MaskableGraphic*>(g) ? Role::MaskableGraphic : Role::Graphic;
    else if (dynamic_cast<RectMask2D*>(&c))
        role = Role::RectMask;
    else if (dynamic_cast<Mask*>(&c))
        role = Role::Mask;
    else if (dynamic_cast<CanvasGroup*>(&c))
        role = Role::Group;
    else if (dynamic_cast<Canvas*>(&c))
        role = Role::Canvas;
    roles.emplace(type, role);
    return role;
}

class TreeDrawer {
public:
    explicit TreeDrawer(Batcher& batcher) : b_(batcher) {}

    // groupAlpha: the canvas groups' alpha above go (CanvasGroup::EffectiveAlpha of its parent), carried down
    // the walk so no graphic walks up again.
    void Draw(GameObject& go, int32_t depth, Clip clip, float groupAlpha, bool root) {
        // Returning here leaves out the whole subtree, as children are reached only through this
        // call.
        if (!go.ActiveSelf()) return;
        Graphic* graphic = nullptr;
        bool maskable = false;
        Mask* mask = nullptr;
        float ownAlpha = 1.0f;
        bool ignoreParentGroups = false;
        // One pass over the components, without the lists GetComponents would allocate.
        for (const auto& owned : go.Components()) {
            Component* c = owned.get();
            if (!c->IsAlive()) continue;
            const Role role = RoleOf(*c);
            switch (role) {
                case Role::Graphic:
                case Role::MaskableGraphic:
                    // The first graphic on the object is the one used, even if disabled; a second
                    // one is not drawn in its place.
                    if (!graphic) {
                        graphic = static_cast<Graphic*>(c);
                        maskable = role == Role::MaskableGraphic;
                    }
                    break;
                case Role::RectMask: {
                    auto& rectMask = static_cast<RectMask2D&>(*c);
                    if (!rectMask.Enabled()) break;
                    const PixelRect area = ScreenRect(rectMask);
                    // Nested masks can only narrow the area. Drawing starts after this loop, so
                    // the clip also applies to a graphic on the mask's own object.
                    clip.rect = clip.scissor ? Intersect(clip.rect, area) : area;
                    clip.scissor = true;
                    break;
                }
                case Role::Mask: {
                    auto* m = static_cast<Mask*>(c);
                    if (m->Enabled() && m->graphic()) mask = m;
                    break;
                }
                case Role::Group: {
                    auto& group = static_cast<CanvasGroup&>(*c);
                    if (!group.Enabled()) break;
                    ownAlpha *= group.Alpha();
                    ignoreParentGroups = ignoreParentGroups || group.IgnoreParentGroups();
                    break;
                }
                case Role::Canvas: {
                    auto& canvas = static_cast<Canvas&>(*c);
                    // SortedCanvases lists such a canvas separately, so going on would draw it
                    // twice. The root flag exempts the canvas this walk began with, which would
                    // otherwise end at once.
                    if (!root && canvas.Enabled() && canvas.OverrideSorting()) return;  // sorts and draws on its own
                    break;
                }
                case Role::None:
                    break;
            }
        }
        // With 0.5 from above and 0.8 here the result is 0.4, or 0.8 when a group here ignores its
        // parents.
        const float alpha = ignoreParentGroups ? ownAlpha : ownAlpha * groupAlpha;
        // A mask's own graphic and its children share the raised depth: 1 under a first mask, 2
        // under a mask nested in it.
        const int32_t inner = mask ? depth + 1 : depth;
        // The slot is reused by sibling masks and later frames; without the reset a mask that
        // draws nothing would erase an older shape.
        if (mask) b_.ShapeAt(inner).written = false;

        if (graphic && graphic->Enabled()) DrawGraphic(*graphic, maskable, inner, clip, alpha, mask);
        for (size_t i = 0; i < go.ChildCount(); ++i)
            if (GameObject* child = go.Child(i)) Draw(*child, inner, clip, alpha, false);
        // Indexed, not held: deeper masks may grow the list.
        if (mask && b_.shapes[static_cast<size_t>(inner)].written) {
            // Descendant masks use deeper slots only, so this one still holds the geometry written
            // before the children were drawn.
            const MaskShape& shape = b_.shapes[static_cast<size_t>(inner)];
            b_.Add(shape.erase, shape.vertices, shape.indices);
        }
    }

private:
    // maskable: the graphic is a MaskableGraphic.
    void DrawGraphic(Graphic& graphic, bool maskable, int32_t depth, const Clip& clip, float groupAlpha,
                     const Mask* mask) {
        Color tint = graphic.CanvasRendererColor();
        tint.a *= groupAlpha;
        const bool writesStencil = mask && mask->graphic() == &graphic;
        // A mask graphic draws its area into the stencil even when nothing of it shows.
        if (!writesStencil && !(graphic.GetColor().a * tint.a > 0.0f)) return;
        const VertexHelper& mesh = graphic.GetMesh();
        if (mesh.CurrentIndexCount() == 0) return;

        // A MaskableGraphic can opt out of both the scissor and the stencil test; other graphics
        // are clipped regardless.
        const bool clipped = !maskable || static_cast<const MaskableGraphic&>(graphic).Maskable();
        BatchState s;
        s.texture = graphic.mainTexture();
        // The material colour belongs to the batch state while the tint goes into the vertices, so
        // graphics that differ only in tint can still share a batch.
        if (const Material* material = graphic.GetMaterial()) s.color = material->color();
        if (clipped) s.clip = clip;
        if (writesStencil) {
            s.stencil = StencilMode::Write;
            // The depth passed in is already the raised one, so this is the value the children
            // test against.
            s.stencilRef = depth;
            s.colorWrite = mask->ShowMaskGraphic();
        } else if (clipped && depth > 0) {
            s.stencil = StencilMode::Test;
            s.stencilRef = depth;
        }

        const Matrix4x4 toScreen = graphic.transform()->LocalToWorldMatrix();
        // A white tint leaves colours unchanged, which saves a conversion per vertex.
        const bool plain = tint == Color::White();
        std::vector<UIVertex>& screen = b_.screen;
        screen.clear();
        float xMin = std::numeric_limits<float>::infinity(), yMin = xMin;
        float xMax = -xMin, yMax = -xMin;
        for (const UIVertex& v : mesh.Vertices()) {
            UIVertex out{toScreen.MultiplyPoint3x4(v.position), plain ? v.color : Times(v.color, tint), v.uv0};
            out.position.z = 0.0f;
            xMin = std::min(xMin, out.position.x);
            yMin = std::min(yMin, out.position.y);
            xMax = std::max(xMax, out.position.x);
            yMax = std::max(yMax, out.position.y);
            screen.push_back(out);
        }
        // Testing before Add keeps hidden graphics from splitting a batch. Touching an edge is not
        // overlap: a graphic from x 100 to 150 is dropped by a clip ending at 100. A mask dropped
        // here stays unwritten, so nothing is erased for it.
        if (s.clip.scissor) {
            const PixelRect& r = s.clip.rect;
            const bool overlaps = xMax > static_cast<float>(r.x) && xMin < static_cast<float>(r.x + r.width) &&
                                  yMax > static_cast<float>(r.y) && yMin < static_cast<float>(r.y + r.height);
            if (!overlaps) return;  // wholly clipped away
        }
        b_.Add(s, screen, mesh.Indices());
        if (writesStencil) {
            MaskShape& shape = b_.ShapeAt(depth);
            // Copied because the shared screen buffer is overwritten by the next graphic.
            shape.vertices = screen;
            shape.indices = mesh.Indices();
            shape.erase = s;
            shape.erase.stencil = StencilMode::Erase;
            shape.erase.colorWrite = false;
            shape.erase.color = Color::White();
            shape.written = true;
        }
    }

    Batcher& b_;
};

}  // namespace

void CanvasRenderer::DrawAll(RenderBackend& backend, RenderStats& stats) {
    Batcher& batcher = GetBatcher();
    batcher.backend = &backend;
    batcher.stats = &stats;
    // Forgets last frame's texture pointer and clip; the buffers are already empty after the
    // closing flush.
    batcher.state = {};
    backend.BeginUI(Platform::ScreenWidth(), Platform::ScreenHeight());
    for (Canvas* canvas : Canvas::SortedCanvases()) {
        if (GameObject* go = canvas->gameObject()) {
            TreeDrawer drawer(batcher);
            // The walk starts below the canvas's ancestors, so their group alpha is fetched here.
            // Clip and depth start empty, which means masks above a nested canvas that sorts on
            // its own do not affect it.
            drawer.Draw(*go, 0, {}, CanvasGroup::EffectiveAlpha(go->Parent()), true);
        }
    }
    // No state change follows the last batch, so it has to be sent here, before the pointers Flush
    // uses are cleared.
    batcher.Flush();
    batcher.backend = nullptr;
    batcher.stats = nullptr;
}

}  // namespace Engine
