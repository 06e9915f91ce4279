/*
 * Turns one planned prop into a few coloured columns, blobs, boxes and quads appended to the
 * caller's mesh writer. AddProp wraps the writer, the night flag and the hill colour in a
 * short-lived mesher, which builds a level frame from the prop's facing and places the shapes in
 * it. Sizes follow the prop's radius and height, while shade, leaf angle and lit windows follow
 * its variant, so the same prop gives the same shapes again.
 */
#include "content/scenery/PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/road/MeshWriter.h"
#include "engine/math/Vector3.h"

namespace Content::Scenery {

using Engine::Color;
using Engine::Vector3;
using Road::MeshWriter;

namespace {

// Maps variant modulo 1000 to a value from -0.5 to 0.5 and scales the channels by it, red most and
// blue least. With amount 0.4, variant 999 gives red times 1.2, green times 1.16 and blue times
// 1.12. Nothing is clamped, and alpha is kept.
Color Vary(const Color& c, uint32_t variant, float amount) {
    const float t = static_cast<float>(variant % 1000) / 999.0f - 0.5f;
    return Color(c.r * (1.0f + amount * t), c.g * (1.0f + amount * t * 0.8f), c.b * (1.0f + amount * t * 0.6f), c.a);
}

class PropMesher {
public:
    PropMesher(MeshWriter& mesh, bool night, const Color& hill) : mesh_(mesh), night_(night), hill_(hill) {}

