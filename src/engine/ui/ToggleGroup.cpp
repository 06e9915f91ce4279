/*
 * Holds the registered toggles and settles which one stays on. Toggle::Set and this class call
 * each other: a toggle going on calls NotifyToggleOn, which switches the rest off through their
 * own Set, and that in turn asks AnyTogglesOn and allowSwitchOff. Entries whose toggle is gone are
 * skipped, or erased when the list is next tidied.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/ui/Toggle.h"

namespace Engine {

// The toggle should already be on: each other one going off then finds AnyTogglesOn true and is
// not switched back.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    auto listed =
        std::find_if(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; });
    if (!toggle || listed == toggles_.end()) {
        Log::Error(
            "Toggle " + (toggle ? toggle->Name() : std::string("(none)")) + " is not part of ToggleGroup " + Name(),
            this);
        return;
    }
    auto snapshot = toggles_;  // turning one off may change the membership
    for (auto& t : snapshot) {
        if (!t || t.Get() == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; }))
        toggles_.emplace_back(toggle);
    if (!allowSwitchOff_ && !AnyTogglesOn()) {
        toggle->SetIsOn(true);
        // Set passes over an inactive group, so the others are told here; after an active group's
        // own pass this changes nothing.
        NotifyToggleOn(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // Without this the last toggle going off would be turned on again by its Set.
    allowSwitchOff_ = true;
    auto snapshot = toggles_;
    for (auto& t : snapshot) {
        if (!t) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        // Erasing dead entries above guarantees that the front one is live.
        Toggle* first = toggles_.front().Get();
        first->SetIsOn(true);
        NotifyToggleOn(first);
    }
    auto active = ActiveToggles();
    // The earliest registered wins: with A off and B and C on, B stays and C goes off.
    for (size_t i = 1; i < active.size(); ++i) active[i]->SetIsOn(false);
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() { EnsureValidState(); }

}  // namespace Engine
