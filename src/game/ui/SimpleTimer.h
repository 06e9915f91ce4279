#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Text.h"
#include "game/timers/ITimer.h"

namespace Game::Scripts::UI {

// A countdown on the device's local clock that shows the time left as text. It starts ended and paused; time
// spent paused (in scaled frame time) does not count.
class SimpleTimer : public Engine::Behaviour, public Common::ITimer {
public:
    Engine::Ref<Engine::Text> m_timeLeftText;  // editor, optional
    std::string m_timeFormat = "hh\\:mm\\:ss";  // editor; a custom time-span format

    Engine::Event<>& Finished() override { return m_finishedEvent; }
    Engine::Event<bool>& StateChanged() override { return m_stateChangedEvent; }
    bool IsRunning() const override { return !m_paused; }
    bool IsFinished() const override { return m_finished; }
    // Starts a countdown of span from now; a positive span revives an ended timer. The pause state stays.
    void SetTime(TimeSpan span) override;
    void Play() override;
    void Pause() override;
    void Finish() override;
    TimeSpan GetTimeLeft() const override;
    TimeSpan GetDeltaTime() const override { return m_deltaTime; }
    TimeSpan deltaTime() const { return m_deltaTime; }

    void Update() override;

private:
    void RefreshText(TimeSpan timeLeft);

    Engine::Event<> m_finishedEvent;
    Engine::Event<bool> m_stateChangedEvent;
    Engine::DateTime m_timestamp;  // local; moved forward by paused time
    TimeSpan m_deltaTime{0};
    bool m_finished = true;
    bool m_paused = true;
    uint8_t m_secondCached = 60;  // no real seconds value, so the first running frame refreshes
};

}  // namespace Game::Scripts::UI
