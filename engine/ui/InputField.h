#pragma once
// A one-line text entry. A click focuses it (the event system's selection); while focused it takes
// the frame's typed text and editing keys from Input, refuses control characters and keeps at
// most characterLimit characters (code points; 0 = no limit). Return or losing focus ends the
// edit. The shown text never interprets markup, since it is the player's own.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEnums.h"

#include <string>

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
constexpr auto EnumNameTable(InputContentType) {
    using enum InputContentType;
    return EnumTable<InputContentType>({{Standard, "Standard"},
                                        {IntegerNumber, "IntegerNumber"},
                                        {DecimalNumber, "DecimalNumber"},
                                        {Alphanumeric, "Alphanumeric"}});
}
HOOFLINE_FIELD_ENUM(InputContentType)

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ISubmitHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder; // shown while the text is empty
    InputContentType contentType = InputContentType::Standard;

    const std::string& text() const { return m_text; }
    // Applies the limit and the content type, then raises onValueChanged if it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // What typing does: appends what fits and is allowed. Returns whether the text changed.
    bool AppendTyped(std::string_view utf8);
    bool Backspace();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    std::string Filter(std::string_view utf8, size_t existingChars) const;
    void Changed(bool notify);
    void UpdateLabel();
    std::string m_text;
    int m_characterLimit = 0;
    bool m_focused = false;
};

// Code points in a UTF-8 string (bytes of a broken sequence count one each).
size_t Utf8Length(std::string_view utf8);

} // namespace engine
