#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

class GameObject;

// Fades and locks a whole UI subtree. Enabled groups on an object and its ancestors combine: alphas multiply,
// interactable and blocksRaycasts must hold in all of them; a group that ignores parent groups ends the walk up.
class CanvasGroup : public Behaviour {
public:
    // Clamped to 0 .. 1; NaN is ignored.
    float Alpha() const { return alpha_; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // What the groups on go and above it allow; 1 and true without any group.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
