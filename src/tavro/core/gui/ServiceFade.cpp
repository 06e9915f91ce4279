/*
 * Fades a screen cover between clear and dark and tells registered receivers when darkening begins
 * and when the screen is clear again. FadeScreen ends a running fade first, then either sets the
 * alpha at once or hands a FadeJob to the Step coroutine, which moves it frame by frame. The job
 * slot and the receiver list are shared state, and Awake must have found the canvas group before a
 * cover can be faded. Without a cover, events and callback still run.
 */
#include "tavro/core/gui/ServiceFade.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "tavro/core/Utils.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro {
namespace {

// Sums the squares of all four channels, so only a colour at or very near (0, 0, 0, 0) counts;
// FadeScreen then uses the default background. Opaque black has an alpha of 1, sums to 1 and is
// used as given.
bool IsClear(const Engine::Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }

}  // namespace

void ServiceFade::Awake() {
    AgentObject<ServiceFade>::Awake();
    // Another object is the instance, so this one sets nothing up.
    if (Instance() != this) return;
    fade_group = GetComponent<Engine::CanvasGroup>();
    if (!fade_group) fade_group = gameObject()->AddComponent<Engine::CanvasGroup>();
    background = GetComponent<Engine::Graphic>();
    if (!background) background = gameObject()->AddComponent<Engine::Image>();
    // Read before a fade can recolour the background.
    default_color = background->GetColor();
    children.clear();
    for (auto* child : gameObject()->Children()) children.emplace_back(child);
    gameObject()->SetActive(false);
}

// Equals may be the receiver's own code, so a throw is logged and counts as not equal.
bool ServiceFade::SameReceiver(const Entry& e, IFadeCallbackReceiver* receiver) {
    try {
        return e.receiver == receiver || e.receiver->Equals(*receiver);
    } catch (...) {
        Utils::LogException(std::current_exception(), "ServiceFade");
        return false;
    }
}

void ServiceFade::AddReceiver(IFadeCallbackReceiver* receiver) {
    if (!receiver) return;
    // Dead entries go first, because SameReceiver calls Equals through the stored pointer.
    std::erase_if(fade_receivers, [](const Entry& e) { return !Live(e); });
    for (const Entry& e : fade_receivers)
        if (SameReceiver(e, receiver)) return;
    Entry entry{receiver, receiver->alive_flag, nullptr};
    if (auto* obj = dynamic_cast<Engine::Object*>(receiver)) entry.life = obj->Life();
    fade_receivers.push_back(std::move(entry));
}

void ServiceFade::RemoveReceiver(IFadeCallbackReceiver* receiver) {
    if (!receiver) return;
    std::erase_if(fade_receivers, [](const Entry& e) { return !Live(e); });
    for (auto it = fade_receivers.begin(); it != fade_receivers.end(); ++it)
        if (SameReceiver(*it, receiver)) {
            fade_receivers.erase(it);
            return;
        }
}

void ServiceFade::Notify(void (IFadeCallbackReceiver::*what)()) {
    // The successor is taken before each call, so a receiver may remove itself.
    for (auto it = fade_receivers.begin(); it != fade_receivers.end();) {
        auto current = it++;
        if (!Live(*current)) {
            // The loop relies on erase leaving the other iterators valid, as std::list does.
            fade_receivers.erase(current);
            continue;
        }
        try {
            (current->receiver->*what)();
        } catch (...) {
            // A receiver that throws does not keep the later ones from being told.
            Utils::LogException(std::current_exception(), "ServiceFade");
        }
    }
}

void ServiceFade::CallEventBeganToGetDark() { Notify(&IFadeCallbackReceiver::OnScreenBeganToGetDark); }

void ServiceFade::CallEventBecameFullyVisible() { Notify(&IFadeCallbackReceiver::OnScreenBecameFullyVisible); }

void ServiceFade::EndRunningFade() {
    // The slot is emptied and the callback taken before the callback runs: a callback that starts a fade of its
    // own is ended here in turn, so no callback runs twice and at most one fade stays running.
    while (std::shared_ptr<FadeJob> job = std::exchange(fadeJob, nullptr)) {
        Utility::TavroDebugExtensions::Warning(Utility::TavroDebug::SceneLoader,
                                               "ServieFade \u25BA The current dimming operation is interrupted to "
                                               "start a new one.");
        CoroutineHandler::Stop(job->job);
        job->multiplier = 0;
        // An interrupted fade still runs its callback, so code waiting on it can go on; the alpha
        // stays where it had got to.
        Callback callback = std::exchange(job->callback, {});
        if (!callback) continue;
        try {
            callback();
        } catch (...) {
            Utils::LogException(std::current_exception(), "Service Fade Callback");
        }
    }
}

// Does a fade's reporting when there is no cover to move: a target of 1 tells of darkness, 0 of
// full visibility, 0.5 of neither, and the callback runs at once.
void ServiceFade::FadeWithoutScreen(float target_alpha, const Callback& callback) {
    if (target_alpha > 0.99f)
        CallEventBeganToGetDark();
    else if (target_alpha < 0.1f)
        CallEventBecameFullyVisible();
    if (callback) callback();
}

