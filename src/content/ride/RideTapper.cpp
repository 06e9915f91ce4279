#include "content/ride/RideTapper.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Content::Ride {
namespace {

constexpr int32_t kFinger = 7;  // apart from the fingers a replay script uses

}  // namespace

void RideTapper::Setup(std::vector<RideScript::Tap> taps) {
    taps_ = std::move(taps);
    next_ = 0;
    startedAt_ = Engine::Time::UnscaledTime();
}

void RideTapper::Update() {
    if (touching_) {
        Engine::ScriptedInput::EndTouch(kFinger);
        touching_ = false;
        ++next_;
        return;
    }
    if (next_ >= taps_.size() || Engine::Time::UnscaledTime() - startedAt_ < static_cast<float>(taps_[next_].time))
        return;
    auto* go = Engine::GameObject::Find(taps_[next_].target);
    auto* button = go ? go->GetComponent<Engine::Button>() : nullptr;
    auto* rect = go ? go->GetComponent<Engine::RectTransform>() : nullptr;
    if (!button || !rect || !button->IsInteractable()) return;
    const auto corners = rect->WorldCorners();
    const Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    Engine::ScriptedInput::BeginTouch(kFinger, Engine::Vector2(middle.x, middle.y));
    touching_ = true;
}

}  // namespace Content::Ride
