#pragma once
#include "engine/input/ScriptedInput.h"
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UI.h"

namespace UiTest {

// Writes "<object> <event>" for every pointer event it takes.
class Recorder : public Engine::Behaviour,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(Engine::PointerEventData&) override { Write("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Write("exit"); }
    void OnPointerDown(Engine::PointerEventData&) override { Write("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Write("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Write("click"); }

private:
    void Write(const char* what) { log_->push_back(gameObject()->Name() + " " + what); }
    std::vector<std::string>* log_;
};

// A screen with an event system, driven frame by frame through scripted touches.
class EventFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Runner();
        Engine::ScriptedInput::SetMousePresent(false);  // a phone: the fingers drive the pointer
        auto* go = Engine::GameObject::Create("EventSystem");
        system = go->AddComponent<Engine::EventSystem>();
        go->AddComponent<Engine::StandaloneInputModule>();
    }

    static Engine::RectTransform* MakeCanvas(const std::string& name, int32_t sortingOrder = 0) {
        Engine::RectTransform* rt = Engine::UI::CreateObject(name);
        auto* canvas = rt->gameObject()->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        rt->gameObject()->AddComponent<Engine::GraphicRaycaster>();
        return rt;
    }
    // A rectangle placed by its lower-left corner and size, relative to the parent's lower-left corner.
    static Engine::RectTransform* Box(const std::string& name, Engine::RectTransform* parent, Engine::Rect r) {
        Engine::RectTransform* rt = Engine::UI::CreateObject(name, parent);
        rt->SetAnchorMin({0.0f, 0.0f});
        rt->SetAnchorMax({0.0f, 0.0f});
        rt->SetPivot({0.0f, 0.0f});
        rt->SetSizeDelta(r.Size());
        rt->SetAnchoredPosition(r.Position());
        return rt;
    }
    static Engine::Image* ImageBox(const std::string& name, Engine::RectTransform* parent, Engine::Rect r) {
        return Box(name, parent, r)->gameObject()->AddComponent<Engine::Image>();
    }

    // One frame with finger 0 in the given phase at p.
    void Finger(Engine::TouchPhase phase, Engine::Vector2 p, int32_t id = 0) {
        Engine::Touch t;
        t.fingerId = id;
        t.position = p;
        t.phase = phase;
        Engine::Input::SetTouches({t});
        Runner().Step();
    }
    void Lift() {
        Engine::Input::SetTouches({});
        Runner().Step();
    }
    // Down at from, up at to, then a frame without touches.
    void Tap(Engine::Vector2 from, Engine::Vector2 to) {
        Finger(Engine::TouchPhase::Began, from);
        Finger(Engine::TouchPhase::Ended, to);
        Lift();
    }
    void Tap(Engine::Vector2 p) { Tap(p, p); }
    // Down at from, moved to to in steps frames, up there.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps) {
        Finger(Engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            Finger(Engine::TouchPhase::Moved, Engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        Finger(Engine::TouchPhase::Ended, to);
        Lift();
    }

    Engine::EventSystem* system = nullptr;
    std::vector<std::string> log;
};

}  // namespace UiTest
