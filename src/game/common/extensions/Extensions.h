#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Action.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
struct RaycastHit2D;
}  // namespace Engine

namespace Game::Scripts::ExtensionsSpace {

// The game's helpers over engine types and lists. Main thread only.
// PENDING(SpriteRenderer): SetColorA on sprite renderers.
class Extensions {
public:
    static constexpr std::string_view c_notInSequenceError = "Єлемент обязательно должен біть в массиве";

    // Degrees. The remainder of angle / 360 with the sign of angle, less 360 when above 180: (-360, 180].
    static float WrapAngle(float angle);
    // Degrees. angle when it is 0 or more, else 360 - (-angle mod 360): -90 gives 270, -360 gives 360.
    static float UnwrapAngle(float angle);

    // The distance over x and y only; z is ignored.
    static float GetDistanceNoY(const Engine::Transform& from, const Engine::Vector3& to);
    static float GetDistanceNoY(const Engine::Vector3& from, const Engine::Vector3& to);

    // Whether the world position lies in front of the camera (the main one by default) and strictly inside its
    // viewport. The main camera must exist.
    static bool IsVisible(const Engine::Transform& transform);
    static bool IsVisible(const Engine::Transform& transform, const Engine::Camera& camera);
    // The same test; the overload with a camera also logs an information line with its answer.
    static bool IsVisibleByPerspCam(const Engine::Transform& transform);
    static bool IsVisibleByPerspCam(const Engine::Transform& transform, const Engine::Camera& camera);

    static std::vector<Engine::Vector3> TransformPositionListToVector3Array(
        const std::vector<Engine::Transform*>& list);
    static std::vector<Engine::Vector3> TransformPositionToVector3Array(const std::vector<Engine::Transform*>& array);
    static std::vector<Engine::Vector3> ListToVector3Array(const std::vector<Engine::Vector3>& list) { return list; }

    // Whether the current event system finds any UI object under one of the current touches, or under the mouse
    // when there are none. False without an event system.
    static bool IsPointerOverUIObject();
    // The same test at a screen position in pixels.
    static bool IsPointerOverUIObject(const Engine::Vector2& screenPosition);

    // Whether the collider of any hit belongs to the object. Every hit must carry a collider.
    static bool IsHit(std::span<const Engine::RaycastHit2D> hits, const Engine::GameObject* object);

    // Sets the colour's alpha as given (not clamped); red, green and blue stay.
    static void SetColorA(Engine::Image& image, float alpha);

    // The elements that do not read as null, in order.
    template <class T>
    static std::vector<T> ClearNulls(const std::vector<T>& list) {
        std::vector<T> out;
        for (const auto& e : list)
            if (e != nullptr) out.push_back(e);
        return out;
    }
    template <class T>
    static std::vector<T> Except(const std::vector<T>& list, const T& element) {
        std::vector<T> out;
        for (const auto& e : list)
            if (!(e == element)) out.push_back(e);
        return out;
    }
    template <class T>
    static std::vector<T> Except(const std::vector<T>& list, const std::vector<T>& other) {
        std::vector<T> out;
        for (const auto& e : list)
            if (std::find(other.begin(), other.end(), e) == other.end()) out.push_back(e);
        return out;
    }
    // list may be null.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }
    // The element after the first one equal to current at or after index startI; after the last element, the
    // first one when circle is set, else T{}. Logs an error and throws std::out_of_range when there is none.
    template <class T>
    static T NextThan(const std::vector<T>& sequence, const T& current, bool circle = true, int32_t startI = 0) {
        const auto i = IndexOf(sequence, current, startI);
        if (i + 1 < sequence.size()) return sequence[i + 1];
        return circle ? sequence.front() : T{};
    }
    // The element before the first one equal to current; before the first element, the last one.
    // Logs an error and throws std::out_of_range when there is none.
    template <class T>
    static T PreviousThan(const std::vector<T>& sequence, const T& current) {
        const auto i = IndexOf(sequence, current, 0);
        return i == 0 ? sequence.back() : sequence[i - 1];
    }

    // A ballistic fall (9.8 units/s² down y) from rest in y and z, moving at xVelocity along x, one step per
    // frame until the position's y drops below minDownValue (never when it is 0); then onComplete is called.
    // speed is not used.
    static Engine::Routine IeFallDown(Engine::Ref<Engine::Transform> from, float minDownValue, float speed = 1.0f,
                                      float xVelocity = 0.0f, Engine::Action<> onComplete = {});
    // Each frame for duration seconds moves from by the fraction elapsed / duration of its remaining distance to
    // to's current position (nothing on the first frame), then calls onComplete. It does not land exactly on to.
    static Engine::Routine IeLerpOverTime(Engine::Ref<Engine::Transform> from, Engine::Ref<Engine::Transform> to,
                                          float duration, Engine::Action<> onComplete = {});

private:
    [[noreturn]] static void FailNotInSequence();

    template <class T>
    static size_t IndexOf(const std::vector<T>& sequence, const T& current, int32_t startI) {
        if (startI < 0) FailNotInSequence();
        for (auto i = static_cast<size_t>(startI); i < sequence.size(); ++i)
            if (sequence[i] == current) return i;
        FailNotInSequence();
    }
};

}  // namespace Game::Scripts::ExtensionsSpace