    void Add(const Prop& p) {
        Vector3 forward = p.facing;
        // Flattened so that props stand upright on a sloping road. A facing that is zero or points
        // straight up has no heading left and falls back to Forward, as it could not be
        // normalised.
        forward.y = 0.0f;
        forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::Forward();
        const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
        const Vector3 up = Vector3::Up();
        auto at = [&](float x, float y, float z) { return p.position + right * x + up * y + forward * z; };
        const uint32_t v = p.variant;
        switch (p.kind) {
            case PropKind::Tree:
                mesh_.Column(p.position, up, 0.35f, 0.22f, 0.45f * p.height, Color(0.4f, 0.27f, 0.15f), 5);
                mesh_.Blob(at(0, p.height - 0.8f * p.radius, 0), p.radius, 0.85f,
                           Vary(Color(0.22f, 0.48f, 0.16f), v, 0.4f), 3, 6);
                break;
            case PropKind::Pine:
                // The cone starts below the trunk's top so that no gap shows: a 12 m pine has its
                // trunk up to 3 m and its cone from 2.4 m to 12 m.
                mesh_.Column(p.position, up, 0.3f, 0.2f, 0.25f * p.height, Color(0.35f, 0.24f, 0.14f), 4);
                mesh_.Column(at(0, 0.2f * p.height, 0), up, p.radius, 0.0f, 0.8f * p.height,
                             Vary(Color(0.12f, 0.32f, 0.15f), v, 0.4f), 7);
                break;
            case PropKind::Bush:
                mesh_.Blob(at(0, 0.3f * p.radius, 0), p.radius, 0.7f, Vary(Color(0.25f, 0.45f, 0.18f), v, 0.5f), 2, 6);
                break;
            case PropKind::Field: {
                // Half the side of the square whose corners touch the footprint circle: radius 14
                // gives corners 9.9 m out along each axis.
                const float s = p.radius * 0.7071f;
                const Color crops[3] = {{0.78f, 0.68f, 0.3f}, {0.42f, 0.62f, 0.22f}, {0.5f, 0.38f, 0.22f}};
                const float y = p.height;
                const Vector3 c[4] = {at(-s, y, -s), at(-s, y, s), at(s, y, s), at(s, y, -s)};
                // The remainder picks the crop and the quotient its shade, so fields of one crop
                // still differ.
                mesh_.Quad(c, Vary(crops[v % 3], v / 3, 0.2f));
                break;
            }
            case PropKind::House: House(p, at, right, forward); break;
            case PropKind::Building: Building(p, right, forward); break;
            case PropKind::LampPost:
                mesh_.Column(p.position, up, 0.16f, 0.1f, p.height, Color(0.45f, 0.46f, 0.48f), 5);
                // The head reaches 2 cm below the pole's top, so the two join. At night it goes to
                // submesh 1, the glowing one.
                mesh_.Box(at(0, p.height + 0.1f, 0), right * 0.25f, up * 0.12f, forward * 0.45f,
                          Color(1.0f, 0.95f, 0.8f), night_ ? 1 : 0, true);
                break;
            case PropKind::Sign: {
                // Faces the traffic coming along the path.
                for (float x : {-2.6f, 2.6f})
                    mesh_.Box(at(x, 0.5f * p.height, 0), right * 0.12f, up * (0.5f * p.height), forward * 0.12f,
                              Color(0.55f, 0.56f, 0.58f));
                // The panel hangs from the posts' top, from 3.9 to 6.5 m on a 6.5 m sign. Negative
                // z is the side drivers see: the panel clears the posts' front at -0.12, and the
                // white bar lies on the panel's front at -0.27.
                mesh_.Box(at(0, p.height - 1.3f, -0.2f), right * 3.2f, up * 1.3f, forward * 0.07f,
                          Color(0.08f, 0.42f, 0.2f), 0, true);
                mesh_.Box(at(0, p.height - 1.3f, -0.28f), right * 2.6f, up * 0.18f, forward * 0.01f,
                          Color(0.95f, 0.95f, 0.95f));
                break;
            }
            case PropKind::Dune:
                mesh_.Column(p.position, up, p.radius, 0.3f * p.radius, p.height,
                             Vary(Color(0.86f, 0.72f, 0.46f), v, 0.15f), 8);
                break;
            case PropKind::Rock:
                mesh_.Blob(at(0, 0.2f * p.radius, 0), p.radius, 0.7f, Vary(Color(0.5f, 0.46f, 0.42f), v, 0.3f), 2, 5);
                break;
            case PropKind::Cactus: {
                const Color green = Vary(Color(0.25f, 0.5f, 0.25f), v, 0.3f);
                mesh_.Column(p.position, up, 0.35f, 0.28f, p.height, green, 6);
                mesh_.Column(at(0.2f, 0.5f * p.height, 0), right, 0.2f, 0.2f, 0.8f, green, 4);
                // Starts one arm radius below the horizontal piece's axis, so the elbow is closed.
                mesh_.Column(at(0.95f, 0.5f * p.height - 0.2f, 0), up, 0.2f, 0.16f, 0.35f * p.height, green, 5);
                break;
            }
            case PropKind::Palm: Palm(p, at, right, forward); break;
            case PropKind::Peak: {
                const Color rock = Vary(Color(0.42f, 0.4f, 0.4f), v, 0.3f);
                // At 0.7 of the height the rock has narrowed to 0.3 of its radius; the cap starts
                // there at 0.31 and ends 1 m above the rock's tip, so it covers the rock all the
                // way up.
                mesh_.Column(p.position, up, p.radius, 0.0f, p.height, rock, 9);
                // The cap: the tip's top third, a little wider so it shows over the rock.
                mesh_.Column(at(0, 0.7f * p.height, 0), up, 0.31f * p.radius, 0.0f, 0.3f * p.height + 1.0f,
                             Color(0.95f, 0.96f, 0.98f), 9);
                break;
            }
            case PropKind::Hill:
                mesh_.Column(p.position, up, p.radius, 0.3f * p.radius, p.height, hill_, 10);
                break;
        }
    }

private:
    template <class At>
    void House(const Prop& p, At at, const Vector3& right, const Vector3& forward) {
        // The walls and the roof's 10% overhang stay inside the footprint: with radius 7 the walls
        // are 7.7 by 4.9 m, and the ridge, which runs along forward, rises 2.2 m above them.
        const float w = 1.1f * p.radius, l = 0.7f * p.radius, h = p.height;
        const Color walls = Vary(Color(0.86f, 0.82f, 0.72f), p.variant, 0.2f);
        const Color roof = Vary(Color(0.6f, 0.22f, 0.16f), p.variant / 7, 0.3f);
        mesh_.Box(at(0, 0.5f * h, 0), right * (0.5f * w), Vector3::Up() * (0.5f * h), forward * (0.5f * l), walls);
        const Vector3 a = at(-0.55f * w, h, -0.55f * l), b = at(-0.55f * w, h, 0.55f * l);
        const Vector3 c = at(0.55f * w, h, 0.55f * l), d = at(0.55f * w, h, -0.55f * l);
        const Vector3 top0 = at(0, h + 0.45f * l, -0.55f * l), top1 = at(0, h + 0.45f * l, 0.55f * l);
        // The corner order decides which way a face looks; the slopes and gables are listed so
        // that they face outwards.
        const Vector3 left[4] = {a, b, top1, top0};
        const Vector3 rightSlope[4] = {top0, top1, c, d};
        mesh_.Quad(left, roof);
        mesh_.Quad(rightSlope, roof);
        mesh_.Triangle(a, top0, d, roof);
        mesh_.Triangle(c, top1, b, roof);
    }

