/*
 * Keeps the text of an entry field valid and its focus in step with the event system. Text that is
 * set, typed or loaded passes through Filter before it reaches m_text, so the stored string is
 * well-formed UTF-8 without control characters. Typed and set text then goes through UpdateLabel,
 * and onValueChanged follows when the text changed, except in SetTextWithoutNotify. While focused,
 * OnFrame feeds in the frame's typed text and editing keys; the edit ends in DeactivateInputField,
 * which raises onEndEdit once per focus.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

// Next code point of a UTF-8 string; -1 for a byte that starts no valid sequence.
int32_t Decode(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    int32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 >> 5) == 0x6) {
        n = 1;
        cp = b0 & 0x1F;
    } else if ((b0 >> 4) == 0xE) {
        n = 2;
        cp = b0 & 0x0F;
    } else if ((b0 >> 3) == 0x1E) {
        n = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return -1;
    }
    // The last continuation byte sits at i + n and must exist. Failures step over one byte only,
    // so decoding resumes at the next byte and a valid character after a broken one is not lost.
    if (i + n >= s.size()) {
        ++i;
        return -1;
    }
    for (size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr int32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the number of continuation bytes, so C0 80, which decodes to 0, is
    // refused as below 0x80.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += n + 1;
    return cp;
}

bool IsControl(int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

} // namespace

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        Decode(utf8, i);
        ++n;
    }
    return n;
}

// Returns the part of utf8 that may follow existingChars characters already in the field.
// Characters that are not allowed are skipped, while reaching the limit ends the scan. The caller
// appends the result, so a minus sign is accepted only when nothing precedes it: "1-2.5.3" as a
// decimal number becomes "12.53".
std::string InputField::Filter(std::string_view utf8, size_t existingChars) const {
    std::string out;
    size_t chars = existingChars;
    // Looks at the stored text, so callers that replace the text must clear m_text first;
    // otherwise the old decimal point would block the one in the new text.
    bool hasPoint = m_text.find('.') != std::string::npos;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const int32_t cp = Decode(utf8, i);
        if (cp < 0 || IsControl(cp)) continue;
        if (m_characterLimit > 0 && chars >= static_cast<size_t>(m_characterLimit)) break;
        const bool digit = cp >= '0' && cp <= '9';
        const bool first = chars == 0;
        switch (contentType) {
        case InputContentType::Standard:
            break;
        case InputContentType::IntegerNumber:
            if (!digit && !(cp == '-' && first)) continue;
            break;
        case InputContentType::DecimalNumber:
            if (cp == '.' && !hasPoint) {
                hasPoint = true;
                break;
            }
            if (!digit && !(cp == '-' && first)) continue;
            break;
        case InputContentType::Alphanumeric:
            if (!digit && !((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))) continue;
            break;
        }
        out.append(utf8.substr(start, i - start));
        ++chars;
    }
    return out;
}

void InputField::SetText(std::string text) {
    const std::string old = m_text;
    m_text.clear();
    m_text = Filter(text, 0);
    if (m_text != old)
        Changed(true);
    else
        UpdateLabel();
}

void InputField::SetTextWithoutNotify(std::string text) {
    m_text.clear();
    m_text = Filter(text, 0);
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(0, limit);
    // SetText takes its argument by value, so passing m_text survives the clear inside it. Going
    // through it cuts the excess and raises onValueChanged; a limit that already fits leaves the
    // text alone.
    if (m_characterLimit > 0 && Utf8Length(m_text) > static_cast<size_t>(m_characterLimit)) SetText(m_text);
}

bool InputField::AppendTyped(std::string_view utf8) {
    const std::string add = Filter(utf8, Utf8Length(m_text));
    if (add.empty()) return false;
    m_text += add;
    Changed(true);
    return true;
}

bool InputField::Backspace() {
    if (m_text.empty()) return false;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole code point goes:
    // removing the euro sign erases three bytes.
    size_t cut = m_text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80)
        --cut;
    m_text.erase(cut);
    Changed(true);
    return true;
}

void InputField::Changed(bool notify) {
    // The label is brought up to date before listeners run, so they see it match the text.
    UpdateLabel();
    if (notify) onValueChanged.Raise(m_text);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        t->SetRichText(false); // the player's own text is shown as typed
        t->SetText(m_text);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that leads back here does not raise onEndEdit a
    // second time.
    m_focused = false;
    onEndEdit.Raise(m_text);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (!IsInteractable()) return;
    if (data.eventSystem) data.eventSystem->SetSelectedGameObject(&gameObject());
    // Activating directly makes the click work without an event system too; if selecting already
    // reached OnSelect, this only sets the flag again.
    ActivateInputField();
    data.Use();
}

void InputField::OnSelect(BaseEventData&) {
    ActivateInputField();
}
void InputField::OnDeselect(BaseEventData&) {
    DeactivateInputField();
}

void InputField::OnSubmit(BaseEventData& data) {
    if (!IsInteractable()) return;
    if (m_focused)
        DeactivateInputField();
    else
        ActivateInputField();
    data.Use();
}

void InputField::OnEnabled() {
    Selectable::OnEnabled();
    UpdateLabel();
}

void InputField::OnDisabled() {
    // Ends the edit first, so disabling a focused field still delivers its final text through
    // onEndEdit.
    DeactivateInputField();
    Selectable::OnDisabled();
}

void InputField::OnFrame() {
    Selectable::OnFrame();
    if (!m_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    Input& input = Input::Of(world());
    if (!input.typedText().empty()) AppendTyped(input.typedText());
    for (EditKey key : input.editKeys()) {
        // Listeners of onValueChanged can end the edit midway, and the remaining keys must then
        // not change the text.
        if (!m_focused) break;
        if (key == EditKey::Backspace) {
            Backspace();
        } else if (key == EditKey::Return) {
            EventSystem* es = EventSystem::Current(world());
            // Dropping the selection may already end the edit through OnDeselect; the call below
            // then does nothing, and otherwise ends it itself.
            if (es && es->selected() == &gameObject()) es->SetSelectedGameObject(nullptr);
            DeactivateInputField();
        }
    }
}

void InputField::VisitFields(FieldArchive& a) {
    Selectable::VisitFields(a);
    a("textComponent", textComponent);
    a("placeholder", placeholder);
    a("contentType", contentType);
    int limit = m_characterLimit;
    std::string text = m_text;
    a("characterLimit", limit);
    a("text", text);
    if (a.reading()) {
        // The limit and contentType must be in place before Filter reads them. Loading raises no
        // event, and OnEnabled refreshes the label.
        m_characterLimit = std::max(0, limit);
        m_text.clear();
        m_text = Filter(text, 0);
    }
}

} // namespace engine
