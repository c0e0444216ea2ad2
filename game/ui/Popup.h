#pragma once
// One popup window (a message, a question, a name input ...). The popup layer owns the windows
// below it, fills the one whose type a request wants, and hands the player's answer to the
// request's callback. A window lives with the UI's scene; it is inactive unless it displays the
// head of the layer's queue. Subclasses (text request, news, options ...) add their own widgets.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/PopupTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace UISystem {

// A text of a request; none leaves the window's own text as authored.
using PopupText = std::optional<std::string>;
using PopupTexts = std::vector<PopupText>;

class Popup : public engine::Component {
public:
    PopupType type = PopupType::simpleText;
    std::vector<engine::Ref<engine::GameObject>> texts; // text widgets: [0] title, [1] message ...
    std::vector<engine::Ref<engine::GameObject>> icons; // image widgets
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> btnYes;
    engine::Ref<engine::GameObject> btnNo;
    PopupRetData retData;

    void VisitFields(engine::FieldArchive& a) override;

    virtual void Init();
    virtual void SetData(const PopupTexts& newTexts, const std::vector<Sprite>& sprites);
    virtual void OnShow();
    virtual void OnClose();
    virtual void EnableButton(engine::GameObject* button, bool enabled);
    virtual const PopupRetData& GetRetData() { return retData; }

protected:
    void OnCreated() override;
    void BindButtons();
    engine::SubscriptionSet m_subscriptions;

private:
    bool m_bound = false;
};

} // namespace UISystem
