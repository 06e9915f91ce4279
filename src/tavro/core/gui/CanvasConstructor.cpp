/*
 * Builds interface objects by creating a named RectTransform, placing it through anchors, pivot
 * and size delta, and then adding components. The Add functions build on one another: the placed
 * forms go through Place, and every text ends in the AddText that takes a pivot, which gives it
 * the shared default font and look. The functions return plain pointers into the object tree and
 * keep none of them; a constructed instance holds references to just its own base object. The
 * state shared between calls is the cached font and its loaded flag.
 */
#include "tavro/core/gui/CanvasConstructor.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tavro/core/services/ServiceContainer.h"

namespace Tavro {

namespace {

// The service canvas has to be available before the one-argument constructor runs, as the result
// of canvas() is used unchecked.
Engine::RectTransform* ServiceCanvasRect() {
    auto* rect = ServiceContainer::canvas()->gameObject()->GetComponent<Engine::RectTransform>();
    ENGINE_ASSERT(rect, "the service canvas is made with a RectTransform");
    return rect;
}

// The size delta is added to the span between the anchors. In a parent 300 wide, anchors (0, 1) to
// (1, 1) with rect (0, -30, 0, 40) and pivot (0.5, 1) give an object 300 wide and 40 tall whose
// top edge is 30 below the parent's top.
void Place(Engine::RectTransform* tran, const Engine::Vector4& anchor, const Engine::Rect& rect, float pivotX,
           float pivotY) {
    tran->SetPivot({pivotX, pivotY});
    tran->SetAnchorMin({anchor.x, anchor.y});
    tran->SetAnchorMax({anchor.z, anchor.w});
    tran->SetAnchoredPosition({rect.x, rect.y});
    tran->SetSizeDelta({rect.width, rect.height});
}

// A text filling its parent, as buttons, toggles and input fields carry it.
Engine::Text* AddFillingText(Engine::RectTransform* parent) {
    // Anchors from corner to corner with a zero size delta make the text follow the parent's size.
    return CanvasConstructor::AddText(parent, Engine::Vector2{0.0f, 0.0f}, Engine::Vector2{1.0f, 1.0f}, 0.0f);
}

// Shared by both AddHorizontal forms, so that they differ in placement but not in spacing or
// padding. The row must not have a layout group yet, since one is added here.
Engine::RectTransform* AddRow(Engine::RectTransform* row) {
    auto* group = row->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    group->SetSpacing(10.0f);
    group->SetPadding({5, 5, 5, 5});
    return row;
}

}  // namespace

CanvasConstructor::ChangeToggle::ChangeToggle(Engine::Image* background_, Engine::Text* label_, Engine::Toggle* toggle_)
    : background(background_), label(label_), toggle(toggle_) {}

// Moves the anchors and leaves the size delta alone, so the flag covers exactly half the toggle
// only while that delta is zero, as AddToggle sets it. If the image is gone the look is skipped,
// but the event is still raised.
void CanvasConstructor::ChangeToggle::OnChange(bool isOn) {
    if (auto* flag = background.Get()) {
        auto* tran = flag->gameObject()->GetComponent<Engine::RectTransform>();
        tran->SetAnchorMin({isOn ? 0.0f : 0.5f, 0.0f});
        tran->SetAnchorMax({isOn ? 0.5f : 1.0f, 1.0f});
        flag->SetColor(isOn ? kToggleOn : kToggleOff);
    }
    onChangeEvent_.Raise(*this, isOn);
}

CanvasConstructor::CanvasConstructor(const std::string& nameObj) : CanvasConstructor(nameObj, ServiceCanvasRect()) {}

CanvasConstructor::CanvasConstructor(const std::string& nameObj, Engine::RectTransform* canvasRect) {
    Engine::RectTransform* tran = nullptr;
    // A zero size delta between full anchors keeps the object as large as canvasRect, also after
    // canvasRect is resized.
    baseObject = AddObject(nameObj, canvasRect, tran, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.5f, 0.5f);
    baseTran = tran;
}

// rect is purely an output: whatever the caller had in it is overwritten with the new object's
// transform.
Engine::Canvas* CanvasConstructor::CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                                Engine::RectTransform*& rect) {
    rect = Engine::UI::CreateObject(nameObj);
    auto* go = rect->gameObject();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(renderMode);
    go->AddComponent<Engine::GraphicRaycaster>();
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
    CreateEventSystemIfNotExist();
    return canvas;
}

Engine::RectTransform* CanvasConstructor::CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                                       int32_t sortingOrder) {
    Engine::RectTransform* rect = nullptr;
    CreateCanvas(nameObj, renderMode, rect)->SetSortingOrder(sortingOrder);
    return rect;
}

