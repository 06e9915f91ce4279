#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A recorded input session the headless runner plays back through ScriptedInput. The text form has one event
// per line, "<seconds> <verb> <arguments>", '#' starts a comment:
//   key <KeyCode name> down|up        mouse <button> down|up      mousemove <x> <y>
//   touch <finger> begin|move|end <x> <y>                        back down|up
//   axis <joystick axis> <value>      tilt <x> <y> <z>
// Times are unscaled seconds since the replay started; events are applied in time order (file order for ties).
class InputReplay {
public:
    enum class Verb { Key, Mouse, MouseMove, Touch, Back, Axis, Tilt };
    struct Event {
        double time = 0;
        Verb verb = Verb::Key;
        KeyCode key = KeyCode::None;
        int index = 0;       // mouse button, finger or joystick axis
        int phase = 0;       // 0 down/begin, 1 up/end, 2 move
        Vector3 value{};     // positions in x, y; an axis value in x; tilt in x, y, z
    };

    // Replaces the events with the text's; false with error set to "line N: why" on the first bad line, and then
    // no events. A playing replay stops.
    bool Parse(std::string_view text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    // Applies every event due at the given replay time that was not applied yet; answers how many.
    size_t ApplyUntil(double time);
    // Plays the events against the frame clock from the next frame on, until Stop or the engine's reset.
    void Start();
    void Stop();

    const std::vector<Event>& Events() const { return events_; }
    size_t Applied() const { return next_; }
    bool Finished() const { return next_ == events_.size(); }

    InputReplay() = default;
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;
    ~InputReplay() { Stop(); }

private:
    static void Apply(const Event& e);

    struct Playback {
        InputReplay* replay;
        double startedAt;
    };
    std::vector<Event> events_;
    size_t next_ = 0;
    std::shared_ptr<Playback> playback_;  // the frame hook holds it weakly; a stopped replay's hook does nothing
};

// "A", "Space", "LeftArrow", "Alpha1", "F5", "JoystickButton3", ... as KeyCode names them; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace Engine
