/*
 * Implements the non-template helpers: angle and distance arithmetic, viewport tests, UI and
 * physics hit tests, and two routines that move a transform. The visibility overloads project a
 * position through a camera and share one viewport check, and the pointer test without arguments
 * feeds screen positions to the one that raycasts. The routines hold references rather than plain
 * pointers and look them up again each frame, as the objects can be destroyed while a routine
 * waits.
 */
#include "game/common/extensions/Extensions.h"

#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace Game::Scripts::ExtensionsSpace {
namespace {

constexpr float kGravity = 9.8f;

// Viewport coordinates run from 0 to 1 across the screen. The z test is needed because a point
// behind the camera can still project into that range. A point exactly on an edge counts as
// outside.
bool InsideViewport(const Engine::Vector3& v) {
    return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

const Engine::Camera& MainCamera() {
    const auto* camera = Engine::Camera::Main();
    ENGINE_ASSERT(camera, "the visibility tests need a main camera");
    // Stops the null dereference below if the assert lets execution go on.
    if (!camera) throw std::logic_error("No main camera");
    return *camera;
}

std::vector<Engine::Vector3> Positions(const std::vector<Engine::Transform*>& transforms) {
    std::vector<Engine::Vector3> out;
    out.reserve(transforms.size());
    for (const auto* t : transforms) {
        ENGINE_ASSERT(t, "every transform must be present");
        out.push_back(t->Position());
    }
    return out;
}

}  // namespace

// 270 gives -90 and 540 gives 180. Negative remainders are left as they are, so -270 stays -270.
float Extensions::WrapAngle(float angle) {
    const float r = std::fmod(angle, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

// Only negative angles are reduced: -450 has the remainder 90 and gives 270, while 720 is returned
// unchanged.
float Extensions::UnwrapAngle(float angle) {
    if (angle >= 0.0f) return angle;
    return 360.0f - std::fmod(-angle, 360.0f);
}

float Extensions::GetDistanceNoY(const Engine::Transform& from, const Engine::Vector3& to) {
    return GetDistanceNoY(from.Position(), to);
}

float Extensions::GetDistanceNoY(const Engine::Vector3& from, const Engine::Vector3& to) {
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool Extensions::IsVisible(const Engine::Transform& transform) { return IsVisible(transform, MainCamera()); }

bool Extensions::IsVisible(const Engine::Transform& transform, const Engine::Camera& camera) {
    return InsideViewport(camera.WorldToViewportPoint(transform.Position()));
}

bool Extensions::IsVisibleByPerspCam(const Engine::Transform& transform) {
    return InsideViewport(MainCamera().WorldToViewportPoint(transform.Position()));
}

bool Extensions::IsVisibleByPerspCam(const Engine::Transform& transform, const Engine::Camera& camera) {
    const bool visible = InsideViewport(camera.WorldToViewportPoint(transform.Position()));
    const auto* go = transform.gameObject();
    Engine::Log::Info((go ? go->Name() : std::string()) +
                          (visible ? " is visible on the screen" : " is not visible on the screen"),
                      go);
    return visible;
}

std::vector<Engine::Vector3> Extensions::TransformPositionListToVector3Array(
    const std::vector<Engine::Transform*>& list) {
    return Positions(list);
}

std::vector<Engine::Vector3> Extensions::TransformPositionToVector3Array(
    const std::vector<Engine::Transform*>& array) {
    return Positions(array);
}

bool Extensions::IsPointerOverUIObject() {
    const int32_t touches = Engine::Input::TouchCount();
    // The mouse is consulted only when there are no touches, so its position cannot add a hit
    // beside a finger.
    if (touches == 0) {
        const Engine::Vector3 mouse = Engine::Input::MousePosition();
        return IsPointerOverUIObject(Engine::Vector2(mouse.x, mouse.y));
    }
    for (int32_t i = 0; i < touches; ++i)
        if (IsPointerOverUIObject(Engine::Input::GetTouch(i).position)) return true;
    return false;
}

bool Extensions::IsPointerOverUIObject(const Engine::Vector2& screenPosition) {
    const auto* system = Engine::EventSystem::current();
    if (!system) return false;  // without an event system no UI object takes the pointer
    Engine::PointerEventData eventData;
    eventData.position = screenPosition;
    std::vector<Engine::RaycastResult> results;
    system->RaycastAll(eventData, results);
    return !results.empty();
}

bool Extensions::IsHit(std::span<const Engine::RaycastHit2D> hits, const Engine::GameObject* object) {
    for (const auto& hit : hits) {
        ENGINE_ASSERT(hit.collider, "every hit carries a collider");
        if (hit.collider && hit.collider->gameObject() == object) return true;
    }
    return false;
}

void Extensions::SetColorA(Engine::Image& image, float alpha) {
    auto color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

// Ends without calling onComplete if the transform is destroyed during the fall.
Engine::Routine Extensions::IeFallDown(Engine::Ref<Engine::Transform> from, float minDownValue, float,
                                       float xVelocity, Engine::Action<> onComplete) {
    Engine::Vector3 velocity{xVelocity, 0.0f, 0.0f};
    while (auto* t = from.Get()) {
        const float dt = Engine::Time::DeltaTime();
        // Velocity is updated before position, so the first step already falls. With steps of 0.1
        // s the speeds are 0.98 and 1.96, which lowers y by 0.098 and then 0.196.
        velocity.y -= kGravity * dt;
        const auto position = t->Position() + velocity * dt;
        t->SetPosition(position);
        // The position is written before this test, so the transform ends slightly below
        // minDownValue. With 0 there is no floor and the loop runs until the transform is gone.
        if (minDownValue != 0.0f && position.y < minDownValue) {
            if (onComplete) onComplete();
            co_return;
        }
        co_await Engine::EndOfFrame{};
    }
}

// A duration of 0 or less skips the loop and calls onComplete at once, without moving anything.
Engine::Routine Extensions::IeLerpOverTime(Engine::Ref<Engine::Transform> from, Engine::Ref<Engine::Transform> to,
                                           float duration, Engine::Action<> onComplete) {
    float timer = 0.0f;
    while (timer < duration) {
        auto* a = from.Get();
        auto* b = to.Get();
        // Losing either end stops the routine, and onComplete is not called.
        if (!a || !b) co_return;
        // The lerp starts from the current position, not the original one, so the fractions
        // compound. With a duration of 1 s and frames of 0.25 s they are 0, 0.25, 0.5 and 0.75,
        // leaving 0.75 * 0.5 * 0.25, about 9% of the distance to a target at rest.
        a->SetPosition(Engine::Vector3::Lerp(a->Position(), b->Position(), timer / duration));
        timer += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    if (onComplete) onComplete();
}

// Must not return: IndexOf relies on it to leave the function when it has no index to give.
void Extensions::FailNotInSequence() {
    Engine::Log::Error(c_notInSequenceError);
    throw std::out_of_range(std::string(c_notInSequenceError));
}

}  // namespace Game::Scripts::ExtensionsSpace
