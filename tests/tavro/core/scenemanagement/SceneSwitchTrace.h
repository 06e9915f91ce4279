/*
 * Collects the announcements of a scene switch as strings in one list, so a test can compare a
 * whole sequence or look for single events. The constructor subscribes to the fade, the loader's
 * static events and the active-scene change, and the callbacks all write through Add, which keeps
 * their relative order. Create the trace before the switch it should record.
 */
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/Enums.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace TavroTests {

// Writes what one scene switch announces, in order: the fade receivers, the screen-obscured event, the
// transition steps, the load progress, the active-scene change and the loader becoming free.
class SceneSwitchTrace {
public:
    explicit SceneSwitchTrace(bool withFrames = false) : m_withFrames(withFrames) {
        using Tavro::SceneManagement::SceneLoaderBase;
        Tavro::ServiceFade::AddReceiver(&m_receiver);
        SceneLoaderBase::OnScreenObscured() += Engine::Action<>([this] { Add("obscured"); });
        SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([this](float p) {
            char text[32];
            std::snprintf(text, sizeof text, "progress %.2f", static_cast<double>(p));
            Add(text);
        });
        SceneLoaderBase::OnTransitionStep() +=
            [this](const Tavro::SceneManagement::TransitionHandler&, Tavro::SceneManagement::TransitionStep step) {
                // The suffix shows whether the loader was already free when the step was
                // announced, as in "step Ended (free)".
                Add("step " + Tavro::Enums::ToString(step) + (SceneLoaderBase::IsLoadingLevel() ? "" : " (free)"));
            };
        Engine::SceneManager::activeSceneChanged() += [this](Engine::Scene, Engine::Scene to) {
            Add("active " + to.Name());
        };
    }
    // The fade was given the address of a member, so it must be taken out before that member is
    // destroyed.
    ~SceneSwitchTrace() { Tavro::ServiceFade::RemoveReceiver(&m_receiver); }

    void Add(const std::string& what) {
        // With frames on, an entry reads like "dark@12". Has compares the full text and would then
        // need the frame number, while Starting still matches.
        events.push_back(m_withFrames ? what + "@" + std::to_string(Engine::Time::FrameCount()) : what);
    }
    bool Has(const std::string& what) const {
        for (const auto& e : events)
            if (e == what) return true;
        return false;
    }
    // The events with the given prefix.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    std::vector<std::string> events;

private:
    class Receiver : public Tavro::IFadeCallbackReceiver {
    public:
        explicit Receiver(SceneSwitchTrace& trace) : m_trace(trace) {}
        void OnScreenBeganToGetDark() override { m_trace.Add("dark"); }
        void OnScreenBecameFullyVisible() override { m_trace.Add("visible"); }

    private:
        SceneSwitchTrace& m_trace;
    };

    bool m_withFrames;
    // Only stores the reference, so it can be handed the trace while that is still being
    // constructed.
    Receiver m_receiver{*this};
};

}  // namespace TavroTests