Engine::RectTransform* CanvasConstructor::CreateSimpleCanvas() {
    // The integer third argument selects the overload that takes a sorting order.
    auto* rect = CreateCanvas("SimpleCanvas", Engine::RenderMode::ScreenSpaceOverlay, -500);
    // CreateCanvas has just added the scaler, so the lookup needs no null check.
    rect->gameObject()->GetComponent<Engine::CanvasScaler>()->SetReferenceResolution({700.0f, 700.0f});
    return rect;
}

void CanvasConstructor::CreateEventSystemIfNotExist() {
    // Makes repeated calls harmless: a second event system is not created while one is current.
    if (Engine::EventSystem::current()) return;
    auto* go = Engine::GameObject::Create("EventSystem");
    go->AddComponent<Engine::EventSystem>();
    go->AddComponent<Engine::StandaloneInputModule>()->SetForceModuleActive(true);
}

// Sets no anchors, pivot or size, so the object keeps the placement UI::CreateObject gives it
// until the caller or a layout group changes it.
Engine::GameObject* CanvasConstructor::AddObject(const std::string& name, Engine::Transform* parent,
                                                 Engine::RectTransform*& tran) {
    tran = Engine::UI::CreateObject(name, parent);
    return tran->gameObject();
}

Engine::GameObject* CanvasConstructor::AddObject(const std::string& name, Engine::RectTransform* parent,
                                                 Engine::RectTransform*& tran) {
    tran = Engine::UI::CreateObject(name, parent);
    return tran->gameObject();
}

Engine::GameObject* CanvasConstructor::AddObject(const std::string& name, Engine::RectTransform* parent,
                                                 Engine::RectTransform*& tran, const Engine::Vector4& anchor,
                                                 const Engine::Rect& rect, float pivotX, float pivotY) {
    tran = Engine::UI::CreateObject(name, parent);
    Place(tran, anchor, rect, pivotX, pivotY);
    return tran->gameObject();
}

// For callers that need just the object; the transform is still reachable through its components.
Engine::GameObject* CanvasConstructor::AddObject(const std::string& name, Engine::RectTransform* parent,
                                                 const Engine::Vector4& anchor, const Engine::Rect& rect, float pivotX,
                                                 float pivotY) {
    Engine::RectTransform* tran = nullptr;
    return AddObject(name, parent, tran, anchor, rect, pivotX, pivotY);
}

// Left unplaced, which suits a parent that arranges its children with a layout group.
Engine::RectTransform* CanvasConstructor::AddHorizontal(Engine::RectTransform* parent) {
    return AddRow(Engine::UI::CreateObject("Horizontal", parent));
}

Engine::RectTransform* CanvasConstructor::AddHorizontal(Engine::RectTransform* parent, float height, float positionY) {
    Engine::RectTransform* row = nullptr;
    // positionY counts downwards while the anchored y grows upwards, hence the minus sign. With
    // the pivot on the top edge, positionY 50 and height 40 cover the strip from 50 to 90 below
    // the parent's top.
    AddObject("Horizontal", parent, row, {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -positionY, 0.0f, height}, 0.5f, 1.0f);
    return AddRow(row);
}

Engine::RectTransform* CanvasConstructor::AddVertical(Engine::RectTransform* parent) {
    auto* column = Engine::UI::CreateObject("Vertical", parent);
    column->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    return column;
}

Engine::Text* CanvasConstructor::AddText(Engine::RectTransform* parent, const Engine::Vector4& anchor,
                                         const Engine::Rect& rect, float pivotX, float pivotY) {
    auto* text = AddObject("Text", parent, anchor, rect, pivotX, pivotY)->AddComponent<Engine::Text>();
    // Without a font the component keeps the one it was made with.
    if (const auto* font = defaultFont()) text->SetFont(font);
    text->SetResizeTextForBestFit(true);
    text->SetColor(Engine::Color::Black());
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return text;
}

// height is a size delta, so it is the real height only when both anchors share the same y. With y
// anchors 0 and 1 in a parent 100 tall, height 0 gives a text 100 tall and height -10 gives one 90
// tall.
Engine::Text* CanvasConstructor::AddText(Engine::RectTransform* parent, const Engine::Vector2& anchorMin,
                                         const Engine::Vector2& anchorMax, float height) {
    return AddText(parent, {anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y}, {0.0f, 0.0f, 0.0f, height}, 0.5f,
                   0.5f);
}

