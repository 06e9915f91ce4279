#pragma once
#include <list>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "tavro/core/gui/IFadeCallbackReceiver.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// The full-screen cover darkened before a scene switch and cleared after it: one agent made from the template
// "FadeScreen" as the first child of the service canvas. Fades run in real time on the persistent routine
// host; one fade at a time, a newer one interrupts the running one. The template root's direct children are
// the loading indicators. Main thread only.
class ServiceFade : public AgentObject<ServiceFade> {
public:
    static constexpr const char* kTemplateName = "FadeScreen";

    using Callback = Engine::Action<>;

    // The running fade, stepped once per frame by the routine host.
    struct FadeJob {
        float multiplier = 0;  // alpha units per second
        float alpha = 0;       // the target
        Engine::Ref<Engine::CanvasGroup> target;
        Callback callback;
        Engine::RoutineHandle job;
    };

    // The handle of the fade routine while it runs; an empty handle when the fade ended at once or there is
    // no fade screen. Colour (0, 0, 0, 0) means the template's own colour.
    static Engine::RoutineHandle FadeScreen(float target_alpha, float duration, Callback callback = {});
    static Engine::RoutineHandle FadeScreen(float target_alpha, float duration, Callback callback,
                                            const Engine::Color& background_color);
    // Ends a running fade and sets the alpha at once, leaving the cover's active state and the receivers alone.
    static void SetAlpha(float target_alpha);
    // Activate or deactivate the loading indicators; nothing while there is no agent.
    static void ShowLoadingUI();
    static void HideLoadingUI();

    static void AddReceiver(IFadeCallbackReceiver* receiver);
    static void RemoveReceiver(IFadeCallbackReceiver* receiver);
    template <class T>
    static void RemoveReceiver() {
        fade_receivers.remove_if([](const Entry& e) { return !Live(e) || dynamic_cast<T*>(e.receiver) != nullptr; });
    }
    template <class T>
    static T* FindReceiver() {
        for (const Entry& e : fade_receivers)
            if (Live(e))
                if (auto* t = dynamic_cast<T*>(e.receiver)) return t;
        return nullptr;
    }
    static void CallEventBeganToGetDark();
    static void CallEventBecameFullyVisible();

    [[deprecated("Use FadeScreen instead.")]] static void SceneTransition(bool open, Callback callback,
                                                                          float fade_time);
    [[deprecated("Use FadeScreen instead.")]] static void SceneTransition(bool open, Callback callback,
                                                                          Engine::CanvasGroup* group, float fade_time);

    // The running fade, or null.
    static const FadeJob* RunningFade() { return fadeJob.get(); }
    // The cover's alpha; 0 while there is no agent.
    static float CurrentAlpha();
    // Whether the cover object is active.
    static bool IsCoverActive();

    void Awake() override;

    // Test hook: no running fade, no receivers.
    static void ResetForTests();

private:
    // A receiver is dropped once it is deleted, or once it is destroyed when it is an engine object.
    struct Entry {
        IFadeCallbackReceiver* receiver = nullptr;
        std::shared_ptr<bool> alive;
        std::shared_ptr<Engine::ObjectLife> life;
    };
    static bool Live(const Entry& e) { return *e.alive && (!e.life || e.life->alive); }

    static bool SameReceiver(const Entry& e, IFadeCallbackReceiver* receiver);
    static void Notify(void (IFadeCallbackReceiver::*what)());
    static void EndRunningFade();
    static void FadeWithoutScreen(float target_alpha, const Callback& callback);
    static Engine::Routine Step(std::shared_ptr<FadeJob> job);

    void SetCoverActive(bool active);

    static inline std::list<Entry> fade_receivers;

    Engine::Ref<Engine::CanvasGroup> fade_group;
    std::vector<Engine::Ref<Engine::GameObject>> children;
    Engine::Ref<Engine::Graphic> background;
    Engine::Color default_color;

    static inline std::shared_ptr<FadeJob> fadeJob;
};

}  // namespace Tavro