Engine::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, Callback callback) {
    return FadeScreen(target_alpha, duration, std::move(callback), Engine::Color(0, 0, 0, 0));
}

Engine::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, Callback callback,
                                              const Engine::Color& background_color) {
    if (!CheckUIAgent(kTemplateName, true)) {
        FadeWithoutScreen(target_alpha, callback);
        return {};
    }
    EndRunningFade();
    // Fetched after EndRunningFade, whose callbacks may have changed the instance.
    ServiceFade* self = Instance();
    if (!self || !self->fade_group) {
        FadeWithoutScreen(target_alpha, callback);
        return {};
    }
    if (self->background) self->background->SetColor(IsClear(background_color) ? self->default_color : background_color);
    // A target of 1 switches the cover on before the alpha starts to move; a target of 0.5 leaves
    // the cover object as it is.
    if (target_alpha > 0.9f) {
        CallEventBeganToGetDark();
        self->SetCoverActive(true);
    }
    if (duration > 0) {
        auto job = std::make_shared<FadeJob>();
        job->alpha = Engine::Mathf::Clamp01(target_alpha);
        job->target = self->fade_group;
        // Speed in alpha per second over the distance left: from 0.25 to 1 in 0.5 s gives 1.5, so
        // the fade fills its duration wherever it starts.
        job->multiplier = std::fabs(job->alpha - self->fade_group->Alpha()) / duration;
        job->callback = std::move(callback);
        // Stored before Start, so a Step that ends inside Start can clear the slot; the comparison
        // below then returns an empty handle.
        fadeJob = job;
        Engine::RoutineHandle handle = CoroutineHandler::Start(Step(job), false);
        job->job = handle;
        return fadeJob == job ? handle : Engine::RoutineHandle();
    }
    self->fade_group->SetAlpha(target_alpha);
    if (target_alpha < 0.01f) {
        self->SetCoverActive(false);
        CallEventBecameFullyVisible();
    }
    if (callback) callback();
    return {};
}

Engine::Routine ServiceFade::Step(std::shared_ptr<FadeJob> job) {
    for (;;) {
        Engine::CanvasGroup* group = job->target.Get();
        // The exact comparison relies on MoveTowards landing on the target itself. A fade that
        // starts at its target has a multiplier of 0 and ends at once.
        if (!group || job->multiplier <= 0 || group->Alpha() == job->alpha) break;
        // Unscaled time keeps the fade moving while the game's time scale is 0.
        group->SetAlpha(
            Engine::Mathf::MoveTowards(group->Alpha(), job->alpha, job->multiplier * Engine::Time::UnscaledDeltaTime()));
        co_await Engine::NextFrame{};
    }
    // Cleared before the events and the callback, so a fade started from them does not interrupt
    // this finished one. A newer job in the slot is left alone.
    if (fadeJob == job) fadeJob.reset();
    if (job->alpha < 0.01f) {
        if (ServiceFade* self = Instance()) self->SetCoverActive(false);
        CallEventBecameFullyVisible();
    }
    Callback callback = std::exchange(job->callback, {});
    if (callback) callback();
}

void ServiceFade::SetAlpha(float target_alpha) {
    if (!CheckUIAgent(kTemplateName, true)) return;
    // A fade left running would move the alpha away from the new value on its next step.
    EndRunningFade();
    if (ServiceFade* self = Instance(); self && self->fade_group) self->fade_group->SetAlpha(target_alpha);
}

// Switches the children collected in Awake; ones added later are not in that list.
void ServiceFade::ShowLoadingUI() {
    if (ServiceFade* self = Instance())
        for (auto& child : self->children)
            if (child) child->SetActive(true);
}

void ServiceFade::HideLoadingUI() {
    if (ServiceFade* self = Instance())
        for (auto& child : self->children)
            if (child) child->SetActive(false);
}

void ServiceFade::SceneTransition(bool open, Callback callback, float fade_time) {
    // Opening fades to 0, a clear screen, and closing fades to 1.
    FadeScreen(open ? 0.0f : 1.0f, fade_time, std::move(callback));
}

void ServiceFade::SceneTransition(bool, Callback, Engine::CanvasGroup*, float) {}

float ServiceFade::CurrentAlpha() {
    ServiceFade* self = Instance();
    return self && self->fade_group ? self->fade_group->Alpha() : 0.0f;
}

bool ServiceFade::IsCoverActive() {
    ServiceFade* self = Instance();
    return self && self->gameObject()->ActiveSelf();
}

void ServiceFade::SetCoverActive(bool active) {
    // Receivers told just before in FadeScreen may have destroyed the object, hence the check.
    if (IsAlive()) gameObject()->SetActive(active);
}

void ServiceFade::ResetForTests() {
    // Unlike EndRunningFade, this drops the job without running its callback.
    fadeJob.reset();
    fade_receivers.clear();
}

}  // namespace Tavro
