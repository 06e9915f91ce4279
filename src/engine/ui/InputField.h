#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class Text;

// An editable line (or lines) of text. It takes typed keys while focused: from the event system's input
// (BaseInput::PollKeyEvent) every frame it is selected, or from ProcessKeyEvent directly.
class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
public:
    enum class ContentType : int32_t {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    enum class InputType : int32_t { Standard = 0, AutoCorrect = 1, Password = 2 };
    enum class CharacterValidation : int32_t {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
    };

    const std::string& text() const { return text_; }
    // Validated like typed text and cut to the character limit.
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }
    // 0 for no limit; counted in characters (code points).
    int32_t characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int32_t value);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType value);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType value);
    InputType inputType() const { return inputType_; }
    CharacterValidation characterValidation() const { return characterValidation_; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    char asteriskChar() const { return asteriskChar_; }
    void SetAsteriskChar(char value);
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* value);
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* value);

    Event<std::string>& onValueChanged() { return onValueChanged_; }
    Event<std::string>& onEndEdit() { return onEndEdit_; }
    Event<std::string>& onSubmit() { return onSubmit_; }

    bool isFocused() const { return focused_; }
    int32_t caretPosition() const { return caret_; }  // in characters
    void ActivateInputField();
    void DeactivateInputField();
    // One key press; ignored unless focused.
    void ProcessKeyEvent(const KeyEvent& key);
    // What the text component shows: the text, or asterisks for a password.
    std::string DisplayedText() const;

    // The character accepted for ch typed at pos of text under the validation, or 0 for none.
    static char32_t Validate(CharacterValidation validation, const std::u32string& text, size_t pos, char32_t ch);

    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTextInternal(const std::string& value, bool sendCallback);
    void Insert(const std::string& typed);
    void Apply(std::u32string chars, bool sendCallback);
    void UpdateLabel();
    bool multiLine() const { return lineType_ != LineType::SingleLine; }

    std::string text_;
    int32_t characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    InputType inputType_ = InputType::Standard;
    CharacterValidation characterValidation_ = CharacterValidation::None;
    bool readOnly_ = false;
    char asteriskChar_ = '*';
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Event<std::string> onValueChanged_;
    Event<std::string> onEndEdit_;
    Event<std::string> onSubmit_;

    bool focused_ = false;
    int32_t caret_ = 0;
    std::string originalText_;  // restored when editing is cancelled
};

}  // namespace Engine
