/*
 * Keeps a list of options with one chosen index, mirrors that choice into a caption, and opens a
 * pick list on demand. Show turns the template itself into the list, fills it with one toggle per
 * option and puts a blocker behind it. A toggle change goes through OnSelectItem, which stores the
 * index and then calls Hide. Hide destroys the items and the blocker and puts the template back,
 * so that the next Show starts from the same state. The list state lives in list_, blocker_,
 * itemPrototype_ and items_, and list_ alone decides whether the list counts as open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

namespace Engine {
namespace {
// Offsets and sizes are relative to the anchors and pivot, so all five values are needed to
// reproduce a placement under another parent.
void CopyPlacement(const RectTransform* from, RectTransform* to) {
    to->SetAnchorMin(from->AnchorMin());
    to->SetAnchorMax(from->AnchorMax());
    to->SetPivot(from->Pivot());
    to->SetSizeDelta(from->SizeDelta());
    to->SetAnchoredPosition(from->AnchoredPosition());
}
}  // namespace

void Dropdown::SetTemplate(RectTransform* value) { template_ = value; }
void Dropdown::SetCaptionText(Text* value) {
    captionText_ = value;
    RefreshShownValue();
}
void Dropdown::SetCaptionImage(Image* value) {
    captionImage_ = value;
    RefreshShownValue();
}
void Dropdown::SetItemText(Text* value) { itemText_ = value; }
void Dropdown::SetItemImage(Image* value) { itemImage_ = value; }

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Brings the index into the new range without a callback: index 4 with three new options
    // becomes 2. Set returns early when the index stays the same, so the refresh below is still
    // needed to show the new option's text.
    Set(value_, false);
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // The index stays as it is, but the caption can change: with an empty list nothing was shown,
    // and now index 0 has an option.
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}
void Dropdown::ClearOptions() {
    options_.clear();
    // Resets the index directly, so listeners of onValueChanged_ are not told.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int32_t value, bool sendCallback) {
    int32_t count = static_cast<int32_t>(options_.size());
    // The empty case is handled apart because std::clamp with an upper bound of -1 below the lower
    // bound 0 is undefined.
    int32_t v = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    if (v == value_) return;
    // Stored and shown before the event is raised, so a listener that reads value() gets the new
    // index.
    value_ = v;
    RefreshShownValue();
    if (sendCallback) onValueChanged_.Raise(value_);
}

void Dropdown::RefreshShownValue() {
    // Null when there are no options; the caption text is then emptied and the image cleared.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int32_t>(options_.size())
                                  ? &options_[static_cast<size_t>(value_)]
                                  : nullptr;
    if (Text* caption = captionText_.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(shown ? shown->image.Get() : nullptr);
        // An option without a picture disables the image, so no graphic without a sprite is drawn.
        image->SetEnabled(image->GetSprite() != nullptr);
    }
}

std::vector<Toggle*> Dropdown::Items() const {
    std::vector<Toggle*> out;
    for (auto& t : items_)
        if (t) out.push_back(t.Get());
    return out;
}

// Builds the layer that catches clicks outside the list. It hangs under the root canvas, not under
// the dropdown, so Hide has to destroy it explicitly.
GameObject* Dropdown::CreateBlocker(RectTransform* rootCanvasRect) {
    RectTransform* rect = UI::CreateObject("Blocker", rootCanvasRect);
    // Anchors at opposite corners with a zero size delta make the rectangle cover its whole
    // parent.
    rect->SetAnchorMin(Vector2::Zero());
    rect->SetAnchorMax(Vector2::One());
    rect->SetSizeDelta(Vector2::Zero());
    rect->SetAnchoredPosition(Vector2::Zero());
    GameObject* go = rect->gameObject();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    // One below the list, 29999 against 30000, so the list's items are hit before the blocker.
    canvas->SetSortingOrder(kListSortingOrder - 1);
    go->AddComponent<GraphicRaycaster>();
    // The transparent image gives the raycaster a graphic to hit without hiding what lies beneath.
    go->AddComponent<Image>()->SetColor(Color::Clear());
    go->AddComponent<Button>()->onClick().Add(Action<>::Bind(this, &Dropdown::Hide));
    return go;
}

void Dropdown::Show() {
    if (!IsActiveAndEnabled() || !IsInteractable() || list_) return;
    RectTransform* tpl = template_.Get();
    Toggle* prototype = tpl ? tpl->GetComponentInChildren<Toggle>(true) : nullptr;
    // The item must be a separate child: it is deactivated below, and if it were the template
    // object the whole list would be affected.
    if (!prototype || prototype->gameObject() == tpl->gameObject()) {
        Log::Error(
            "The dropdown template is not valid. The template must have a child object with a Toggle serving as the "
            "item.",
            this);
        return;
    }
    auto* itemRect = prototype->GetComponent<RectTransform>();
    RectTransform* contentRect = itemRect ? itemRect->ParentRectTransform() : nullptr;
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!itemRect || !contentRect || !canvas) {
        Log::Error(
            "The dropdown template is not valid. The item must have a RectTransform on its parent, under a canvas.",
            this);
        return;
    }

    // PENDING(Instantiate): the list is the template itself and each item a new object placed like the template's
    // item, until the engine can copy objects.
    GameObject* list = tpl->gameObject();
    auto* listCanvas = list->GetComponent<Canvas>();
    // The template is reused for each opening, so these components are added only when it lacks
    // them.
    if (!listCanvas) listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(kListSortingOrder);
    if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
    if (!list->GetComponent<CanvasGroup>()) list->AddComponent<CanvasGroup>();
    // The prototype only supplies placement and colors; it is hidden while the generated items
    // stand in its place, and Hide activates it again.
    prototype->gameObject()->SetActive(false);
    list->SetActive(true);

    float itemHeight = itemRect->Rect().height;
    items_.clear();
    for (size_t i = 0; i < options_.size(); ++i) {
        const OptionData& option = options_[i];
        RectTransform* rect = UI::CreateObject("Item " + std::to_string(i) + ": " + option.text, contentRect);
        CopyPlacement(itemRect, rect);
        // Each item sits one item height lower than the one before: with a height of 20, item 2 is
        // placed 40 below the prototype's position.
        rect->SetAnchoredPosition(itemRect->AnchoredPosition() - Vector2{0.0f, itemHeight * static_cast<float>(i)});
        auto* background = rect->gameObject()->AddComponent<Image>();
        if (Graphic* g = prototype->targetGraphic()) background->SetColor(g->GetColor());
        if (Text* label = itemText_.Get()) {
            RectTransform* labelRect = UI::CreateObject("Item Label", rect);
            if (auto* from = label->GetComponent<RectTransform>()) CopyPlacement(from, labelRect);
            auto* text = labelRect->gameObject()->AddComponent<Text>();
            text->SetColor(label->GetColor());
            text->SetText(option.text);
        }
        if (Image* picture = itemImage_.Get()) {
            RectTransform* imageRect = UI::CreateObject("Item Image", rect);
            if (auto* from = picture->GetComponent<RectTransform>()) CopyPlacement(from, imageRect);
            auto* image = imageRect->gameObject()->AddComponent<Image>();
            image->SetSprite(option.image.Get());
            image->SetEnabled(option.image.Get() != nullptr);
        }
        auto* toggle = rect->gameObject()->AddComponent<Toggle>();
        toggle->SetTargetGraphic(background);
        // Set silently and before the listener is added, so marking the current option does not
        // count as a selection.
        toggle->SetIsOnWithoutNotify(static_cast<int32_t>(i) == value_);
        // The references are checked at call time, so an event that arrives after the dropdown or
        // the toggle was destroyed does nothing.
        toggle->onValueChanged().Add([self = Ref<Dropdown>(this), ref = Ref<Toggle>(toggle)](bool) {
            if (self && ref) self->OnSelectItem(ref.Get());
        });
        items_.emplace_back(toggle);
    }
    Vector2 contentSize = contentRect->SizeDelta();
    // Makes the content as tall as all items together, for example 5 options of height 20 give
    // 100. The width is kept.
    contentSize.y = itemHeight * static_cast<float>(options_.size());
    contentRect->SetSizeDelta(contentSize);

    // Set only after the checks above have passed, so a rejected template leaves IsExpanded false.
    list_ = list;
    itemPrototype_ = prototype->gameObject();
    blocker_ = CreateBlocker(canvas->RootCanvas()->rectTransform());
}

void Dropdown::Hide() {
    // Lets callers such as OnDisable and OnCancel call this without knowing whether a list is
    // open.
    if (!list_) return;
    for (auto& item : items_)
        if (item) Object::Destroy(item->gameObject());
    items_.clear();
    if (GameObject* blocker = blocker_.Get()) Object::Destroy(blocker);
    blocker_ = nullptr;
    GameObject* list = list_.Get();
    // Cleared before the deactivation, so a call to Hide made while the list is being switched off
    // returns at once.
    list_ = nullptr;
    list->SetActive(false);
    if (GameObject* prototype = itemPrototype_.Get()) prototype->SetActive(true);
    if (IsActiveAndEnabled()) Select();
}

// Runs for a change in either direction. Clicking the option already chosen switches its toggle
// off, so it is switched back on and still treated as the choice.
void Dropdown::OnSelectItem(Toggle* toggle) {
    if (!toggle->isOn()) toggle->SetIsOn(true);
    auto it = std::find_if(items_.begin(), items_.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; });
    // Hide empties items_, so a call that comes after the list was closed finds nothing and stops
    // here.
    if (it == items_.end()) return;
    // Items are created in option order, so the position in items_ is the option's index. It must
    // be read before Hide clears the vector.
    SetValue(static_cast<int32_t>(it - items_.begin()));
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Show();
}
void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::Start() {
    // The template must not be visible until Show activates it.
    if (RectTransform* tpl = template_.Get()) tpl->gameObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // Closes the list first, since the blocker under the root canvas would otherwise stay behind
    // and keep catching clicks.
    Hide();
    Selectable::OnDisable();
}

}  // namespace Engine
