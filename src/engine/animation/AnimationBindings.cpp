/*
 * Turns animatable property names such as "Transform.localPosition.x" into getters and setters
 * bound to one object. A single registry, created on first use and filled with the built-in
 * properties, maps each name to a resolver. Animators look a resolver up with Find and run it on a
 * game object; the resulting AnimatedProperty is then read and written without further name
 * lookups. Most built-ins go through the generic float resolver, while the three Euler channels
 * share extra state per transform so that writing one axis does not disturb the others.
 */
#include "engine/animation/AnimationBindings.h"

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

using Registry = std::map<std::string, AnimationBindings::Resolver, std::less<>>;

// Euler channels are written one at a time; reading the angles back from the rotation after each would
// fold them (x 100 reads back as 80 with y and z at 180), so the angles last written are kept per transform.
struct EulerState {
    // The angles as last written, or as read when the transform was resolved or rotated by other
    // code. They may lie outside the range a rotation reads back as.
    Vector3 angles;
    // The rotation the transform reported right after the last write. A different value now means
    // that other code has turned it and the angles are stale.
    Quaternion written;
};

// Gives the x, y and z channels of one transform the same state, keyed by instance ID. The map
// holds weak pointers only: the getters and setters own the state, so it disappears with the last
// property resolved for that transform.
std::shared_ptr<EulerState> EulerOf(Transform& t) {
    static std::unordered_map<int32_t, std::weak_ptr<EulerState>> states;
    auto& slot = states[t.GetInstanceID()];
    if (auto s = slot.lock()) return s;
    // Sweeps out states nobody holds any more. This also erases the empty entry that the lookup
    // above just made, leaving the slot reference dangling, which is why the map is indexed afresh
    // to store the new state.
    std::erase_if(states, [](auto& entry) { return entry.second.expired(); });
    auto s = std::make_shared<EulerState>(EulerState{t.LocalEulerAngles(), t.LocalRotation()});
    states[t.GetInstanceID()] = s;
    return s;
}

// Registers one Euler axis, where axis 0, 1 or 2 indexes the angle vector. The resolver always
// yields a property, since it uses the object's own transform.
void RegisterEuler(Registry& r, std::string name, int axis) {
    r[std::move(name)] = [axis](GameObject& go) -> std::optional<AnimatedProperty> {
        Transform* t = go.transform();
        auto state = EulerOf(*t);
        // Run before each read and write. It adopts the transform's real angles when the rotation
        // has changed since the last write, and otherwise keeps the remembered ones.
        auto sync = [state](Transform& tr) {
            if (!(tr.LocalRotation() == state->written)) {  // someone else rotated it
                state->angles = tr.LocalEulerAngles();
                state->written = tr.LocalRotation();
            }
        };
        return AnimatedProperty{
            Ref<Object>(t),
            [state, sync, axis](Object& o) {
                sync(static_cast<Transform&>(o));
                return state->angles[axis];
            },
            [state, sync, axis](Object& o, float v) {
                auto& tr = static_cast<Transform&>(o);
                sync(tr);
                state->angles[axis] = v;
                // All three angles are sent together. With x at 100 and y then set to 30, the
                // second write passes (100, 30, z) instead of an x folded by a read back.
                tr.SetLocalEulerAngles(state->angles);
                // Stores the rotation as the transform reports it, not as computed here, so that
                // the next comparison matches exactly unless other code intervened.
                state->written = tr.LocalRotation();
            },
            false};
    };
}

// T has to be named at the call: the accessors are captureless lambdas, which convert to function
// pointers only once T is fixed, as deduction does not look through that conversion.
template <class T>
void Float(Registry& r, std::string_view name, float (*get)(const T&), void (*set)(T&, float), bool discrete = false) {
    r[std::string(name)] = AnimationBindings::FloatResolver<T>(get, set, discrete);
}

