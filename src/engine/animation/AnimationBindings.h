#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

// A property an animator writes, resolved on one object. Discrete properties (flags) read 0 or 1 and are
// written as value > 0.5, only when that changes.
struct AnimatedProperty {
    Ref<Object> target;
    std::function<float(Object&)> get;
    std::function<void(Object&, float)> set;
    bool discrete = false;
};

// The built-in animatable properties: component type and property in one name.
namespace Prop {
inline constexpr std::string_view LocalPositionX = "Transform.localPosition.x";
inline constexpr std::string_view LocalPositionY = "Transform.localPosition.y";
inline constexpr std::string_view LocalPositionZ = "Transform.localPosition.z";
inline constexpr std::string_view LocalEulerX = "Transform.localEulerAngles.x";  // degrees
inline constexpr std::string_view LocalEulerY = "Transform.localEulerAngles.y";
inline constexpr std::string_view LocalEulerZ = "Transform.localEulerAngles.z";
inline constexpr std::string_view LocalScaleX = "Transform.localScale.x";
inline constexpr std::string_view LocalScaleY = "Transform.localScale.y";
inline constexpr std::string_view LocalScaleZ = "Transform.localScale.z";
inline constexpr std::string_view CanvasGroupAlpha = "CanvasGroup.alpha";
inline constexpr std::string_view CanvasGroupEnabled = "CanvasGroup.enabled";
inline constexpr std::string_view GraphicColorR = "Graphic.color.r";
inline constexpr std::string_view GraphicColorG = "Graphic.color.g";
inline constexpr std::string_view GraphicColorB = "Graphic.color.b";
inline constexpr std::string_view GraphicColorA = "Graphic.color.a";
inline constexpr std::string_view GraphicEnabled = "Graphic.enabled";
inline constexpr std::string_view AnchoredPositionX = "RectTransform.anchoredPosition.x";
inline constexpr std::string_view AnchoredPositionY = "RectTransform.anchoredPosition.y";
inline constexpr std::string_view SizeDeltaX = "RectTransform.sizeDelta.x";
inline constexpr std::string_view SizeDeltaY = "RectTransform.sizeDelta.y";
inline constexpr std::string_view AnchorMinX = "RectTransform.anchorMin.x";
inline constexpr std::string_view AnchorMinY = "RectTransform.anchorMin.y";
inline constexpr std::string_view AnchorMaxX = "RectTransform.anchorMax.x";
inline constexpr std::string_view AnchorMaxY = "RectTransform.anchorMax.y";
inline constexpr std::string_view PivotX = "RectTransform.pivot.x";
inline constexpr std::string_view PivotY = "RectTransform.pivot.y";
inline constexpr std::string_view GameObjectActive = "GameObject.active";
}  // namespace Prop

// Property names to resolvers. Registering a name again replaces its resolver; animators resolve their
// bindings when they bind (first evaluation, Rebind), so register before that.
class AnimationBindings {
public:
    // Yields the property on the object, or nothing when the object lacks it.
    using Resolver = std::function<std::optional<AnimatedProperty>(GameObject& target)>;

    static void Register(std::string property, Resolver resolve);
    // Null for a name nobody registered.
    static const Resolver* Find(std::string_view property);

    // A float property of the first T on the object (T may be GameObject itself).
    template <class T>
    static Resolver FloatResolver(float (*get)(const T&), void (*set)(T&, float), bool discrete = false) {
        return [get, set, discrete](GameObject& go) -> std::optional<AnimatedProperty> {
            T* owner = nullptr;
            if constexpr (std::is_same_v<T, GameObject>)
                owner = &go;
            else
                owner = go.GetComponent<T>();
            if (!owner) return std::nullopt;
            return AnimatedProperty{Ref<Object>(owner), [get](Object& o) { return get(static_cast<T&>(o)); },
                                    [set](Object& o, float v) { set(static_cast<T&>(o), v); }, discrete};
        };
    }
    template <class T>
    static void RegisterFloat(std::string property, float (*get)(const T&), void (*set)(T&, float),
                              bool discrete = false) {
        Register(std::move(property), FloatResolver<T>(get, set, discrete));
    }

    // The enabled flag of the first T on the object, as typeName + ".enabled"; returns that name.
    template <class T>
    static std::string RegisterEnabled(std::string_view typeName) {
        static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours have an enabled flag");
        std::string name = std::string(typeName) + ".enabled";
        RegisterFloat<T>(
            name, [](const T& b) { return b.Enabled() ? 1.0f : 0.0f; },
            [](T& b, float v) { b.SetEnabled(v > 0.5f); }, true);
        return name;
    }
};

}  // namespace Engine
