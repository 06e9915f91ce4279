/*
 * Plays the tap goals with one scripted finger, at most one touch at a time. Each update either
 * lifts the finger put down by the previous one or looks for the first goal that is due and whose
 * button can be pressed. The done flags run parallel to the goals and must match them in length.
 */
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
    done_.assign(taps_.size(), false);
    tapped_ = 0;
    startedAt_ = Engine::Time::UnscaledTime();
}

void RideTapper::Update() {
    // The release takes an update of its own, so two taps never run together.
    if (touching_) {
        Engine::ScriptedInput::EndTouch(kFinger);
        touching_ = false;
        return;
    }
    auto shown = [](const std::string& target, Engine::RectTransform*& rect) {
        auto* go = Engine::GameObject::Find(target);
        auto* button = go ? go->GetComponent<Engine::Button>() : nullptr;
        rect = go ? go->GetComponent<Engine::RectTransform>() : nullptr;
        return button && rect && button->IsInteractable();
    };
    Engine::RectTransform* rect = nullptr;
    // Forgetting the last button once it is gone lets the next goal of the same name act when it
    // shows again.
    if (!lastTarget_.empty() && !shown(lastTarget_, rect)) lastTarget_.clear();
    const float now = Engine::Time::UnscaledTime() - startedAt_;
    for (size_t i = 0; i < taps_.size(); ++i) {
        if (done_[i] || now < static_cast<float>(taps_[i].time) || taps_[i].target == lastTarget_) continue;
        if (!shown(taps_[i].target, rect)) continue;
        const auto corners = rect->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        const Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        Engine::ScriptedInput::BeginTouch(kFinger, Engine::Vector2(middle.x, middle.y));
        touching_ = true;
        done_[i] = true;
        lastTarget_ = taps_[i].target;
        ++tapped_;
        return;
    }
}

}  // namespace Content::Ride
