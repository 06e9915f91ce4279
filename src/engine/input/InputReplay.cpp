/*
 * Turns a text script of timed input into events and feeds them to ScriptedInput as time passes.
 * Parse fills events_ in time order, and next_ is the index of the first event not yet applied,
 * which ApplyUntil moves forward. Start ties that index to the unscaled clock through an
 * end-of-frame hook, and Stop cuts the tie by dropping the playback record the hook watches. Start
 * doesn't rewind next_, so events already applied aren't played again until a new Parse resets it.
 */
#include "engine/input/InputReplay.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/input/ScriptedInput.h"

namespace Engine {

namespace {

// The words are views into the line, so they hold only as long as the text given to Parse does.
// Counting '\r' as a blank lets files with Windows line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring the loop here with start at the end of the line, so the empty word
        // is dropped.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool Number(std::string_view word, T& out) {
    // from_chars stops at the first character it can't use, so the end check is what turns down
    // "12px". It also accepts "inf" and "nan", which isfinite then rejects for floating types.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

constexpr std::array kNamedKeys{
    NamedKey{"Backspace", KeyCode::Backspace}, NamedKey{"Tab", KeyCode::Tab}, NamedKey{"Return", KeyCode::Return},
    NamedKey{"Pause", KeyCode::Pause}, NamedKey{"Escape", KeyCode::Escape}, NamedKey{"Space", KeyCode::Space},
    NamedKey{"Comma", KeyCode::Comma}, NamedKey{"Minus", KeyCode::Minus}, NamedKey{"Period", KeyCode::Period},
    NamedKey{"Slash", KeyCode::Slash}, NamedKey{"Delete", KeyCode::Delete}, NamedKey{"UpArrow", KeyCode::UpArrow},
    NamedKey{"DownArrow", KeyCode::DownArrow}, NamedKey{"RightArrow", KeyCode::RightArrow},
    NamedKey{"LeftArrow", KeyCode::LeftArrow}, NamedKey{"Insert", KeyCode::Insert}, NamedKey{"Home", KeyCode::Home},
    NamedKey{"End", KeyCode::End}, NamedKey{"PageUp", KeyCode::PageUp}, NamedKey{"PageDown", KeyCode::PageDown},
    NamedKey{"RightShift", KeyCode::RightShift}, NamedKey{"LeftShift", KeyCode::LeftShift},
    NamedKey{"RightControl", KeyCode::RightControl}, NamedKey{"LeftControl", KeyCode::LeftControl},
    NamedKey{"RightAlt", KeyCode::RightAlt}, NamedKey{"LeftAlt", KeyCode::LeftAlt},
};

// A name made of a prefix and a number within a run of codes, e.g. "F5" or "JoystickButton3".
KeyCode Numbered(std::string_view name, std::string_view prefix, KeyCode first, int lowest, int highest) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return KeyCode::None;
    int n = 0;
    if (!Number(name.substr(prefix.size()), n) || n < lowest || n > highest) return KeyCode::None;
    // The codes of a run must follow one another: "F5" gives F1 + 5 - 1, four past F1.
    return static_cast<KeyCode>(static_cast<int32_t>(first) + n - lowest);
}

}  // namespace

// Tries a single capital letter, then the fixed names, then the numbered runs. Case matters, and
// "F" alone is the letter, while "F5" gets through to the runs.
KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (name[0] - 'A'));
    for (const auto& k : kNamedKeys)
        if (k.name == name) return k.key;
    struct Run {
        std::string_view prefix;
        KeyCode first;
        int lowest, highest;
    };
    for (const Run& r : {Run{"F", KeyCode::F1, 1, 15}, Run{"Alpha", KeyCode::Alpha0, 0, 9},
                         Run{"Keypad", KeyCode::Keypad0, 0, 9}, Run{"Mouse", KeyCode::Mouse0, 0, 6},
                         Run{"JoystickButton", KeyCode::JoystickButton0, 0, 19}})
        if (auto key = Numbered(name, r.prefix, r.first, r.lowest, r.highest); key != KeyCode::None) return key;
    return KeyCode::None;
}