    template <class At>
    void Palm(const Prop& p, At at, const Vector3& right, const Vector3& forward) {
        const Color leaves = Vary(Color(0.2f, 0.55f, 0.2f), p.variant, 0.3f);
        mesh_.Column(p.position, Vector3::Up(), 0.3f, 0.18f, p.height, Color(0.5f, 0.38f, 0.24f), 5);
        const Vector3 crown = at(0, p.height, 0);
        for (int32_t i = 0; i < 5; ++i) {
            // Five leaves 72 degrees apart. The variant turns the whole crown by 0 to 1.2 radians,
            // just less than one leaf step, which gives five distinct crowns.
            const float a = 1.2566f * static_cast<float>(i) + 0.3f * static_cast<float>(p.variant % 5);
            const Vector3 out = right * std::cos(a) + forward * std::sin(a);
            const Vector3 across = Vector3::Cross(Vector3::Up(), out) * 0.45f;
            const Vector3 tip = crown + out * 2.8f + Vector3::Down() * 1.0f;
            // Seen from above and from below.
            const Vector3 top[4] = {crown - across, tip - across * 0.3f, tip + across * 0.3f, crown + across};
            const Vector3 under[4] = {crown + across, tip + across * 0.3f, tip - across * 0.3f, crown - across};
            mesh_.Quad(top, leaves);
            mesh_.Quad(under, leaves);
        }
    }

    void Building(const Prop& p, const Vector3& right, const Vector3& forward) {
        // The box fits inside the footprint circle and is 2 m shorter along the road than across
        // it: radius 13 gives 18.4 m across and 16.4 m along.
        const float s = 0.7071f * p.radius;
        const float across = 2.0f * s, along = 2.0f * s - 2.0f, h = p.height;
        const Color wall = Vary(night_ ? Color(0.22f, 0.22f, 0.26f) : Color(0.62f, 0.6f, 0.56f), p.variant, 0.35f);
        mesh_.Box(p.position + Vector3::Up() * (0.5f * h), right * (0.5f * across), Vector3::Up() * (0.5f * h),
                  forward * (0.5f * along), wall);
        // Rows of windows on the face towards the road.
        const Vector3 out = right * -p.side;
        const Vector3 face = p.position + out * (0.5f * across + 0.08f);
        const Color glass = night_ ? Color(0.07f, 0.08f, 0.12f) : Color(0.3f, 0.38f, 0.48f);
        // Columns are about 8 m or wider, at least one: 16.4 m gives two of 8.2 m, each holding a
        // 6.6 m window between 0.8 m margins.
        const int32_t columns = std::max(1, static_cast<int32_t>(along / 8.0f));
        const float pitch = along / static_cast<float>(columns);
        uint32_t bits = p.variant * 2654435761U;
        // A row is added only if its top stays more than 1 m below the roof: a 14 m building gets
        // rows at 3, 6.5 and 10 m.
        for (float y = 3.0f; y + 1.6f < h - 1.0f; y += 3.5f)
            for (int32_t c = 0; c < columns; ++c) {
                const float z0 = -0.5f * along + pitch * static_cast<float>(c) + 0.8f, z1 = z0 + pitch - 1.6f;
                const Vector3 low = Vector3::Up() * y, high = Vector3::Up() * (y + 1.6f);
                Vector3 q[4] = {face + forward * z0 + low, face + forward * z0 + high, face + forward * z1 + high,
                                face + forward * z1 + low};
                // As listed, the corners face right. On the right side of the road that is away
                // from the traffic, so swapping two opposite corners reverses the winding.
                if (Vector3::Dot(Vector3::Cross(q[2] - q[0], q[3] - q[1]), out) < 0.0f) std::swap(q[1], q[3]);
                bits = bits * 1664525U + 1013904223U;
                const bool lit = night_ && (bits >> 29) < 3;  // about three in eight glow at night
                mesh_.Quad(q, lit ? kGlow : glass, lit ? 1 : 0);
            }
    }

    MeshWriter& mesh_;
    bool night_;
    Color hill_;
};

}  // namespace

void AddProp(MeshWriter& mesh, const Prop& prop, bool night, const Color& hill) { PropMesher(mesh, night, hill).Add(prop); }

}  // namespace Content::Scenery
