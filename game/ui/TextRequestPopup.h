#pragma once
// The popup that asks for a line of text (a course name, a horse name): the request's first text
// is the title, its second the input field's starting value, and the answer carries the entered
// text. The entered text is typed by the player, so it is checked here for everyone: at most
// `characterLimit` characters, no control characters, surrounding spaces trimmed; "yes" is only
// pressable while what is left is not empty.
#include "game/ui/Popup.h"

namespace UISystem {

class TextRequestPopup : public Popup {
public:
    engine::Ref<engine::GameObject> inputField;
    int characterLimit = 20;

    void VisitFields(engine::FieldArchive& a) override;
    void Init() override;
    void SetData(const PopupTexts& newTexts, const std::vector<Sprite>& sprites) override;
    void OnShow() override;
    const PopupRetData& GetRetData() override;

    // The text as an answer: control characters dropped, trimmed, cut to `limit` characters
    // (whole UTF-8 sequences).
    static std::string CleanInput(const std::string& text, int limit);

private:
    void UpdateYes();
    bool m_listening = false;
};

} // namespace UISystem
