#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;

// Shows the chosen option; a click opens a list of every option, built under an inactive template child, over
// a screen-wide blocker that closes it.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
    };

    // The inactive list template: a child with a Toggle (the item) under a content rectangle.
    RectTransform* templateRect() const { return template_.Get(); }
    void SetTemplate(RectTransform* value);
    Text* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* value);
    Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* value);
    // Inside the item: the label and picture each option fills in.
    Text* itemText() const { return itemText_.Get(); }
    void SetItemText(Text* value);
    Image* itemImage() const { return itemImage_.Get(); }
    void SetItemImage(Image* value);

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // Clamped to the options (0 without any).
    int32_t value() const { return value_; }
    void SetValue(int32_t value) { Set(value, true); }
    void SetValueWithoutNotify(int32_t value) { Set(value, false); }
    Event<int32_t>& onValueChanged() { return onValueChanged_; }
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The shown list's item toggles, in option order (empty while hidden).
    std::vector<Toggle*> Items() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void Start() override;
    void OnDisable() override;

    static constexpr int32_t kListSortingOrder = 30000;

private:
    void Set(int32_t value, bool sendCallback);
    void OnSelectItem(Toggle* toggle);
    GameObject* CreateBlocker(RectTransform* rootCanvasRect);

    Ref<RectTransform> template_;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    Ref<Text> itemText_;
    Ref<Image> itemImage_;
    std::vector<OptionData> options_;
    int32_t value_ = 0;
    Event<int32_t> onValueChanged_;

    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    Ref<GameObject> itemPrototype_;
    std::vector<Ref<Toggle>> items_;
};

}  // namespace Engine
