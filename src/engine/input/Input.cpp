/*
 * Turns queued input events into the per-frame state of keys, mouse, touches, sensors and named
 * axes. Post only stores an event; BeginFrame applies the stored batch in order, puts touch events
 * that came too early back in the queue, then updates the mouse delta and the smoothed axes. The
 * Input and Gyroscope methods read that state. Keys and mouse buttons share the same bitsets,
 * which is how a finger can press Mouse0. The state is a single static without a lock, so posting
 * and reading must not overlap across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputInternal.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {

using InputInternal::InputEvent;
using InputInternal::kJoystickAxisCount;

constexpr size_t kKeyCount = 512;
constexpr int32_t kMouseButtonCount = 7;  // Mouse0..Mouse6
constexpr double kMultiTapTime = 0.5;     // seconds from one touch's end to the next one's start
constexpr float kMultiTapDistance = 40.0f;  // pixels

struct TrackedTouch {
    Touch touch;
    double lastReport = 0.0;  // unscaled time of the last position report
};

// Everything Input knows, in one value, so that assigning a fresh one resets it all.
struct InputState {
    std::vector<InputEvent> pending;
    std::vector<InputEvent> applying;  // the frame's batch; kept to reuse its memory

    std::bitset<kKeyCount> held, down, up;
    Vector2 mousePosition, mouseDelta, scroll;

    std::vector<TrackedTouch> tracked;
    std::vector<Touch> touches;  // what readers see; rebuilt from tracked each frame unless set raw
    bool rawTouches = false;
    std::vector<int32_t> ignoredFingers;  // began while multi-touch was off
    int32_t mouseFinger = -1;             // the finger that simulates the mouse
    // Minus infinity makes the first touch infinitely late for a multi-tap, so it counts as 1.
    double lastTapEnd = -std::numeric_limits<double>::infinity();
    Vector2 lastTapPosition;
    int32_t lastTapCount = 0;

    Vector3 acceleration;
    Quaternion attitude = Quaternion::Identity();
    Vector3 rotationRate;
    bool gyroEnabled = false;
    std::array<float, kJoystickAxisCount> joystick{};

    // One slot per axis definition, at the same index. Only axes of kind Keys move theirs; the
    // others are computed when read.
    std::vector<float> axisValues = std::vector<float>(DefaultInputAxes().size(), 0.0f);
    std::vector<std::pair<bool, std::string>> reportedNames;  // (is an axis, name)

    // Empty until a backend reports; until then the platform decides.
    std::optional<bool> touchSupported, mousePresent;
    bool multiTouch = true;
    bool simulateMouse = true;
    int64_t reads = 0;
};

InputState& S() {
    static InputState s;
    return s;
}

bool ValidKey(int32_t code) { return code > 0 && static_cast<size_t>(code) < kKeyCount; }
// Unchecked, for the keys named in axis definitions: their codes must lie below kKeyCount. Codes
// from callers and events go through ValidKey.
size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }

void KeyChange(InputState& s, int32_t code, bool pressed) {
    if (!ValidKey(code)) return;
    auto i = static_cast<size_t>(code);
    // Only a real change sets an edge, so a repeated KeyDown of a held key does not read as a new
    // press. A press and release within one batch leave down and up both set and held clear, so a
    // quick tap is still seen.
    if (s.held[i] == pressed) return;
    s.held[i] = pressed;
    (pressed ? s.down : s.up)[i] = true;
}

TrackedTouch* FindTouch(InputState& s, int32_t finger) {
    for (auto& t : s.tracked)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

bool Contains(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool IsTouchEvent(InputEvent::Type type) {
    return type == InputEvent::Type::TouchBegin || type == InputEvent::Type::TouchMove ||
           type == InputEvent::Type::TouchEnd || type == InputEvent::Type::TouchCancel;
}

// Returns false when the event must wait for the next frame: a touch shows each phase for at least a frame.
bool ApplyTouch(InputState& s, const InputEvent& e, double now) {
    int32_t finger = e.code;
    Vector2 position = e.value;
    TrackedTouch* t = FindTouch(s, finger);
    // A finished touch stays tracked until the next BeginFrame so readers can see its last phase.
    // Until then the same finger cannot start again, and its later begin or move has to wait.
    bool ending = t && (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled);
    switch (e.type) {
        case InputEvent::Type::TouchBegin: {
            if (ending) return false;
            if (t) return true;  // already down: a backend repeated itself
            bool others = !s.tracked.empty();
            if (!s.multiTouch && others) {
                if (!Contains(s.ignoredFingers, finger)) s.ignoredFingers.push_back(finger);
                return true;
            }
            // A tap that ended at 10.0 s at (100, 100), followed by a touch at 10.3 s at (120,
            // 100), is 0.3 s and 20 pixels away, so tapCount becomes 2. At 10.6 s it would start
            // again from 1.
            bool repeat = now - s.lastTapEnd <= kMultiTapTime &&
                          (position - s.lastTapPosition).Magnitude() <= kMultiTapDistance;
            Touch touch;
            touch.fingerId = finger;
            touch.position = touch.rawPosition = position;
            touch.tapCount = repeat ? s.lastTapCount + 1 : 1;
            touch.phase = TouchPhase::Began;
            s.tracked.push_back({touch, now});
            // Only one finger at a time acts as the mouse; further fingers leave the pointer
            // alone, and none takes over when it lifts.
            if (s.simulateMouse && s.mouseFinger < 0) {
                s.mouseFinger = finger;
                s.mousePosition = position;
                KeyChange(s, static_cast<int32_t>(KeyCode::Mouse0), true);
            }
            return true;
        }
        case InputEvent::Type::TouchMove: {
            if (!t) return true;
            if (ending) return false;
            // Adds up over the batch: moves from x = 100 to 104 and then to 110 give a delta of
            // 10, not 6.
            t->touch.deltaPosition += position - t->touch.position;
            t->touch.position = t->touch.rawPosition = position;
            if (now > t->lastReport) {  // several reports in one frame share its time step
                t->touch.deltaTime = static_cast<float>(now - t->lastReport);
                t->lastReport = now;
            }
            // A touch that moves in its first frame keeps reading Began, otherwise readers would
            // miss the start.
            if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
            if (s.mouseFinger == finger) s.mousePosition = position;
            return true;
        }
        case InputEvent::Type::TouchEnd:
        case InputEvent::Type::TouchCancel: {
            if (!t) {
                std::erase(s.ignoredFingers, finger);
                return true;
            }
            if (ending) return true;
            // Began must be seen first. With begin and end in one batch, frame 1 shows Began, the
            // end waits, and frame 2 shows Ended; frame 3 drops the touch.
            if (t->touch.phase == TouchPhase::Began) return false;
            bool canceled = e.type == InputEvent::Type::TouchCancel;
            t->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            // A cancelled touch is no tap, so it leaves the multi-tap record as it was.
            if (!canceled) {
                s.lastTapEnd = now;
                s.lastTapPosition = t->touch.position;
                s.lastTapCount = t->touch.tapCount;
            }
            if (s.mouseFinger == finger) {
                s.mouseFinger = -1;
                KeyChange(s, static_cast<int32_t>(KeyCode::Mouse0), false);
            }
            return true;
        }
        default:
            ENGINE_ASSERT(false, "ApplyTouch takes touch events only");
            return true;
    }
}

// Positions and sensor values keep the last event of the batch, while scroll adds up. Joystick
// values persist between frames, so a stick reads the same until another event changes it.
void Apply(InputState& s, const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::KeyDown: KeyChange(s, e.code, true); break;
        case InputEvent::Type::KeyUp: KeyChange(s, e.code, false); break;
        case InputEvent::Type::MouseMove: s.mousePosition = e.value; break;
        case InputEvent::Type::Scroll: s.scroll += Vector2(e.value); break;
        case InputEvent::Type::Acceleration: s.acceleration = e.value; break;
        case InputEvent::Type::RotationRate: s.rotationRate = e.value; break;
        case InputEvent::Type::Attitude: s.attitude = e.rotation; break;
        case InputEvent::Type::JoystickAxis:
            if (e.code >= 0 && e.code < kJoystickAxisCount)
                s.joystick[static_cast<size_t>(e.code)] = Mathf::Clamp(e.value.x, -1.0f, 1.0f);
            break;
        default: ENGINE_ASSERT(false, "touch events go through ApplyTouch"); break;
    }
}

float KeyTarget(const InputState& s, const InputAxis& a) {
    auto held = [&](KeyCode k) { return k != KeyCode::None && s.held[KeyIndex(k)]; };
    float target = 0.0f;
    // Opposite keys held together cancel to 0, and UpdateAxes then lets the value fall back at the
    // gravity rate.
    if (held(a.positive) || held(a.altPositive)) target += 1.0f;
    if (held(a.negative) || held(a.altNegative)) target -= 1.0f;
    return a.invert ? -target : target;
}

void UpdateAxes(InputState& s, float dt) {
    auto axes = DefaultInputAxes();
    for (size_t i = 0; i < axes.size(); ++i) {
        const InputAxis& a = axes[i];
        if (a.kind != InputAxis::Kind::Keys) continue;
        float& v = s.axisValues[i];
        float target = KeyTarget(s, a);
        if (target != 0.0f) {
            // Snap drops the old direction first: at 0.8 with target -1, sensitivity 3 and dt 0.1,
            // the value goes to 0 and then to -0.3. Without snap it would only come down to 0.5.
            if (a.snap && v * target < 0.0f) v = 0.0f;
            v = Mathf::MoveTowards(v, target, a.sensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.0f, a.gravity * dt);
        }
    }
}

float AxisValue(const InputState& s, size_t index, bool raw) {
    const InputAxis& a = DefaultInputAxes()[index];
    float v = 0.0f;
    switch (a.kind) {
        case InputAxis::Kind::Keys: v = raw ? KeyTarget(s, a) : s.axisValues[index]; break;
        case InputAxis::Kind::Mouse: {
            float d = a.axis == 0 ? s.mouseDelta.x : a.axis == 1 ? s.mouseDelta.y : s.scroll.y;
            v = d * a.sensitivity;
            break;
        }
        case InputAxis::Kind::Joystick:
            if (a.axis >= 0 && a.axis < kJoystickAxisCount) v = s.joystick[static_cast<size_t>(a.axis)] * a.sensitivity;
            break;
    }
    // KeyTarget has already applied invert to key axes; a second flip here would undo it.
    if (a.kind != InputAxis::Kind::Keys && a.invert) v = -v;
    // The dead zone is compared after sensitivity: a stick at 0.1 with sensitivity 2 counts as
    // 0.2.
    return std::abs(v) < a.dead ? 0.0f : v;
}

// An unknown name is the caller's mistake, read every frame: say so once.
void ReportUnknown(bool axis, std::string_view name) {
    auto& reported = S().reportedNames;
    for (const auto& [isAxis, known] : reported)
        if (isAxis == axis && known == name) return;
    reported.emplace_back(axis, std::string(name));
    Log::Error(std::string("Input: the ") + (axis ? "axis" : "button") + " \"" + std::string(name) +
               "\" is not set up; it reads " + (axis ? "0" : "as released"));
}

// Calls fn(index) for each definition named name; false when there is none.
template <class F>
bool ForEachAxis(std::string_view name, F&& fn) {
    auto axes = DefaultInputAxes();
    bool found = false;
    for (size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].name != name) continue;
        found = true;
        fn(i);
    }
    return found;
}

float ReadAxis(std::string_view name, bool raw) {
    const auto& s = S();
    float best = 0.0f;
    bool found = ForEachAxis(name, [&](size_t i) {
        float v = AxisValue(s, i, raw);
        // Definitions sharing a name compete by magnitude, not by sum: keys at -1 and a stick at
        // 0.4 read -1. On a tie the earlier definition wins.
        if (std::abs(v) > std::abs(best)) best = v;
    });
    if (!found) ReportUnknown(true, name);
    return best;
}

bool ReadButton(std::string_view name, const std::bitset<kKeyCount>& bits) {
    bool any = false;
    bool found = ForEachAxis(name, [&](size_t i) {
        const InputAxis& a = DefaultInputAxes()[i];
        // Only the positive keys make a button; the negative ones count for axes alone.
        for (KeyCode k : {a.positive, a.altPositive})
            if (k != KeyCode::None && bits[KeyIndex(k)]) any = true;
    });
    if (!found) ReportUnknown(false, name);
    return any;
}

bool ReadKey(KeyCode key, const std::bitset<kKeyCount>& bits) {
    int32_t code = static_cast<int32_t>(key);
    return ValidKey(code) && bits[static_cast<size_t>(code)];
}

KeyCode MouseKey(int32_t button) {
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button);
}

bool MouseBits(int32_t button, const std::bitset<kKeyCount>& bits) {
    // The range check keeps button 7 and up from reading whatever key codes follow Mouse6.
    return button >= 0 && button < kMouseButtonCount && ReadKey(MouseKey(button), bits);
}

}  // namespace

namespace InputInternal {

void Post(const InputEvent& event) { S().pending.push_back(event); }
void SetTouchSupported(bool supported) { S().touchSupported = supported; }
void SetMousePresent(bool present) { S().mousePresent = present; }

// Needs exactly one call per frame: each call clears the down and up edges and ages the touches,
// so a second one would hide them from readers.
void BeginFrame() {
    auto& s = S();
    double now = Time::UnscaledTimeAsDouble();
    s.down.reset();
    s.up.reset();
    s.scroll = Vector2::Zero();
    Vector2 mouseBefore = s.mousePosition;

    // The batch moves out before it is applied, so events put back below land in the emptied
    // queue, ahead of those posted later.
    s.applying.swap(s.pending);
    const auto& events = s.applying;
    bool touchEvents = std::any_of(events.begin(), events.end(), [](const InputEvent& e) { return IsTouchEvent(e.type); });
    // Touches set through SetTouches stay as given, frame after frame, until a real touch event
    // arrives.
    bool advanceTouches = !s.rawTouches || touchEvents;
    if (advanceTouches) {
        s.rawTouches = false;  // SetTouches left nothing tracked
        std::erase_if(s.tracked, [](const TrackedTouch& t) {
            return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
        });
        for (auto& t : s.tracked) {
            t.touch.phase = TouchPhase::Stationary;
            t.touch.deltaPosition = Vector2::Zero();
        }
    }

    std::vector<int32_t> deferredFingers;
    for (const auto& e : events) {
        if (!IsTouchEvent(e.type)) {
            Apply(s, e);
            continue;
        }
        // The rest of an ignored finger's touch is dropped; its end or cancel makes the finger
        // usable again.
        if (Contains(s.ignoredFingers, e.code) && e.type != InputEvent::Type::TouchBegin) {
            if (e.type != InputEvent::Type::TouchMove) std::erase(s.ignoredFingers, e.code);
            continue;
        }
        // Once one event of a finger waits, the ones after it wait too, in order.
        if (Contains(deferredFingers, e.code) || !ApplyTouch(s, e, now)) {
            if (!Contains(deferredFingers, e.code)) deferredFingers.push_back(e.code);
            s.pending.push_back(e);
        }
    }

    s.applying.clear();

    if (advanceTouches) {
        s.touches.clear();
        for (const auto& t : s.tracked) s.touches.push_back(t.touch);
    }
    // The net movement of the batch: from x = 10 through 15 to 12 reads 2. A simulated mouse
    // counts too.
    s.mouseDelta = s.mousePosition - mouseBefore;
    // Comes after the events so the axes follow the keys held in this frame.
    UpdateAxes(s, Time::UnscaledDeltaTime());
}

}  // namespace InputInternal

bool Gyroscope::Enabled() const { return S().gyroEnabled; }
void Gyroscope::SetEnabled(bool enabled) { S().gyroEnabled = enabled; }
// Readings are stored even while the gyroscope is off, so enabling it shows the latest one at
// once.
Quaternion Gyroscope::Attitude() const { return S().gyroEnabled ? S().attitude : Quaternion::Identity(); }
Vector3 Gyroscope::RotationRate() const { return S().gyroEnabled ? S().rotationRate : Vector3::Zero(); }

bool Input::GetKey(KeyCode key) { return ReadKey(key, S().held); }
bool Input::GetKeyDown(KeyCode key) { return ReadKey(key, S().down); }
bool Input::GetKeyUp(KeyCode key) { return ReadKey(key, S().up); }
// Mouse buttons count as keys here, including a Mouse0 pressed by a finger.
bool Input::AnyKey() { return S().held.any(); }
bool Input::AnyKeyDown() { return S().down.any(); }

bool Input::GetMouseButton(int32_t button) { return MouseBits(button, S().held); }
bool Input::GetMouseButtonDown(int32_t button) { return MouseBits(button, S().down); }
bool Input::GetMouseButtonUp(int32_t button) { return MouseBits(button, S().up); }
Vector3 Input::MousePosition() { return S().mousePosition; }
Vector2 Input::MouseScrollDelta() { return S().scroll; }
bool Input::MousePresent() { return S().mousePresent.value_or(!Platform::IsMobile()); }

int32_t Input::TouchCount() {
    ++S().reads;
    return static_cast<int32_t>(S().touches.size());
}

// An index out of range gives a default Touch, so a stale index does no harm.
Touch Input::GetTouch(int32_t index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int32_t>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

bool Input::TouchSupported() { return S().touchSupported.value_or(Platform::IsMobile()); }
bool Input::MultiTouchEnabled() { return S().multiTouch; }
// Affects new touches only; fingers already tracked go on.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::SimulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool simulate) { S().simulateMouse = simulate; }

void Input::SetTouches(std::vector<Touch> touches) {
    auto& s = S();
    s.touches = std::move(touches);
    s.tracked.clear();
    s.ignoredFingers.clear();
    // The simulating finger is forgotten here and its end event would no longer find it, so Mouse0
    // has to be released now or it would stay held.
    if (s.mouseFinger >= 0) KeyChange(s, static_cast<int32_t>(KeyCode::Mouse0), false);
    s.mouseFinger = -1;
    s.rawTouches = true;
}

int64_t Input::TouchReads() { return S().reads; }

Vector3 Input::Acceleration() { return S().acceleration; }

Gyroscope& Input::Gyro() {
    static Gyroscope gyro;
    return gyro;
}

float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }
bool Input::GetButton(std::string_view name) { return ReadButton(name, S().held); }
bool Input::GetButtonDown(std::string_view name) { return ReadButton(name, S().down); }
bool Input::GetButtonUp(std::string_view name) { return ReadButton(name, S().up); }

void Input::ResetForTests() { S() = InputState{}; }

}  // namespace Engine
