/*
 * Filters, stores and edits the text of an input field and mirrors it to a label and a
 * placeholder. Text is kept as UTF-8 in text_ but edited as code points, which is also the unit of
 * caret_ and of the character limit. Keys go from OnUpdateSelected through ProcessKeyEvent to
 * Insert, while whole texts go through SetTextInternal; both put their characters to Validate.
 * These paths and deletion end in Apply, which updates the label before it raises the change
 * event. Editing lasts from ActivateInputField to DeactivateInputField, and keys outside that span
 * are ignored.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Utf8.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {
// '@' and '.' are left out because Validate has rules of their own for them.
constexpr std::u32string_view kEmailSpecialCharacters = U"!#$%&'*+-/=?^_`{|}~";

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiLetter(char32_t c) { return IsUpper(c) || IsLower(c); }
// Letters beyond ASCII are accepted as they are typed, without case rules.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xFFFD); }
}  // namespace

// text is the content before the insertion and pos runs from 0 to text.size(), so text[pos - 1]
// and text[pos] are the neighbours ch would get. The result can differ from ch, since names have
// their case corrected.
char32_t InputField::Validate(CharacterValidation validation, const std::u32string& text, size_t pos, char32_t ch) {
    if (validation == CharacterValidation::None) return ch;
    switch (validation) {
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal: {
            // Nothing may go in front of a leading minus: with "-5" a digit at 0 is refused and at
            // 1 accepted.
            bool beforeDash = pos == 0 && !text.empty() && text[0] == '-';
            if (beforeDash) return 0;
            if (IsDigit(ch)) return ch;
            if (ch == '-' && pos == 0) return ch;
            // Point and comma share one allowance, so "1.5" takes no comma either.
            if ((ch == '.' || ch == ',') && validation == CharacterValidation::Decimal &&
                text.find_first_of(U".,") == std::u32string::npos)
                return ch;
            return 0;
        }
        case CharacterValidation::Alphanumeric: return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case CharacterValidation::Name: {
            char32_t before = pos > 0 ? text[pos - 1] : 0;
            char32_t after = pos < text.size() ? text[pos] : 0;
            if (IsLetter(ch)) {
                // Capital after a space or at the start, small letters elsewhere except after an apostrophe.
                if (IsLower(ch) && (pos == 0 || before == ' ')) return ch - 'a' + 'A';
                // Typing "mcDONALD" gives "Mcdonald", while the N of "O'Neil" stays as typed.
                if (IsUpper(ch) && pos > 0 && before != ' ' && before != '\'') return ch - 'A' + 'a';
                return ch;
            }
            // Separators may not touch on either side: a space is refused both after "Ann " and in
            // front of an existing space.
            bool nextToSeparator = before == ' ' || before == '\'' || after == ' ' || after == '\'';
            if (ch == '\'' && text.find(U'\'') == std::u32string::npos && !nextToSeparator) return ch;
            if (ch == ' ' && pos != 0 && !nextToSeparator) return ch;
            return 0;
        }
        case CharacterValidation::EmailAddress: {
            if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
            if (ch == '@') return text.find(U'@') == std::u32string::npos ? ch : 0;
            if (kEmailSpecialCharacters.find(ch) != std::u32string_view::npos) return ch;
            if (ch == '.') {
                char32_t before = pos > 0 ? text[pos - 1] : 0;
                char32_t after = pos < text.size() ? text[pos] : 0;
                // Both neighbours count, because the caret may stand before an existing dot. A
                // pasted "a..b" becomes "a.b".
                return before != '.' && after != '.' ? ch : 0;
            }
            return 0;
        }
        case CharacterValidation::None: break;
    }
    return ch;
}

// A negative limit becomes 0. The present text is filtered again, so a lower limit cuts it at
// once.
void InputField::SetCharacterLimit(int32_t value) {
    characterLimit_ = std::max(value, 0);
    SetTextInternal(text_, true);
}

// Works as a preset over line type, input type and validation. Standard and Autocorrected leave
// the line type alone; the other presets except Custom force a single line.
void InputField::SetContentType(ContentType value) {
    contentType_ = value;
    switch (value) {
        case ContentType::Standard:
            inputType_ = InputType::Standard;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::Autocorrected:
            inputType_ = InputType::AutoCorrect;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            characterValidation_ = CharacterValidation::Integer;
            break;
        case ContentType::DecimalNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            characterValidation_ = CharacterValidation::Decimal;
            break;
        case ContentType::Alphanumeric:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            characterValidation_ = CharacterValidation::Alphanumeric;
            break;
        case ContentType::Name:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::AutoCorrect;
            characterValidation_ = CharacterValidation::Name;
            break;
        case ContentType::EmailAddress:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            characterValidation_ = CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::Pin:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            characterValidation_ = CharacterValidation::Integer;
            break;
        case ContentType::Custom: break;
    }
    // Characters the new rules refuse are dropped now: "12ab" becomes "12" under Integer.
    SetTextInternal(text_, true);
}

void InputField::SetLineType(LineType value) {
    lineType_ = value;
    // The remaining presets imply a single line, so a multi-line choice turns them into Custom,
    // which keeps their input type and validation.
    if (value != LineType::SingleLine && contentType_ != ContentType::Standard &&
        contentType_ != ContentType::Autocorrected)
        contentType_ = ContentType::Custom;
    SetTextInternal(text_, true);
}

void InputField::SetAsteriskChar(char value) {
    asteriskChar_ = value;
    UpdateLabel();
}
void InputField::SetTextComponent(Text* value) {
    textComponent_ = value;
    UpdateLabel();
}
void InputField::SetPlaceholder(Graphic* value) {
    placeholder_ = value;
    UpdateLabel();
}

// Stores the edited text. The caret is clamped before the comparison, so it is in range even when
// the text turns out unchanged; in that case no event is raised.
void InputField::Apply(std::u32string chars, bool sendCallback) {
    std::string next = EncodeUtf8(chars);
    caret_ = std::clamp(caret_, 0, static_cast<int32_t>(chars.size()));
    if (next == text_) return;
    text_ = std::move(next);
    // Comes before the event, so listeners find the label already showing the new text.
    UpdateLabel();
    if (sendCallback) onValueChanged_.Raise(text_);
}

// Rebuilds the text from nothing, judging each character at the end of what was accepted so far.
// Refused characters don't count towards the limit: "1a23" as an integer with limit 3 gives "123".
// value may be text_ itself, which is replaced only in Apply, after the loop is done.
void InputField::SetTextInternal(const std::string& value, bool sendCallback) {
    std::u32string accepted;
    for (char32_t c : DecodeUtf8(value)) {
        if (c == 0 || (!multiLine() && (c == '\n' || c == '\r' || c == '\t'))) continue;
        if (characterLimit_ > 0 && accepted.size() >= static_cast<size_t>(characterLimit_)) break;
        if (char32_t v = Validate(characterValidation_, accepted, accepted.size(), c)) accepted.push_back(v);
    }
    Apply(std::move(accepted), sendCallback);
}

// Puts typed characters in at the caret, one by one, so that each is judged against the text
// including those before it. A refused character is skipped and the rest still go in; a full field
// ends the loop.
void InputField::Insert(const std::string& typed) {
    std::u32string chars = DecodeUtf8(text_);
    size_t caret = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int32_t>(chars.size())));
    for (char32_t c : DecodeUtf8(typed)) {
        // Drops control characters that a key may carry as its text; newline and tab pass only in
        // multi-line fields.
        if (c < 0x20 && !(multiLine() && (c == '\n' || c == '\t'))) continue;
        if (characterLimit_ > 0 && chars.size() >= static_cast<size_t>(characterLimit_)) break;
        char32_t v = Validate(characterValidation_, chars, caret, c);
        if (!v) continue;
        chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(caret), v);
        ++caret;
    }
    // Set before Apply, which clamps it to the new length and may call listeners that read it.
    caret_ = static_cast<int32_t>(caret);
    Apply(std::move(chars), true);
}

std::string InputField::DisplayedText() const {
    if (inputType_ != InputType::Password) return text_;
    // One asterisk per code point, not per byte: a two-byte letter still shows as one.
    return std::string(DecodeUtf8(text_).size(), asteriskChar_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) label->SetText(DisplayedText());
    if (Graphic* hint = placeholder_.Get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    // A field already being edited returns here, so a second click neither moves the caret nor
    // replaces the text that Escape restores.
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    // PENDING(Input keys): the on-screen keyboard opens here on phones.
    focused_ = true;
    originalText_ = text_;
    caret_ = static_cast<int32_t>(DecodeUtf8(text_).size());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise it
    // twice.
    focused_ = false;
    onEndEdit_.Raise(text_);
}

// Handles keys in two steps: moving, cancelling and submitting work in read-only fields too, and
// keys that change the text come after the read-only test.
void InputField::ProcessKeyEvent(const KeyEvent& key) {
    if (!focused_) return;
    int32_t length = static_cast<int32_t>(DecodeUtf8(text_).size());
    using Key = KeyEvent::Key;
    switch (key.key) {
        case Key::LeftArrow: caret_ = std::max(caret_ - 1, 0); return;
        case Key::RightArrow: caret_ = std::min(caret_ + 1, length); return;
        case Key::Home: caret_ = 0; return;
        case Key::End: caret_ = length; return;
        case Key::Escape:
            // Cancelling restores the text editing began with.
            SetTextInternal(originalText_, true);
            // Runs after the restore, so onEndEdit carries the restored text.
            DeactivateInputField();
            return;
        case Key::Return:
        case Key::KeypadEnter:
            // Only this line type takes Return as a newline. Elsewhere, and when read-only, it
            // submits, and onSubmit comes before onEndEdit.
            if (lineType_ == LineType::MultiLineNewline && !readOnly_) {
                Insert("\n");
                return;
            }
            onSubmit_.Raise(text_);
            DeactivateInputField();
            return;
        default: break;
    }
    if (readOnly_) return;
    switch (key.key) {
        case Key::Backspace:
        case Key::Delete: {
            std::u32string chars = DecodeUtf8(text_);
            size_t at = static_cast<size_t>(std::clamp(caret_, 0, length));
            // With "abc" and the caret at 2, Backspace removes b and leaves the caret at 1; Delete
            // removes c and leaves it at 2.
            if (key.key == Key::Backspace) {
                if (at == 0) return;
                --at;
            } else if (at >= chars.size()) {
                return;
            }
            chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(at));
            caret_ = static_cast<int32_t>(at);
            Apply(std::move(chars), true);
            return;
        }
        case Key::Tab:
            // Handled apart from the default, so a single-line field ignores the key whatever text
            // it carries.
            if (multiLine()) Insert("\t");
            return;
        default: Insert(key.text); return;
    }
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    EventSystem* system = EventSystem::current();
    BaseInputModule* module = system ? system->currentInputModule() : nullptr;
    // The loop tests focused_ before each poll, so keys after a Return or Escape that ended
    // editing are not taken from the input.
    if (module) {
        KeyEvent key;
        BaseInput* in = module->input();
        while (focused_ && in->PollKeyEvent(key)) ProcessKeyEvent(key);
    }
    // The event counts as used while the field is focused, even if no key arrived.
    eventData.Use();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

// Lets a field that is selected but no longer focused, as after Return, be edited again.
void InputField::OnSubmit(BaseEventData&) {
    if (!focused_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

// Editing ends first, so onEndEdit is raised before the base class handles the deselection.
void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling a field in mid-edit keeps the typed text and still raises onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Engine