bool InputReplay::Parse(std::string_view text, std::string& error) {
    Stop();
    events_.clear();
    next_ = 0;
    // Events gather in a local list that is moved into events_ after the last line, so a bad line
    // halfway leaves the replay empty and not half filled.
    std::vector<Event> events;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: end is then npos, the line takes the rest and the
        // emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines count too, so the number in an error matches the file.
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](std::string_view why) {
            error = "line " + std::to_string(lineNumber) + ": " + std::string(why);
            return false;
        };
        Event e;
        // Number has already refused NaN, which would break the ordering the sort below depends
        // on.
        if (!Number(w[0], e.time) || e.time < 0) return fail("a time in seconds comes first");
        if (w.size() < 2) return fail("a verb follows the time");
        auto args = std::vector<std::string_view>(w.begin() + 2, w.end());
        auto upDown = [&](std::string_view word) {
            e.phase = word == "down" ? 0 : word == "up" ? 1 : -1;
            return e.phase >= 0;
        };
        auto floats = [&](size_t from, int n) {
            // The exact count also rejects extra words: for touch, from is 2 and n is 2, so four
            // arguments have to be there.
            if (args.size() != from + static_cast<size_t>(n)) return false;
            float v[3] = {0, 0, 0};
            for (int i = 0; i < n; ++i)
                if (!Number(args[from + static_cast<size_t>(i)], v[i])) return false;
            e.value = Vector3(v[0], v[1], v[2]);
            return true;
        };
        std::string_view verb = w[1];
        if (verb == "key") {
            e.verb = Verb::Key;
            if (args.size() != 2) return fail("key <name> down|up");
            e.key = KeyCodeFromName(args[0]);
            if (e.key == KeyCode::None) return fail("unknown key \"" + std::string(args[0]) + "\"");
            if (!upDown(args[1])) return fail("key <name> down|up");
        } else if (verb == "mouse") {
            e.verb = Verb::Mouse;
            if (args.size() != 2 || !Number(args[0], e.index) || e.index < 0 || e.index > 6 || !upDown(args[1]))
                return fail("mouse <button 0-6> down|up");
        } else if (verb == "mousemove") {
            e.verb = Verb::MouseMove;
            if (!floats(0, 2)) return fail("mousemove <x> <y>");
        } else if (verb == "touch") {
            e.verb = Verb::Touch;
            if (args.size() < 2 || !Number(args[0], e.index) || e.index < 0)
                return fail("touch <finger> begin|move|end <x> <y>");
            e.phase = args[1] == "begin" ? 0 : args[1] == "end" ? 1 : args[1] == "move" ? 2 : -1;
            if (e.phase < 0 || !floats(2, 2)) return fail("touch <finger> begin|move|end <x> <y>");
        } else if (verb == "back") {
            e.verb = Verb::Back;
            if (args.size() != 1 || !upDown(args[0])) return fail("back down|up");
        } else if (verb == "axis") {
            e.verb = Verb::Axis;
            if (args.size() != 2 || !Number(args[0], e.index) || e.index < 0 || !floats(1, 1))
                return fail("axis <joystick axis> <value>");
        } else if (verb == "tilt") {
            e.verb = Verb::Tilt;
            if (!floats(0, 3)) return fail("tilt <x> <y> <z>");
        } else {
            return fail("unknown verb \"" + std::string(verb) + "\"");
        }
        events.push_back(e);
    }
    // Stability matters for a press and release written with the same time, which would otherwise
    // be able to swap.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    events_ = std::move(events);
    return true;
}

// An unreadable file returns before Parse, so the present events and a running playback stay as
// they were.
bool InputReplay::Load(const std::string& path, std::string& error) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        error = "can't read " + path;
        return false;
    }
    return Parse(*text, error);
}

void InputReplay::Apply(const Event& e) {
    switch (e.verb) {
        case Verb::Key: e.phase == 0 ? ScriptedInput::PressKey(e.key) : ScriptedInput::ReleaseKey(e.key); break;
        case Verb::Mouse:
            e.phase == 0 ? ScriptedInput::PressMouseButton(e.index) : ScriptedInput::ReleaseMouseButton(e.index);
            break;
        case Verb::MouseMove: ScriptedInput::MoveMouse(Vector2(e.value.x, e.value.y)); break;
        case Verb::Touch: {
            Vector2 at(e.value.x, e.value.y);
            if (e.phase == 0) ScriptedInput::BeginTouch(e.index, at);
            else if (e.phase == 2) ScriptedInput::MoveTouch(e.index, at);
            else ScriptedInput::EndTouch(e.index);
            break;
        }
        case Verb::Back: e.phase == 0 ? ScriptedInput::PressBack() : ScriptedInput::ReleaseBack(); break;
        case Verb::Axis: ScriptedInput::SetJoystickAxis(e.index, e.value.x); break;
        case Verb::Tilt: ScriptedInput::SetAcceleration(e.value); break;
    }
}

size_t InputReplay::ApplyUntil(double time) {
    size_t applied = 0;
    // The small tolerance absorbs rounding in the clock: ten steps of 0.1 add up to slightly under
    // 1.0, and an event at 1.0 is still due then. A late frame applies everything overdue in one
    // go.
    while (next_ < events_.size() && events_[next_].time <= time + 1e-9) {
        Apply(events_[next_++]);
        ++applied;
    }
    return applied;
}

void InputReplay::Start() {
    // Dropping the old playback first keeps its hook from driving the same events by an earlier
    // start time.
    Stop();
    playback_ = std::make_shared<Playback>(Playback{this, Time::UnscaledTime()});
    // Events at time 0 go out at once, without waiting for the end of this frame.
    ApplyUntil(0.0);
    // Applied at the end of a frame, an event shows in Input from the next frame on.
    Application::AddFrameHook(FramePhase::EndOfFrame, [weak = std::weak_ptr<Playback>(playback_)] {
        // Once Stop or the destructor has released the playback, lock gives null, so the raw
        // replay pointer is never used after the replay is gone.
        if (auto p = weak.lock()) p->replay->ApplyUntil(Time::UnscaledTime() - p->startedAt);
    });
}

void InputReplay::Stop() { playback_.reset(); }

}  // namespace Engine
