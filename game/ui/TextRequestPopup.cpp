/*
 * Takes a line of text from the player and allows "yes" only while something usable is entered.
 * Edits go through UpdateYes, and the popup layer collects the result with GetRetData. Both rely
 * on CleanInput, so the text that enables the button is the text that is returned.
 */
#include "game/ui/TextRequestPopup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

void TextRequestPopup::VisitFields(engine::FieldArchive& a) {
    Popup::VisitFields(a);
    a("inputField", inputField);
    a("characterLimit", characterLimit);
}

void TextRequestPopup::Init() {
    Popup::Init();
    if (engine::GameObject* field = inputField.get()) {
        UiWidgetAccess::SetCharacterLimit(field, characterLimit);
        // The layer's Reset can run Init again; the flag keeps a single listener.
        if (!m_listening) {
            m_listening = true;
            m_subscriptions +=
                UiWidgetAccess::AddValueChangedListener(field, [this](const std::string&) { UpdateYes(); });
        }
    }
}

void TextRequestPopup::SetData(const PopupTexts& newTexts, const std::vector<Sprite>& sprites) {
    // Only the title goes to a text widget; the second text is the field's starting value.
    PopupTexts title(newTexts.begin(), newTexts.begin() + (newTexts.empty() ? 0 : 1));
    Popup::SetData(title, sprites);
    if (newTexts.size() > 1 && newTexts[1]) UiWidgetAccess::SetInputText(inputField.get(), *newTexts[1]);
}

void TextRequestPopup::OnShow() {
    Popup::OnShow();
    // This must follow the base call, which enables "yes" whatever the field holds.
    UpdateYes();
}

void TextRequestPopup::UpdateYes() {
    if (!btnYes) return;
    const bool usable = !CleanInput(UiWidgetAccess::GetInputText(inputField.get()), characterLimit).empty();
    EnableButton(btnYes.get(), usable);
}

const PopupRetData& TextRequestPopup::GetRetData() {
    retData.valString = CleanInput(UiWidgetAccess::GetInputText(inputField.get()), characterLimit);
    return retData;
}

// Drops control characters, trims spaces, cuts to the limit and trims again. With limit 4, " Ann
// Lee" becomes "Ann Lee", is cut to "Ann " and ends as "Ann".
std::string TextRequestPopup::CleanInput(const std::string& text, int limit) {
    std::string kept;
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be dropped as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) kept += c;
    }
    size_t begin = kept.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    size_t end = kept.find_last_not_of(' ');
    kept = kept.substr(begin, end - begin + 1);
    // Cut after `limit` characters, never inside a UTF-8 sequence.
    int count = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        // Continuation bytes are not counted, so a two-byte "é" counts once.
        if ((static_cast<unsigned char>(kept[i]) & 0xC0) == 0x80) continue;
        // The test runs at the start of the next character, so the last one kept is whole. A
        // negative limit cuts nothing.
        if (count == limit) {
            kept.resize(i);
            break;
        }
        ++count;
    }
    end = kept.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : kept.substr(0, end + 1);
}

} // namespace UISystem