// Vector and colour components are written by reading the whole value, changing one member and
// setting it back, so components without a curve keep what they have.
void RegisterBuiltIns(Registry& r) {
    using T = Transform;
    Float<T>(r, Prop::LocalPositionX, [](const T& t) { return t.LocalPosition().x; },
             [](T& t, float v) { auto p = t.LocalPosition(); p.x = v; t.SetLocalPosition(p); });
    Float<T>(r, Prop::LocalPositionY, [](const T& t) { return t.LocalPosition().y; },
             [](T& t, float v) { auto p = t.LocalPosition(); p.y = v; t.SetLocalPosition(p); });
    Float<T>(r, Prop::LocalPositionZ, [](const T& t) { return t.LocalPosition().z; },
             [](T& t, float v) { auto p = t.LocalPosition(); p.z = v; t.SetLocalPosition(p); });
    Float<T>(r, Prop::LocalScaleX, [](const T& t) { return t.LocalScale().x; },
             [](T& t, float v) { auto s = t.LocalScale(); s.x = v; t.SetLocalScale(s); });
    Float<T>(r, Prop::LocalScaleY, [](const T& t) { return t.LocalScale().y; },
             [](T& t, float v) { auto s = t.LocalScale(); s.y = v; t.SetLocalScale(s); });
    Float<T>(r, Prop::LocalScaleZ, [](const T& t) { return t.LocalScale().z; },
             [](T& t, float v) { auto s = t.LocalScale(); s.z = v; t.SetLocalScale(s); });
    RegisterEuler(r, std::string(Prop::LocalEulerX), 0);
    RegisterEuler(r, std::string(Prop::LocalEulerY), 1);
    RegisterEuler(r, std::string(Prop::LocalEulerZ), 2);

    using G = CanvasGroup;
    Float<G>(r, Prop::CanvasGroupAlpha, [](const G& g) { return g.Alpha(); }, [](G& g, float v) { g.SetAlpha(v); });
    // Flags travel as floats, 1 for on and 0 for off, with anything above 0.5 counting as on. The
    // trailing true marks the property discrete, so the animator sets it only when the flag flips.
    Float<G>(r, Prop::CanvasGroupEnabled, [](const G& g) { return g.Enabled() ? 1.0f : 0.0f; },
             [](G& g, float v) { g.SetEnabled(v > 0.5f); }, true);

    using Gr = Graphic;
    Float<Gr>(r, Prop::GraphicColorR, [](const Gr& g) { return g.GetColor().r; },
              [](Gr& g, float v) { auto c = g.GetColor(); c.r = v; g.SetColor(c); });
    Float<Gr>(r, Prop::GraphicColorG, [](const Gr& g) { return g.GetColor().g; },
              [](Gr& g, float v) { auto c = g.GetColor(); c.g = v; g.SetColor(c); });
    Float<Gr>(r, Prop::GraphicColorB, [](const Gr& g) { return g.GetColor().b; },
              [](Gr& g, float v) { auto c = g.GetColor(); c.b = v; g.SetColor(c); });
    Float<Gr>(r, Prop::GraphicColorA, [](const Gr& g) { return g.GetColor().a; },
              [](Gr& g, float v) { auto c = g.GetColor(); c.a = v; g.SetColor(c); });
    Float<Gr>(r, Prop::GraphicEnabled, [](const Gr& g) { return g.Enabled() ? 1.0f : 0.0f; },
              [](Gr& g, float v) { g.SetEnabled(v > 0.5f); }, true);

    using R = RectTransform;
    Float<R>(r, Prop::AnchoredPositionX, [](const R& t) { return t.AnchoredPosition().x; },
             [](R& t, float v) { auto p = t.AnchoredPosition(); p.x = v; t.SetAnchoredPosition(p); });
    Float<R>(r, Prop::AnchoredPositionY, [](const R& t) { return t.AnchoredPosition().y; },
             [](R& t, float v) { auto p = t.AnchoredPosition(); p.y = v; t.SetAnchoredPosition(p); });
    Float<R>(r, Prop::SizeDeltaX, [](const R& t) { return t.SizeDelta().x; },
             [](R& t, float v) { auto s = t.SizeDelta(); s.x = v; t.SetSizeDelta(s); });
    Float<R>(r, Prop::SizeDeltaY, [](const R& t) { return t.SizeDelta().y; },
             [](R& t, float v) { auto s = t.SizeDelta(); s.y = v; t.SetSizeDelta(s); });
    Float<R>(r, Prop::AnchorMinX, [](const R& t) { return t.AnchorMin().x; },
             [](R& t, float v) { auto a = t.AnchorMin(); a.x = v; t.SetAnchorMin(a); });
    Float<R>(r, Prop::AnchorMinY, [](const R& t) { return t.AnchorMin().y; },
             [](R& t, float v) { auto a = t.AnchorMin(); a.y = v; t.SetAnchorMin(a); });
    Float<R>(r, Prop::AnchorMaxX, [](const R& t) { return t.AnchorMax().x; },
             [](R& t, float v) { auto a = t.AnchorMax(); a.x = v; t.SetAnchorMax(a); });
    Float<R>(r, Prop::AnchorMaxY, [](const R& t) { return t.AnchorMax().y; },
             [](R& t, float v) { auto a = t.AnchorMax(); a.y = v; t.SetAnchorMax(a); });
    Float<R>(r, Prop::PivotX, [](const R& t) { return t.Pivot().x; },
             [](R& t, float v) { auto p = t.Pivot(); p.x = v; t.SetPivot(p); });
    Float<R>(r, Prop::PivotY, [](const R& t) { return t.Pivot().y; },
             [](R& t, float v) { auto p = t.Pivot(); p.y = v; t.SetPivot(p); });

    // For GameObject the resolver takes the object itself instead of searching for a component, so
    // this property resolves on every object.
    Float<GameObject>(r, Prop::GameObjectActive, [](const GameObject& go) { return go.ActiveSelf() ? 1.0f : 0.0f; },
                      [](GameObject& go, float v) { go.SetActive(v > 0.5f); }, true);
}

// Built inside a function so that it is ready even for a Register call made during static
// initialisation. The built-ins are in place before the first caller gets the map, so a custom
// resolver of the same name wins.
Registry& Resolvers() {
    static Registry registry = [] {
        Registry r;
        // The map is passed in because calling Resolvers() from here would re-enter the
        // initialisation of its own static.
        RegisterBuiltIns(r);
        return r;
    }();
    return registry;
}

}  // namespace

void AnimationBindings::Register(std::string property, Resolver resolve) {
    Resolvers()[std::move(property)] = std::move(resolve);
}

// The registry's transparent comparator lets the string_view be searched for without building a
// string. The pointer stays valid as other names are added, since map nodes do not move, but
// registering the same name again changes the resolver behind it.
const AnimationBindings::Resolver* AnimationBindings::Find(std::string_view property) {
    auto& r = Resolvers();
    auto it = r.find(property);
    return it == r.end() ? nullptr : &it->second;
}

}  // namespace Engine