// Texts stack without gaps when positionY grows by the height: three texts 20 tall go at 0, 20 and
// 40.
Engine::Text* CanvasConstructor::AddText(const std::string& label, Engine::RectTransform* parent, float height,
                                         float positionY) {
    auto* text = AddText(parent, {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -positionY, 0.0f, height}, 0.5f, 1.0f);
    text->SetText(label);
    return text;
}

Engine::Button* CanvasConstructor::AddButton(Engine::RectTransform* parent, const std::string& label,
                                             Engine::Action<> onClick) {
    Engine::RectTransform* tran = nullptr;
    auto* go = AddObject("Button", parent, tran);
    go->AddComponent<Engine::Image>()->SetColor(kGrey);
    auto* button = go->AddComponent<Engine::Button>();
    // The text goes on a child object, which leaves the button's own object to the image and the
    // click component.
    AddFillingText(tran)->SetText(label);
    button->onClick() += std::move(onClick);
    return button;
}

Engine::Toggle* CanvasConstructor::AddToggle(Engine::RectTransform* parent, const std::string& label, bool isOn,
                                             ToggleChanged onChange) {
    Engine::RectTransform* tran = nullptr;
    auto* go = AddObject("Toggle", parent, tran);
    go->AddComponent<Engine::Image>()->SetColor(kGrey);
    auto* toggle = go->AddComponent<Engine::Toggle>();

    Engine::RectTransform* flagTran = nullptr;
    AddObject("Flag", tran, flagTran);
    // OnChange sets anchors only; any size left here would be added to the half that the flag
    // should cover.
    flagTran->SetSizeDelta({0.0f, 0.0f});
    auto* flag = flagTran->gameObject()->AddComponent<Engine::Image>();
    toggle->SetTargetGraphic(flag);

    auto* text = AddFillingText(tran);
    text->SetText(label);

    auto change = std::make_shared<ChangeToggle>(flag, text, toggle);
    // Set silently, since the look for the starting state is applied by hand below.
    toggle->SetIsOnWithoutNotify(isOn);
    // The listener owns the look, so it lives as long as the toggle.
    toggle->onValueChanged() += [change](bool value) { change->OnChange(value); };
    // Must come before the caller's listener is added: it places the flag for the starting state,
    // and with the order reversed onChange would hear that state as a change.
    change->OnChange(isOn);
    change->OnChangeEvent() += std::move(onChange);
    return toggle;
}

Engine::RectTransform* CanvasConstructor::AddRectView(Engine::RectTransform* parent, float contentHeight,
                                                      Engine::RectTransform*& viewTran) {
    auto* view = AddObject("RectView", parent, viewTran);
    // The top edge stays in place when a caller changes the view's height.
    viewTran->SetPivot({0.5f, 1.0f});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // The view is its own viewport, so the rectangle that masks the content is also the one that
    // limits the scrolling.
    scroll->SetViewport(viewTran);
    // The mask takes its shape from this image, so the two belong on the same object.
    view->AddComponent<Engine::Image>()->SetColor(kRectViewColor);
    view->AddComponent<Engine::Mask>();

    Engine::RectTransform* content = nullptr;
    // Full width and fixed to the view's top, so scrolling starts at the first row. With
    // contentHeight 600 in a view 200 tall, 400 remain to scroll.
    AddObject("Content", viewTran, content, {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, contentHeight}, 0.5f, 1.0f);
    scroll->SetContent(content);
    return content;
}

Engine::InputField* CanvasConstructor::AddInputField(Engine::RectTransform* parent) {
    Engine::RectTransform* tran = nullptr;
    auto* go = AddObject("InputField", parent, tran);
    go->AddComponent<Engine::Image>();
    auto* field = go->AddComponent<Engine::InputField>();
    auto* text = AddFillingText(tran);
    // Typed markup then appears as the characters entered instead of styling the text.
    text->SetSupportRichText(false);
    field->SetTextComponent(text);
    return field;
}

const Engine::Font* CanvasConstructor::defaultFont() {
    // The flag is separate from the pointer so that a lookup that found nothing is not repeated
    // for every text.
    if (!s_defaultFontLoaded) {
        s_defaultFontLoaded = true;
        s_defaultFont = Engine::Font::Load(Engine::Font::kArialName);
        if (!s_defaultFont) s_defaultFont = Engine::Font::GetDefault();
    }
    return s_defaultFont;
}

void CanvasConstructor::ResetDefaultFontForTests() {
    // Both are cleared together: with the flag left set, defaultFont would go on returning null.
    s_defaultFont = nullptr;
    s_defaultFontLoaded = false;
}

}  // namespace Tavro
